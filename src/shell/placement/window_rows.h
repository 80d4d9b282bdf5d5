#pragma once
// The window list of the Windows & rules view: its rows from the
// controller's snapshots, when a refresh must refill it, which row is
// selected afterwards and what the status line says for the selection.

#include <cstddef>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/common/desktop_types.h"

namespace tessiva {

inline constexpr const char* SELECT_WINDOW_STATUS = "Select a window, then click its destination.";
inline constexpr const char* READY_STATUS = "Ready to place this window.";

struct WindowRows {
    std::vector<std::string> texts;
    std::vector<WindowHandle> handles;

    bool empty() const { return handles.empty(); }
    friend bool operator==(const WindowRows&, const WindowRows&) = default;
};

// "{program_name} · {title}".
std::string window_row_text(const WindowSnapshot& window);

// One row per snapshot, in snapshot order.
WindowRows window_rows(const std::vector<WindowSnapshot>& snapshots);

// What one refresh does to the list.
struct ListRefresh {
    bool refill = false;                     // texts or handles differ from what is shown
    std::optional<std::size_t> select_row;   // after a refill: the row to select
};

// A refill keeps the selected window's row when it is still listed, else
// selects the first row (none when the list is empty). Without a change the
// list, its selection and its scroll position are left alone.
ListRefresh plan_refresh(const WindowRows& shown, const WindowRows& fresh, std::optional<WindowHandle> selected);

// The status line for a selection: the window's controller status, else
// "Ready to place this window."; without a selection "Select a window, then
// click its destination.".
std::string selection_status(const std::unordered_map<WindowHandle, std::string>& status,
                             std::optional<WindowHandle> selected);

}  // namespace tessiva
