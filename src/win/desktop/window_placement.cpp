// Minimum sizes and placement by visible bounds.
#include <algorithm>

#include "win/common/win_error.h"
#include "win/desktop/windows_native.h"

namespace tessiva {
namespace {

const char* const NOT_RESPONDING = "The window is not responding.";

}  // namespace

MinimumSize WindowsNative::minimum(HWND hwnd) const {
    MINMAXINFO info{};
    info.ptMinTrackSize.x = std::max<LONG>(32, GetSystemMetrics(SM_CXMINTRACK));
    info.ptMinTrackSize.y = std::max<LONG>(32, GetSystemMetrics(SM_CYMINTRACK));
    DWORD_PTR ignored = 0;
    // A hung window leaves the system minimum in place after 100 ms.
    SendMessageTimeoutW(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info), SMTO_ABORTIFHUNG, 100,
                        &ignored);
    // The tracking minimum counts the outer frame, so the invisible margin is taken off: with a
    // minimum of 136, an outer width of 816 and a visible width of 802, the result is 136 - 14 =
    // 122.
    Rect outer = rect(hwnd, false);
    Rect visible = rect(hwnd, true);
    return MinimumSize{std::max(32.0, info.ptMinTrackSize.x - (outer.w - visible.w)),
                       std::max(32.0, info.ptMinTrackSize.y - (outer.h - visible.h))};
}

bool WindowsNative::not_responding(HWND hwnd) const {
    if (pid(hwnd) == own_pid_ || !calls_.not_responding) return false;
    return calls_.not_responding(hwnd);
}

Rect WindowsNative::place(HWND hwnd, const Rect& target, bool restore) {
    if (not_responding(hwnd)) throw OsError(ERROR_TIMEOUT, NOT_RESPONDING);
    // Restoring comes before the rectangles are read, since the margins of a maximised or
    // minimised window differ from those of a normal one.
    if (restore && (IsIconic(hwnd) || IsZoomed(hwnd))) ShowWindow(hwnd, SW_RESTORE);
    Rect visible = rect(hwnd, true);
    Rect outer = rect(hwnd, false);
    Rect t = target.rounded();
    // SetWindowPos takes the outer rectangle, so the target grows by the margins: for x 100 and
    // width 800, with outer 93 and 814 against visible 100 and 800, it gets 93 and 814.
    int x = static_cast<int>(round_half_even(t.x + outer.x - visible.x));
    int y = static_cast<int>(round_half_even(t.y + outer.y - visible.y));
    int w = static_cast<int>(round_half_even(t.w + outer.w - visible.w));
    int h = static_cast<int>(round_half_even(t.h + outer.h - visible.h));
    if (!SetWindowPos(hwnd, nullptr, x, y, w, h, SWP_NOZORDER | SWP_NOACTIVATE)) throw last_os_error();
    // The bounds are read again because a window may adjust the size it is given.
    return rect(hwnd, true);
}

}  // namespace tessiva
