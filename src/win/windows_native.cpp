// Window queries, the two window tests and the window lists.
#include "win/windows_native.h"

#include <dwmapi.h>

#include <algorithm>
#include <unordered_map>

#include "core/placement_policy_key.h"
#include "win/win_error.h"
#include "win/text_conversion.h"

namespace tessiva {
namespace {

// Window classes that ordinary_with rejects: menus, dialogs, the desktop, the taskbars and
// tooltips. Names are compared whole and case-sensitively with what class_of returns.
constexpr const wchar_t* shell_classes[] = {L"#32768",        L"#32770",
                                            L"Progman",       L"WorkerW",
                                            L"Shell_TrayWnd", L"Shell_SecondaryTrayWnd",
                                            L"tooltips_class32"};

std::wstring class_of(HWND hwnd) {
    wchar_t buffer[256] = {};
    int n = GetClassNameW(hwnd, buffer, 256);
    // A failed call gives n = 0 and so an empty name, which matches none of shell_classes.
    return std::wstring(buffer, n > 0 ? static_cast<size_t>(n) : 0);
}

}  // namespace

// The process id is read once. It is the process left out wherever a caller gives no exclude_pid.
WindowsNative::WindowsNative(NativeCalls calls) : calls_(std::move(calls)), own_pid_(GetCurrentProcessId()) {}

WindowsNative::~WindowsNative() { close_dpi_probes(); }

// RECT holds right and bottom edges while Rect holds a size: {10, 20, 110, 70} becomes x 10, y 20,
// w 100, h 50.
Rect WindowsNative::from_native(const RECT& r) {
    return Rect{double(r.left), double(r.top), double(r.right - r.left), double(r.bottom - r.top)};
}

// Returns 0 for a null or vanished window. window_identities skips such windows, and
// program_key_of answers 0 with an empty key.
std::uint32_t WindowsNative::pid(HWND hwnd) const {
    DWORD process_id = 0;
    if (!hwnd || !GetWindowThreadProcessId(hwnd, &process_id)) return 0;
    return process_id;
}

std::string WindowsNative::title(HWND hwnd) const {
    int length = GetWindowTextLengthW(hwnd);
    if (length <= 0) return {};
    // One more than the length leaves room for the terminator. The cap limits a title to 8191
    // characters.
    int capacity = std::min(8192, length + 1);
    std::wstring buffer(static_cast<size_t>(capacity), L'\0');
    int n = GetWindowTextW(hwnd, buffer.data(), capacity);
    // The title may change between the two calls, so the number of characters really copied
    // decides the length, not the earlier estimate.
    buffer.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return narrow(buffer);
}

std::string WindowsNative::class_name(HWND hwnd) const { return narrow(class_of(hwnd)); }

// With visible set, the frame bounds from DWM are preferred, since GetWindowRect may include
// invisible resize borders. A missing or failing DWM call falls back to GetWindowRect; if that
// fails too, the method throws, and the window lists catch this per window.
Rect WindowsNative::rect(HWND hwnd, bool visible) const {
    RECT r{};
    if (visible && calls_.dwm_attribute &&
        calls_.dwm_attribute(hwnd, DWMWA_EXTENDED_FRAME_BOUNDS, &r, sizeof(r)) == S_OK)
        return from_native(r);
    if (!GetWindowRect(hwnd, &r)) throw last_os_error();
    return from_native(r);
}

// Counts as not cloaked when the DWM call is missing or fails, so such a window stays eligible.
bool WindowsNative::cloaked(HWND hwnd) const {
    DWORD value = 0;
    if (!calls_.dwm_attribute) return false;
    return calls_.dwm_attribute(hwnd, DWMWA_CLOAKED, &value, sizeof(value)) == S_OK && value != 0;
}

// The basic test: a live, visible, uncloaked window with a title that is not a tool window.
// ordinary_with builds on it and adds stricter rules.
bool WindowsNative::eligible(HWND hwnd, bool include_own) const {
    if (!hwnd || !IsWindow(hwnd) || !IsWindowVisible(hwnd)) return false;
    if (!include_own && pid(hwnd) == own_pid_) return false;
    if (GetWindowLongPtrW(hwnd, GWL_EXSTYLE) & WS_EX_TOOLWINDOW) return false;
    if (cloaked(hwnd)) return false;
    return !title(hwnd).empty();
}

bool WindowsNative::fullscreen(HWND hwnd, const std::optional<DisplayList>& monitor_list,
                               const std::optional<Rect>& bounds) {
    // A maximized window may also cover the whole display, but it does not count as fullscreen.
    if (IsZoomed(hwnd)) return false;
    Rect b = bounds ? *bounds : rect(hwnd);
    // Declared outside the condition because the reference below may bind to it and must stay
    // valid through the loop. Displays are read only when the caller passed none.
    DisplayList read_now;
    if (!monitor_list) read_now = monitors();
    const DisplayList& displays = monitor_list ? *monitor_list : read_now;
    for (const auto& d : displays) {
        const Rect& s = d.screen;
        // Each edge may miss the screen's edge by one pixel. On a 1920 x 1080 screen at 0, 0 a
        // window from 1, 1 to 1919, 1079 still counts; one starting at x 2 does not.
        if (b.x <= s.x + 1 && b.y <= s.y + 1 && b.right() >= s.right() - 1 && b.bottom() >= s.bottom() - 1)
            return true;
    }
    return false;
}

bool WindowsNative::ordinary_with(HWND hwnd, std::optional<std::uint32_t> exclude_pid,
                                  const DisplayList& displays) {
    // Own windows are let through here because the next test decides on the process.
    if (!eligible(hwnd, true)) return false;
    // A given exclude_pid takes the place of the own process id, it is not added to it: windows of
    // this program then pass this test.
    if (pid(hwnd) == exclude_pid.value_or(own_pid_)) return false;
    if (GetWindow(hwnd, GW_OWNER) || IsIconic(hwnd)) return false;
    LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_STYLE);
    LONG_PTR ex_style = GetWindowLongPtrW(hwnd, GWL_EXSTYLE);
    if ((style & WS_CHILD) || (ex_style & (WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW))) return false;
    std::wstring cls = class_of(hwnd);
    for (const wchar_t* shell : shell_classes)
        if (cls == shell) return false;
    // Measured once and handed on to fullscreen, so the size test and the fullscreen test judge
    // the same rectangle. It throws if the window has closed.
    Rect bounds = rect(hwnd);
    if (bounds.w <= 1 || bounds.h <= 1) return false;
    return !fullscreen(hwnd, displays, bounds);
}

