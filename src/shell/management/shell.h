#pragma once
// The management core of the application object: the settings document, the
// displays, the placed-window maps and the operations on them (placing,
// following the user's moves, expanding, gap protection, presets, pause and
// suspension, the tick). App owns one Shell and wires its services in.
//
// Operations are grouped by file: zone_placement.cpp (drop, moves, forget,
// restore), late_moves.cpp (moves a window took after the program stopped
// waiting), expand_spacing.cpp, gap_protection.cpp,
// presets.cpp, pause_and_suspension.cpp (pause, suspension, editor
// hand-off, highlight, window visibility), tick.cpp (tick, display
// change, quit), closed_windows.cpp (windows that closed unannounced) and
// shell.cpp (state helpers, save).

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>

#include "core/common/desktop_types.h"
#include "core/common/json.h"
#include "core/layout/geometry.h"
#include "core/layout/zone_order.h"
#include "shell/management/action_queue.h"
#include "shell/settings/settings_store.h"
#include "shell/ports/desktop_port.h"
#include "shell/management/ordered_map.h"
#include "shell/management/placed_window.h"
#include "shell/ports/service_ports.h"

namespace tessiva {

// Non-owning pointers to the services; any of them may be absent (preview
// mode, or a service that failed to start). App fills them in as it creates
// the services.
struct ShellServices {
    DesktopPort* desktop = nullptr;
    ClockPort* clock = nullptr;
    TimerPort* timers = nullptr;
    ViewsPort* views = nullptr;
    TransientViewsPort* transient = nullptr;
    PresetDialogsPort* dialogs = nullptr;
    DocumentStorePort* store = nullptr;
    PlacementControllerPort* assignments = nullptr;
    GestureDriverPort* gestures = nullptr;
    HighlightPort* highlight = nullptr;
    EventsPort* events = nullptr;
    InstancePort* instance = nullptr;
    TrayPort* tray = nullptr;
};

class Shell {
public:
    static constexpr int TICK_MS = 30;
    static constexpr double MONITOR_CHECK_SECONDS = 2.0;
    static constexpr int EDITOR_DELAY_MS = 150;

    // native: running on Windows outside preview mode; the desktop port must
    // then be present. displays: the display list at start-up.
    Shell(bool native, Json config, DisplayList displays, ShellServices services);
    Shell(const Shell&) = delete;
    Shell& operator=(const Shell&) = delete;

    ShellServices services;

    // --- state ---
    bool native;

    // The settings document, read-only; changes go through settings().
    const Json& config() const { return settings_.document(); }
    SettingsStore& settings() { return settings_; }
    const SettingsStore& settings() const { return settings_; }
    DisplayList displays;
    ActionQueue queue;

    // --- placed-window state, read-only outside the operations below ---
    const OrderedMap<WindowHandle, PlacementRecord>& placements() const { return placements_; }
    const OrderedMap<WindowHandle, Rect>& managed() const { return managed_; }
    const std::unordered_map<WindowHandle, std::uint32_t>& owner_pids() const { return owner_pids_; }
    const OrderedMap<WindowHandle, SavedWindowState>& originals() const { return originals_; }
    const std::unordered_map<WindowHandle, MinimumSize>& minimums() const { return minimums_; }
    const std::unordered_map<WindowHandle, SavedWindowState>& move_origins() const { return move_origins_; }
    const std::unordered_map<WindowHandle, int>& resize_failures() const { return resize_failures_; }
    bool expanded() const { return expanded_; }
    const std::optional<WindowHandle>& dragging() const { return dragging_; }

    bool paused() const { return paused_; }
    bool management_suspended() const { return management_suspended_; }
    bool editor_pending() const { return editor_pending_; }
    const std::optional<TimerId>& editor_job() const { return editor_job_; }

    bool running() const { return running_; }
    double monitor_checked() const { return monitor_checked_; }
    const std::set<std::string>& error_seen() const { return error_seen_; }

    // --- derived values ---
    const Json& layout() const;      // the selected preset's layout record
    DisplayRecord monitor() const;   // that preset's display, else the primary

    // --- placed windows ---
    bool live(WindowHandle hwnd);
    static bool rect_matches(const Rect& actual, const Rect& desired) { return tessiva::rect_matches(actual, desired); }
    SavedWindowState window_snapshot(WindowHandle hwnd);
    bool drop_window(WindowHandle hwnd, int index, const DisplayRecord& display, const Json& layout);
    // A drop spanning zones (ascending): the window takes their union.
    bool drop_window(WindowHandle hwnd, const std::vector<int>& zones, const DisplayRecord& display, const Json& layout);
    void move_start(WindowHandle hwnd, bool resizing);
    void move_end(WindowHandle hwnd, bool resizing);
    void expand();
    void forget_window(WindowHandle hwnd, bool destroyed = false);
    void restore();
    bool is_placed(WindowHandle hwnd) const { return managed_.contains(hwnd) && placements_.contains(hwnd); }
    // A drop the window has not taken yet: a later tick settles it.
    bool drop_pending(WindowHandle hwnd) const { return late_drops_.contains(hwnd); }
    // A Keep correction left a placed window at rect; nothing for a window no longer placed.
    void record_correction(WindowHandle hwnd, const Rect& rect);
    // Judges the moves that windows have taken since the program stopped
    // waiting for them: a late drop that reached its zone is recorded as the
    // drop would have been, one that did not is put back; a late put-back is
    // carried out. Run by the tick.
    void settle_late_moves();

