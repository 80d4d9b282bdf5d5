// Entry point of tessiva.exe: reads the command line and settles what runs.
#include <windows.h>
#include <shellapi.h>

#include <string>
#include <vector>

#include "app/console_output.h"
#include "core/command_line.h"
#include "win/text_conversion.h"

namespace {

std::vector<std::string> arguments() {
    std::vector<std::string> args;
    int count = 0;
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &count);
    if (argv == nullptr) return args;
    for (int i = 1; i < count; ++i) args.push_back(tessiva::narrow(argv[i]));
    LocalFree(argv);
    return args;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    using namespace tessiva;
    CommandLine cl;
    try {
        cl = parse_command_line(arguments());
    } catch (const UsageError& e) {
        write_stderr(e.what());
        return 2;
    }
    if (cl.help) {
        write_stdout(help_text());
        return 0;
    }
    return 0;
}
