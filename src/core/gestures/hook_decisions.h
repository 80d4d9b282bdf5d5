#pragma once
// What the native input thread's hooks and WinEvent callback decide, without
// the Win32 calls around them: the watched keys, the chord and Escape
// swallowing, the press and release memory and the pairing of move/size
// events with them. Input thread only; records go to a sink.

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "core/gestures/input_state.h"
#include "core/gestures/input_records.h"

namespace tessiva {

inline constexpr std::uint32_t EVENT_FOREGROUND = 3;
inline constexpr std::uint32_t EVENT_MOVESIZE_START = 10;
inline constexpr std::uint32_t EVENT_MOVESIZE_END = 11;
inline constexpr std::uint32_t EVENT_WINDOW_DESTROY = 32769;
inline constexpr std::uint32_t EVENT_WINDOW_SHOW = 32770;
inline constexpr std::uint32_t EVENT_WINDOW_HIDE = 32771;

// Hook events this far apart mean the hooks saw nothing for a while (the
// secure desktop, a sleep): keys may have been released unseen meanwhile.
inline constexpr std::uint32_t LONG_INPUT_GAP_MS = 1000;

inline constexpr int FIRST_PRESET_HOTKEY = 100;
inline constexpr unsigned HOTKEY_NO_REPEAT = 0x4000;  // MOD_NOREPEAT

// One preset hot key to register: identifier, RegisterHotKey modifiers, key.
struct HotKeyRequest {
    int id = 0;
    unsigned modifiers = 0;
    int key = 0;
    friend bool operator==(const HotKeyRequest&, const HotKeyRequest&) = default;
};

class InputHookState {
public:
    using Sink = std::function<void(InputValue)>;
    // Tells whether a key is down right now (GetAsyncKeyState on Windows).
    using LiveKeyboard = std::function<bool(int key)>;

    // live: the keyboard as it is now; empty, the hook's own view is trusted.
    explicit InputHookState(const InputConfig& config = {}, LiveKeyboard live = {});

    // The configuration step up to the hot keys: the last command wins, the
    // watched keys are recomputed, the pressed set is read again from the
    // live keyboard, the press and release are forgotten and the hot keys
    // are dropped (the caller unregisters them).
    void configure(const std::vector<InputConfig>& commands, const LiveKeyboard& key_down_now);
    // The hot keys to try, in preset-key order; none when disabled or when
    // the modifier cannot be a hot-key modifier.
    std::vector<HotKeyRequest> hotkey_requests() const;
    void hotkey_registered(const HotKeyRequest& request);
    // The slot for a WM_HOTKEY identifier, when chords are enabled and the
    // identifier is one of ours.
    std::optional<int> hotkey_slot(int id) const;

    // True when a registered hot key serves the chord of this preset key:
    // exactly the modifier's flag among the standard modifiers held.
    bool chord_registered(int key) const;
    // True when the standard modifiers held are exactly the yielded ones: a
    // digit then goes to the keyboard placement's hot key, not to a preset.
    bool chord_yielded() const;

    // One keyboard event; returns true when it is to be swallowed.
    bool keyboard(int key, bool down, const Sink& sink);
    void press(const PressRecord& record, const Sink& sink);
    void release(DesktopPoint point, std::uint32_t time, const Sink& sink);
    // A window-level WinEvent (the caller filters object and child ids).
    void window_event(std::uint32_t event, WindowHandle hwnd, std::uint32_t stamp, const Sink& sink);

    // The held keys and the primary button read again from the live
    // keyboard, for key-ups the hook never saw (Ctrl+Alt+Del, a UAC prompt,
    // an elevated window in front, a session lock). Activation keys and
    // Escape that changed are reported as key records.
    void resync(const Sink& sink);
    // The time of every hook event, before it is handled: after a long
    // silence the held keys are read again first.
    void input_time(std::uint32_t time, const Sink& sink);

    KeyBindings bindings;
    bool enabled = true;
    unsigned yielded_modifiers = 0;
    int span_key = VK_CONTROL_KEY;
    bool primary_down = false;
    std::optional<PressRecord> last_down;
    std::optional<ReleaseRecord> last_up;
    WindowHandle move_hwnd = 0;  // 0: no loop under way
    std::uint32_t move_stamp = 0;
    KeySet watched;
    std::vector<int> hotkeys;  // registered identifiers
    KeySet registered_keys;
    int primary_button = 1;  // VK_LBUTTON, or VK_RBUTTON (2) when the buttons are swapped
    LiveKeyboard live;
    std::optional<std::uint32_t> last_input;

private:
    bool activation_key(int key) const;
    // Drops from `pressed` every key but `except` that is not down now.
    void confirm_pressed(int except, const Sink& sink);
    void forget_key(int key, const Sink& sink);
};

}  // namespace tessiva
