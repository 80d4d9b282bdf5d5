// A program of the end-to-end tests that tells where a window of another
// process is, so that real input (xdotool) can aim at it. It is started once
// in the test's virtual desktop before Tessiva (starting programs there
// later re-applies the desktop's size, which Tessiva takes for a display
// change) and answers questions through files in a folder:
//   window_probe_program FOLDER
// A question is FOLDER\question holding "TITLE" or "TITLE<TAB>CONTROL_TEXT"
// (UTF-8): the top-level window titled TITLE and, with CONTROL_TEXT, its
// descendant showing that text. The answer replaces the question as
// FOLDER\answer: "x y w h visible" (screen rectangle, visible 1 or 0) or
// "none". The program ends when FOLDER\stop appears.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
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

std::wstring wide(const std::string& utf8) {
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, nullptr, 0);
    std::wstring w(static_cast<size_t>(n > 0 ? n - 1 : 0), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, w.data(), n);
    return w;
}

bool exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

void answer(const std::wstring& folder) {
    const std::wstring question = folder + L"\\question";
    std::string line;
    {
        std::ifstream in(question.c_str(), std::ios::binary);
        std::getline(in, line);
    }
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    const auto tab = line.find('\t');
    const std::wstring title = wide(line.substr(0, tab));
    const std::wstring control = tab == std::string::npos ? L"" : wide(line.substr(tab + 1));
    char text[128] = "none\n";
    if (HWND hwnd = find(title, control)) {
        RECT r{};
        GetWindowRect(hwnd, &r);
        std::snprintf(text, sizeof text, "%ld %ld %ld %ld %d\n", r.left, r.top, r.right - r.left, r.bottom - r.top,
                      IsWindowVisible(hwnd) ? 1 : 0);
    }
    const std::wstring partial = folder + L"\\answer.part";
    {
        std::ofstream out(partial.c_str(), std::ios::binary);
        out << text;
    }
    DeleteFileW(question.c_str());
    MoveFileExW(partial.c_str(), (folder + L"\\answer").c_str(), MOVEFILE_REPLACE_EXISTING);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    if (__argc != 2) return 2;
    const std::wstring folder = __wargv[1];
    while (!exists(folder + L"\\stop")) {
        if (exists(folder + L"\\question")) answer(folder);
        Sleep(50);
    }
    return 0;
}
