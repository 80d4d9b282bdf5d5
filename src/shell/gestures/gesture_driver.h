#pragma once
// The gesture driver: on the UI thread, a pump drains the input thread's
// records, turns them into drags, drops and preset switches, and draws one
// overlay frame. It talks to the operating system only through ports (input
// source, window hit test, surfaces, desktop queries), so the same code runs
// against Win32 and against fakes with a fake clock.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/gestures/input_state.h"
#include "core/gestures/input_records.h"
#include "core/gestures/zone_span.h"
#include "core/common/desktop_types.h"
#include "core/common/json.h"
#include "imaging/pictures/zone_overlay_pictures.h"
#include "shell/gestures/zone_overlay.h"
#include "shell/ports/desktop_port.h"
#include "shell/ports/service_ports.h"
#include "shell/settings/settings_store.h"

namespace tessiva {

// The native input thread as the driver uses it: its records, its last
// pointer position, and the live keyboard and mouse button state.
class GestureInputPort {
public:
    virtual ~GestureInputPort() = default;
    virtual void configure(const InputConfig& config) = 0;
    virtual std::vector<InputRecord> drain() = 0;
    virtual DesktopPoint pointer() = 0;
    // Down right now (GetAsyncKeyState).
    virtual bool key_down(int key) = 0;
    // The primary button (the right one when the buttons are swapped) is down now.
    virtual bool primary_button_down() = 0;
    // `wake` runs on the UI thread soon after the input thread queues a
    // record, so records need not wait for the next timed pump.
    virtual void set_wake(std::function<void()> wake) = 0;
    virtual void close() = 0;
};

// Starts the input source with the activation keys and the preset modifier;
// throws OsError when it cannot.
using GestureInputFactory = std::function<std::unique_ptr<GestureInputPort>(const InputConfig& config)>;

// What a window reports at a desktop point (WM_NCHITTEST); 0 when it does
// not answer in time or refuses.
class HitTestPort {
public:
    virtual ~HitTestPort() = default;
    virtual int hit_test(WindowHandle hwnd, int x, int y) = 0;
};

// The clock the input thread stamps its records with, so that record stamps
// and the driver's "now" can be compared.
class InputRecordClock final : public ClockPort {
public:
    double now() override { return input_clock_seconds(); }
};

struct GestureCallbacks {
    // The settings; the driver reads keys, style and presets from its snapshots.
    std::function<const SettingsStore&()> get_settings;
    std::function<DisplayList()> get_monitors;
    // The result is ignored: a drop the shell cannot perform is its to report.
    // zones: ascending; more than one when the drop spans zones.
    std::function<bool(WindowHandle hwnd, const std::vector<int>& zones, const DisplayRecord& monitor,
                       const Json& layout)>
        on_drop;
    // False when the shell refuses the slot.
    std::function<bool(int slot)> on_preset;
    std::function<void(WindowHandle hwnd, bool resizing)> on_move_start;  // optional
    std::function<void(WindowHandle hwnd, bool resizing)> on_move_end;    // optional
    std::function<void(const std::string& text)> on_error;               // optional
};

struct GesturePorts {
    DesktopPort* desktop = nullptr;  // eligible, rect, is_window, dpi_for_window, close_dpi_probes
    ClockPort* clock = nullptr;      // must be the input records' clock
    TimerPort* timers = nullptr;
    HitTestPort* hit_test = nullptr;
    OverlaySurfaceFactory surfaces;
    GestureInputFactory input;
    // While nothing is under way the pump steps on the shell's tick instead
    // of a timer of its own: one wake-up fewer every 30 ms. Only when the
    // input source wakes the driver, so records never wait for the tick.
    bool idle_on_tick = false;
};

class DesktopGestures final : public GestureDriverPort {
public:
    static constexpr int FAST_PUMP_MS = 8;
    static constexpr int IDLE_PUMP_MS = 32;
    // How long the readied base image outlives the last sign of a drag
    // (a gesture, a press, an activation key going down, a move loop).
    static constexpr double BASE_IMAGE_KEEP_SECONDS = 30.0;
    static constexpr double DROP_WAIT = 0.12;
    static constexpr double LOST_BUTTON_GRACE = 0.05;
    static constexpr double PREVIEW_FADE_IN = 0.12;
    static constexpr double PREVIEW_HOLD_UNTIL = 0.5;
    static constexpr double PREVIEW_FADE_OUT = 0.22;
    static constexpr double PREVIEW_LENGTH = 0.72;
    // Hit tests for one held press whose window moved, when it does not answer in time.
    static constexpr int HELD_PRESS_HIT_TESTS = 3;

    // Creates the overlay, then the input source (closing the overlay again
    // when that fails), configures and schedules the first pump in 8 ms.
    DesktopGestures(GesturePorts ports, GestureCallbacks callbacks);
    ~DesktopGestures() override;
    DesktopGestures(const DesktopGestures&) = delete;
    DesktopGestures& operator=(const DesktopGestures&) = delete;

    // --- GestureDriverPort ---
    void configure() override;
    void set_suspended(bool suspended) override;
    std::optional<MoveOrigin> move_origin(WindowHandle hwnd) override;
    void close() override;
    // An idle step when the idle steps ride on the tick and none is scheduled.
    void tick() override;

