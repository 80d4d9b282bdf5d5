#pragma once
// What the settings, spacing and licence views ask of the application
// beyond the management core: start with Windows, the uninstaller, the
// action shortcuts, the key-capture dialog, the colour chooser and the
// resource folder.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "shell/settings_views/key_capture.h"

namespace tessiva {

class ColourChooser;
class Label;

class SettingsOperations {
public:
    virtual ~SettingsOperations() = default;
    virtual bool startup_enabled() = 0;
    // Throws OsError when the registry refuses.
    virtual void startup(bool enabled) = 0;
    // Whether "unins000.exe" stands beside the executable.
    virtual bool uninstaller_available() = 0;
    // Starts the uninstaller; it asks the program to quit once confirmed.
    virtual void uninstall() = 0;
    // Registers (true) or unregisters the Ctrl+Alt action shortcuts and
    // returns the names of those that failed; nothing without an event
    // layer (preview mode).
    virtual std::optional<std::vector<std::string>> action_shortcuts(bool enabled) = 0;
    // Registers the keyboard placement's hot keys as the settings have them
    // (none while it is off) and returns the names of those that failed;
    // nothing without an event layer.
    virtual std::optional<std::vector<std::string>> placement_shortcuts() = 0;
    // Opens the key-capture dialog unless one is open; on "Use binding" the
    // binding is stored and `shown` names it.
    virtual void capture_binding(CaptureKind kind, Label& shown) = 0;
    virtual ColourChooser& colour_chooser() = 0;
    // The folder of family-interface.json and LICENSE.
    virtual std::filesystem::path resource_folder() = 0;
};

}  // namespace tessiva
