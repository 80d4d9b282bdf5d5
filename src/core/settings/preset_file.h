#pragma once
// A preset on its own in a file, for moving it between computers: the
// preset's name and its layout record, in the settings file's text form.

#include <string>
#include <string_view>

#include "core/common/json.h"

namespace tessiva {

struct PresetFile {
    std::string name;
    Json layout;  // validated exactly like a preset of the settings document
};

// The file's text for a preset.
std::string preset_file_text(const std::string& name, const Json& layout);

// Reads a preset file's text. A file that is not one gives a
// ValidationError with one sentence; nothing else is thrown.
PresetFile read_preset_file(std::string_view text);

}  // namespace tessiva
