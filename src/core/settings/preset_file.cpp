/*
 * Writes a preset as a small JSON object and reads it back. The object holds a marker key whose
 * value is the format version, the name and the layout record. Reading checks marker and version
 * before the contents, then passes the layout through the same validation as the settings
 * document.
 */
#include "core/settings/preset_file.h"

#include "core/common/errors.h"
#include "core/common/text_trim.h"
#include "core/settings/json_writer.h"
#include "core/settings/settings_document.h"

namespace tessiva {
namespace {

constexpr const char* kKind = "tessiva_preset";
constexpr int kVersion = 1;
constexpr const char* kName = "name";
constexpr const char* kLayout = "layout";
constexpr const char* kNotAPreset = "This file is not a Tessiva preset.";

}  // namespace

std::string preset_file_text(const std::string& name, const Json& layout) {
    Json file = Json::object();
    file[kKind] = kVersion;
    file[kName] = name;
    file[kLayout] = layout;
    return to_json_text(file);
}

PresetFile read_preset_file(std::string_view text) {
    if (text.size() > MAX_SETTINGS_BYTES) throw ValidationError("This preset file is too large.");
    Json file;
    try {
        file = parse_settings_text(text);
    } catch (const std::exception&) {
        throw ValidationError(kNotAPreset);
    }
    // The marker must be an integer before its version is read below, so that read cannot fail on
    // its type.
    if (!file.is_object() || !file.contains(kKind) || !file[kKind].is_number_integer() || !file.contains(kLayout))
        throw ValidationError(kNotAPreset);
    if (file[kKind].get<std::int64_t>() != kVersion)
        throw ValidationError("This preset was written by a newer Tessiva.");
    PresetFile preset;
    // A missing or non-text name is no error and gives an empty one.
    const Json& name = file.contains(kName) ? file[kName] : Json();
    preset.name = name.is_string() ? std::string(trim_white_space(name.get<std::string>())) : std::string();
    try {
        preset.layout = validate_layout(file[kLayout]);
    } catch (const ValidationError&) {
        // Validation messages pass on unchanged; other failures get the general sentence below.
        throw;
    } catch (const std::exception&) {
        throw ValidationError("This preset file's zones, margins or gap cannot be read.");
    }
    return preset;
}

}  // namespace tessiva
