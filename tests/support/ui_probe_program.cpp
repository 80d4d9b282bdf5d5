// A program of the end-to-end tests that looks at the windows on its
// desktop and writes what it finds to a file (--out FILE), one line per
// request, so shell scripts can aim real input at Tessiva's controls:
//   --find TEXT / --find-prefix TEXT [N]: the N-th (from 0) visible control
//       of the Tessiva main window whose text equals / starts with TEXT, as
//       "x y w h shown" in desktop pixels; shown is 1 when the control's centre
//       is not covered, 0 otherwise; "none" when there is no such control;
//   --row TEXT: the list row containing TEXT, the same way;
//   --rows: the list's rows, "row: TEXT" each, the selected one marked "*";
//   --texts: every visible control's class and text, for diagnosis;
//   --rects TITLE: "x y w h" of every visible top-level window with that title;
//   --raise: brings the Tessiva main window to the front;
//   --work-area: the desktop's work area as "x y w h";
//   --menu: "x y w h" of the open popup menu (of any program), "none" without;
//   --modes: "menu M movesize S" for the thread of Tessiva's main window
//       (shown or hidden): M is 1 while it runs a menu loop, S while it
//       moves or sizes a window; "none" without the window;
//   --post-move TITLE X Y: asks the test window with that title to move itself
//       (WM_APP+5), as a program that moves its own window does;
//   --nudge CAPTION COUNT MS: presses Right on the slider below the label
//       CAPTION, COUNT times, one every MS ms, as a user holding the key
//       does; each press is sent and waited for, and "nudged K" (the presses
//       the window took) is written to the file after each one, so a script
//       can act while it runs. It stops early once the window is gone.
//   --focus: the focused window of the thread of Tessiva's main window, as
//       "focus CLASS: TEXT", or "focus none";
//   --accessible: every tab stop of the Tessiva main window (in focus order,
//       disabled ones too) as its screen-reader object tells it, one line
//       each, fields apart by tabs: "acc", the window handle in hex, the role,
//       the state in hex, the name, the value, then each child item's name
//       (after "*" when selected); "acc-error HANDLE HRESULT" where asking
//       AccessibleObjectFromWindow or the object failed;
//   --accessible MS: the same, then holds the objects for MS milliseconds
//       (having written "held N" to the file) and asks each for its name
//       again: "acc-after HANDLE ok", or the failure's HRESULT in hex;
//   --latency SECONDS: for that long, how soon Tessiva's UI thread takes a
//       posted message: every 20 ms it posts WM_SETREDRAW to the hidden
//       "Tessiva messages" window, whose default handling sets or clears the
//       window's WS_VISIBLE style bit (nothing is shown: the window has no
//       size and is never positioned), and reads the style (no message)
//       until it has changed. A thread blocked in a cross-thread call may
//       still answer sent messages but takes posted ones only from its
//       message loop, so a sent question would not tell. It ends with the
//       bit cleared. Writes "samples N", "longest MS" (the slowest answer)
//       and "over200 K"; "none" when the window is not there. (Under Wine 8
//       a sent WM_GETICON to another process failed, and WM_QUERYUISTATE
//       always answers 0.)
// The file ends with the line "end", so a reader knows it is complete.
#include <windows.h>
#include <oleacc.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string utf8(const std::wstring& w) {
    int n = WideCharToMultiByte(CP_UTF8, 0, w.c_str(), static_cast<int>(w.size()), nullptr, 0, nullptr, nullptr);
    std::string s(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, w.c_str(), static_cast<int>(w.size()), s.data(), n, nullptr, nullptr);
    return s;
}

std::wstring text_of(HWND hwnd) {
    wchar_t buffer[1024] = {};
    GetWindowTextW(hwnd, buffer, 1024);
    return buffer;
}

std::wstring class_of(HWND hwnd) {
    wchar_t buffer[64] = {};
    GetClassNameW(hwnd, buffer, 64);
    return buffer;
}