bool WindowsNative::ordinary_window(HWND hwnd, std::optional<std::uint32_t> exclude_pid,
                                    const std::optional<DisplayList>& monitor_list) {
    if (monitor_list) return ordinary_with(hwnd, exclude_pid, *monitor_list);
    return ordinary_with(hwnd, exclude_pid, monitors());
}

std::vector<HWND> WindowsNative::eligible_windows(std::optional<std::uint32_t> exclude_pid,
                                                  const std::optional<DisplayList>& monitor_list) {
    // The displays are read once, so every window in the list is tested against the same
    // arrangement.
    DisplayList displays = monitor_list ? *monitor_list : monitors();
    std::vector<HWND> kept;
    for (HWND hwnd : calls_.enum_windows()) {
        try {
            if (ordinary_with(hwnd, exclude_pid, displays)) kept.push_back(hwnd);
        } catch (const OsError&) {
            // The window went away while it was being tested.
        }
    }
    return kept;
}

std::vector<WindowSnapshot> WindowsNative::window_snapshots(std::optional<std::uint32_t> exclude_pid,
                                                            const std::optional<DisplayList>& monitor_list) {
    std::vector<WindowSnapshot> list;
    std::unordered_map<std::uint32_t, std::string> keys;  // one image-name query per process
    for (HWND hwnd : eligible_windows(exclude_pid, monitor_list)) {
        try {
            WindowSnapshot s;
            s.hwnd = reinterpret_cast<WindowHandle>(hwnd);
            s.pid = pid(hwnd);
            auto found = keys.find(s.pid);
            // An empty key is stored as well, so a process whose image name cannot be read is not
            // asked again for its next window.
            if (found == keys.end()) found = keys.emplace(s.pid, program_key_of(s.pid)).first;
            s.program_path = found->second;
            s.program_name = program_name(s.program_path);
            s.title = title(hwnd);
            s.rect = rect(hwnd);
            // Added only after every read succeeded; a window that closes halfway leaves no
            // partial entry.
            list.push_back(std::move(s));
        } catch (const OsError&) {
            // Closed between the enumeration and this read: leave it out.
        }
    }
    return list;
}

// Maps window to process without the eligibility tests, so hidden and untitled windows are
// included.
WindowIdentities WindowsNative::window_identities(std::optional<std::uint32_t> exclude_pid) const {
    WindowIdentities map;
    std::uint32_t excluded = exclude_pid.value_or(own_pid_);
    for (HWND hwnd : calls_.enum_windows()) {
        std::uint32_t owner = pid(hwnd);
        if (owner != 0 && owner != excluded) map[reinterpret_cast<WindowHandle>(hwnd)] = owner;
    }
    return map;
}

// Empty when the process is 0, the query is not available or it finds no image; program_name turns
// that into "Unknown program".
std::string WindowsNative::program_key_of(std::uint32_t process_id) const {
    if (process_id == 0 || !calls_.image_name) return {};
    auto image = calls_.image_name(process_id);
    if (!image) return {};
    return program_key(std::string_view(narrow(*image)));
}

std::string WindowsNative::program_path(HWND hwnd) const { return program_key_of(pid(hwnd)); }

std::string WindowsNative::program_name(std::string_view path) {
    if (path.empty()) return "Unknown program";
    size_t slash = path.find_last_of("\\/");
    std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
    // Leading dots belong to the name (".profile" has no extension).
    size_t first = last.find_first_not_of('.');
    size_t dot = last.find_last_of('.');
    // Only the last extension is cut, and only behind a character that is not a dot: "tool.exe"
    // gives "tool", "a.tar.gz" gives "a.tar", and "..." stays as it is.
    if (first != std::string_view::npos && dot != std::string_view::npos && dot > first)
        last = last.substr(0, dot);
    return std::string(last);
}

// 0 tells the caller that the DPI is unknown because the call is not available.
unsigned WindowsNative::dpi_for_window(HWND hwnd) const {
    return calls_.dpi_for_window ? calls_.dpi_for_window(hwnd) : 0;
}

}  // namespace tessiva
