// The main window's one-shot timers: a call that schedules itself again with
// the same delay keeps its Windows timer, anything else gets a timer of its
// own, and cancelling works on the id each schedule returned.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <set>
#include <vector>

#include "app/timer_service.h"
#include "ui/control_host.h"

namespace tessiva {
namespace {

using testing::ControlHost;

struct TimerRig {
    ControlHost host;
    TimerService timers{host.window, host.ui};
    std::vector<UINT_PTR> fired;  // Windows timer ids, in the order they came

    // Delivers the window's WM_TIMER to the service, as the main window does,
    // until done() or a generous deadline.
    void run_until(const std::function<bool()>& done, DWORD limit_ms = 5000) {
        const ULONGLONG end = GetTickCount64() + limit_ms;
        while (!done() && GetTickCount64() < end) {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
            MSG msg;
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
                if (msg.message == WM_TIMER && msg.hwnd == host.window) {
                    fired.push_back(msg.wParam);
                    timers.fire(msg.wParam);
                } else {
                    DispatchMessageW(&msg);
                }
            }
        }
    }
    // Lets Windows deliver whatever is still set for a while.
    void settle(DWORD ms = 150) {
        const ULONGLONG end = GetTickCount64() + ms;
        run_until([end] { return GetTickCount64() >= end; }, ms + 1000);
    }
};

TEST(TimerService, ACallSchedulingItselfAgainKeepsItsWindowsTimer) {
    TimerRig rig;
    int runs = 0;
    std::set<TimerId> ids;
    std::function<void()> tick = [&] {
        if (++runs < 5) ids.insert(rig.timers.schedule(10, tick));
    };
    ids.insert(rig.timers.schedule(10, tick));
    rig.run_until([&] { return runs == 5; });
    ASSERT_EQ(runs, 5);
    EXPECT_EQ(ids.size(), 5u);  // every schedule has an id of its own
    EXPECT_EQ(std::set<UINT_PTR>(rig.fired.begin(), rig.fired.end()).size(), 1u);
    rig.settle();
    EXPECT_EQ(runs, 5);            // one-shot: the last run did not schedule
    EXPECT_EQ(rig.fired.size(), 5u);  // and its Windows timer was killed
    EXPECT_TRUE(rig.host.host.errors.empty());
}

TEST(TimerService, AnotherDelayOrAnotherCallerGetsATimerOfItsOwn) {
    TimerRig rig;
    int first = 0, second = 0, other = 0;
    rig.timers.schedule(10, [&] {
        ++first;
        rig.timers.schedule(20, [&] { ++second; });
    });
    rig.timers.schedule(10, [&] { ++other; });
    rig.run_until([&] { return first == 1 && second == 1 && other == 1; });
    EXPECT_EQ(std::make_tuple(first, second, other), std::make_tuple(1, 1, 1));
    EXPECT_EQ(std::set<UINT_PTR>(rig.fired.begin(), rig.fired.end()).size(), 3u);
    rig.settle();
    EXPECT_EQ(rig.fired.size(), 3u);
}

TEST(TimerService, CancellingActsOnTheIdThatScheduleReturned) {
    struct Case {
        const char* what;
        bool cancel_old;  // the id that just fired, taken over by the new one
        bool cancel_new;  // inside the call, at once
        int runs;         // of the rescheduled call
    };
    const Case cases[] = {
        {"nothing cancelled", false, false, 1},
        {"the old id: nothing to cancel", true, false, 1},
        {"the new id", false, true, 0},
    };
    for (const Case& c : cases) {
        TimerRig rig;
        int again = 0;
        bool first_ran = false;
        std::optional<TimerId> old;
        old = rig.timers.schedule(10, [&] {
            first_ran = true;
            TimerId next = rig.timers.schedule(10, [&] { ++again; });
            if (c.cancel_old) rig.timers.cancel(*old);
            if (c.cancel_new) rig.timers.cancel(next);
        });
        rig.run_until([&] { return first_ran; });
        ASSERT_TRUE(first_ran) << c.what;
        rig.settle();
        EXPECT_EQ(again, c.runs) << c.what;
    }
}

TEST(TimerService, AWaitingTimerCancelledBeforeItFiresNeverRuns) {
    TimerRig rig;
    bool ran = false;
    TimerId id = rig.timers.schedule(10, [&] { ran = true; });
    rig.timers.cancel(id);
    rig.settle();
    EXPECT_FALSE(ran);
}

}  // namespace
}  // namespace tessiva