HWND main_window() {
    struct Search {
        HWND found = nullptr;
    } search;
    EnumWindows(
        [](HWND hwnd, LPARAM data) -> BOOL {
            if (IsWindowVisible(hwnd) && text_of(hwnd) == L"Tessiva") {
                reinterpret_cast<Search*>(data)->found = hwnd;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::vector<HWND> controls(HWND root) {
    std::vector<HWND> out;
    if (!root) return out;
    EnumChildWindows(
        root,
        [](HWND hwnd, LPARAM data) -> BOOL {
            if (IsWindowVisible(hwnd)) reinterpret_cast<std::vector<HWND>*>(data)->push_back(hwnd);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&out));
    return out;
}

// Whether the point of the desktop shows this window (or one of its children).
bool shows(HWND hwnd, POINT p) {
    HWND at = WindowFromPoint(p);
    return at && (at == hwnd || IsChild(hwnd, at));
}

std::string rect_line(HWND hwnd, RECT r) {
    POINT centre{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    return std::to_string(r.left) + " " + std::to_string(r.top) + " " + std::to_string(r.right - r.left) + " " +
           std::to_string(r.bottom - r.top) + " " + (shows(hwnd, centre) ? "1" : "0");
}

std::string find(const std::wstring& text, bool prefix, int nth) {
    for (HWND hwnd : controls(main_window())) {
        std::wstring t = text_of(hwnd);
        bool match = prefix ? t.compare(0, text.size(), text) == 0 : t == text;
        if (!match || nth-- > 0) continue;
        RECT r{};
        GetWindowRect(hwnd, &r);
        return rect_line(hwnd, r);
    }
    return "none";
}

HWND list_box() {
    for (HWND hwnd : controls(main_window()))
        if (lstrcmpiW(class_of(hwnd).c_str(), L"ListBox") == 0) return hwnd;
    return nullptr;
}

std::wstring row_text(HWND list, int i) {
    LRESULT n = SendMessageW(list, LB_GETTEXTLEN, i, 0);
    if (n == LB_ERR || n <= 0) return {};
    std::wstring t(static_cast<size_t>(n) + 1, L'\0');
    SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(t.data()));
    t.resize(static_cast<size_t>(n));
    return t;
}

std::string row(const std::wstring& text) {
    HWND list = list_box();
    if (!list) return "none";
    int count = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        if (row_text(list, i).find(text) == std::wstring::npos) continue;
        RECT r{};
        if (SendMessageW(list, LB_GETITEMRECT, i, reinterpret_cast<LPARAM>(&r)) == LB_ERR) return "none";
        MapWindowPoints(list, nullptr, reinterpret_cast<POINT*>(&r), 2);
        RECT client{};
        GetClientRect(list, &client);
        MapWindowPoints(list, nullptr, reinterpret_cast<POINT*>(&client), 2);
        // A row scrolled out of the list's client area is not shown.
        if (r.top < client.top || r.bottom > client.bottom) return rect_line(nullptr, RECT{0, 0, 0, 0});
        return rect_line(list, r);
    }
    return "none";
}

std::vector<std::string> rows() {
    std::vector<std::string> out;
    HWND list = list_box();
    if (!list) return out;
    int count = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
    int selected = static_cast<int>(SendMessageW(list, LB_GETCURSEL, 0, 0));
    for (int i = 0; i < count; ++i) out.push_back(std::string(i == selected ? "*" : "") + "row: " + utf8(row_text(list, i)));
    return out;
}

std::vector<std::string> texts() {
    std::vector<std::string> out;
    for (HWND hwnd : controls(main_window())) out.push_back(utf8(class_of(hwnd)) + ": " + utf8(text_of(hwnd)));
    return out;
}

std::vector<std::string> rects(const std::wstring& title) {
    struct Search {
        std::wstring title;
        std::vector<std::string> lines;
    } search{title, {}};
    EnumWindows(
        [](HWND hwnd, LPARAM data) -> BOOL {
            auto* s = reinterpret_cast<Search*>(data);
            if (IsWindowVisible(hwnd) && text_of(hwnd) == s->title) {
                RECT r{};
                GetWindowRect(hwnd, &r);
                s->lines.push_back(std::to_string(r.left) + " " + std::to_string(r.top) + " " +
                                   std::to_string(r.right - r.left) + " " + std::to_string(r.bottom - r.top));
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.lines;
}

void write_out(const std::wstring& out, const std::string& text) {
    if (out.empty()) return;
    std::wstring temp = out + L".tmp";
    HANDLE file = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(file);
    MoveFileExW(temp.c_str(), out.c_str(), MOVEFILE_REPLACE_EXISTING);
}

// The slider is the nearest control below the caption that takes the arrow keys.
HWND slider_below(const std::wstring& caption) {
    std::vector<HWND> all = controls(main_window());
    RECT label{};
    bool found = false;
    for (HWND hwnd : all)
        if (text_of(hwnd) == caption && GetWindowRect(hwnd, &label)) {
            found = true;
            break;
        }
    if (!found) return nullptr;
    HWND best = nullptr;
    LONG best_top = 0;
    for (HWND hwnd : all) {
        RECT r{};
        if (!text_of(hwnd).empty() || !GetWindowRect(hwnd, &r) || r.top < label.bottom) continue;
        DWORD_PTR code = 0;
        if (!SendMessageTimeoutW(hwnd, WM_GETDLGCODE, 0, 0, SMTO_ABORTIFHUNG, 1000, &code) ||
            !(code & DLGC_WANTARROWS))
            continue;
        if (!best || r.top < best_top) {
            best = hwnd;
            best_top = r.top;
        }
    }
    return best;
}

std::string nudge(const std::wstring& caption, int count, int ms, const std::wstring& out) {
    HWND slider = slider_below(caption);
    if (!slider) return "none";
    int taken = 0;
    for (int i = 0; i < count; ++i) {
        DWORD_PTR result = 0;
        if (!IsWindow(slider) ||
            !SendMessageTimeoutW(slider, WM_KEYDOWN, VK_RIGHT, 1, SMTO_ABORTIFHUNG, 2000, &result))
            break;
        ++taken;
        write_out(out, "nudged " + std::to_string(taken) + "\n");
        Sleep(static_cast<DWORD>(ms));
    }
    return "nudged " + std::to_string(taken);
}

std::string popup_menu() {
    HWND menu = FindWindowW(L"#32768", nullptr);
    RECT r{};
    if (!menu || !IsWindowVisible(menu) || !GetWindowRect(menu, &r)) return "none";
    return std::to_string(r.left) + " " + std::to_string(r.top) + " " + std::to_string(r.right - r.left) + " " +
           std::to_string(r.bottom - r.top);
}

std::string modes() {
    HWND main = FindWindowW(L"TessivaMain", nullptr);
    if (!main) return "none";
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(main, nullptr), &info)) return "none";
    const bool menu = (info.flags & (GUI_INMENUMODE | GUI_POPUPMENUMODE | GUI_SYSTEMMENUMODE)) != 0;
    const bool move_size = (info.flags & GUI_INMOVESIZE) != 0;
    return std::string("menu ") + (menu ? "1" : "0") + " movesize " + (move_size ? "1" : "0");
}

// Milliseconds until Tessiva's UI thread takes a posted message, or -1 when
// the window went away.
double posted_answer_ms(HWND receiver, bool visible) {
    LARGE_INTEGER frequency, start, now;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    if (!PostMessageW(receiver, WM_SETREDRAW, visible ? TRUE : FALSE, 0)) return -1;
    const ULONGLONG give_up = GetTickCount64() + 60000;
    while (GetTickCount64() < give_up && ((GetWindowLongW(receiver, GWL_STYLE) & WS_VISIBLE) != 0) != visible) {
        if (!IsWindow(receiver)) return -1;
        Sleep(1);
    }
    QueryPerformanceCounter(&now);
    return 1000.0 * double(now.QuadPart - start.QuadPart) / double(frequency.QuadPart);
}

std::vector<std::string> latency(int seconds) {
    HWND receiver = FindWindowW(L"Static", L"Tessiva messages");
    if (!receiver) return {"none"};
    const ULONGLONG until = GetTickCount64() + static_cast<ULONGLONG>(seconds) * 1000;
    int samples = 0, over = 0;
    double longest = 0;
    // An even number of samples leaves the bit as it was.
    while (GetTickCount64() < until || samples % 2 == 1) {
        double ms = posted_answer_ms(receiver, samples % 2 == 0);
        if (ms < 0) break;
        ++samples;
        if (ms > 200) ++over;
        if (ms > longest) longest = ms;
        Sleep(20);
    }
    char text[64];
    wsprintfA(text, "longest %d", static_cast<int>(longest + 0.5));
    return {"samples " + std::to_string(samples), text, "over200 " + std::to_string(over)};
}

std::string focus() {
    HWND main = FindWindowW(L"TessivaMain", nullptr);
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (!main || !GetGUIThreadInfo(GetWindowThreadProcessId(main, nullptr), &info) || !info.hwndFocus)
        return "focus none";
    return "focus " + utf8(class_of(info.hwndFocus)) + ": " + utf8(text_of(info.hwndFocus));
}

void tab_stops(HWND parent, std::vector<HWND>& out) {
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (!IsWindowVisible(child)) continue;
        if (GetWindowLongW(child, GWL_STYLE) & WS_TABSTOP)
            out.push_back(child);
        else
            tab_stops(child, out);
    }
}

std::string hex(unsigned long long value) {
    char text[32];
    std::snprintf(text, sizeof text, "%llx", value);
    return text;
}

std::string bstr_text(BSTR text) {
    std::string s = text ? utf8(std::wstring(text, SysStringLen(text))) : std::string();
    SysFreeString(text);
    return s;
}

std::string failure(const std::string& handle, HRESULT hr) {
    std::string line = "acc-error ";
    line += handle;
    line += " ";
    line += hex(static_cast<unsigned long>(hr));
    return line;
}

// hold_ms > 0: the objects are kept, "held N" is written to the file, and
// after that long each is asked its name again ("acc-after HANDLE ok" or
// "acc-after HANDLE HRESULT"), as a client does that outlives the control.
std::vector<std::string> accessible(int hold_ms, const std::wstring& file) {
    std::vector<std::string> out;
    std::vector<std::pair<std::string, IAccessible*>> held;
    HWND main = main_window();
    if (!main) main = FindWindowW(L"TessivaMain", nullptr);
    if (!main) return {"none"};
    std::vector<HWND> stops;
    tab_stops(main, stops);
    for (HWND hwnd : stops) {
        const std::string handle = hex(reinterpret_cast<ULONG_PTR>(hwnd));
        IAccessible* object = nullptr;
        HRESULT hr = AccessibleObjectFromWindow(hwnd, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                                reinterpret_cast<void**>(&object));
        if (FAILED(hr) || !object) {
            out.push_back(failure(handle, hr));
            continue;
        }
        VARIANT self{};
        self.vt = VT_I4;
        self.lVal = CHILDID_SELF;
        VARIANT role{}, state{};
        BSTR name = nullptr, value = nullptr;
        hr = object->get_accRole(self, &role);
        if (SUCCEEDED(hr)) hr = object->get_accState(self, &state);
        if (SUCCEEDED(hr)) hr = object->get_accName(self, &name);
        if (SUCCEEDED(hr)) hr = object->get_accValue(self, &value);
        long children = 0;
        if (SUCCEEDED(hr)) hr = object->get_accChildCount(&children);
        if (FAILED(hr) || role.vt != VT_I4 || state.vt != VT_I4) {
            out.push_back(failure(handle, hr));
            SysFreeString(name);
            SysFreeString(value);
            object->Release();
            continue;
        }
        std::string line = "acc";
        for (const std::string& field : {handle, std::to_string(role.lVal), hex(static_cast<unsigned long>(state.lVal)),
                                         bstr_text(name), bstr_text(value)}) {
            line += '\t';
            line += field;
        }
        // Items are plain elements (no object of their own); child windows are not items.
        for (long i = 1; i <= children; ++i) {
            VARIANT child{};
            child.vt = VT_I4;
            child.lVal = i;
            IDispatch* own = nullptr;
            if (object->get_accChild(child, &own) != S_FALSE) {
                if (own) own->Release();
                continue;
            }
            VARIANT item_state{};
            BSTR item_name = nullptr;
            object->get_accState(child, &item_state);
            object->get_accName(child, &item_name);
            const bool selected = item_state.vt == VT_I4 && (item_state.lVal & STATE_SYSTEM_SELECTED);
            line += selected ? "\t*" : "\t";
            line += bstr_text(item_name);
        }
        out.push_back(line);
        if (hold_ms > 0)
            held.emplace_back(handle, object);
        else
            object->Release();
    }
    if (held.empty()) return out;
    write_out(file, "held " + std::to_string(held.size()) + "\n");
    Sleep(static_cast<DWORD>(hold_ms));
    for (auto& [handle, object] : held) {
        VARIANT self{};
        self.vt = VT_I4;
        self.lVal = CHILDID_SELF;
        BSTR name = nullptr;
        const HRESULT hr = object->get_accName(self, &name);
        SysFreeString(name);
        out.push_back("acc-after " + handle + " " + (SUCCEEDED(hr) ? std::string("ok") : hex(static_cast<unsigned long>(hr))));
        object->Release();
    }
    return out;
}

void raise() {
    HWND hwnd = main_window();
    if (!hwnd) return;
    SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    SetForegroundWindow(hwnd);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    // Desktop pixels, whatever the system's DPI.
    SetProcessDPIAware();
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    std::vector<std::string> lines;
    std::wstring out;
    for (int i = 1; i < __argc; ++i) {
        std::wstring a = __wargv[i];
        auto next = [&]() -> std::wstring { return i + 1 < __argc ? __wargv[++i] : L""; };
        auto number_follows = [&] { return i + 1 < __argc && __wargv[i + 1][0] >= L'0' && __wargv[i + 1][0] <= L'9'; };
        if (a == L"--out") out = next();
        else if (a == L"--find" || a == L"--find-prefix") {
            std::wstring text = next();
            int nth = number_follows() ? _wtoi(next().c_str()) : 0;
            lines.push_back(find(text, a == L"--find-prefix", nth));
        } else if (a == L"--row") lines.push_back(row(next()));
        else if (a == L"--rows") for (auto& l : rows()) lines.push_back(l);
        else if (a == L"--texts") for (auto& l : texts()) lines.push_back(l);
        else if (a == L"--rects") for (auto& l : rects(next())) lines.push_back(l);
        else if (a == L"--raise") raise();
        else if (a == L"--modes") lines.push_back(modes());
        else if (a == L"--focus") lines.push_back(focus());
        else if (a == L"--accessible") {
            const int hold = number_follows() ? _wtoi(next().c_str()) : 0;
            for (auto& l : accessible(hold, out)) lines.push_back(l);
        }
        else if (a == L"--menu") lines.push_back(popup_menu());
        else if (a == L"--latency") for (auto& l : latency(_wtoi(next().c_str()))) lines.push_back(l);
        else if (a == L"--work-area") {
            RECT work{};
            SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
            char text[64];
            wsprintfA(text, "%ld %ld %ld %ld", work.left, work.top, work.right - work.left, work.bottom - work.top);
            lines.push_back(text);
        }
        else if (a == L"--nudge") {
            std::wstring caption = next();
            int count = _wtoi(next().c_str()), ms = _wtoi(next().c_str());
            lines.push_back(nudge(caption, count, ms, out));
        }
        else if (a == L"--post-move") {
            std::wstring title = next();
            int x = _wtoi(next().c_str()), y = _wtoi(next().c_str());
            struct Search {
                std::wstring title;
                HWND found = nullptr;
            } search{title};
            EnumWindows(
                [](HWND hwnd, LPARAM data) -> BOOL {
                    auto* s = reinterpret_cast<Search*>(data);
                    if (IsWindowVisible(hwnd) && text_of(hwnd) == s->title) {
                        s->found = hwnd;
                        return FALSE;
                    }
                    return TRUE;
                },
                reinterpret_cast<LPARAM>(&search));
            lines.push_back(search.found && PostMessageW(search.found, WM_APP + 5, 0, MAKELPARAM(x, y)) ? "posted"
                                                                                                  : "none");
        }
    }
    lines.push_back("end");
    std::string text;
    for (const auto& l : lines) text += l + "\n";
    write_out(out, text);
    return 0;
}
