// Window queries, the two window tests and the window lists.
#include "win/desktop/windows_native.h"

#include <dwmapi.h>

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "core/placement/program_key.h"
#include "win/common/win_error.h"
#include "win/common/text_conversion.h"

namespace tessiva {
namespace {

constexpr const wchar_t* shell_classes[] = {L"#32768",        L"#32770",
                                            L"Progman",       L"WorkerW",
                                            L"Shell_TrayWnd", L"Shell_SecondaryTrayWnd",
                                            L"tooltips_class32"};

constexpr int title_capacity = 8192;  // at most 8191 characters and the terminator

std::wstring class_of(HWND hwnd) {
    wchar_t buffer[256] = {};
    int n = GetClassNameW(hwnd, buffer, 256);
    return std::wstring(buffer, n > 0 ? static_cast<size_t>(n) : 0);
}

bool shell_class(HWND hwnd) {
    std::wstring cls = class_of(hwnd);
    return std::any_of(std::begin(shell_classes), std::end(shell_classes),
                       [&cls](const wchar_t* shell) { return cls == shell; });
}

// A buffer of the full capacity gives the same text as one sized by
// GetWindowTextLengthW first, without that extra call (a server round trip
// under Wine). A scan reuses one buffer for all its windows.
std::string read_title(HWND hwnd, std::wstring& buffer) {
    buffer.resize(title_capacity);
    int n = GetWindowTextW(hwnd, buffer.data(), title_capacity);
    return narrow(std::wstring_view(buffer.data(), n > 0 ? static_cast<size_t>(n) : 0));
}

// Whole display covered, with one pixel of slack on every side.
bool covers_a_display(const Rect& b, const DisplayList& displays) {
    return std::any_of(displays.begin(), displays.end(), [&b](const DisplayRecord& d) {
        const Rect& s = d.screen;
        return b.x <= s.x + 1 && b.y <= s.y + 1 && b.right() >= s.right() - 1 && b.bottom() >= s.bottom() - 1;
    });
}

}  // namespace

WindowsNative::WindowsNative(NativeCalls calls) : calls_(std::move(calls)), own_pid_(GetCurrentProcessId()) {}

WindowsNative::~WindowsNative() { close_dpi_probes(); }

Rect WindowsNative::from_native(const RECT& r) {
    return Rect{double(r.left), double(r.top), double(r.right - r.left), double(r.bottom - r.top)};
}

std::uint32_t WindowsNative::pid(HWND hwnd) const {
    DWORD process_id = 0;
    if (!hwnd || !GetWindowThreadProcessId(hwnd, &process_id)) return 0;
    return process_id;
}

std::string WindowsNative::title(HWND hwnd) const {
    std::wstring buffer;
    return read_title(hwnd, buffer);
}

std::string WindowsNative::class_name(HWND hwnd) const { return narrow(class_of(hwnd)); }

Rect WindowsNative::rect(HWND hwnd, bool visible) const { return bounds(calls_.dwm_attribute, hwnd, visible); }

Rect WindowsNative::bounds(const NativeCalls::DwmAttribute& dwm, HWND hwnd, bool visible) {
    RECT r{};
    if (visible && dwm && dwm(hwnd, DWMWA_EXTENDED_FRAME_BOUNDS, &r, sizeof(r)) == S_OK) return from_native(r);
    if (!GetWindowRect(hwnd, &r)) throw last_os_error();
    return from_native(r);
}

bool WindowsNative::cloaked(HWND hwnd) const {
    DWORD value = 0;
    if (!calls_.dwm_attribute) return false;
    return calls_.dwm_attribute(hwnd, DWMWA_CLOAKED, &value, sizeof(value)) == S_OK && value != 0;
}

bool WindowsNative::eligible(HWND hwnd, bool include_own) const {
    if (!hwnd || !IsWindow(hwnd) || !IsWindowVisible(hwnd)) return false;
    if (!include_own && pid(hwnd) == own_pid_) return false;
    if (GetWindowLongPtrW(hwnd, GWL_EXSTYLE) & WS_EX_TOOLWINDOW) return false;
    if (cloaked(hwnd)) return false;
    std::wstring text;
    return !read_title(hwnd, text).empty();
}

bool WindowsNative::fullscreen(HWND hwnd, const std::optional<DisplayList>& monitor_list,
                               const std::optional<Rect>& bounds) {
    if (IsZoomed(hwnd)) return false;
    Rect b = bounds ? *bounds : rect(hwnd);
    if (monitor_list) return covers_a_display(b, *monitor_list);
    return covers_a_display(b, monitors());
}

std::optional<WindowsNative::Examined> WindowsNative::examine(HWND hwnd, std::optional<std::uint32_t> exclude_pid,
                                                            const DisplayList& displays, std::wstring& text,
                                                            Known& known, bool reuse) const {
    std::optional<Facts> earlier = std::exchange(known.facts, std::nullopt);
    // For a top-level window WS_VISIBLE is all that IsWindowVisible tests,
    // and IsIconic and IsZoomed are the WS_MINIMIZE and WS_MAXIMIZE bits, so
    // the style is read once for all four. A closed window reads as style 0.
    LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_STYLE);
    if (!(style & WS_VISIBLE) || (style & (WS_CHILD | WS_MINIMIZE))) return std::nullopt;
    // A window that keeps its style and rectangle rarely changes what else
    // the tests read (each read is a server round trip under Wine), so the
    // last scan's answers stand; the rectangle is then read first.
    std::optional<Rect> bounds;
    if (reuse && earlier && earlier->style == style) bounds = rect(hwnd);
    const Facts* kept = bounds && *bounds == earlier->bounds ? &*earlier : nullptr;

