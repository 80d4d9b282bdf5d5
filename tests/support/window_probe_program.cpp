// A program of the end-to-end tests that tells where a window of another
// process is, so that real input (xdotool) can aim at it:
//   window_probe_program TITLE [CONTROL_TEXT] OUT
// finds the top-level window titled TITLE and, when CONTROL_TEXT is given,
// its descendant window showing that text; writes "x y w h visible" (screen
// rectangle, visible 1 or 0) to OUT, or "none" when it is not found within
// five seconds.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

struct Search {
    std::wstring text;
    HWND found = nullptr;
};

BOOL CALLBACK find_child(HWND hwnd, LPARAM data) {
    auto* search = reinterpret_cast<Search*>(data);
    // WM_GETTEXT, not GetWindowText: an edit control of another process
    // keeps its text to itself otherwise.
    wchar_t text[256] = {};
    DWORD_PTR copied = 0;
    SendMessageTimeoutW(hwnd, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 500, &copied);
    if (search->text == text) {
        search->found = hwnd;
        return FALSE;
    }
    return TRUE;
}

HWND find(const std::wstring& title, const std::wstring& control) {
    HWND top = FindWindowW(nullptr, title.c_str());
    if (!top || control.empty()) return top;
    Search search{control};
    EnumChildWindows(top, find_child, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    const int argc = __argc;
    wchar_t** argv = __wargv;
    if (argc != 3 && argc != 4) return 2;
    const std::wstring title = argv[1], control = argc == 4 ? argv[2] : L"", out = argv[argc - 1];
    HWND hwnd = nullptr;
    for (int i = 0; i < 50 && !hwnd; ++i) {
        hwnd = find(title, control);
        if (!hwnd) Sleep(100);
    }
    FILE* file = _wfopen(out.c_str(), L"w");
    if (!file) return 1;
    if (!hwnd) {
        std::fprintf(file, "none\n");
    } else {
        RECT r{};
        GetWindowRect(hwnd, &r);
        std::fprintf(file, "%ld %ld %ld %ld %d\n", r.left, r.top, r.right - r.left, r.bottom - r.top,
                     IsWindowVisible(hwnd) ? 1 : 0);
    }
    std::fclose(file);
    return 0;
}
