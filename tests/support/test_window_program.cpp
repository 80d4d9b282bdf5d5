// A program of the test suite that opens real windows for the Windows tests,
// so they see windows of a foreign process. Each --window option opens one
// window; its value is a list of key=value pairs separated by ';':
//   title, class (registered by this program), style, exstyle (hexadecimal
//   with 0x or decimal), x, y, w, h, min=WxH (minimum track size answered in
//   WM_GETMINMAXINFO), max=WxH (sizes beyond it are clamped while the window
//   is positioned, so it refuses them), owner=N (owned by the N-th window,
//   counting from 0), show=normal|max|min|hidden, stall=MS (once shown,
//   sleeps MS in every WM_WINDOWPOSCHANGING that moves or sizes it, except
//   in its own move loop: a program that stalls whenever another one moves
//   it), stall_minmax=MS (the same in WM_GETMINMAXINFO).
// Other options: --movesize-shim raises EVENT_SYSTEM_MOVESIZESTART/END from
// WM_ENTERSIZEMOVE/WM_EXITSIZEMOVE, --show-destroy-shim raises
// EVENT_OBJECT_SHOW/DESTROY from WM_SHOWWINDOW/WM_DESTROY (Wine does not
// deliver these across processes; Windows does). --hotkey MODS,VK registers
// a system hot key for as long as the program runs. --report FILE writes
// "x y w h" of the first window's GetWindowRect and the work area as
// "work x y w h" to FILE whenever the window has moved or been sized (the
// end-to-end tests read it; the file is replaced whole each time).
// Messages the tests post to any of its windows:
//   WM_APP+1 (wParam ms): stop pumping messages for that long (hung);
//   WM_APP+2 (wParam count, lParam event): raise that WinEvent count times;
//   WM_APP+3 (wParam event, lParam object): raise it for a child object;
//   WM_APP+5 (lParam x, y as MAKELPARAM): move itself there, keeping its size;
//   WM_APP+6 (wParam): set that extended style;
//   WM_APP+7 (wParam a window handle or 0): make it the owner (0: no owner).
// --wait-instance SECONDS: no window; waits until a running Tessiva of this
// user holds its single-instance mutex, exiting 0 then and 1 on time-out.
// --squat SECONDS [events]: no window; takes Tessiva's single-instance mutex
// of this user (and with "events" also opens its two events) and holds it for
// that long without ever answering, as a stray process could; exits 1 when
// the mutex was not free.
// Without arguments it stands in for an uninstaller: it creates the file
// "<own path>.started" and exits.
// The program exits when its last window closes.
#include <windows.h>
#include <sddl.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct WindowSpec {
    std::wstring title = L"Test window";
    std::wstring cls = L"TessivaTestWindow";
    DWORD style = WS_OVERLAPPEDWINDOW;
    DWORD ex_style = 0;
    int x = 100, y = 100, w = 400, h = 300;
    int min_w = 0, min_h = 0;
    int max_w = 0, max_h = 0;
    int owner = -1;
    int show = SW_SHOWNOACTIVATE;
    DWORD stall_ms = 0, stall_minmax_ms = 0;
};

struct Options {
    std::vector<WindowSpec> windows;
    bool movesize_shim = false;
    bool show_destroy_shim = false;
    UINT hotkey_mods = 0, hotkey_vk = 0;
    std::wstring report;
    std::wstring hold;  // a file kept open without sharing while the program runs
};

// Per-window data lives in GWLP_USERDATA; this counts live windows.
struct ProgramState {
    bool movesize_shim = false;
    bool show_destroy_shim = false;
    int live = 0;
    std::wstring report;
    HWND reported = nullptr;
};

struct WindowData {
    WindowSpec spec;
    ProgramState* program;
    bool shown = false;        // the stalls apply from then on
    bool in_move_loop = false;
};

// A stall applies to moves made from outside, not to the window's own start
// or its own move loop (which would take the test's drag to a crawl).
bool stalls(const WindowData& data) { return data.shown && !data.in_move_loop; }