    const LONG_PTR ex_style = kept ? kept->ex_style : GetWindowLongPtrW(hwnd, GWL_EXSTYLE);
    if (ex_style & (WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW)) return std::nullopt;
    // A window listed since an earlier scan keeps the owner read then.
    if (known.pid == 0) known.pid = pid(hwnd);
    Examined seen;
    seen.pid = known.pid;
    if (seen.pid == exclude_pid.value_or(own_pid_)) return std::nullopt;
    if (!known.shell) known.shell = shell_class(hwnd);
    const bool owned = kept ? kept->owned : GetWindow(hwnd, GW_OWNER) != nullptr;
    // Cloaking is read every time: it changes without the style (another
    // virtual desktop), and under Wine the question costs no round trip.
    if (owned || cloaked(hwnd) || *known.shell) return std::nullopt;
    seen.title = kept ? kept->title : read_title(hwnd, text);
    if (seen.title.empty()) return std::nullopt;
    seen.bounds = bounds ? *bounds : rect(hwnd);
    if (seen.bounds.w <= 1 || seen.bounds.h <= 1) return std::nullopt;
    if (!(style & WS_MAXIMIZE) && covers_a_display(seen.bounds, displays)) return std::nullopt;
    known.facts = Facts{style, seen.bounds, ex_style, owned, seen.title, earlier ? earlier->phase : 0};
    return seen;
}

bool WindowsNative::ordinary_window(HWND hwnd, std::optional<std::uint32_t> exclude_pid,
                                    const std::optional<DisplayList>& monitor_list) {
    // Any handle may be asked about here, not only a top-level one, so the
    // parents' visibility counts as well.
    if (!hwnd || !IsWindowVisible(hwnd)) return false;
    std::wstring text;
    Known known;
    if (monitor_list) return examine(hwnd, exclude_pid, *monitor_list, text, known, false).has_value();
    return examine(hwnd, exclude_pid, monitors(), text, known, false).has_value();
}

