#include "app/timer_service.h"

#include <algorithm>

namespace tessiva {

TimerService::~TimerService() {
    for (auto& [id, call] : timers_) KillTimer(window_, static_cast<UINT_PTR>(id));
}

TimerId TimerService::schedule(int milliseconds, std::function<void()> call) {
    TimerId id = next_++;
    timers_[id] = std::move(call);
    SetTimer(window_, static_cast<UINT_PTR>(id), static_cast<UINT>(std::max(1, milliseconds)), nullptr);
    return id;
}

void TimerService::cancel(TimerId id) {
    if (timers_.erase(id)) KillTimer(window_, static_cast<UINT_PTR>(id));
}

double TimerService::now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
}

void TimerService::fire(UINT_PTR id) {
    KillTimer(window_, id);
    auto it = timers_.find(static_cast<TimerId>(id));
    if (it == timers_.end()) return;
    auto call = std::move(it->second);
    timers_.erase(it);
    ui_.guarded(call);
}

}  // namespace tessiva
