#pragma once
// The short notice near the bottom of the main window: a bordered label over
// the page that goes away by itself after 4.5 seconds.

#include <windows.h>

#include <memory>
#include <optional>
#include <string>

#include "shell/ports/service_ports.h"
#include "ui/controls/control_factory.h"

namespace tessiva {

class Notice {
public:
    Notice(FamilyControls& controls, TimerPort& timers) : controls_(controls), timers_(timers) {}
    ~Notice() { clear(); }
    Notice(const Notice&) = delete;
    Notice& operator=(const Notice&) = delete;

    // Replaces the notice shown in window, if any, for 4.5 s.
    void show(HWND window, const std::string& text);
    void clear();
    // A notice that stands until it is taken back (nothing): shown whenever
    // no passing notice is, until then.
    void set_standing(HWND window, std::optional<std::string> text);
    const std::optional<std::string>& standing() const { return standing_; }
    // Shows the standing notice again when nothing else is shown (after the
    // page it stood over was rebuilt).
    void show_standing(HWND window);
    const Label* label() const { return label_; }

private:
    void put_up(HWND window, const std::string& text);

    FamilyControls& controls_;
    TimerPort& timers_;
    std::unique_ptr<WidgetStore> store_;
    Label* label_ = nullptr;
    std::optional<TimerId> job_;
    std::optional<std::string> standing_;
};

}  // namespace tessiva
