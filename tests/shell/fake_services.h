/*
 * Builds a Shell on in-memory services, so that tests can drive it without real windows, dialogs,
 * disk or waiting. Harness owns the fakes and passes their addresses to the Shell; calls coming
 * out of the Shell are counted or stored in public members, and answers going in are read from
 * members the test sets beforehand. Time stands still until a test calls advance(), which runs the
 * scheduled callbacks on the caller's thread. With native set to false, the Shell gets no desktop
 * and none of the ports that depend on one.
 */
#pragma once
// Recording fakes of the shell's services, a fake clock with fake timers, and
// a harness that wires them and a simulated desktop into a Shell.

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/common/errors.h"
#include "core/settings/settings_document.h"
#include "shell/management/shell.h"
#include "shell/settings_test_access.h"
#include "shell/sim_desktop.h"

namespace tessiva::test {

// Clock and timers share one time line in milliseconds.
class FakeTime : public ClockPort, public TimerPort {
public:
    // The clock reports seconds, while schedule() and advance() take milliseconds: the starting
    // value of 100000 reads as 100.0.
    double now() override { return now_ms / 1000.0; }
    TimerId schedule(int milliseconds, std::function<void()> call) override {
        // Throws before an id is taken or a job stored, so a refused timer leaves nothing pending.
        if (fail_schedule) throw OsError(1400, "Invalid window handle.");
        // Ids start at 1 and only grow, which lets advance() use them to run timers with the same
        // due time in the order they were scheduled.
        const TimerId id = ++last_id_;
        jobs_[id] = {now_ms + milliseconds, std::move(call)};
        return id;
    }
    // Erasing an unknown id does nothing, so cancelling a timer that has already run is harmless.
    void cancel(TimerId id) override { jobs_.erase(id); }
    // Advances time, running every timer that falls due, in due order.
    void advance(double milliseconds) {
        // From 100000, with timers after 100 and 250 ms, advance(200) runs the first at 100100,
        // leaves the second pending and ends at 100200.
        const double until = now_ms + milliseconds;
        for (;;) {
            // The earliest job is searched for again on each pass, because the callback just run
            // may have added or cancelled timers. One scheduled during the advance still runs in
            // it if it falls due in time.
            auto next = std::min_element(jobs_.begin(), jobs_.end(), [](const auto& a, const auto& b) {
                return a.second.due < b.second.due || (a.second.due == b.second.due && a.first < b.first);
            });
            // A timer due exactly at the end of the span still runs.
            if (next == jobs_.end() || next->second.due > until) break;
            // The clock is set to the due time before the call, so the callback reads its own
            // moment and any timer it schedules counts from there, not from the end of the
            // advance.
            now_ms = next->second.due;
            // The callback is moved out and its job erased before it runs. It can then change the
            // job map freely, and pending() no longer counts it.
            auto call = std::move(next->second.call);
            jobs_.erase(next);
            call();
        }
        now_ms = until;
    }
    std::size_t pending() const { return jobs_.size(); }
    double now_ms = 100000;  // a monotonic clock does not start at zero
    bool fail_schedule = false;  // SetTimer refuses, as it may on Windows

private:
    struct Job {
        // An absolute time on the same line as now_ms, not a remaining delay.
        double due;
        std::function<void()> call;
    };
    std::map<TimerId, Job> jobs_;
    TimerId last_id_ = 0;
};

// Records what the Shell asks of the placement controller and moves no window itself, so shell
// tests see the requests and not their effects.
class FakeController : public PlacementControllerPort {
public:
    void scan(bool force, bool suspended) override { scans.push_back({force, suspended}); }
    void forget(WindowHandle hwnd) override { forgotten.push_back(hwnd); }
    void release(WindowHandle hwnd, const std::optional<std::string>& reason) override {
        // A missing reason is stored as a marker, which keeps it distinct from any reason text the
        // Shell passes explicitly.
        released.push_back({hwnd, reason.value_or("<default>")});
    }
    void release_all(const std::string& reason) override { released_all.push_back(reason); }
    void end_manual(WindowHandle hwnd) override { manual_ended.push_back(hwnd); }
    void preset_changed() override { ++presets_changed; }
    void rules_changed() override { ++rules_changes; }
    int rules_changes = 0;

