#pragma once
// One-shot timers on the main window and the program's clock. WM_TIMER hands
// the Windows timer id to fire(); a call that schedules itself again with
// the same delay keeps its Windows timer (see OneShotTimers).

#include <windows.h>

#include <chrono>
#include <functional>

#include "shell/ports/service_ports.h"
#include "ui/controls/ui_context.h"
#include "win/common/one_shot_timers.h"

namespace tessiva {

class TimerService final : public TimerPort, public ClockPort {
public:
    // A timer Windows refuses never runs; the tick must not throw here.
    TimerService(HWND window, const UiContext& ui) : ui_(ui), timers_(window, OneShotTimers::Refused::keep_silently) {}
    TimerService(const TimerService&) = delete;
    TimerService& operator=(const TimerService&) = delete;

    TimerId schedule(int milliseconds, std::function<void()> call) override;
    void cancel(TimerId id) override { timers_.cancel(id); }
    // Seconds since the service was made.
    double now() override;
    // Runs the call of the Windows timer that came due, once; errors go to the host.
    void fire(UINT_PTR native);

private:
    const UiContext& ui_;
    OneShotTimers timers_;
    std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
};

}  // namespace tessiva
