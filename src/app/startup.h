#pragma once
// What start-up needs before the main window exists: the interface
// description, the simulated display of preview mode and the failure that
// ends start-up.

#include <filesystem>
#include <stdexcept>
#include <string>

#include "core/common/desktop_types.h"
#include "core/common/json.h"

namespace tessiva {

class StartupFailure : public std::runtime_error {
public:
    StartupFailure(const std::string& text, int code, bool shown)
        : std::runtime_error(text), exit_code(code), already_shown(shown) {}
    // Shows the error box titled "Tessiva" unless App already did.
    void report() const;

    int exit_code;
    bool already_shown;
};

// The error box's text when the settings could not be loaded: the fixed
// first line, a blank line and the error's text, then, unless that text
// already names it, a sentence naming the settings file.
std::string settings_load_failure_text(const std::filesystem::path& settings_path, const std::string& error_text);

// The folder of the running executable.
std::filesystem::path executable_folder();

// The simulated display of preview mode.
DisplayRecord preview_display();

// The interface description: family-interface.json in the resource folder,
// else shared/desktop-interface.json two folders above the program's
// folder. Throws StartupFailure when neither exists or it cannot be parsed.
Json load_interface(const std::filesystem::path& program_folder);

}  // namespace tessiva
