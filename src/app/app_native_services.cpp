/*
 * Connects the shell to the Windows services it works through. Attaching creates them one after
 * another and places plain pointers in shell.services, while ownership stays with NativeServices.
 * Later services hold pointers to earlier ones, which fixes the order of creation and of teardown.
 * Tray actions travel the other way, as entries pushed on the shell's queue. The tray service
 * remembers the paused flag and the last save problem, so a change to either can rebuild the whole
 * tooltip.
 */
#include "app/app_native_services.h"

#include "core/platform/windows_text.h"
#include "core/settings/settings_document.h"

namespace tessiva {

void TrayService::show_state(const TrayState& state) {
    TrayMenuState menu;
    menu.paused = state.paused;
    for (const std::string& name : state.slots) menu.presets.push_back(widen(name));
    menu.selected = state.selected;
    if (icon_) icon_->set_menu_state(std::move(menu));
    // Set before the tooltip is rebuilt, which reads it. After stop() there is no icon, and the
    // state is only remembered.
    paused_ = state.paused;
    update_tooltip();
}

// Passing nullopt takes the problem's line out of the tooltip again.
void TrayService::save_problem(const std::optional<std::string>& problem) {
    problem_ = problem;
    update_tooltip();
}

void TrayService::update_tooltip() {
    std::wstring text = paused_ ? L"Tessiva \u2014 paused" : L"Tessiva";
    if (problem_) text += L"\n" + widen(*problem_);
    if (icon_) icon_->set_tooltip(text);
}

// The shell must outlive this object or its destructor, which writes through shell_. The pointer
// is stored first, so a later step that throws still gets its pointers cleared there.
std::vector<std::string> NativeServices::attach(Shell& shell, HICON tray_icon) {
    shell_ = &shell;
    std::vector<std::string> failed_shortcuts;

    events_ = std::make_unique<EventsService>();
    shell.services.events = events_.get();
    failed_shortcuts = events_->shortcuts(shell.settings().flag(Setting::shortcuts));

    highlight_ = std::make_unique<Highlight>();
    shell.services.highlight = highlight_.get();

    // Errors that escape a pump step are the driver's to report; whatever
    // still gets through must not reach Windows.
    gesture_timers_ = std::make_unique<WindowTimers>();
    // The ports hold plain pointers to members of this object, so the gesture driver has to go
    // before the clock, the timers and the hit test.
    GesturePorts ports;
    ports.desktop = &desktop_;
    ports.clock = &input_clock_;
    ports.timers = gesture_timers_.get();
    ports.hit_test = &hit_test_;
    ports.surfaces = layered_overlay_surfaces();
    ports.input = native_gesture_input();
    ports.idle_on_tick = true;
    gestures_ = std::make_unique<DesktopGestures>(std::move(ports), shell_gesture_callbacks(shell));
    shell.services.gestures = gestures_.get();

    DesktopGestures* gestures = gestures_.get();
    // The controller asks the driver for the window of the current gesture, with handle 0 turned
    // into nullopt. It holds a plain pointer to the driver and is therefore destroyed before it.
    controller_ = std::make_unique<PlacementController>(
        shell, PlacementController::Clock{}, [gestures]() -> std::optional<WindowHandle> {
            WindowHandle hwnd = gestures->state().hwnd;
            if (hwnd == 0) return std::nullopt;
            return hwnd;
        });
    shell.services.assignments = controller_.get();
    controller_->baseline();

    // The callback only queues the action for the shell and does not carry it out. If no icon
    // could be started, tray_ stays null and so does the shell's pointer.
    if (auto icon = TrayIcon::start(tray_icon, [&shell](const std::string& action) { shell.queue.push(action); }))
        tray_ = std::make_unique<TrayService>(std::move(icon));
    shell.services.tray = tray_.get();
    return failed_shortcuts;
}

NativeServices::~NativeServices() {
    // The shell's quit closes them in order; this covers a start-up that
    // failed half-way and leaves no hook or thread behind.
    if (shell_) {
        // Cleared before anything is destroyed, so the shell cannot reach a service that is
        // already gone.
        shell_->services.tray = nullptr;
        shell_->services.assignments = nullptr;
        shell_->services.gestures = nullptr;
        shell_->services.highlight = nullptr;
        shell_->services.events = nullptr;
    }
    tray_.reset();
    controller_.reset();
    // The null checks here and below cover services that attach never got to create.
    if (gestures_) gestures_->close();
    gestures_.reset();
    gesture_timers_.reset();
    if (highlight_) highlight_->close();
    highlight_.reset();
    if (events_) events_->close();
    events_.reset();
}

}  // namespace tessiva