void WindowsNative::scan(std::optional<std::uint32_t> exclude_pid, const std::optional<DisplayList>& monitor_list,
                         WindowFacts facts, const std::function<void(HWND, Examined&, Known&)>& keep) {
    DisplayList read_now;
    if (!monitor_list) read_now = monitors();
    const DisplayList& displays = monitor_list ? *monitor_list : read_now;
    const unsigned turn = static_cast<unsigned>(++scans_ % fact_rotation);
    std::wstring text;
    std::unordered_map<HWND, Known> listed;
    listed.reserve(known_.size());
    for (HWND hwnd : calls_.enum_windows()) {
        Known known;
        if (auto earlier = known_.find(hwnd); earlier != known_.end()) known = std::move(earlier->second);
        // Only a window the last scan listed has facts; one that was hidden,
        // minimised, owned, a tool window or untitled is examined in full.
        const bool was_listed = known.facts.has_value();
        const bool reuse = facts == WindowFacts::may_be_kept && was_listed && known.facts->phase != turn;
        try {
            if (auto seen = examine(hwnd, exclude_pid, displays, text, known, reuse)) {
                if (!was_listed) known.facts->phase = next_phase_++ % fact_rotation;
                keep(hwnd, *seen, known);
            }
        } catch (const OsError&) {
            // The window went away while it was being read.
            continue;
        }
        // A window the tests left early (hidden, minimised, a tool window)
        // is listed too, its owner read when it is first seen.
        if (known.pid == 0) known.pid = pid(hwnd);
        if (known.pid != 0) listed.emplace(hwnd, std::move(known));
    }
    known_ = std::move(listed);
}

std::vector<HWND> WindowsNative::eligible_windows(std::optional<std::uint32_t> exclude_pid,
                                                  const std::optional<DisplayList>& monitor_list) {
    std::vector<HWND> kept;
    scan(exclude_pid, monitor_list, WindowFacts::may_be_kept,
         [&kept](HWND hwnd, Examined&, Known&) { kept.push_back(hwnd); });
    return kept;
}

std::vector<WindowSnapshot> WindowsNative::window_snapshots(std::optional<std::uint32_t> exclude_pid,
                                                            const std::optional<DisplayList>& monitor_list,
                                                            WindowFacts facts) {
    std::vector<WindowSnapshot> list;
    // At most one image-name query per process in a call, and none for a
    // window an earlier scan already named.
    std::unordered_map<std::uint32_t, std::string> keys;
    scan(exclude_pid, monitor_list, facts, [&](HWND hwnd, Examined& seen, Known& known) {
        if (known.program) {
            keys.emplace(seen.pid, *known.program);
        } else {
            auto found = keys.find(seen.pid);
            if (found == keys.end()) {
                found = keys.emplace(seen.pid, program_key_of(seen.pid)).first;
                // The query is the one slow step between reading a window and
                // listing it: a window that closed meanwhile is left out.
                if (!IsWindow(hwnd)) return;
            }
            // A refusal may be passing (a process still starting): asked again next time.
            if (!found->second.empty()) known.program = found->second;
        }
        WindowSnapshot s;
        s.hwnd = reinterpret_cast<WindowHandle>(hwnd);
        s.pid = seen.pid;
        s.title = std::move(seen.title);
        s.program_path = known.program ? *known.program : std::string();
        s.program_name = program_name(s.program_path);
        s.rect = seen.bounds;
        list.push_back(std::move(s));
    });
    return list;
}

WindowIdentities WindowsNative::window_identities(std::optional<std::uint32_t> exclude_pid) const {
    WindowIdentities map;
    std::uint32_t excluded = exclude_pid.value_or(own_pid_);
    for (HWND hwnd : calls_.enum_windows()) {
        std::uint32_t owner = pid(hwnd);
        if (owner != 0 && owner != excluded) map[reinterpret_cast<WindowHandle>(hwnd)] = owner;
    }
    return map;
}

std::optional<std::uint32_t> WindowsNative::listed_owner(HWND hwnd) const {
    auto found = known_.find(hwnd);
    if (found == known_.end()) return std::nullopt;
    return found->second.pid;
}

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
    if (first != std::string_view::npos && dot != std::string_view::npos && dot > first)
        last = last.substr(0, dot);
    return std::string(last);
}

unsigned WindowsNative::dpi_for_window(HWND hwnd) const {
    return calls_.dpi_for_window ? calls_.dpi_for_window(hwnd) : 0;
}

}  // namespace tessiva