    // The gesture under way; its hwnd is the window being dragged or sized.
    const GestureState& state() const { return state_; }

    struct PendingDrop {
        WindowHandle hwnd = 0;
        int index = 0;
        DisplayRecord monitor;
        Json layout;  // a copy, so later edits of the preset do not change the drop
        double released = 0;
        std::vector<int> zones;  // index alone, or every zone of a span, ascending
    };
    const std::optional<PendingDrop>& pending_drop() const { return pending_drop_; }
    bool suspended() const { return suspended_; }
    bool closed() const { return closed_; }
    bool preview_running(double now) const { return preview_until_ > now; }
    const ZoneOverlay& overlay() const { return *overlay_; }

    // One pump step: every queued record, one frame, the next pump scheduled
    // (an idle one left to the tick when it rides on it); an idle step then
    // readies the overlay's base image for the next drag.
    void pump();
    // A pump step now, in place of the scheduled one: records have arrived.
    void wake();
    // The press that may still turn into a drag once its window moves.
    const std::optional<PressRecord>& held_press() const { return held_press_; }

private:
    struct Geometry {
        DisplayRecord monitor;
        const Json* layout;
        std::vector<Rect> rectangles;
    };
    struct GeometryKey {
        std::uint64_t presets_revision;  // any change of the presets makes a new key
        std::string monitor_id;
        Rect work, screen;
        double scale;
        friend bool operator==(const GeometryKey&, const GeometryKey&) = default;
    };
    struct WarmUpKey {
        GeometryKey geometry;
        OverlayStyle style;
        friend bool operator==(const WarmUpKey&, const WarmUpKey&) = default;
    };

    void record(const InputRecord& record);
    void key_record(const KeyChange& change);
    void press_record(const PressRecord& press);
    void release_record(const ReleaseRecord& up, double stamp);
    void follow_held_press(DesktopPoint pointer);
    void begin_by_press(const PressRecord& press, bool resizing);
    int hit_at_grab(WindowHandle hwnd, const PressRecord& press, const Rect& now_outer);
    void start_record(const MoveStartRecord& start);
    void end_record(const MoveEndRecord& end, double stamp);
    void preset_record(const PresetChoice& choice, double stamp);
    void release(const ReleaseRecord& up, double stamp);
    void end(WindowHandle hwnd, bool cancel);
    void draw(double now);
    void announce();
    std::optional<bool> classify(WindowHandle hwnd, const std::optional<PressRecord>& press, const Rect& now_outer);
    std::optional<Geometry> geometry(DesktopPoint point, const std::optional<DisplayRecord>& monitor);
    void warm_up();
    // Whether a record may be the first of a drag, so the image is wanted soon.
    bool may_begin_drag(const InputValue& value) const;
    void recover(const std::string& text);
    void report(const std::string& text);
    void stop_preview();
    void schedule(int milliseconds);
    bool idle_steps_on_tick() const;
    bool escape_is_activation() const;
    // False when the span key is one of the activation keys: it would span every drag.
    bool span_usable() const;

    GesturePorts ports_;
    GestureCallbacks callbacks_;
    std::unique_ptr<ZoneOverlay> overlay_;
    std::unique_ptr<GestureInputPort> input_;

    GestureState state_;
    std::vector<int> activation_{VK_SHIFT_KEY};
    int preset_modifier_ = VK_ALT_KEY;
    unsigned yielded_modifiers_ = 0;
    int span_key_ = VK_CONTROL_KEY;
    ZoneSpan span_;
    OverlayStyle style_;
    bool suspended_ = false;
    bool closed_ = false;
    std::optional<TimerId> job_;
    std::optional<PendingDrop> pending_drop_;
    double preview_started_ = 0;
    double preview_until_ = 0;
    std::optional<DisplayRecord> preview_monitor_;
    std::optional<std::pair<GeometryKey, std::vector<Rect>>> geometry_cache_;
    std::set<std::string> seen_errors_;
    std::optional<InputConfig> input_config_;
    std::optional<double> lost_button_since_;
    // A press on a window while no gesture is tracked; it starts one when its
    // window moves or resizes before the release.
    std::optional<PressRecord> held_press_;
    int held_press_hit_tests_ = 0;
    bool pumping_ = false;
    // The input source wakes the driver when records arrive.
    bool woken_by_input_ = false;
    // The warm-up that last failed; not retried until what it would draw changes.
    std::optional<WarmUpKey> warm_up_failed_;
    // Clock time of the last sign of a drag; the driver's start counts as one.
    double drag_signs_at_ = 0;
};

// Hit-test answers that mean the user grabbed a sizing border.
bool sizing_hit(int hit);
inline constexpr int HIT_CAPTION = 2;  // HTCAPTION

// The edge tolerance for a window at this DPI: max(12, round(12 x dpi / 96)).
int edge_tolerance(unsigned dpi);

// The shell's operations as the driver's callbacks.
class Shell;
GestureCallbacks shell_gesture_callbacks(Shell& shell);

}  // namespace tessiva
