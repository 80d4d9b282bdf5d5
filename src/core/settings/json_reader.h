#pragma once
// Parsing JSON text into an ordered tree in time linear in the text.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/json.h"

namespace tessiva {

// One step from a container to a value inside it: a key of an object, or a
// position (from 0) in a list.
struct JsonStep {
    std::string key;
    std::optional<std::size_t> index;  // set for a list element

    bool operator==(const JsonStep&) const = default;
};

// An object that names a key a second time: the steps from the root to that
// object (empty for the root itself) and the key.
struct RepeatedKey {
    std::vector<JsonStep> path;
    std::string key;

    bool operator==(const RepeatedKey&) const = default;
};

struct ParsedJson {
    // The same tree as Json::parse builds: a repeated key keeps its first
    // position and takes the last value, as there.
    Json tree;
    // The first repetition in text order, if any. A caller that would save
    // the tree again must not take it then: one of the values is lost in it.
    std::optional<RepeatedKey> repeated_key;
};

// Throws the same exceptions as Json::parse on malformed text; malformed
// text is reported even when it also repeats a key.
ParsedJson parse_ordered_json(std::string_view text);

}  // namespace tessiva
