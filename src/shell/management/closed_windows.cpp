// Dropping what is kept of windows that closed without a destroy event.
#include <algorithm>
#include <vector>

#include "shell/management/shell.h"

namespace tessiva {

// The destroy event does not always come: Wine raises none for the windows
// of other processes, and a burst of window events can push one out of the
// bounded event queue. Without this sweep every placed window that ever
// closed would keep its placement record, with its copy of the preset, for
// as long as the program runs. A handle that another window took over is
// left alone: drop_window replaces its stale entries.
void Shell::forget_closed_windows() {
    if (!native) return;
    DesktopPort& d = *services.desktop;
    std::vector<WindowHandle> handles;
    auto collect = [&handles](const auto& map) {
        for (const auto& entry : map) handles.push_back(entry.first);
    };
    collect(placements_);
    collect(managed_);
    collect(owner_pids_);
    collect(originals_);
    collect(minimums_);
    collect(move_origins_);
    collect(resize_failures_);
    std::sort(handles.begin(), handles.end());
    handles.erase(std::unique(handles.begin(), handles.end()), handles.end());
    // The latest window list knows every window it enumerated, so only the
    // handles it no longer lists are asked about.
    for (WindowHandle hwnd : handles)
        if (!d.listed_owner(hwnd) && !d.is_window(hwnd)) forget_window(hwnd, true);
}

}  // namespace tessiva
