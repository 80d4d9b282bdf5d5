#pragma once
// The gesture driver's ports on Win32: layered surfaces for the overlay, the
// hit-test message, the native input thread with the live key state, and a
// one-shot timer service on the UI thread for the pump.

#include <windows.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "shell/gestures/gesture_driver.h"
#include "shell/gestures/zone_overlay.h"
#include "win/input/native_input.h"
#include "win/common/one_shot_timers.h"
#include "win/common/message_window.h"
#include "win/common/win_handles.h"
#include "win/desktop/layered_surface.h"

namespace tessiva {

class LayeredOverlaySurface final : public OverlaySurfacePort {
public:
    explicit LayeredOverlaySurface(const std::string& title, LayeredPush push = {},
                                   Reblend reblend = system_reblend());
    void set_image(const Image& image) override;
    // Over a bitmap of the same size holding an earlier picture of runs only
    // the pixels that differ are written.
    void set_runs(const RunLengthImage& picture) override;
    void show(double x, double y, double opacity) override { surface_.show(x, y, opacity); }
    void hide() override { surface_.hide(); }
    void release_image() override;
    void close() override;
    // Read only: pixels written past set_runs would not be the picture it holds.
    const LayeredSurface& surface() const { return surface_; }
    // Pixels the last set_runs wrote (for benchmarks).
    long long pixels_written() const { return pixels_written_; }

private:
    LayeredSurface surface_;
    std::optional<RunLengthImage> held_;  // the picture the bitmap holds, when it came from runs
    long long pixels_written_ = 0;
};

// push: replaces UpdateLayeredWindow (tests count the calls).
OverlaySurfaceFactory layered_overlay_surfaces(LayeredPush push = {}, Reblend reblend = system_reblend());

// WM_NCHITTEST with abort-if-hung and a 25 ms time-out, so a hung program
// delays the UI thread by at most that.
class WindowHitTest final : public HitTestPort {
public:
    static constexpr UINT TIMEOUT_MS = 25;
    int hit_test(WindowHandle hwnd, int x, int y) override;
};

// The lParam of a mouse message: x and y as 16-bit two's-complement values.
LPARAM point_lparam(int x, int y);

// A message-only window of the thread that makes it; each WAKE message
// posted to it runs the call.
class WakeWindow {
public:
    // Its private messages.
    enum Message : UINT { WAKE = WM_APP + 1 };
    explicit WakeWindow(std::function<void()> call);
    HWND hwnd() const { return window_.hwnd(); }

private:
    std::function<void()> call_;
    MessageWindow window_;
};

class NativeGestureInput final : public GestureInputPort {
public:
    explicit NativeGestureInput(const InputConfig& config)
        : input_(config.activation, config.preset_modifier, config.span_key, config.yielded_modifiers) {}
    ~NativeGestureInput() override { close(); }
    void configure(const InputConfig& config) override {
        input_.configure(config.activation, config.preset_modifier, config.enabled, config.yielded_modifiers,
                         config.span_key);
    }
    std::vector<InputRecord> drain() override { return input_.drain(); }
    DesktopPoint pointer() override { return input_.pointer(); }
    bool key_down(int key) override;
    bool primary_button_down() override;
    // Makes a wake window on the calling (UI) thread for the input thread to post to.
    void set_wake(std::function<void()> wake) override;
    void close() override;
    NativeInput& input() { return input_; }

private:
    // Declared first: the input thread stops before its wake window goes.
    std::unique_ptr<WakeWindow> wake_;
    NativeInput input_;
};

GestureInputFactory native_gesture_input();

// One-shot timers delivered as WM_TIMER to a message-only window of the
// thread that made it; they run while that thread pumps messages. A pump
// step that schedules the next one with the same delay keeps its Windows
// timer (see OneShotTimers).
class WindowTimers final : public TimerPort {
public:
    // on_error: what to do with an exception a timer's call lets through
    // (it must not reach Windows); by default it is dropped.
    explicit WindowTimers(std::function<void(const std::exception&)> on_error = {});
    ~WindowTimers() override;
    WindowTimers(const WindowTimers&) = delete;
    WindowTimers& operator=(const WindowTimers&) = delete;

    TimerId schedule(int milliseconds, std::function<void()> call) override;
    void cancel(TimerId id) override;
    std::size_t pending() const { return timers_ ? timers_->pending() : 0; }

private:
    void fire(UINT_PTR native) noexcept;

    std::function<void(const std::exception&)> on_error_;
    MessageWindow window_;
    std::optional<OneShotTimers> timers_;  // made once the window exists
};

}  // namespace tessiva
