// Runs the setup-file clean-up once for each source given, in a process of
// its own, so that "the running program" is this executable: the Windows
// tests name it through a hard link, its 8.3 name and "..", and can remove
// the link once this process has ended. Writes one outcome name a line.
//   cleanup_probe_program RESULTS DIGEST SOURCE...
#include <windows.h>
#include <shellapi.h>

#include <string>

#include "win/common/text_conversion.h"
#include "win/common/win_handles.h"
#include "win/installer_support/installer_support.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    int count = 0;
    LPWSTR* args = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!args || count < 4) return 2;
    std::string results;
    for (int i = 3; i < count; ++i) {
        // A process id that no process has: the installer is gone.
        auto outcome = tessiva::run_cleanup("4294967290", tessiva::narrow(args[2]), tessiva::narrow(args[i]));
        results += std::string(tessiva::outcome_name(outcome)) + "\n";
    }
    tessiva::UniqueFile out(CreateFileW(args[1], GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    LocalFree(args);
    if (!out) return 3;
    DWORD written = 0;
    return WriteFile(out.get(), results.data(), static_cast<DWORD>(results.size()), &written, nullptr) ? 0 : 4;
}
