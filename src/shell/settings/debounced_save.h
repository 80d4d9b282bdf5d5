#pragma once
// At most one pending save; every request restarts the delay, so a burst of
// changes writes the file once, the delay after the last of them.

#include <functional>
#include <optional>

#include "shell/ports/service_ports.h"

namespace tessiva {

class DebouncedSave {
public:
    static constexpr int DELAY_MS = 350;

    DebouncedSave(TimerPort* timers, std::function<void()> save) : timers_(timers), save_(std::move(save)) {}
    ~DebouncedSave() { cancel(); }
    DebouncedSave(const DebouncedSave&) = delete;
    DebouncedSave& operator=(const DebouncedSave&) = delete;

    void later();
    void cancel();
    bool pending() const { return job_.has_value(); }

private:
    TimerPort* timers_;
    std::function<void()> save_;
    std::optional<TimerId> job_;
};

}  // namespace tessiva
