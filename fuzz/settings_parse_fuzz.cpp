// Differential check of the settings reader: on any input it must build the
// same tree as the JSON library's own parser, or fail where that one fails,
// and report the same first repeated key as a plain count of each object's
// keys over the library's events.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/settings/json_reader.h"

namespace {

using tessiva::Json;
using tessiva::JsonStep;
using tessiva::RepeatedKey;

class RepeatFinder : public nlohmann::json_sax<Json> {
public:
    std::optional<RepeatedKey> found;

    bool null() override { return placed(); }
    bool boolean(bool) override { return placed(); }
    bool number_integer(number_integer_t) override { return placed(); }
    bool number_unsigned(number_unsigned_t) override { return placed(); }
    bool number_float(number_float_t, const string_t&) override { return placed(); }
    bool string(string_t&) override { return placed(); }
    bool binary(binary_t&) override { return placed(); }
    bool start_object(std::size_t) override { return open(false); }
    bool start_array(std::size_t) override { return open(true); }
    bool end_object() override { return close(); }
    bool end_array() override { return close(); }
    bool key(string_t& name) override {
        Frame& frame = frames_.back();
        if (!frame.keys.insert(name).second && !found) {
            RepeatedKey repeated{{}, name};
            for (std::size_t i = 1; i < frames_.size(); ++i) repeated.path.push_back(frames_[i].step);
            found = repeated;
        }
        frame.key = name;
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

private:
    struct Frame {
        bool array = false;
        std::size_t elements = 0;
        std::set<std::string> keys;
        std::string key;
        JsonStep step;
    };

    JsonStep here() const {
        if (frames_.empty()) return {};
        const Frame& frame = frames_.back();
        if (frame.array) return {{}, frame.elements};
        return {frame.key, std::nullopt};
    }
    bool placed() {
        if (!frames_.empty() && frames_.back().array) ++frames_.back().elements;
        return true;
    }
    bool open(bool array) {
        Frame frame;
        frame.array = array;
        frame.step = here();
        placed();
        frames_.push_back(std::move(frame));
        return true;
    }
    bool close() {
        frames_.pop_back();
        return true;
    }

    std::vector<Frame> frames_;
};

}  // namespace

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
    ParsedJson ours;
    bool ours_ok = true;
    try {
        ours = parse_ordered_json(text);
    } catch (const Json::exception&) {
        ours_ok = false;
    }
    if (ours_ok != reference_ok) std::abort();
    if (!ours_ok) return 0;
    // Compare the text forms too: == on ordered trees ignores nothing, but
    // the dump also shows integer versus real kinds.
    if (ours.tree != reference || ours.tree.dump() != reference.dump()) std::abort();
    RepeatFinder finder;
    if (!Json::sax_parse(text, &finder)) std::abort();
    if (ours.repeated_key != finder.found) std::abort();
    return 0;
}
