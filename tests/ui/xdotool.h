#pragma once
// Real key presses for the GUI tests: xdotool on the X display Wine draws
// on. Keyboard input reaches the Wine window under the pointer, so callers
// move the pointer over the window that should receive it first.

#include <windows.h>

#include <string>

namespace tessiva::testing {

// Runs xdotool and waits for it; false when it could not be run.
inline bool xdotool(const std::wstring& arguments) {
    std::wstring command = L"start.exe /wait /unix /usr/bin/xdotool " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr,
                        &startup, &process))
        return false;
    const DWORD waited = WaitForSingleObject(process.hProcess, 10000);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return waited == WAIT_OBJECT_0;
}

// The pointer to the centre of a window.
inline bool point_at(HWND hwnd) {
    RECT rc{};
    GetWindowRect(hwnd, &rc);
    return xdotool(L"mousemove " + std::to_wstring((rc.left + rc.right) / 2) + L" " +
                   std::to_wstring((rc.top + rc.bottom) / 2));
}

}  // namespace tessiva::testing
