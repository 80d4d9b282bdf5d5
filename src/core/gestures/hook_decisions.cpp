/*
 * Turns hook and window events into records for a sink and tells the hook which keys to swallow.
 * Key events pass through bindings, whose pressed set the chord tests, the release record and the
 * move start record also read. Presses and releases are remembered so that a move loop can be
 * paired with them by time stamp. Where a live keyboard is given, it corrects the pressed set, for
 * instance at a release and on a foreground change. Hot keys are registered after configure, which
 * empties their lists.
 */
#include "core/gestures/hook_decisions.h"

#include <algorithm>

namespace tessiva {
namespace {

bool generic_code(int key) { return key == VK_SHIFT_KEY || key == VK_CONTROL_KEY || key == VK_ALT_KEY; }

KeySet base_watched() {
    KeySet keys{VK_ESCAPE_KEY, VK_LEFT_WIN_KEY, VK_RIGHT_WIN_KEY, 160, 161, 162, 163, 164, 165};
    for (const auto& [key, slot] : PRESET_KEYS) keys.insert(key);
    return keys;
}

}  // namespace

InputHookState::InputHookState(const InputConfig& config, LiveKeyboard live_keyboard)
    : bindings(config.activation, config.preset_modifier),
      enabled(config.enabled),
      yielded_modifiers(config.yielded_modifiers),
      span_key(config.span_key),
      watched(base_watched()),
      live(std::move(live_keyboard)) {
    watched.insert({VK_SHIFT_KEY, VK_CONTROL_KEY, VK_ALT_KEY});
}

void InputHookState::configure(const std::vector<InputConfig>& commands, const LiveKeyboard& key_down_now) {
    for (const auto& c : commands) {
        bindings.activation = c.activation;
        bindings.preset_modifier = c.preset_modifier;
        enabled = c.enabled;
        yielded_modifiers = c.yielded_modifiers;
        span_key = c.span_key;
    }
    watched = base_watched();
    for (int key : bindings.activation) {
        for (int k : satisfying_keys(key)) watched.insert(k);
    }
    for (int k : satisfying_keys(bindings.preset_modifier)) watched.insert(k);
    // The release record's keys tell whether the drop spans zones.
    for (int k : satisfying_keys(span_key)) watched.insert(k);
    // LL hooks report sided codes; the generic ones are handled on arrival.
    for (int k : {VK_SHIFT_KEY, VK_CONTROL_KEY, VK_ALT_KEY}) watched.erase(k);

    // Start from the keyboard as it is now: a key released while the
    // previous configuration ran must not stay held.
    bindings.pressed.clear();
    for (int k : watched) {
        if (key_down_now(k)) bindings.pressed.insert(k);
    }
    // A key still held stays consumed, so its key-up is swallowed like its key-down. One that is
    // up is dropped: left in, its next press would be swallowed without choosing a slot.
    std::erase_if(bindings.consumed, [&](int k) { return !bindings.pressed.count(k); });
    last_down.reset();
    last_up.reset();
    hotkeys.clear();
    registered_keys.clear();
}

std::vector<HotKeyRequest> InputHookState::hotkey_requests() const {
    std::vector<HotKeyRequest> out;
    const auto flag = standard_modifier_flag(bindings.preset_modifier);
    if (!enabled || !flag) return out;
    for (std::size_t i = 0; i < PRESET_KEYS.size(); ++i) {
        // The position, not the slot, makes the identifier: key 49 gets 100 and key 97, at
        // position 9, gets 109, and hotkey_slot maps both to slot 0.
        out.push_back({FIRST_PRESET_HOTKEY + static_cast<int>(i), *flag | HOTKEY_NO_REPEAT, PRESET_KEYS[i].first});
    }
    return out;
}

void InputHookState::hotkey_registered(const HotKeyRequest& request) {
    hotkeys.push_back(request.id);
    registered_keys.insert(request.key);
}

std::optional<int> InputHookState::hotkey_slot(int id) const {
    if (!enabled || std::find(hotkeys.begin(), hotkeys.end(), id) == hotkeys.end()) return std::nullopt;
    const int position = id - FIRST_PRESET_HOTKEY;
    if (position < 0 || position >= static_cast<int>(PRESET_KEYS.size())) return std::nullopt;
    return PRESET_KEYS[static_cast<std::size_t>(position)].second;
}

namespace {

unsigned held_modifier_flags(const KeySet& pressed) {
    unsigned held = 0;
    // Right Win is left out because key_held lets 92 satisfy 91; listing it as well would add the
    // flag 8 twice.
    for (int modifier : {VK_SHIFT_KEY, VK_CONTROL_KEY, VK_ALT_KEY, VK_LEFT_WIN_KEY}) {
        if (key_held(pressed, modifier)) held += *standard_modifier_flag(modifier);
    }
    return held;
}

}  // namespace

bool InputHookState::chord_registered(int key) const {
    if (!registered_keys.count(key)) return false;
    const auto flag = standard_modifier_flag(bindings.preset_modifier);
    if (!flag) return false;
    // Equality, not a bit test: with Alt as modifier the flag is 1, and Ctrl + Alt held gives 3,
    // so the hot key is not taken to serve that chord and it is left to the hook.
    return held_modifier_flags(bindings.pressed) == *flag;
}

bool InputHookState::chord_yielded() const {
    // Without the test for 0, an empty set of yielded modifiers would match whenever no standard
    // modifier is held.
    return yielded_modifiers != 0 && held_modifier_flags(bindings.pressed) == yielded_modifiers;
}

bool InputHookState::activation_key(int key) const {
    return std::any_of(bindings.activation.begin(), bindings.activation.end(),
                       [&](int bound) { return satisfies(key, bound); });
}

bool InputHookState::keyboard(int key, bool down, const Sink& sink) {
    if (!watched.count(key) && !generic_code(key)) return false;
    const bool was_pressed = bindings.pressed.count(key) > 0;
    // A digit is swallowed only for a modifier that is really down: its
    // key-up may have gone to the secure desktop.
    if (down && !was_pressed && preset_slot(key) && key_held(bindings.pressed, bindings.preset_modifier))
        confirm_pressed(key, sink);
    const bool registered = chord_registered(key);
    const bool yielded = preset_slot(key) && chord_yielded();
    // A yielded digit still goes through update, with chords off, so that the pressed set stays
    // right and a key-down swallowed earlier keeps its key-up swallowed.
    const ChordResult chord = bindings.update(key, down, enabled && !yielded, registered);
    bool swallow = chord.consume;

    if ((key == VK_ESCAPE_KEY || activation_key(key)) && was_pressed != down) sink(KeyChange{key, down});
    if (chord.slot) sink(PresetChoice{*chord.slot});

    // Escape as part of the activation must not also cancel the drag in the
    // application (Windows' move loop ends on Escape).
    const bool escape_bound =
        std::find(bindings.activation.begin(), bindings.activation.end(), VK_ESCAPE_KEY) != bindings.activation.end();
    if (key == VK_ESCAPE_KEY && escape_bound && primary_down) {
        // Marking Escape consumed makes update swallow its key-up even when the button has been
        // released by then.
        if (down) bindings.consumed.insert(VK_ESCAPE_KEY);
        swallow = true;
    }
    return swallow;
}

void InputHookState::press(const PressRecord& record, const Sink& sink) {
    primary_down = true;
    last_down = record;
    // A release from before this press is forgotten, so a loop end cannot be paired with it.
    last_up.reset();
    sink(record);
}

void InputHookState::release(DesktopPoint point, std::uint32_t time, const Sink& sink) {
    // The keys frozen here decide the drop: only those really down count.
    confirm_pressed(0, sink);
    primary_down = false;
    last_up = ReleaseRecord{point, bindings.pressed, time};
    sink(*last_up);
}

void InputHookState::window_event(std::uint32_t event, WindowHandle hwnd, std::uint32_t stamp, const Sink& sink) {
    if (!hwnd) return;
    switch (event) {
        case EVENT_MOVESIZE_START: {
            // A late duplicate of the start of the loop already under way.
            if (move_hwnd == hwnd && stamp_before(stamp, move_stamp)) return;
            std::optional<PressRecord> press = last_down;
            // A press stamped after this event belongs to a later action.
            if (press && stamp_before(stamp, press->time)) press.reset();
            move_hwnd = hwnd;
            move_stamp = stamp;
            // Settled before the record is built, because press is moved into it. A held button
            // without a matching press does not count as primary.
            const bool primary = primary_down && press.has_value();
            sink(MoveStartRecord{hwnd, std::move(press), primary, bindings.pressed, stamp});
            return;
        }
        case EVENT_MOVESIZE_END: {
            // A delayed end of an earlier rapid move must not end a newer one.
            if (!move_hwnd || hwnd != move_hwnd || stamp_before(stamp, move_stamp)) return;
            std::optional<ReleaseRecord> up = last_up;
            // The release has to fall within the loop, both ends included: with a start at 1000
            // and an end at 1500, one at 1490 is kept, while 990 and 1510 are dropped and the
            // record goes out without a release.
            if (up && (stamp_before(up->time, move_stamp) || stamp_before(stamp, up->time))) up.reset();
            move_hwnd = 0;
            sink(MoveEndRecord{hwnd, std::move(up), stamp});
            return;
        }
        case EVENT_FOREGROUND:
            resync(sink);
            return;
        case EVENT_WINDOW_DESTROY:
        case EVENT_WINDOW_HIDE:
            if (!move_hwnd || hwnd != move_hwnd || stamp_before(stamp, move_stamp)) return;
            move_hwnd = 0;
            sink(WindowGone{hwnd});
            return;
        default:
            return;  // EVENT_OBJECT_SHOW and anything else in the hooked ranges
    }
}

void InputHookState::forget_key(int key, const Sink& sink) {
    bindings.pressed.erase(key);
    bindings.consumed.erase(key);
    if (key == VK_ESCAPE_KEY || activation_key(key)) sink(KeyChange{key, false});
}

void InputHookState::confirm_pressed(int except, const Sink& sink) {
    if (!live) return;
    // Collected first, since forget_key erases from the set this loop walks.
    std::vector<int> released;
    for (int k : bindings.pressed)
        if (k != except && !live(k)) released.push_back(k);
    for (int k : released) forget_key(k, sink);
}

void InputHookState::resync(const Sink& sink) {
    if (!live) return;
    confirm_pressed(0, sink);
    for (int k : watched) {
        if (bindings.pressed.count(k) || !live(k)) continue;
        // Inserted directly rather than through update, so a digit found held chooses no preset.
        bindings.pressed.insert(k);
        if (k == VK_ESCAPE_KEY || activation_key(k)) sink(KeyChange{k, true});
    }
    primary_down = live(primary_button);
}

void InputHookState::input_time(std::uint32_t time, const Sink& sink) {
    // The order test comes first because unsigned subtraction wraps: after 5000, an event stamped
    // 4990 would give a difference of 4294967286 and pass for a long gap. In order, 6000 is no
    // long gap and 6001 is one.
    const bool long_gap = last_input && !stamp_before(time, *last_input) &&
                          static_cast<std::uint32_t>(time - *last_input) > LONG_INPUT_GAP_MS;
    last_input = time;
    if (long_gap) resync(sink);
}

}  // namespace tessiva
