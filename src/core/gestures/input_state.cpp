/*
 * Answers the key, time and hit questions of a drag and keeps its two pieces of state.
 * KeyBindings::update tracks physical keys and decides which preset digits are swallowed;
 * GestureState follows one window from begin to clear. Both expand a generic modifier to its sided
 * keys through satisfying_keys, by way of key_held. GestureState::release judges the activation by
 * the keys passed to it, whereas active uses the keys fed in through key.
 */
#include "core/gestures/input_state.h"

#include <algorithm>

namespace tessiva {

std::vector<int> satisfying_keys(int key) {
    for (const auto& g : GENERIC_KEYS) {
        // count cuts off the padding in the table: 91 gives 91 and 92, without the filler 0.
        if (g.bound == key) return {g.satisfied_by.begin(), g.satisfied_by.begin() + g.count};
    }
    return {key};
}

bool satisfies(int physical, int key) {
    for (const auto& g : GENERIC_KEYS) {
        if (g.bound == key) {
            return std::find(g.satisfied_by.begin(), g.satisfied_by.begin() + g.count, physical) !=
                   g.satisfied_by.begin() + g.count;
        }
    }
    return physical == key;
}

std::optional<unsigned> standard_modifier_flag(int key) {
    for (const auto& [modifier, flag] : STANDARD_MODIFIERS) {
        if (modifier == key) return flag;
    }
    return std::nullopt;
}

std::optional<int> preset_slot(int key) {
    for (const auto& [preset_key, slot] : PRESET_KEYS) {
        if (preset_key == key) return slot;
    }
    return std::nullopt;
}

// Across the wrap, 0xFFFFFFF0 against 0x10 differs by 0xFFFFFFE0, which is at or above 0x80000000,
// so it is before. Equal stamps give 0 and are not.
bool stamp_before(std::uint32_t value, std::uint32_t reference) {
    // Unsigned subtraction is the modulo-2^32 difference.
    return static_cast<std::uint32_t>(value - reference) >= 0x80000000u;
}

bool key_held(const KeySet& pressed, int key) {
    for (int physical : satisfying_keys(key)) {
        if (pressed.count(physical)) return true;
    }
    return false;
}

bool activation_held(const KeySet& pressed, const std::vector<int>& activation) {
    // all_of is true for an empty list, which would make an empty activation count as held.
    if (activation.empty()) return false;
    return std::all_of(activation.begin(), activation.end(), [&](int key) { return key_held(pressed, key); });
}

namespace {
bool inside(DesktopPoint p, const Rect& r) { return r.x <= p.x && p.x < r.right() && r.y <= p.y && p.y < r.bottom(); }
}  // namespace

std::optional<DisplayRecord> monitor_at(DesktopPoint point, const std::vector<DisplayRecord>& monitors) {
    for (const auto& m : monitors) {
        if (inside(point, m.screen)) return m;
    }
    return std::nullopt;
}

std::optional<std::size_t> target_at(DesktopPoint point, const std::vector<Rect>& rectangles) {
    for (std::size_t i = 0; i < rectangles.size(); ++i) {
        if (inside(point, rectangles[i])) return i;
    }
    return std::nullopt;
}

ChordResult KeyBindings::update(int key, bool down, bool enabled, bool registered) {
    const bool repeat = down && pressed.count(key) > 0;
    if (down) {
        pressed.insert(key);
    } else {
        pressed.erase(key);
    }
    // Tested ahead of enabled, so a key-up is still swallowed when chords were switched off after
    // its key-down.
    if (consumed.count(key)) {
        // Swallowed from its key-down until and including its key-up.
        if (!down) consumed.erase(key);
        return {std::nullopt, true};
    }
    const auto slot = preset_slot(key);
    // The key is already in pressed here, so a digit bound as preset modifier would satisfy its
    // own chord without the key test.
    if (enabled && !registered && down && !repeat && slot && key != preset_modifier &&
        key_held(pressed, preset_modifier)) {
        consumed.insert(key);
        return {slot, true};
    }
    return {std::nullopt, false};
}

void GestureState::begin(WindowHandle window, std::optional<bool> is_resizing, std::optional<Rect> outer,
                         bool primary) {
    hwnd = window;
    resizing = is_resizing;
    initial = outer;
    primary_down = primary;
    cancelled = false;
    announced = false;
    release_point.reset();
    native_stamp.reset();
    released_at.reset();
    release_armed = false;
    by_press = false;
    original_visible = outer;
    original_zoomed = false;
    original_minimized = false;
}

void GestureState::key(int key, bool down, bool cancel_escape) {
    if (down) {
        keys.insert(key);
    } else {
        keys.erase(key);
    }
    if (key == VK_ESCAPE_KEY && down && tracking() && cancel_escape) {
        cancelled = true;
        release_armed = false;
    }
}

void GestureState::release(DesktopPoint point, const KeySet& pressed, const std::vector<int>& activation) {
    primary_down = false;
    release_point = point;
    // resizing is optional: absent does not equal false, so a drag not yet known to be a move arms
    // nothing.
    release_armed = tracking() && resizing == false && !cancelled && activation_held(pressed, activation);
}

bool GestureState::active(const std::vector<int>& activation) const {
    return tracking() && resizing == false && primary_down && !cancelled && activation_held(keys, activation);
}

void GestureState::clear() {
    // Moved out before the reset, which would otherwise empty it.
    KeySet kept = std::move(keys);
    *this = GestureState{};
    keys = std::move(kept);
}

}  // namespace tessiva
