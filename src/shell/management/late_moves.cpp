// Moves of other programs' windows that finished after the program stopped
// waiting for them. The window was reported as not responding meanwhile; once
// it has taken the move, a later tick sees where it landed. Any newer decision
// about the window (another drop, the user taking hold of it, forgetting it,
// restoring originals) discards what a late move would have settled.
#include <vector>

#include "core/common/errors.h"
#include "shell/management/shell.h"

namespace tessiva {

void Shell::forget_late_moves(WindowHandle hwnd) {
    late_drops_.erase(hwnd);
    late_put_backs_.erase(hwnd);
}

void Shell::settle_late_moves() {
    if (late_drops_.empty() && late_put_backs_.empty()) return;
    DesktopPort& d = *services.desktop;

    std::vector<WindowHandle> drops;
    for (const auto& [hwnd, drop] : late_drops_) drops.push_back(hwnd);
    for (WindowHandle hwnd : drops) {
        // A drop counts only while management could make one.
        if (paused_ || editor_open()) {
            late_drops_.erase(hwnd);
            continue;
        }
        if (d.moving(hwnd)) continue;
        const LateDrop drop = std::move(late_drops_.at(hwnd));
        late_drops_.erase(hwnd);
        if (!d.eligible(hwnd, false) || d.pid(hwnd) != drop.before.pid) continue;
        finish_late_drop(hwnd, drop);
    }

    std::vector<WindowHandle> put_backs;
    for (const auto& [hwnd, late] : late_put_backs_) put_backs.push_back(hwnd);
    for (WindowHandle hwnd : put_backs) {
        if (d.moving(hwnd)) continue;
        const LatePutBack late = late_put_backs_.at(hwnd);
        late_put_backs_.erase(hwnd);
        if (!d.is_window(hwnd) || d.pid(hwnd) != late.state.pid) continue;
        if (late.move_left)
            put_back(hwnd, late.state);
        else
            show_saved_state(hwnd, late.state);
    }
}

}  // namespace tessiva
