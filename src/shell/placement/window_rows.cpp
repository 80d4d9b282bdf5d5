/*
 * Turns window snapshots into two parallel vectors, row texts and handles, and compares them with
 * the rows on display to decide on a refill.
 */
#include "shell/placement/window_rows.h"

#include <algorithm>

namespace tessiva {

std::string window_row_text(const WindowSnapshot& window) {
    std::string text;
    // The extra four bytes are the separator: two spaces and a middle dot, which takes two bytes
    // in UTF-8.
    text.reserve(window.program_name.size() + window.title.size() + 4);
    text += window.program_name;
    text += " \xC2\xB7 ";
    text += window.title;
    return text;
}

WindowRows window_rows(const std::vector<WindowSnapshot>& snapshots) {
    WindowRows rows;
    rows.texts.reserve(snapshots.size());
    rows.handles.reserve(snapshots.size());
    for (const WindowSnapshot& w : snapshots) {
        rows.texts.push_back(window_row_text(w));
        rows.handles.push_back(w.hwnd);
    }
    return rows;
}

ListRefresh plan_refresh(const WindowRows& shown, const WindowRows& fresh, std::optional<WindowHandle> selected) {
    ListRefresh plan;
    if (shown == fresh) return plan;
    plan.refill = true;
    if (selected) {
        // The selection follows the handle, not the row: a window that moves from row 2 to row 0
        // stays selected.
        auto it = std::find(fresh.handles.begin(), fresh.handles.end(), *selected);
        if (it != fresh.handles.end()) {
            plan.select_row = static_cast<std::size_t>(it - fresh.handles.begin());
            return plan;
        }
    }
    // Also reached when the selected window has left the list.
    if (!fresh.empty()) plan.select_row = 0;
    return plan;
}

std::string selection_status(const std::unordered_map<WindowHandle, std::string>& status,
                             std::optional<WindowHandle> selected) {
    if (!selected) return SELECT_WINDOW_STATUS;
    auto it = status.find(*selected);
    return it != status.end() ? it->second : READY_STATUS;
}

}  // namespace tessiva