    // --- keyboard placement (keyboard_placement.cpp) ---
    // The foreground window into zone `index` (from 0) of the selected
    // preset, or into the next or previous zone, on the display it is on,
    // through drop_window.
    void place_active_in_zone(int index);
    void step_active_window(ZoneStep step);

    // --- gap protection ---
    void enforce(WindowHandle hwnd);

    // --- presets (slot positions 0-8) ---
    void choose_slot(int slot);
    bool select_preset(int slot);
    std::optional<std::string> preset_name(const std::string& title, const std::string& initial = "");
    // Why a typed preset name cannot be taken, or nothing.
    std::optional<std::string> name_refusal(const std::string& typed, const std::string& initial) const;
    void create_preset(std::optional<int> slot = std::nullopt, bool duplicate = false);
    void duplicate_preset();
    void rename_preset();
    void delete_layout();
    void restore_saved_preset();
    // The selected preset to a file of its own, and a preset from such a file
    // into the first empty slot.
    void export_preset();
    void import_preset();

    // --- pause, suspension, editor, highlight, visibility ---
    void pause();
    void suspend_gestures();
    void configure_gestures();
    void cancel_transient_views();
    void edit();
    void editor_closed();
    void update_highlight();
    void hide();
    void show();
    bool editor_open();
    bool key_capture_open();

    // --- main loop ---
    void start();  // schedules the first tick
    void tick();
    bool save_pending() const { return settings_.save_pending(); }
    void quit();
    // Writes a pending debounced save now (quit, and the session ending); a
    // failed write is shown with `error` ("Preferences could not be saved.
    // ...") and the program goes on.
    void write_pending_save();
    void notice(const std::string& text);
    // A notice that also shows as an on-screen card while the main window is hidden.
    void tell(const std::string& text);
    void feedback(const std::string& text);
    void error(const std::string& text);
    // The tray's tooltip and menu follow the pause and the presets.
    void update_tray();
    void update_window_ui();
    void update_preset_ui();
    void render();

private:
    friend struct ShellTestAccess;  // tests set up state the operations cannot reach

    void recompute_expanded();
    void put_back(WindowHandle hwnd, const SavedWindowState& state);
    void show_saved_state(WindowHandle hwnd, const SavedWindowState& state);
    // The verification a drop makes, for one whose move the window took late.
    void finish_late_drop(WindowHandle hwnd, const LateDrop& drop);
    void record_drop(WindowHandle hwnd, const std::vector<int>& zones, const Json& layout, const DisplayRecord& display,
                     const Rect& actual,
                     const MinimumSize& minimum, const SavedWindowState& before, const SavedWindowState& first);
    // A newer decision about the window: what a late move of it would have
    // settled no longer counts.
    void forget_late_moves(WindowHandle hwnd);
    void run_action(const std::string& action);
    void run_events();
    void check_displays();
    void forget_closed_windows();
    void handle_display_change(DisplayList fresh);
    void schedule_tick();
    bool editing();
    void settings_changed(unsigned heard_by);
    Rect visible_rect(WindowHandle hwnd);
    // The foreground window when a keyboard move may take it, with its
    // visible bounds and display; the reason is told when it may not.
    struct ActiveWindow {
        WindowHandle hwnd;
        Rect rect;
        DisplayRecord display;
    };
    std::optional<ActiveWindow> active_window_to_place();
    void place_active(const ActiveWindow& active, std::size_t index);

    SettingsStore settings_;
    std::optional<TimerId> tick_job_;

    OrderedMap<WindowHandle, PlacementRecord> placements_;
    OrderedMap<WindowHandle, Rect> managed_;
    std::unordered_map<WindowHandle, std::uint32_t> owner_pids_;
    OrderedMap<WindowHandle, SavedWindowState> originals_;
    std::unordered_map<WindowHandle, MinimumSize> minimums_;
    std::unordered_map<WindowHandle, SavedWindowState> move_origins_;
    std::unordered_map<WindowHandle, int> resize_failures_;
    bool expanded_ = false;
    std::optional<WindowHandle> dragging_;
    // Windows still busy with a move the program stopped waiting for, and
    // what to do once they have taken it.
    std::unordered_map<WindowHandle, LateDrop> late_drops_;
    std::unordered_map<WindowHandle, LatePutBack> late_put_backs_;

    bool paused_ = false;
    std::optional<TrayState> tray_shown_;  // what the tray was last told, to skip repeats
    bool management_suspended_ = false;
    bool editor_pending_ = false;
    std::optional<TimerId> editor_job_;

    bool running_ = true;
    double monitor_checked_ = 0;
    std::set<std::string> error_seen_;
};

}  // namespace tessiva