    std::vector<std::pair<bool, bool>> scans;
    std::vector<WindowHandle> forgotten;
    std::vector<std::pair<WindowHandle, std::string>> released;
    std::vector<std::string> released_all;
    std::vector<WindowHandle> manual_ended;
    int presets_changed = 0;
    bool was_released(WindowHandle hwnd, const std::string& reason) const {
        // Window and reason must match in the same entry; a release of that window for another
        // reason does not count.
        return std::find(released.begin(), released.end(), std::make_pair(hwnd, reason)) != released.end();
    }
};

class FakeGestures : public GestureDriverPort {
public:
    void set_suspended(bool value) override { suspended_calls.push_back(value); }
    void configure() override { ++configured; }
    std::optional<MoveOrigin> move_origin(WindowHandle hwnd) override {
        // The origin is given only for the window the test named in origin_for. It is not used up,
        // so repeated queries get the same answer.
        if (origin && origin_for == hwnd) return origin;
        return std::nullopt;
    }
    void close() override { ++closed; }
    void tick() override { ++ticks; }
    std::vector<bool> suspended_calls;
    int ticks = 0;
    int configured = 0;
    int closed = 0;
    WindowHandle origin_for = 0;
    std::optional<MoveOrigin> origin;
};

class FakeHighlight : public HighlightPort {
public:
    void show(const Rect& bounds, const HighlightStyle& style, double scale) override {
        shown = true;
        last_style = style;
        last = bounds;
        last_scale = scale;
        ++shows;
    }
    // Leaves the last bounds, style and scale in place, so a test can still inspect them after the
    // highlight is gone. Hiding counts even when nothing was shown.
    void hide() override {
        shown = false;
        ++hides;
    }
    void close() override { ++closed; }
    bool shown = false;
    Rect last;
    double last_scale = 0;
    int shows = 0, hides = 0, closed = 0;
    HighlightStyle last_style;
};

class FakeEvents : public EventsPort {
public:
    DrainedEvents drain() override {
        ++drains;
        // Hands over the prepared events once and leaves an empty set, so a second drain does not
        // deliver them again.
        return std::exchange(next, {});
    }
    int drains = 0;
    void close() override { ++closed; }
    DrainedEvents next;
    int closed = 0;
};

class FakeInstance : public InstancePort {
public:
    // A signal is seen by a single poll; later polls return none until the test sets another.
    InstanceSignal poll() override { return std::exchange(next, InstanceSignal::none); }
    InstanceSignal next = InstanceSignal::none;
};

class FakeTray : public TrayPort {
public:
    void stop() override { ++stopped; }
    bool available() const override { return usable; }
    void show_state(const TrayState& state) override { states.push_back(state); }
    std::vector<TrayState> states;
    int stopped = 0;
    bool usable = true;
};

class FakeViews : public ViewsPort {
public:
    void notice(const std::string& text) override { notices.push_back(text); }
    void feedback(const std::string& text) override { cards.push_back(text); }
    std::vector<std::string> cards;
    void error(const std::string& text) override { errors.push_back(text); }
    void update_window_ui() override { ++window_ui_updates; }
    void update_preset_ui() override { ++preset_ui_updates; }
    void render() override { ++renders; }
    void withdraw_main() override { main_state = "withdrawn"; }
    void minimize_main() override { main_state = "minimized"; }
    // Every presented window is recorded, but only the main window changes main_state.
    void present(ShownWindow which) override { presented.push_back(which); if (which == ShownWindow::main) main_state = "shown"; }
    void end_main_loop() override { ++loop_ended; log.push_back("end_main_loop"); }