long parse_number(const std::wstring& text) { return std::wcstol(text.c_str(), nullptr, 0); }

void parse_size(const std::wstring& text, int& a, int& b) {
    size_t x = text.find(L'x');
    a = static_cast<int>(parse_number(text.substr(0, x)));
    b = x == std::wstring::npos ? a : static_cast<int>(parse_number(text.substr(x + 1)));
}

WindowSpec parse_window(const std::wstring& value) {
    WindowSpec spec;
    size_t start = 0;
    while (start <= value.size()) {
        size_t end = value.find(L';', start);
        std::wstring pair = value.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
        size_t eq = pair.find(L'=');
        if (eq != std::wstring::npos) {
            std::wstring key = pair.substr(0, eq), v = pair.substr(eq + 1);
            if (key == L"title") spec.title = v;
            else if (key == L"class") spec.cls = v;
            else if (key == L"style") spec.style = static_cast<DWORD>(std::wcstoul(v.c_str(), nullptr, 0));
            else if (key == L"exstyle") spec.ex_style = static_cast<DWORD>(std::wcstoul(v.c_str(), nullptr, 0));
            else if (key == L"x") spec.x = static_cast<int>(parse_number(v));
            else if (key == L"y") spec.y = static_cast<int>(parse_number(v));
            else if (key == L"w") spec.w = static_cast<int>(parse_number(v));
            else if (key == L"h") spec.h = static_cast<int>(parse_number(v));
            else if (key == L"min") parse_size(v, spec.min_w, spec.min_h);
            else if (key == L"max") parse_size(v, spec.max_w, spec.max_h);
            else if (key == L"owner") spec.owner = static_cast<int>(parse_number(v));
            else if (key == L"stall") spec.stall_ms = static_cast<DWORD>(parse_number(v));
            else if (key == L"stall_minmax") spec.stall_minmax_ms = static_cast<DWORD>(parse_number(v));
            else if (key == L"show")
                spec.show = v == L"max" ? SW_SHOWMAXIMIZED
                          : v == L"min" ? SW_SHOWMINNOACTIVE
                          : v == L"hidden" ? SW_HIDE : SW_SHOWNOACTIVATE;
        }
        if (end == std::wstring::npos) break;
        start = end + 1;
    }
    return spec;
}

Options parse_options(int argc, wchar_t** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::wstring a = argv[i];
        if (a == L"--window" && i + 1 < argc) o.windows.push_back(parse_window(argv[++i]));
        else if (a == L"--movesize-shim") o.movesize_shim = true;
        else if (a == L"--show-destroy-shim") o.show_destroy_shim = true;
        else if (a == L"--report" && i + 1 < argc) o.report = argv[++i];
        else if (a == L"--hold" && i + 1 < argc) o.hold = argv[++i];
        else if (a == L"--hotkey" && i + 1 < argc) {
            std::wstring v = argv[++i];
            size_t comma = v.find(L',');
            o.hotkey_mods = static_cast<UINT>(parse_number(v.substr(0, comma)));
            o.hotkey_vk = static_cast<UINT>(parse_number(v.substr(comma + 1)));
        }
    }
    return o;
}

void write_report(const ProgramState& program, HWND hwnd) {
    RECT r{}, work{};
    GetWindowRect(hwnd, &r);
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    char text[160];
    int n = wsprintfA(text, "%ld %ld %ld %ld\nwork %ld %ld %ld %ld\n", r.left, r.top, r.right - r.left,
                      r.bottom - r.top, work.left, work.top, work.right - work.left, work.bottom - work.top);
    std::wstring temp = program.report + L".tmp";
    HANDLE file = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    WriteFile(file, text, static_cast<DWORD>(n), &written, nullptr);
    CloseHandle(file);
    MoveFileExW(temp.c_str(), program.report.c_str(), MOVEFILE_REPLACE_EXISTING);
}

