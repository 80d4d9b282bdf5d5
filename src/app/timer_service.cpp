#include "app/timer_service.h"

#include <algorithm>

namespace tessiva {

TimerService::~TimerService() {
    for (auto& [native, id] : by_native_) KillTimer(window_, native);
}

TimerId TimerService::schedule(int milliseconds, std::function<void()> call) {
    const UINT delay = static_cast<UINT>(std::max(1, milliseconds));
    const TimerId id = next_++;
    UINT_PTR native = 0;
    if (!firing_.empty() && !firing_.back().taken && firing_.back().delay == delay) {
        firing_.back().taken = true;
        native = firing_.back().native;
    } else {
        native = next_native_++;
        SetTimer(window_, native, delay, nullptr);
    }
    timers_[id] = Timer{native, delay, std::move(call)};
    by_native_[native] = id;
    return id;
}

void TimerService::cancel(TimerId id) {
    auto it = timers_.find(id);
    if (it == timers_.end()) return;
    const UINT_PTR native = it->second.native;
    timers_.erase(it);
    by_native_.erase(native);
    KillTimer(window_, native);
    for (Firing& f : firing_)
        if (f.native == native) f.taken = false;
}

double TimerService::now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
}

void TimerService::fire(UINT_PTR native) {
    auto owner = by_native_.find(native);
    if (owner == by_native_.end()) {
        // A running call's own timer, come due again in a modal loop: the
        // call decides what becomes of it when it returns.
        if (std::none_of(firing_.begin(), firing_.end(), [native](const Firing& f) { return f.native == native; }))
            KillTimer(window_, native);
        return;
    }
    auto it = timers_.find(owner->second);
    by_native_.erase(owner);
    auto call = std::move(it->second.call);
    firing_.push_back(Firing{native, it->second.delay, false});
    timers_.erase(it);
    ui_.guarded(call);
    // Nothing took the timer over: it was one-shot.
    if (!firing_.back().taken) KillTimer(window_, native);
    firing_.pop_back();
}

}  // namespace tessiva
