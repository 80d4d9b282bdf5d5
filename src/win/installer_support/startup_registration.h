#pragma once
// Start with Windows (the Run value) and starting the uninstaller.

#include <string>

namespace tessiva {

// Where the Run value lives; tests point it elsewhere.
struct RunValue {
    std::string key = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
    std::string name = "Tessiva";
};

// One argument quoted by the Windows command-line rules.
std::string quote_argument(const std::string& argument);
// The executable followed by "--tray", each quoted.
std::string startup_command(const std::string& executable);

bool startup_enabled(const RunValue& where = {});
// Writes (true) or deletes (false) the value; executable empty: this program.
// Throws OsError when the registry refuses; deleting a missing value is fine.
void startup(bool enabled, const RunValue& where = {}, const std::string& executable = "");

// Starts "unins000.exe" from the folder of `executable` (this program when
// empty) without arguments and without waiting. Throws OsError on failure.
void start_uninstaller(const std::string& executable = "");

}  // namespace tessiva
