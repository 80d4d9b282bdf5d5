/*
 * Reads the arguments in one pass from left to right and sets a field for each option. An argument
 * that does not fit ends the pass with a UsageError that starts with the usage line, so the caller
 * gets either a complete result or none. A repeated --config keeps the last path.
 */
#include "core/command_line/command_line.h"

namespace tessiva {

std::string usage_text() {
    return "usage: tessiva [--write-icon] [--quit] [--pin-help] [--tray] [--demo] [--config PATH]";
}

std::string help_text() {
    return usage_text() +
           "\n\n"
           "options:\n"
           "  --write-icon   write tessiva.ico into the resource folder and exit\n"
           "  --quit         ask the running Tessiva to quit and wait for it\n"
           "  --pin-help     show how to pin Tessiva to the taskbar\n"
           "  --tray         start with the main window hidden\n"
           "  --demo         preview the interface without controlling windows\n"
           "  --config PATH  use PATH as the settings file\n";
}

namespace {

[[noreturn]] void refuse(const std::string& reason) {
    throw UsageError(usage_text() + "\ntessiva: error: " + reason);
}

}  // namespace

CommandLine parse_command_line(const std::vector<std::string>& args) {
    CommandLine cl;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        std::optional<std::string> inline_value;
        // Splits at the first equals sign only: "--config=a=b" gives the option "--config" and the
        // value "a=b".
        if (arg.rfind("--", 0) == 0) {
            if (auto eq = arg.find('='); eq != std::string::npos) {
                inline_value = arg.substr(eq + 1);
                arg.resize(eq);
            }
        }
        auto take_value = [&](const char* what) -> std::string {
            if (inline_value) return *inline_value;
            // A following option is not taken as the value: "--config --tray" is refused, while
            // "--config=--tray" uses "--tray" as the path.
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0)
                refuse("argument " + arg + ": expected " + what);
            // Moving i on keeps the loop from reading the value as an argument of its own.
            return args[++i];
        };
        auto flag = [&](bool& field) {
            // Even "--tray=" is refused, since its inline value is present though empty.
            if (inline_value) refuse("argument " + arg + ": ignored explicit argument '" + *inline_value + "'");
            field = true;
        };

        if (arg == "--write-icon") flag(cl.write_icon);
        else if (arg == "--quit") flag(cl.quit);
        else if (arg == "--tray") flag(cl.tray);
        else if (arg == "--pin-help") flag(cl.pin_help);
        else if (arg == "--demo") flag(cl.demo);
        else if (arg == "--help" || arg == "-h") flag(cl.help);
        else if (arg == "--config") cl.config = take_value("one argument");
        else if (arg == "--cleanup-setup") {
            if (inline_value) refuse("argument --cleanup-setup: expected 3 arguments");
            // i is below the size here, so the unsigned subtraction cannot wrap. With four
            // arguments and i = 0, 4 - 0 - 1 = 3 is just enough.
            if (args.size() - i - 1 < 3) refuse("argument --cleanup-setup: expected 3 arguments");
            // Values are taken as they stand: a setup path may begin with anything.
            cl.cleanup = CleanupArguments{args[i + 1], args[i + 2], args[i + 3]};
            // Skips the three values; the loop's own step then passes the option.
            i += 3;
        } else {
            // Quotes args[i] because arg has lost its inline value: "--other=1" is named in full.
            refuse("unrecognized arguments: " + args[i]);
        }
    }
    return cl;
}

}  // namespace tessiva
