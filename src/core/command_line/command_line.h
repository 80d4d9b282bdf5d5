#pragma once
// The command line of tessiva.exe.

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace tessiva {

struct CleanupArguments {
    std::string pid;     // checked by the clean-up itself, which reports refusals
    std::string sha256;
    std::string source;
};

struct CommandLine {
    bool write_icon = false;
    bool quit = false;
    bool tray = false;
    bool pin_help = false;
    bool demo = false;
    bool help = false;
    std::optional<std::string> config;
    std::optional<CleanupArguments> cleanup;
};

// A command line the parser does not accept; what() is the whole message to
// print (usage line and the reason). The program exits with status 2.
class UsageError : public std::runtime_error {
public:
    explicit UsageError(const std::string& message) : std::runtime_error(message) {}
};

// Arguments without the program name.
CommandLine parse_command_line(const std::vector<std::string>& args);

// The usage line and the option list (the clean-up option stays hidden).
std::string usage_text();
std::string help_text();

}  // namespace tessiva
