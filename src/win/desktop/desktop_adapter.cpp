#include "win/desktop/desktop_adapter.h"

namespace tessiva {
namespace {

// Both casts only reinterpret the value, so a null HWND and a zero WindowHandle stand for each
// other and no ownership moves.
HWND to_hwnd(WindowHandle h) { return reinterpret_cast<HWND>(h); }
WindowHandle handle(HWND h) { return reinterpret_cast<WindowHandle>(h); }

}  // namespace

std::uint32_t WindowsDesktop::pid(WindowHandle hwnd) { return native_.pid(to_hwnd(hwnd)); }
std::string WindowsDesktop::title(WindowHandle hwnd) { return native_.title(to_hwnd(hwnd)); }
std::string WindowsDesktop::class_name(WindowHandle hwnd) { return native_.class_name(to_hwnd(hwnd)); }
Rect WindowsDesktop::rect(WindowHandle hwnd, bool visible) { return native_.rect(to_hwnd(hwnd), visible); }
bool WindowsDesktop::eligible(WindowHandle hwnd, bool include_own) {
    return native_.eligible(to_hwnd(hwnd), include_own);
}
bool WindowsDesktop::fullscreen(WindowHandle hwnd, const std::optional<DisplayList>& monitor_list,
                                const std::optional<Rect>& bounds) {
    return native_.fullscreen(to_hwnd(hwnd), monitor_list, bounds);
}
bool WindowsDesktop::ordinary_window(WindowHandle hwnd, std::optional<std::uint32_t> exclude_pid,
                                     const std::optional<DisplayList>& monitor_list) {
    return native_.ordinary_window(to_hwnd(hwnd), exclude_pid, monitor_list);
}
std::vector<WindowHandle> WindowsDesktop::eligible_windows(std::optional<std::uint32_t> exclude_pid,
                                                           const std::optional<DisplayList>& monitor_list) {
    std::vector<WindowHandle> out;
    for (HWND h : native_.eligible_windows(exclude_pid, monitor_list)) out.push_back(handle(h));
    return out;
}
std::vector<WindowSnapshot> WindowsDesktop::window_snapshots(std::optional<std::uint32_t> exclude_pid,
                                                             const std::optional<DisplayList>& monitor_list,
                                                             WindowFacts facts) {
    return native_.window_snapshots(exclude_pid, monitor_list, facts);
}
std::optional<std::uint32_t> WindowsDesktop::listed_owner(WindowHandle hwnd) {
    return native_.listed_owner(to_hwnd(hwnd));
}
WindowIdentities WindowsDesktop::window_identities(std::optional<std::uint32_t> exclude_pid) {
    return native_.window_identities(exclude_pid);
}
std::string WindowsDesktop::program_path(WindowHandle hwnd) { return native_.program_path(to_hwnd(hwnd)); }
DisplayList WindowsDesktop::monitors() { return native_.monitors(); }
void WindowsDesktop::close_dpi_probes() { native_.close_dpi_probes(); }
MinimumSize WindowsDesktop::minimum(WindowHandle hwnd) { return native_.minimum(to_hwnd(hwnd)); }
Rect WindowsDesktop::place(WindowHandle hwnd, const Rect& target, bool restore) {
    return native_.place(to_hwnd(hwnd), target, restore);
}
bool WindowsDesktop::resizable(WindowHandle hwnd) {
    return (GetWindowLongPtrW(to_hwnd(hwnd), GWL_STYLE) & WS_THICKFRAME) != 0;
}

bool WindowsDesktop::hung(WindowHandle hwnd) { return native_.not_responding(to_hwnd(hwnd)); }
bool WindowsDesktop::moving(WindowHandle hwnd) { return native_.moving(to_hwnd(hwnd)); }
bool WindowsDesktop::is_window(WindowHandle hwnd) { return IsWindow(to_hwnd(hwnd)) != FALSE; }
bool WindowsDesktop::is_zoomed(WindowHandle hwnd) { return IsZoomed(to_hwnd(hwnd)) != FALSE; }
bool WindowsDesktop::is_iconic(WindowHandle hwnd) { return IsIconic(to_hwnd(hwnd)) != FALSE; }
void WindowsDesktop::show_window(WindowHandle hwnd, ShowCommand command) {
    native_.show(to_hwnd(hwnd), static_cast<int>(command));
}
WindowHandle WindowsDesktop::foreground_window() { return handle(GetForegroundWindow()); }
unsigned WindowsDesktop::dpi_for_window(WindowHandle hwnd) { return native_.dpi_for_window(to_hwnd(hwnd)); }

}  // namespace tessiva
