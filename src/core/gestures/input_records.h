#pragma once
// What the native input thread hands to the gesture driver: immutable input
// records in a bounded queue, and the configuration triple sent back.
// Records carry frozen copies of key sets, never the live ones.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/gestures/input_state.h"
#include "core/common/desktop_types.h"
#include "core/layout/geometry.h"

namespace tessiva {

// "key": an activation key or Escape changed state.
struct KeyChange {
    int key = 0;
    bool down = false;
    friend bool operator==(const KeyChange&, const KeyChange&) = default;
};

// "preset": slot 0-8 chosen with the preset modifier.
struct PresetChoice {
    int slot = 0;
    friend bool operator==(const PresetChoice&, const PresetChoice&) = default;
};

// "down": a primary-button press and the top-level window under it.
struct PressRecord {
    DesktopPoint point;
    WindowHandle hwnd = 0;         // 0 when no window was found
    std::optional<Rect> rect;      // outer rectangle
    std::optional<Rect> visible;   // visible bounds, else the outer rectangle
    bool zoomed = false;
    bool minimized = false;
    std::uint32_t time = 0;        // the hook's event time
    friend bool operator==(const PressRecord&, const PressRecord&) = default;
};

// "up": a primary-button release with the keys held at that moment.
struct ReleaseRecord {
    DesktopPoint point;
    KeySet keys;
    std::uint32_t time = 0;
    friend bool operator==(const ReleaseRecord&, const ReleaseRecord&) = default;
};

// "start": Windows began a move/size loop.
struct MoveStartRecord {
    WindowHandle hwnd = 0;
    std::optional<PressRecord> down;  // the press that belongs to this loop
    bool primary = false;
    KeySet keys;
    std::uint32_t stamp = 0;          // the WinEvent time
    friend bool operator==(const MoveStartRecord&, const MoveStartRecord&) = default;
};

// "end": Windows ended the loop.
struct MoveEndRecord {
    WindowHandle hwnd = 0;
    std::optional<ReleaseRecord> up;
    std::uint32_t stamp = 0;
    friend bool operator==(const MoveEndRecord&, const MoveEndRecord&) = default;
};

// "gone": the loop ended because its window was destroyed or hidden.
struct WindowGone {
    WindowHandle hwnd = 0;
    friend bool operator==(const WindowGone&, const WindowGone&) = default;
};

// "error": an error caught in a callback or at start-up.
struct InputError {
    std::string text;
    friend bool operator==(const InputError&, const InputError&) = default;
};

using InputValue =
    std::variant<KeyChange, PresetChoice, PressRecord, ReleaseRecord, MoveStartRecord, MoveEndRecord, WindowGone, InputError>;

// "key", "preset", "down", "up", "start", "end", "gone" or "error".
std::string_view input_kind(const InputValue& value);

struct InputRecord {
    InputValue value;
    double stamp = 0;  // input_clock_seconds() when appended

    std::string_view kind() const { return input_kind(value); }
};

// Seconds of the monotonic high-resolution clock that both the input thread
// (record stamps) and the UI thread ("now") read.
double input_clock_seconds();

// FIFO of records shared by the two threads; appending to a full queue drops
// the oldest record.
class InputRecordQueue {
public:
    static constexpr std::size_t capacity = 4096;

    void append(InputRecord record);
    // Every queued record in arrival order; the queue is empty afterwards.
    std::vector<InputRecord> drain();

private:
    std::mutex mutex_;
    std::deque<InputRecord> records_;
};

// What the UI thread sends to the input thread.
struct InputConfig {
    std::vector<int> activation{VK_SHIFT_KEY};
    int preset_modifier = VK_ALT_KEY;
    bool enabled = true;
    // The modifier flags (MOD_ALT 1, MOD_CONTROL 2, MOD_SHIFT 4, MOD_WIN 8)
    // whose 1-9 belong to the keyboard placement's hot keys; 0: none.
    unsigned yielded_modifiers = 0;
    // Held during a drag, it spans the zones from where it went down to the hovered one.
    int span_key = VK_CONTROL_KEY;
    friend bool operator==(const InputConfig&, const InputConfig&) = default;
};

}  // namespace tessiva
