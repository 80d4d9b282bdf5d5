// Feeds arbitrary bytes through the settings parser and normalisation. Only
// the documented error kinds may come out; anything else (another exception,
// a crash, a sanitizer report) is a finding. A document that normalises must
// also be written, read back and normalise to itself.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/common/errors.h"
#include "core/settings/json_writer.h"
#include "core/settings/settings_document.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tessiva;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Json parsed;
    try {
        parsed = parse_settings_text(text);
    } catch (const ConversionError&) {
        return 0;
    } catch (const ValidationError&) {  // a key named twice
        return 0;
    }
    Json normalized;
    try {
        normalized = normalize_config(parsed);
    } catch (const ValidationError&) {
        return 0;
    } catch (const ConversionError&) {
        return 0;
    }
    const Json again = normalize_config(parse_settings_text(to_json_text(normalized)));
    if (again != normalized) std::abort();
    return 0;
}
