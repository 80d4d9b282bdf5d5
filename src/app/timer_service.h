#pragma once
// One-shot timers on the main window and the program's clock. Each timer is
// a Windows timer on the window; WM_TIMER hands its Windows id to fire().
// A call that schedules itself again with the same delay keeps the Windows
// timer running instead of killing and setting one, which saves two server
// round trips per 30 ms tick under Wine; its next run then comes one delay
// after the previous one came due.

#include <windows.h>

#include <chrono>
#include <functional>
#include <map>
#include <vector>

#include "shell/ports/service_ports.h"
#include "ui/controls/ui_context.h"

namespace tessiva {

class TimerService final : public TimerPort, public ClockPort {
public:
    TimerService(HWND window, const UiContext& ui) : window_(window), ui_(ui) {}
    ~TimerService() override;
    TimerService(const TimerService&) = delete;
    TimerService& operator=(const TimerService&) = delete;

    TimerId schedule(int milliseconds, std::function<void()> call) override;
    void cancel(TimerId id) override;
    // Seconds since the service was made.
    double now() override;
    // Runs the call of the timer with this Windows id that came due, once;
    // errors go to the host.
    void fire(UINT_PTR native);

private:
    struct Timer {
        UINT_PTR native = 0;  // the Windows timer id
        UINT delay = 0;
        std::function<void()> call;
    };
    // A Windows timer whose call is running; the innermost may be taken over.
    struct Firing {
        UINT_PTR native = 0;
        UINT delay = 0;
        bool taken = false;
    };

    HWND window_;
    const UiContext& ui_;
    std::map<TimerId, Timer> timers_;
    std::map<UINT_PTR, TimerId> by_native_;
    std::vector<Firing> firing_;  // calls run inside calls through modal loops
    TimerId next_ = 1;
    UINT_PTR next_native_ = 1;
    std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
};

}  // namespace tessiva
