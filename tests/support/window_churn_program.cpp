// A program of the test suite that opens and closes many ordinary windows,
// for the measurements of how Tessiva copes with many windows over time.
//   --cycles N --out FILE [--timeout SECONDS] [--linger SECONDS]
//     opens one window, waits until another program moves or sizes it (or
//     the time-out passes, default 5 s), closes it, and again, N times. After
//     every ten cycles FILE reads "cycles C placed P" (replaced whole), and at
//     the end "done C placed P"; the program then stays for LINGER seconds
//     (default 0), so that its memory can still be read.
//   --burst N --out FILE [--late K] [--busy SECONDS] [--wait SECONDS]
//     opens N windows one after another without answering any message in
//     between, the way a program restoring a session does, and with --busy
//     goes on not answering for that long afterwards. With --late K
//     every K-th window is opened untitled and hidden and only gets its title
//     and is shown one second later. It then answers messages until every
//     window was moved or WAIT seconds (default 20) passed, writes "placed P
//     of N" and a line "unplaced" with the indices of the windows nobody
//     moved, and closes them.
// Every window opens at a place of its own and no zone's size, so a window
// whose rectangle changed was placed by someone else.
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const wchar_t* const CLASS_NAME = L"TessivaChurnWindow";

struct Options {
    long cycles = 0;
    long burst = 0;
    long late = 0;
    double timeout = 5.0;
    double wait = 20.0;
    double linger = 0.0;
    double busy = 0.0;
    std::wstring out;
};

Options parse_options(int argc, wchar_t** argv) {
    Options o;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::wstring name = argv[i];
        const wchar_t* value = argv[i + 1];
        if (name == L"--cycles") o.cycles = std::wcstol(value, nullptr, 10);
        else if (name == L"--burst") o.burst = std::wcstol(value, nullptr, 10);
        else if (name == L"--late") o.late = std::wcstol(value, nullptr, 10);
        else if (name == L"--timeout") o.timeout = std::wcstod(value, nullptr);
        else if (name == L"--wait") o.wait = std::wcstod(value, nullptr);
        else if (name == L"--linger") o.linger = std::wcstod(value, nullptr);
        else if (name == L"--busy") o.busy = std::wcstod(value, nullptr);
        else if (name == L"--out") o.out = value;
    }
    return o;
}

void write_file(const std::wstring& path, const std::string& text) {
    const std::wstring temp = path + L".tmp";
    HANDLE file = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(file);
    MoveFileExW(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING);
}

// Answers messages until `done` holds or the time is up.
template <typename Done>
void pump_until(double seconds, Done done) {
    const ULONGLONG end = GetTickCount64() + static_cast<ULONGLONG>(seconds * 1000);
    MSG msg;
    while (!done()) {
        const ULONGLONG now = GetTickCount64();
        if (now >= end) return;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(std::min<ULONGLONG>(end - now, 20)),
                                  QS_ALLINPUT);
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
}

struct Opened {
    HWND hwnd = nullptr;
    RECT at{};
};

Opened open_window(HINSTANCE instance, int index, bool late) {
    const int x = 40 + (index % 30) * 23, y = 30 + (index % 20) * 17;
    Opened o;
    const std::wstring title = L"Churn " + std::to_wstring(index);
    o.hwnd = CreateWindowExW(0, CLASS_NAME, late ? L"" : title.c_str(), WS_OVERLAPPEDWINDOW, x, y, 333, 227,
                             nullptr, nullptr, instance, nullptr);
    if (!o.hwnd) return o;
    if (!late) ShowWindow(o.hwnd, SW_SHOWNOACTIVATE);
    GetWindowRect(o.hwnd, &o.at);
    return o;
}

bool moved(const Opened& o) {
    RECT now{};
    if (!GetWindowRect(o.hwnd, &now)) return false;
    return now.left != o.at.left || now.top != o.at.top || now.right != o.at.right || now.bottom != o.at.bottom;
}

int run_cycles(HINSTANCE instance, const Options& o) {
    long placed = 0;
    for (long i = 1; i <= o.cycles; ++i) {
        const Opened w = open_window(instance, static_cast<int>(i), false);
        if (!w.hwnd) return 2;
        pump_until(o.timeout, [&] { return moved(w); });
        if (moved(w)) ++placed;
        DestroyWindow(w.hwnd);
        pump_until(0.05, [] { return false; });
        if (i % 10 == 0 || i == o.cycles)
            write_file(o.out, (i == o.cycles ? "done " : "cycles ") + std::to_string(i) + " placed " +
                                  std::to_string(placed) + "\n");
    }
    pump_until(o.linger, [] { return false; });
    return 0;
}

int run_burst(HINSTANCE instance, const Options& o) {
    std::vector<Opened> windows;
    std::vector<int> late;
    for (long i = 0; i < o.burst; ++i) {
        const bool is_late = o.late > 0 && i % o.late == o.late - 1;
        windows.push_back(open_window(instance, static_cast<int>(i), is_late));
        if (!windows.back().hwnd) return 2;
        if (is_late) late.push_back(static_cast<int>(i));
    }
    Sleep(static_cast<DWORD>(o.busy * 1000));
    pump_until(1.0, [] { return false; });
    for (int i : late) {
        const std::wstring title = L"Churn " + std::to_wstring(i);
        SetWindowTextW(windows[i].hwnd, title.c_str());
        ShowWindow(windows[i].hwnd, SW_SHOWNOACTIVATE);
    }
    pump_until(o.wait, [&] { return std::all_of(windows.begin(), windows.end(), moved); });
    long placed = 0;
    std::string unplaced = "unplaced";
    for (std::size_t i = 0; i < windows.size(); ++i) {
        if (moved(windows[i]))
            ++placed;
        else
            unplaced += " " + std::to_string(i);
    }
    write_file(o.out, "placed " + std::to_string(placed) + " of " + std::to_string(windows.size()) + "\n" +
                          unplaced + "\n");
    for (const Opened& w : windows) DestroyWindow(w.hwnd);
    return 0;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    const Options options = parse_options(__argc, __wargv);
    if (options.out.empty() || (options.cycles <= 0 && options.burst <= 0)) return 1;
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = CLASS_NAME;
    if (!RegisterClassExW(&wc)) return 2;
    return options.cycles > 0 ? run_cycles(instance, options) : run_burst(instance, options);
}
