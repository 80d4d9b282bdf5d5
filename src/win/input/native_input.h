#pragma once
// The native input thread: low-level keyboard and mouse hooks, WinEvent hooks
// for window move/size start and end, and the preset hot keys, all on one
// thread that only pumps messages, so Windows never waits on the UI thread
// for a keystroke. The callbacks update key and button state and queue
// records; the gesture driver drains them on the UI thread.

#include <windows.h>

#include <memory>
#include <thread>
#include <vector>

#include "core/gestures/input_state.h"
#include "core/gestures/input_records.h"

namespace tessiva {

class NativeInput {
public:
    // Private messages posted to the thread's window.
    enum Message : UINT {
        CONFIGURE = WM_APP + 1,
        STOP,
    };

    // Starts the thread and waits up to 3 s for its hooks. Throws OsError:
    // "Windows input monitoring did not start." on the time-out, else the
    // text of the Windows failure.
    explicit NativeInput(std::vector<int> activation = {VK_SHIFT_KEY}, int preset_modifier = VK_ALT_KEY,
                         int span_key = VK_CONTROL_KEY, unsigned yielded_modifiers = 0);
    ~NativeInput();
    NativeInput(const NativeInput&) = delete;
    NativeInput& operator=(const NativeInput&) = delete;

    // Queued for the input thread, which applies the last one shortly after.
    // yielded_modifiers: the MOD_ flags whose 1-9 the preset chords leave alone.
    void configure(std::vector<int> activation, int preset_modifier, bool enabled, unsigned yielded_modifiers = 0,
                   int span_key = VK_CONTROL_KEY);
    // Every queued record in arrival order.
    std::vector<InputRecord> drain();
    // The last pointer position the mouse hook saw.
    DesktopPoint pointer() const;
    // Disables chords, stops the thread and waits up to 2 s for it. Idempotent.
    void close();

    // The thread's message window; null before start-up and after the end.
    HWND hwnd() const;

    // From now on, queuing a record posts `message` to `window` (a window of
    // the thread that drains), at most one at a time: call wake_taken() when
    // it arrives, before draining. A null window stops the wake-ups.
    void wake_with(HWND window, UINT message);
    void wake_taken();

    struct Shared;

private:
    std::shared_ptr<Shared> shared_;
    std::thread thread_;
};

}  // namespace tessiva