    // Gives an empty string when there has been no notice, since back() must not be called on an
    // empty vector.
    std::string last_notice() const { return notices.empty() ? "" : notices.back(); }
    std::vector<std::string> notices, errors, log;
    std::vector<ShownWindow> presented;
    std::string main_state = "shown";
    int window_ui_updates = 0, preset_ui_updates = 0, renders = 0, loop_ended = 0;
};

class FakeTransient : public TransientViewsPort {
public:
    bool editor_open() override { return editor; }
    void open_editor() override {
        // Counted before the possible throw, so a failed attempt shows in opened while editor
        // keeps its earlier value.
        ++opened;
        if (open_fails) throw std::runtime_error("The editor could not start.");
        editor = true;
    }
    void close_editor() override { editor = false; ++editor_closes; }
    bool key_capture_open() override { return key_capture; }
    void close_key_capture() override { key_capture = false; ++key_capture_closes; }
    bool editor = false, key_capture = false, open_fails = false;
    int opened = 0, editor_closes = 0, key_capture_closes = 0;
};

class FakeDialogs : public PresetDialogsPort {
public:
    std::optional<std::string> ask_text(const std::string& title, const std::string& prompt,
                                        const std::string& initial, const TextCheck& check = {}) override {
        // The check is stored, not applied: a prepared answer is returned even if the check would
        // refuse it. Tests can call the stored check themselves.
        if (check) checks.push_back(check);
        asked.push_back({title, prompt, initial});
        // Running out of answers acts as a cancel. A nullopt queued among the answers cancels just
        // that one question.
        if (answers.empty()) return std::nullopt;
        auto answer = answers.front();
        answers.erase(answers.begin());
        return answer;
    }
    std::optional<std::filesystem::path> ask_export_path(const std::string& suggested_name) override {
        suggested.push_back(suggested_name);
        return export_path;
    }
    std::optional<std::filesystem::path> ask_import_path() override { return import_path; }
    std::vector<std::string> suggested;
    std::vector<TextCheck> checks;
    std::optional<std::filesystem::path> export_path, import_path;
    bool ask_yes_no(const std::string& title, const std::string& question) override {
        questions.push_back({title, question});
        return yes;
    }
    void choose_archived(const std::vector<std::string>& names,
                         const std::function<bool(const std::string&)>& restore) override {
        offered = names;
        ++archive_dialogs;
        dialog_closed = false;
        // Plays the user's picks until restore() returns true, which closes the dialog. With picks
        // A and B, where A is refused and B restored, both are tried and dialog_closed ends true;
        // if all are refused it stays false.
        for (const auto& choice : archive_choices)
            if (restore(choice)) {
                dialog_closed = true;
                break;
            }
    }
    struct Ask {
        std::string title, prompt, initial;
    };
    std::vector<Ask> asked;
    std::vector<std::optional<std::string>> answers;  // consumed in order; empty = cancel
    std::vector<std::pair<std::string, std::string>> questions;
    bool yes = true;
    std::vector<std::string> archive_choices;  // the user's picks, in order, until the dialog closes
    std::vector<std::string> offered;
    int archive_dialogs = 0;
    bool dialog_closed = false;
};

class FakeStore : public DocumentStorePort {
public:
    void write(const Json& document) override {
        // Counts attempts, including those that fail.
        ++writes;
        // The countdown comes before the permanent switch. With fail_times at 2 and fail off, two
        // writes throw and the third is stored, leaving writes at 3.
        if (fail_times > 0) {
            --fail_times;
            throw OsError(fail_code, fail_text);
        }
        if (fail) throw OsError(fail_code, fail_text);
        // Reached only on success, so after a failure written still holds the last document that
        // was saved.
        written = document;
    }
    std::string location() const override { return where; }
    int writes = 0;
    bool fail = false;
    int fail_times = 0;  // the next writes that fail, then they succeed
    std::uint32_t fail_code = 112;
    std::string fail_text = "There is not enough space on the disk.";
    std::string where;
    Json written;
};

inline DisplayRecord primary_display() {
    // The work area is 40 pixels shorter than the full display, so zones computed from the wrong
    // rectangle would differ in height.
    return DisplayRecord{"\\\\.\\DISPLAY1", Rect{0, 0, 1920, 1040}, Rect{0, 0, 1920, 1080}, true, 1.0};
}
inline DisplayRecord second_display() {
    // Starts at x 1920, where the primary display ends, and has another scale, so tests can tell
    // the two displays' coordinates and scaling apart.
    return DisplayRecord{"\\\\.\\DISPLAY2", Rect{1920, 0, 2560, 1400}, Rect{1920, 0, 2560, 1440}, false, 1.5};
}

// Everything a Shell needs, wired to fakes. Tests change the desktop and the
// fakes, then call the shell's operations by their names.
struct Harness {
    explicit Harness(bool native = true, DisplayList list = {primary_display()}) {
        // The simulated desktop and the Shell start from the same display list. A test that
        // changes desktop.displays later leaves the list passed to the Shell as it was.
        desktop.displays = list;
        ShellServices s;
        s.desktop = native ? &desktop : nullptr;
        s.clock = &time;
        // One object serves as both clock and timers, so a callback and the time it reads cannot
        // drift apart.
        s.timers = &time;
        s.views = &views;
        s.transient = &transient;
        s.dialogs = &dialogs;
        s.store = &store;
        if (native) {
            s.assignments = &controller;
            s.gestures = &gestures;
            s.highlight = &highlight;
            s.events = &events;
            s.tray = &tray;
        }
        shell = std::make_unique<Shell>(native, defaults(), list, s);
    }

    const Json& preset() const { return shell->layout(); }
    Rect zone(int index, bool expanded = false, const DisplayRecord& d = primary_display()) const {
        // Computed from the layout selected at the time of the call, so the same index can give
        // another rectangle after a preset change. An index out of range throws.
        return targets(d.work, shell->layout(), expanded, d.scale).at(index);
    }
    WindowHandle window(Rect visible = {300, 200, 640, 480}, std::uint32_t pid = 100) {
        SimWindow w;
        w.visible = visible;
        w.pid = pid;
        // Only adds the window to the simulated desktop; the Shell is not called here.
        return desktop.add(w);
    }
    // A window placed into zone index of the selected preset on the primary display.
    WindowHandle placed(int index, std::uint32_t pid = 100) {
        // The start position shifts by 10 pixels per index, so index 3 starts at x 330 and windows
        // for different zones do not begin on top of each other.
        WindowHandle hwnd = window({300 + 10.0 * index, 200, 640, 480}, pid);
        // A refused drop throws with the latest notice, so a broken setup stops the test at once
        // instead of failing later in an unrelated check.
        if (!shell->drop_window(hwnd, index, primary_display(), shell->layout()))
            throw std::runtime_error("drop failed: " + views.last_notice());
        return hwnd;
    }

    SimDesktop desktop;
    FakeTime time;
    FakeViews views;
    FakeTransient transient;
    FakeDialogs dialogs;
    FakeStore store;
    FakeController controller;
    FakeGestures gestures;
    FakeHighlight highlight;
    FakeEvents events;
    FakeTray tray;
    // Declared last so that it is destroyed first, while the fakes it points to still exist. For
    // the same reason a Harness has to stay where it was constructed.
    std::unique_ptr<Shell> shell;
};

}  // namespace tessiva::test
