#pragma once
// One-shot timers on the main window and the program's clock. Each timer is
// a Windows timer on the window; WM_TIMER hands its id to fire().

#include <windows.h>

#include <chrono>
#include <functional>
#include <map>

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
    // Runs the call of a timer that came due, once; errors go to the host.
    void fire(UINT_PTR id);

private:
    HWND window_;
    const UiContext& ui_;
    std::map<TimerId, std::function<void()>> timers_;
    TimerId next_ = 1;
    std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
};

}  // namespace tessiva