LRESULT CALLBACK window_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    auto* data = reinterpret_cast<WindowData*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lparam);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
        return DefWindowProcW(hwnd, message, wparam, lparam);
    }
    if (!data) return DefWindowProcW(hwnd, message, wparam, lparam);
    switch (message) {
    case WM_GETMINMAXINFO: {
        auto* info = reinterpret_cast<MINMAXINFO*>(lparam);
        if (data->spec.stall_minmax_ms && stalls(*data)) Sleep(data->spec.stall_minmax_ms);
        if (data->spec.min_w) info->ptMinTrackSize.x = data->spec.min_w;
        if (data->spec.min_h) info->ptMinTrackSize.y = data->spec.min_h;
        return 0;
    }
    case WM_WINDOWPOSCHANGING: {
        auto* pos = reinterpret_cast<WINDOWPOS*>(lparam);
        if (data->spec.stall_ms && stalls(*data) && (~pos->flags & (SWP_NOMOVE | SWP_NOSIZE)))
            Sleep(data->spec.stall_ms);
        if (!(pos->flags & SWP_NOSIZE)) {
            if (data->spec.max_w && pos->cx > data->spec.max_w) pos->cx = data->spec.max_w;
            if (data->spec.max_h && pos->cy > data->spec.max_h) pos->cy = data->spec.max_h;
        }
        break;
    }
    case WM_WINDOWPOSCHANGED:
        if (!data->program->report.empty() && hwnd == data->program->reported) write_report(*data->program, hwnd);
        break;
    case WM_ENTERSIZEMOVE:
        data->in_move_loop = true;
        if (data->program->movesize_shim)
            NotifyWinEvent(EVENT_SYSTEM_MOVESIZESTART, hwnd, OBJID_WINDOW, CHILDID_SELF);
        break;
    case WM_EXITSIZEMOVE:
        data->in_move_loop = false;
        if (data->program->movesize_shim)
            NotifyWinEvent(EVENT_SYSTEM_MOVESIZEEND, hwnd, OBJID_WINDOW, CHILDID_SELF);
        break;
    case WM_SHOWWINDOW:
        if (data->program->show_destroy_shim && wparam)
            NotifyWinEvent(EVENT_OBJECT_SHOW, hwnd, OBJID_WINDOW, CHILDID_SELF);
        break;
    case WM_APP + 1:
        Sleep(static_cast<DWORD>(wparam));
        return 0;
    case WM_APP + 2:
        for (WPARAM i = 0; i < wparam; ++i)
            NotifyWinEvent(static_cast<DWORD>(lparam), hwnd, OBJID_WINDOW, CHILDID_SELF);
        return 0;
    case WM_APP + 3:
        NotifyWinEvent(static_cast<DWORD>(wparam), hwnd, static_cast<LONG>(lparam), CHILDID_SELF);
        return 0;
    case WM_APP + 4:
        NotifyWinEvent(static_cast<DWORD>(wparam), hwnd, OBJID_WINDOW, static_cast<LONG>(lparam));
        return 0;
    case WM_APP + 5:
        SetWindowPos(hwnd, nullptr, static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam)), 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    case WM_APP + 6:
        SetWindowLongPtrW(hwnd, GWL_EXSTYLE, static_cast<LONG_PTR>(wparam));
        return 0;
    case WM_APP + 7:
        SetWindowLongPtrW(hwnd, GWLP_HWNDPARENT, static_cast<LONG_PTR>(wparam));
        return 0;
    case WM_DESTROY:
        if (data->program->show_destroy_shim)
            NotifyWinEvent(EVENT_OBJECT_DESTROY, hwnd, OBJID_WINDOW, CHILDID_SELF);
        if (--data->program->live == 0) PostQuitMessage(0);
        break;
    case WM_NCDESTROY:
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        delete data;
        return DefWindowProcW(hwnd, message, wparam, lparam);
    }
    return DefWindowProcW(hwnd, message, wparam, lparam);
}

std::wstring user_sid() {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return {};
    DWORD size = 0;
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<BYTE> buffer(size);
    std::wstring text;
    LPWSTR sid = nullptr;
    if (size && GetTokenInformation(token, TokenUser, buffer.data(), size, &size) &&
        ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid, &sid)) {
        text = sid;
        LocalFree(sid);
    }
    CloseHandle(token);
    return text;
}

