#pragma once
// One-shot timers as Windows timers of one window, for a thread that pumps
// its messages; the window's WM_TIMER hands the Windows id to fire().
// A call that schedules again with the same delay while it runs keeps its
// Windows timer running instead of killing it and setting a new one: a
// steady 30 ms cycle then costs no timer calls at all (under Wine each is a
// server round trip). Its next run comes one delay after the last came due.

#include <windows.h>

#include <functional>
#include <map>
#include <vector>

#include "shell/ports/service_ports.h"

namespace tessiva {

class OneShotTimers {
public:
    // Refused: what to do when Windows refuses a new timer; by default the
    // OsError is thrown and nothing is scheduled.
    enum class Refused { raise, keep_silently };

    OneShotTimers(HWND window, Refused refused = Refused::raise) : window_(window), refused_(refused) {}
    ~OneShotTimers();
    OneShotTimers(const OneShotTimers&) = delete;
    OneShotTimers& operator=(const OneShotTimers&) = delete;

    TimerId schedule(UINT delay, std::function<void()> call);
    void cancel(TimerId id);
    std::size_t pending() const { return timers_.size(); }
    // Runs, through `run`, the call of the Windows timer that came due, once.
    void fire(UINT_PTR native, const std::function<void(std::function<void()>&)>& run);

private:
    struct Timer {
        UINT_PTR native = 0;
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
    Refused refused_;
    std::map<TimerId, Timer> timers_;
    std::map<UINT_PTR, TimerId> by_native_;
    std::vector<Firing> firing_;  // calls run inside calls through modal loops
    TimerId next_ = 1;
    UINT_PTR next_native_ = 1;
};

}  // namespace tessiva
