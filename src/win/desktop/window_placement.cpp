// Minimum sizes, placement by visible bounds, and showing other programs'
// windows, each bounded in how long it holds the UI thread.
#include <algorithm>
#include <memory>
#include <optional>

#include "win/common/win_error.h"
#include "win/desktop/windows_native.h"

namespace tessiva {
namespace {

const char* const NOT_RESPONDING = "The window is not responding.";

// How long a call's thread waits for a window that takes sent messages but
// not this one. The UI thread has long stopped waiting by then; the window
// counts as busy until the call returns.
constexpr UINT thread_message_limit_ms = 30000;

WindowCalls::Deadline deadline_from_now() { return std::chrono::steady_clock::now() + WindowsNative::answer_wait; }

// What a placement's thread hands back.
struct Placed {
    Rect visible;
    std::optional<OsError> failure;
};

// The placement itself: restore if asked, measure the frame, set the outer
// rectangle, read the visible bounds again.
void place_now(const NativeCalls::DwmAttribute& dwm, HWND hwnd, const Rect& target, bool restore, Placed& out) {
    try {
        if (restore && (IsIconic(hwnd) || IsZoomed(hwnd))) ShowWindow(hwnd, SW_RESTORE);
        Rect visible = WindowsNative::bounds(dwm, hwnd, true);
        Rect outer = WindowsNative::bounds(dwm, hwnd, false);
        Rect t = target.rounded();
        int x = static_cast<int>(round_half_even(t.x + outer.x - visible.x));
        int y = static_cast<int>(round_half_even(t.y + outer.y - visible.y));
        int w = static_cast<int>(round_half_even(t.w + outer.w - visible.w));
        int h = static_cast<int>(round_half_even(t.h + outer.h - visible.h));
        if (!SetWindowPos(hwnd, nullptr, x, y, w, h, SWP_NOZORDER | SWP_NOACTIVATE)) throw last_os_error();
        out.visible = WindowsNative::bounds(dwm, hwnd, true);
    } catch (const OsError& e) {
        out.failure = e;
    } catch (...) {
        out.failure = os_error(ERROR_NOT_ENOUGH_MEMORY);
    }
}

}  // namespace

bool WindowsNative::foreign(HWND hwnd) const { return pid(hwnd) != own_pid_; }

MinimumSize WindowsNative::minimum(HWND hwnd) {
    MINMAXINFO prefilled{};
    prefilled.ptMinTrackSize.x = std::max<LONG>(32, GetSystemMetrics(SM_CXMINTRACK));
    prefilled.ptMinTrackSize.y = std::max<LONG>(32, GetSystemMetrics(SM_CYMINTRACK));
    MINMAXINFO info = prefilled;
    if (!foreign(hwnd)) {
        DWORD_PTR ignored = 0;
        SendMessageTimeoutW(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info), SMTO_ABORTIFHUNG,
                            static_cast<UINT>(answer_wait.count()), &ignored);
    } else {
        // A window that does not answer in time (or is still busy with an
        // earlier call) leaves the system minimum in place.
        auto answer = std::make_shared<MINMAXINFO>(prefilled);
        const auto outcome = window_calls_.run(
            hwnd, WindowCalls::Kind::query,
            [hwnd, answer] {
                DWORD_PTR ignored = 0;
                SendMessageTimeoutW(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(answer.get()),
                                    SMTO_ABORTIFHUNG, thread_message_limit_ms, &ignored);
            },
            deadline_from_now());
        if (outcome == WindowCalls::Outcome::returned) info = *answer;
    }
    Rect outer = rect(hwnd, false);
    Rect visible = rect(hwnd, true);
    return MinimumSize{std::max(32.0, info.ptMinTrackSize.x - (outer.w - visible.w)),
                       std::max(32.0, info.ptMinTrackSize.y - (outer.h - visible.h))};
}

bool WindowsNative::not_responding(HWND hwnd) { return not_responding(hwnd, deadline_from_now()); }

bool WindowsNative::not_responding(HWND hwnd, WindowCalls::Deadline deadline) {
    if (!foreign(hwnd)) return false;
    if (window_calls_.busy(hwnd)) return true;
    if (calls_.hung_app && calls_.hung_app(hwnd)) return true;
    auto answered = std::make_shared<bool>(false);
    const auto outcome = window_calls_.run(
        hwnd, WindowCalls::Kind::query,
        [hwnd, answered] {
            DWORD_PTR ignored = 0;
            *answered = SendMessageTimeoutW(hwnd, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, thread_message_limit_ms,
                                            &ignored) != 0;
        },
        deadline);
    return outcome != WindowCalls::Outcome::returned || !*answered;
}

bool WindowsNative::moving(HWND hwnd) { return window_calls_.moving(hwnd); }

Rect WindowsNative::place(HWND hwnd, const Rect& target, bool restore) {
    Placed placed;
    if (!foreign(hwnd)) {
        place_now(calls_.dwm_attribute, hwnd, target, restore, placed);
    } else {
        // The answer to the first question and the move share one wait.
        const WindowCalls::Deadline deadline = deadline_from_now();
        if (not_responding(hwnd, deadline)) throw OsError(ERROR_TIMEOUT, NOT_RESPONDING);
        auto shared = std::make_shared<Placed>();
        const auto outcome = window_calls_.run(
            hwnd, WindowCalls::Kind::move,
            [dwm = calls_.dwm_attribute, hwnd, target, restore, shared] {
                place_now(dwm, hwnd, target, restore, *shared);
            },
            deadline);
        // Still under way: the window takes the move once it answers again.
        if (outcome != WindowCalls::Outcome::returned) throw OsError(ERROR_TIMEOUT, NOT_RESPONDING);
        placed = *shared;
    }
    if (placed.failure) throw *placed.failure;
    return placed.visible;
}

void WindowsNative::show(HWND hwnd, int command) {
    if (!foreign(hwnd)) {
        ShowWindow(hwnd, command);
        return;
    }
    const WindowCalls::Deadline deadline = deadline_from_now();
    if (not_responding(hwnd, deadline)) return;
    window_calls_.run(hwnd, WindowCalls::Kind::move, [hwnd, command] { ShowWindow(hwnd, command); }, deadline);
}

}  // namespace tessiva
