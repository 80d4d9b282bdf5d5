// Differential check of the settings reader: on any input it must build the
// same tree as the JSON library's own parser, or fail where that one fails.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/settings/json_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tessiva;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Json reference;
    bool reference_ok = true;
    try {
        reference = Json::parse(text);
    } catch (const Json::exception&) {
        reference_ok = false;
    }
    Json ours;
    bool ours_ok = true;
    try {
        ours = parse_ordered_json(text);
    } catch (const Json::exception&) {
        ours_ok = false;
    }
    if (ours_ok != reference_ok) std::abort();
    // Compare the text forms too: == on ordered trees ignores nothing, but
    // the dump also shows integer versus real kinds.
    if (ours_ok && (ours != reference || ours.dump() != reference.dump())) std::abort();
    return 0;
}
