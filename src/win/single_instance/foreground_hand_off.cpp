#include "win/single_instance/foreground_hand_off.h"

#include <algorithm>

namespace tessiva {

std::vector<DWORD> window_owners(const wchar_t* window_class, const wchar_t* title) {
    std::vector<DWORD> owners;
    const DWORD self = GetCurrentProcessId();
    for (HWND found = FindWindowExW(nullptr, nullptr, window_class, title); found;
         found = FindWindowExW(nullptr, found, window_class, title)) {
        DWORD process = 0;
        GetWindowThreadProcessId(found, &process);
        if (process != 0 && process != self && std::find(owners.begin(), owners.end(), process) == owners.end())
            owners.push_back(process);
    }
    return owners;
}

void allow_foreground(const std::vector<DWORD>& processes, const std::function<BOOL(DWORD)>& allow) {
    // A refusal (this process may not hand the right on) leaves the running
    // instance to flash its taskbar button instead; nothing else to do.
    for (DWORD process : processes) allow(process);
}

}  // namespace tessiva
