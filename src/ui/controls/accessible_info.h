#pragma once
// What a control tells a screen reader about itself: its name, role, the
// states only it knows (checked, selected, expanded…) and its value. The
// states every window has (focused, disabled, hidden) come from the window.

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace tessiva {

// The roles and states as Windows numbers them (ROLE_SYSTEM_* and
// STATE_SYSTEM_*). Named here, not taken from oleacc.h: its COM headers
// define "interface" as a macro, which is a name the program uses.
namespace accessible_role {
inline constexpr long scroll_bar = 0x03, client = 0x0A, grouping = 0x14, list = 0x21, list_item = 0x22,
                      static_text = 0x29, text = 0x2A, push_button = 0x2B, check_button = 0x2C, radio_button = 0x2D,
                      combo_box = 0x2E, slider = 0x33;
}
namespace accessible_state {
inline constexpr long unavailable = 0x1, selected = 0x2, focused = 0x4, checked = 0x10, read_only = 0x40,
                      expanded = 0x200, collapsed = 0x400, invisible = 0x8000, focusable = 0x100000,
                      selectable = 0x200000, has_popup = 0x40000000;
}

// One element of a list-like control (a row, a zone), told as a child.
struct AccessibleItem {
    std::wstring name;
    bool selected = false;
    std::optional<RECT> bounds;  // control client coordinates
};

struct AccessibleInfo {
    std::wstring name;
    long role = accessible_role::client;
    long state = 0;  // beyond focused, focusable, unavailable and invisible
    std::optional<std::wstring> value;
    std::wstring default_action;  // empty: the system's
    std::vector<AccessibleItem> items;
    long item_role = accessible_role::list_item;
};

}  // namespace tessiva
