#pragma once
// The Win32-free core of the drag gestures: key tables, time-stamp order, the
// held and hit tests, the preset-chord logic and the state of one drag.
// Keys are Windows virtual-key codes; points and rectangles are physical
// desktop pixels. Nothing here locks: KeyBindings belongs to the input
// thread, GestureState to the UI thread.

#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "core/common/desktop_types.h"
#include "core/common/json.h"
#include "core/layout/geometry.h"

namespace tessiva {

using KeySet = std::set<int>;

struct DesktopPoint {
    double x = 0, y = 0;
    friend constexpr bool operator==(const DesktopPoint&, const DesktopPoint&) = default;
};

inline constexpr int VK_SHIFT_KEY = 16;
inline constexpr int VK_CONTROL_KEY = 17;
inline constexpr int VK_ALT_KEY = 18;
inline constexpr int VK_ESCAPE_KEY = 27;
inline constexpr int VK_LEFT_WIN_KEY = 91;
inline constexpr int VK_RIGHT_WIN_KEY = 92;

// A bound generic modifier and the physical keys that satisfy it. Any key
// not listed is satisfied by itself only.
struct GenericKey {
    int bound;
    std::array<int, 3> satisfied_by;
    int count;
};
inline constexpr std::array<GenericKey, 4> GENERIC_KEYS{{
    {16, {16, 160, 161}, 3},
    {17, {17, 162, 163}, 3},
    {18, {18, 164, 165}, 3},
    {91, {91, 92, 0}, 2},
}};

// The physical keys that satisfy a bound key.
std::vector<int> satisfying_keys(int key);
// True when `physical` satisfies the bound key `key`.
bool satisfies(int physical, int key);

// Preset modifiers that RegisterHotKey can take, with their MOD_ flag.
inline constexpr std::array<std::pair<int, unsigned>, 5> STANDARD_MODIFIERS{{
    {16, 4},  // MOD_SHIFT
    {17, 2},  // MOD_CONTROL
    {18, 1},  // MOD_ALT
    {91, 8},  // MOD_WIN
    {92, 8},  // MOD_WIN
}};
std::optional<unsigned> standard_modifier_flag(int key);

// Key -> preset slot, in this order; a hot key's identifier is 100 plus the
// position here, so the order is part of the contract.
inline constexpr std::array<std::pair<int, int>, 18> PRESET_KEYS{{
    {49, 0}, {50, 1}, {51, 2}, {52, 3}, {53, 4}, {54, 5}, {55, 6}, {56, 7}, {57, 8},
    {97, 0}, {98, 1}, {99, 2}, {100, 3}, {101, 4}, {102, 5}, {103, 6}, {104, 7}, {105, 8},
}};
std::optional<int> preset_slot(int key);

// Windows time stamps are a 32-bit millisecond counter that wraps after
// about 49.7 days: value is before reference when their difference, read as
// a signed 32-bit number, is negative.
bool stamp_before(std::uint32_t value, std::uint32_t reference);

bool key_held(const KeySet& pressed, int key);
// Every key of a non-empty activation is held; an empty one never is.
bool activation_held(const KeySet& pressed, const std::vector<int>& activation);

// Half-open bounds, first match wins. monitor_at tests the whole display,
// so a point over a task bar still finds its display.
std::optional<DisplayRecord> monitor_at(DesktopPoint point, const std::vector<DisplayRecord>& monitors);
std::optional<std::size_t> target_at(DesktopPoint point, const std::vector<Rect>& rectangles);

struct ChordResult {
    std::optional<int> slot;
    bool consume = false;
    friend bool operator==(const ChordResult&, const ChordResult&) = default;
};

// Physical key state as the keyboard hook sees it, and the preset chords.
struct KeyBindings {
    std::vector<int> activation{VK_SHIFT_KEY};
    int preset_modifier = VK_ALT_KEY;
    KeySet pressed;   // physical codes: Shift shows as 160 or 161
    KeySet consumed;  // keys whose key-down was swallowed, until their key-up

    KeyBindings() = default;
    KeyBindings(std::vector<int> activation_keys, int modifier)
        : activation(std::move(activation_keys)), preset_modifier(modifier) {}

    // `registered`: a system hot key serves this chord, so the hook leaves it alone.
    ChordResult update(int key, bool down, bool enabled = true, bool registered = false);
};

// At most one drag (move or resize) of one window, on the UI thread.
struct GestureState {
    WindowHandle hwnd = 0;  // 0: no window tracked
    std::optional<bool> resizing;  // absent: not yet known
    bool primary_down = false;
    bool cancelled = false;
    bool announced = false;
    std::optional<Rect> initial;
    std::optional<Rect> original_visible;
    bool original_zoomed = false;
    bool original_minimized = false;
    std::optional<std::uint32_t> native_stamp;
    std::optional<double> released_at;
    std::optional<DesktopPoint> release_point;
    bool release_armed = false;
    // Begun because the window moved under a held press, with no move/size
    // event (Wine's move loop and programs that move their own window raise none).
    bool by_press = false;
    KeySet keys;

    bool tracking() const { return hwnd != 0; }

    void begin(WindowHandle window, std::optional<bool> is_resizing, std::optional<Rect> outer, bool primary);
    void key(int key, bool down, bool cancel_escape = true);
    // `pressed` is the key set captured with the release, not `keys`.
    void release(DesktopPoint point, const KeySet& pressed, const std::vector<int>& activation);
    // Whether the zone overlay shows during the drag.
    bool active(const std::vector<int>& activation) const;
    // Idle again; `keys` is kept (the driver empties it on reconfiguration).
    void clear();
};

}  // namespace tessiva
