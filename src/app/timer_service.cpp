/*
 * Passes timers on to OneShotTimers, runs due calls through the UI context's guard and counts time
 * on a steady clock.
 */
#include "app/timer_service.h"

#include <algorithm>

namespace tessiva {

TimerId TimerService::schedule(int milliseconds, std::function<void()> call) {
    // Zero and negative delays become 1; a negative one would otherwise turn into a huge UINT.
    return timers_.schedule(static_cast<UINT>(std::max(1, milliseconds)), std::move(call));
}

double TimerService::now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
}

void TimerService::fire(UINT_PTR native) {
    timers_.fire(native, [this](std::function<void()>& call) { ui_.guarded(call); });
}

}  // namespace tessiva
