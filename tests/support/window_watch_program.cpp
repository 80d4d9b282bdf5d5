// A program of the end-to-end tests that watches other programs' windows:
//   window_watch_program.exe FILE CLASS...
// Every 50 ms it writes, for the first visible top-level window of each
// window class, one line "CLASS x y w h locationchanges N movesizestarts M"
// to FILE (replaced whole), where x y w h is its GetWindowRect and N and M
// count the EVENT_OBJECT_LOCATIONCHANGE and EVENT_SYSTEM_MOVESIZESTART
// events that reached this process for that window since the start: what the
// system delivers across processes. A missing window gives "CLASS none".
// It runs until it is ended.
#include <windows.h>

#include <map>
#include <string>
#include <vector>

namespace {

struct Watch {
    std::wstring file;
    std::vector<std::wstring> classes;
    std::map<HWND, long> location_changes;
    std::map<HWND, long> movesize_starts;
};

Watch* watch = nullptr;

void CALLBACK on_event(HWINEVENTHOOK, DWORD event, HWND hwnd, LONG object, LONG child, DWORD, DWORD) {
    if (!watch || !hwnd || object != OBJID_WINDOW || child != CHILDID_SELF) return;
    if (event == EVENT_OBJECT_LOCATIONCHANGE) ++watch->location_changes[hwnd];
    if (event == EVENT_SYSTEM_MOVESIZESTART) ++watch->movesize_starts[hwnd];
}

struct Found {
    const wchar_t* cls;
    HWND hwnd = nullptr;
};

BOOL CALLBACK find_visible(HWND hwnd, LPARAM data) {
    auto* found = reinterpret_cast<Found*>(data);
    wchar_t name[128]{};
    GetClassNameW(hwnd, name, 128);
    if (IsWindowVisible(hwnd) && lstrcmpiW(name, found->cls) == 0) {
        found->hwnd = hwnd;
        return FALSE;
    }
    return TRUE;
}

void write_state() {
    std::string text;
    for (const std::wstring& cls : watch->classes) {
        Found found{cls.c_str()};
        EnumWindows(find_visible, reinterpret_cast<LPARAM>(&found));
        char line[256];
        const std::string name(cls.begin(), cls.end());
        RECT r{};
        if (found.hwnd && GetWindowRect(found.hwnd, &r)) {
            wsprintfA(line, "%s %ld %ld %ld %ld locationchanges %ld movesizestarts %ld\n", name.c_str(), r.left,
                      r.top, r.right - r.left, r.bottom - r.top, watch->location_changes[found.hwnd],
                      watch->movesize_starts[found.hwnd]);
        } else {
            wsprintfA(line, "%s none\n", name.c_str());
        }
        text += line;
    }
    const std::wstring temp = watch->file + L".tmp";
    HANDLE file = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(file);
    MoveFileExW(temp.c_str(), watch->file.c_str(), MOVEFILE_REPLACE_EXISTING);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    if (__argc < 3) return 2;
    Watch state;
    state.file = __wargv[1];
    for (int i = 2; i < __argc; ++i) state.classes.push_back(__wargv[i]);
    watch = &state;
    const DWORD flags = WINEVENT_OUTOFCONTEXT | WINEVENT_SKIPOWNPROCESS;
    HWINEVENTHOOK location = SetWinEventHook(EVENT_OBJECT_LOCATIONCHANGE, EVENT_OBJECT_LOCATIONCHANGE, nullptr,
                                             on_event, 0, 0, flags);
    HWINEVENTHOOK movesize =
        SetWinEventHook(EVENT_SYSTEM_MOVESIZESTART, EVENT_SYSTEM_MOVESIZESTART, nullptr, on_event, 0, 0, flags);
    if (!location || !movesize) return 3;
    SetTimer(nullptr, 0, 50, nullptr);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (msg.message == WM_TIMER) write_state();
        DispatchMessageW(&msg);
    }
    UnhookWinEvent(location);
    UnhookWinEvent(movesize);
    return 0;
}
