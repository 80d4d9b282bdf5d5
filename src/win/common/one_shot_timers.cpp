/*
 * Runs calls once each on top of window timers, which Windows repeats until they are killed.
 * schedule records a call under its own id and a native timer, and fire takes it out and runs it.
 * firing_ is a stack of the calls in progress, since a modal loop can nest them.
 */
#include "win/common/one_shot_timers.h"

#include <algorithm>

#include "win/common/win_error.h"

namespace tessiva {

OneShotTimers::~OneShotTimers() {
    for (const auto& [native, id] : by_native_) KillTimer(window_, native);
}

TimerId OneShotTimers::schedule(UINT delay, std::function<void()> call) {
    UINT_PTR native = 0;
    // A running call that schedules again with the same delay keeps its repeating native timer.
    // Rescheduling 50 ms from a 50 ms call needs no SetTimer; 80 ms gets a new timer.
    if (!firing_.empty() && !firing_.back().taken && firing_.back().delay == delay) {
        firing_.back().taken = true;
        native = firing_.back().native;
    } else {
        native = next_native_++;
        if (!SetTimer(window_, native, delay, nullptr) && refused_ == Refused::raise) throw last_os_error();
    }
    const TimerId id = next_++;
    timers_[id] = Timer{native, delay, std::move(call)};
    by_native_[native] = id;
    return id;
}

void OneShotTimers::cancel(TimerId id) {
    auto it = timers_.find(id);
    if (it == timers_.end()) return;
    const UINT_PTR native = it->second.native;
    timers_.erase(it);
    by_native_.erase(native);
    KillTimer(window_, native);
    for (Firing& f : firing_)
        if (f.native == native) f.taken = false;
}

void OneShotTimers::fire(UINT_PTR native, const std::function<void(std::function<void()>&)>& run) {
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
    // The call is moved out and its records erased before it runs, so it can schedule anew.
    std::function<void()> call = std::move(it->second.call);
    firing_.push_back(Firing{native, it->second.delay, false});
    timers_.erase(it);
    // A destructor does this so that it also happens when the call throws.
    struct Finish {
        OneShotTimers& self;
        UINT_PTR native;
        ~Finish() {
            // Nothing took the timer over: it was one-shot.
            if (!self.firing_.back().taken) KillTimer(self.window_, native);
            self.firing_.pop_back();
        }
    } finish{*this, native};
    run(call);
}

}  // namespace tessiva
