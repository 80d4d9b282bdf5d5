#pragma once
// What the UI thread and the input thread of NativeInput share. Everything
// else of the input thread lives on that thread alone.

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <deque>
#include <future>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/gestures/input_records.h"
#include "win/input/native_input.h"

namespace tessiva {

struct NativeInput::Shared {
    InputConfig initial;

    InputRecordQueue records;

    std::mutex commands_mutex;
    std::deque<InputConfig> commands;

    std::atomic<bool> closing{false};       // set by close(): chords off
    std::atomic<bool> stop_requested{false};  // start-up gave up waiting
    std::atomic<std::uint64_t> pointer{0};  // x in the low, y in the high 32 bits
    std::atomic<HWND> hwnd{nullptr};
    // The drainer's window and message for wake-ups; one posted at a time.
    std::atomic<HWND> wake_window{nullptr};
    std::atomic<UINT> wake_message{0};
    std::atomic<bool> wake_pending{false};

    // Written before `ready` is set, read after it.
    struct Failure {
        std::uint32_t code;
        std::string text;
    };
    std::optional<Failure> failure;
    std::promise<void> ready;
    std::promise<void> finished;

    void append(InputValue value) {
        records.append({std::move(value), input_clock_seconds()});
        wake_drainer();
    }

    // Cleared by the drainer before it drains, so a record queued after
    // that posts again and none waits for the next timed pump.
    void wake_drainer() {
        HWND w = wake_window.load();
        if (!w || wake_pending.exchange(true)) return;
        if (!PostMessageW(w, wake_message.load(), 0, 0)) wake_pending = false;
    }

    void set_pointer(LONG x, LONG y) {
        pointer.store(static_cast<std::uint32_t>(x) | (std::uint64_t{static_cast<std::uint32_t>(y)} << 32));
    }
    DesktopPoint get_pointer() const {
        const std::uint64_t v = pointer.load();
        return {static_cast<double>(static_cast<std::int32_t>(v & 0xffffffffu)),
                static_cast<double>(static_cast<std::int32_t>(v >> 32))};
    }

    std::vector<InputConfig> take_commands() {
        std::lock_guard lock(commands_mutex);
        std::vector<InputConfig> out(commands.begin(), commands.end());
        commands.clear();
        return out;
    }
};

// The body of the input thread; returns when its message loop ends.
void run_input_thread(NativeInput::Shared& shared) noexcept;

}  // namespace tessiva
