#pragma once
// The Windows services of the real program (absent in preview mode), created
// in start-up order and closed in reverse: the desktop, window events and
// action shortcuts, the active-window highlight, the gesture driver with its
// input thread, the placement controller with its baseline of the windows
// already open, and the tray.

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "shell/placement/placement_controller.h"
#include "shell/gestures/gesture_driver.h"
#include "shell/management/shell.h"
#include "win/input/gesture_ports.h"
#include "win/tray/tray_icon.h"
#include "win/desktop/desktop_adapter.h"
#include "win/desktop/highlight.h"
#include "win/desktop/window_events.h"

namespace tessiva {

// Events as the shell's port: drained once per tick.
class EventsService final : public EventsPort {
public:
    EventsService() = default;
    DrainedEvents drain() override {
        EventBatch batch = events_.drain();
        DrainedEvents out;
        out.shortcuts = std::move(batch.hot_keys);
        out.events.reserve(batch.window_events.size());
        for (const WindowEvent& e : batch.window_events) out.events.emplace_back(e.event, e.hwnd);
        return out;
    }
    void close() override { events_.close(); }
    std::vector<std::string> shortcuts(bool enabled) { return events_.shortcuts(enabled); }
    std::vector<std::string> placement_shortcuts(const std::vector<PlacementHotKey>& keys) {
        return events_.placement_shortcuts(keys);
    }

private:
    Events events_;
};

class TrayService final : public TrayPort {
public:
    explicit TrayService(std::unique_ptr<TrayIcon> icon) : icon_(std::move(icon)) {}
    void stop() override { icon_.reset(); }
    bool available() const override { return icon_ && icon_->running(); }
    void show_state(const TrayState& state) override;
    // A failing save is told in the tooltip too, for a user who sees only the tray.
    void save_problem(const std::optional<std::string>& problem);

private:
    void update_tooltip();

    std::unique_ptr<TrayIcon> icon_;
    bool paused_ = false;
    std::optional<std::string> problem_;
};

// The desktop exists before the shell (the shell reads the displays through
// it); everything else needs the shell and is made by attach().
class NativeServices {
public:
    NativeServices() = default;
    ~NativeServices();
    NativeServices(const NativeServices&) = delete;
    NativeServices& operator=(const NativeServices&) = delete;

    WindowsDesktop& desktop() { return desktop_; }

    // Creates the services in start-up order and plugs them into the shell.
    // Returns the names of the action shortcuts that could not be registered.
    std::vector<std::string> attach(Shell& shell, HICON tray_icon);

    PlacementController* assignments() { return controller_.get(); }
    void save_problem(const std::optional<std::string>& problem) {
        if (tray_) tray_->save_problem(problem);
    }
    DesktopGestures* gestures() { return gestures_.get(); }
    EventsService* events() { return events_.get(); }
    Highlight* highlight() { return highlight_.get(); }

private:
    WindowsDesktop desktop_;
    std::unique_ptr<EventsService> events_;
    std::unique_ptr<Highlight> highlight_;
    InputRecordClock input_clock_;
    std::unique_ptr<WindowTimers> gesture_timers_;
    WindowHitTest hit_test_;
    std::unique_ptr<DesktopGestures> gestures_;
    std::unique_ptr<PlacementController> controller_;
    std::unique_ptr<TrayService> tray_;
    Shell* shell_ = nullptr;
};

}  // namespace tessiva
