#pragma once
// The shell's view of the single-instance objects: what the tick polls.
#include "shell/ports/service_ports.h"
#include "win/single_instance/single_instance.h"

namespace tessiva {

class InstanceChannel : public InstancePort {
public:
    explicit InstanceChannel(WindowsInstance& instance) : instance_(instance) {}
    InstanceSignal poll() override {
        auto report = instance_.poll();
        if (!report) return InstanceSignal::none;
        return *report == "quit" ? InstanceSignal::quit : InstanceSignal::activate;
    }

private:
    WindowsInstance& instance_;
};

}  // namespace tessiva