int wait_for_instance(long seconds) {
    std::wstring name = L"Local\\Tessiva." + user_sid() + L".mutex";
    for (long i = 0; i < seconds * 10; ++i) {
        if (HANDLE mutex = OpenMutexW(SYNCHRONIZE, FALSE, name.c_str())) {
            CloseHandle(mutex);
            return 0;
        }
        Sleep(100);
    }
    return 1;
}

int squat(long seconds, bool events) {
    const std::wstring base = L"Local\\Tessiva." + user_sid();
    HANDLE activate = events ? CreateEventW(nullptr, FALSE, FALSE, (base + L".activate").c_str()) : nullptr;
    HANDLE quit = events ? CreateEventW(nullptr, FALSE, FALSE, (base + L".quit").c_str()) : nullptr;
    HANDLE mutex = CreateMutexW(nullptr, TRUE, (base + L".mutex").c_str());
    if (!mutex || GetLastError() == ERROR_ALREADY_EXISTS) return 1;
    Sleep(static_cast<DWORD>(seconds * 1000));
    ReleaseMutex(mutex);
    CloseHandle(mutex);
    if (quit) CloseHandle(quit);
    if (activate) CloseHandle(activate);
    return 0;
}

int stand_in_for_uninstaller() {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring marker = std::wstring(path) + L".started";
    HANDLE file = CreateFileW(marker.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    return 0;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    if (__argc <= 1) return stand_in_for_uninstaller();
    if (__argc == 3 && std::wstring(__wargv[1]) == L"--wait-instance") return wait_for_instance(parse_number(__wargv[2]));
    if ((__argc == 3 || __argc == 4) && std::wstring(__wargv[1]) == L"--squat")
        return squat(parse_number(__wargv[2]), __argc == 4 && std::wstring(__wargv[3]) == L"events");
    Options options = parse_options(__argc, __wargv);
    // Another program that has the file open: others may read it, nobody may replace it.
    HANDLE held = INVALID_HANDLE_VALUE;
    if (!options.hold.empty())
        held = CreateFileW(options.hold.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);

    ProgramState program;
    program.movesize_shim = options.movesize_shim;
    program.show_destroy_shim = options.show_destroy_shim;
    program.report = options.report;
    std::vector<HWND> created;
    for (const WindowSpec& spec : options.windows) {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof(wc);
        // Names starting with '#' are system classes (dialog boxes, menus).
        if (spec.cls[0] != L'#' && !GetClassInfoExW(instance, spec.cls.c_str(), &wc)) {
            wc = WNDCLASSEXW{};
            wc.cbSize = sizeof(wc);
            wc.lpfnWndProc = window_proc;
            wc.hInstance = instance;
            wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
            wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
            wc.lpszClassName = spec.cls.c_str();
            RegisterClassExW(&wc);
        }
        HWND owner = spec.owner >= 0 && spec.owner < static_cast<int>(created.size()) ? created[spec.owner] : nullptr;
        bool own_class = spec.cls[0] != L'#';
        auto* data = own_class ? new WindowData{spec, &program} : nullptr;
        HWND hwnd = CreateWindowExW(spec.ex_style, spec.cls.c_str(), spec.title.c_str(), spec.style, spec.x, spec.y,
                                    spec.w, spec.h, owner, nullptr, instance, data);
        if (!hwnd) {
            delete data;
            return 2;
        }
        if (own_class) ++program.live;
        created.push_back(hwnd);
        ShowWindow(hwnd, spec.show);
        if (data) data->shown = true;
    }
    if (!program.report.empty() && !created.empty()) {
        program.reported = created.front();
        write_report(program, created.front());
    }
    if (options.hotkey_vk && !created.empty())
        RegisterHotKey(created.front(), 1, options.hotkey_mods, options.hotkey_vk);
    if (created.empty()) return 0;

    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    if (held != INVALID_HANDLE_VALUE) CloseHandle(held);
    return 0;
}
