#include "shell/gestures/gesture_driver.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <variant>

#include "core/common/errors.h"
#include "core/settings/document_members.h"
#include "shell/management/shell.h"

namespace tessiva {

namespace {

// The slots list, or the first nine preset names where the document has none.
std::size_t slot_count(const Json& document) {
    if (has_slots(document)) return slots_of(document).size();
    const Json& layouts = layouts_of(document);
    return layouts.is_object() ? std::min<std::size_t>(9, layouts.size()) : 0;
}

int rounded(double v) { return static_cast<int>(round_half_even(v)); }

// Where the next drag most likely shows: the display under the pointer, else the primary one.
std::optional<DisplayRecord> warm_up_display(DesktopPoint pointer, const DisplayList& monitors) {
    if (auto display = monitor_at(pointer, monitors)) return display;
    for (const DisplayRecord& d : monitors)
        if (d.primary) return d;
    if (!monitors.empty()) return monitors.front();
    return std::nullopt;
}

}  // namespace

bool sizing_hit(int hit) { return hit == 4 || (hit >= 10 && hit <= 17); }

int edge_tolerance(unsigned dpi) { return std::max(12, rounded(12.0 * (dpi ? dpi : 96) / 96.0)); }

DesktopGestures::DesktopGestures(GesturePorts ports, GestureCallbacks callbacks)
    : ports_(std::move(ports)), callbacks_(std::move(callbacks)) {
    overlay_ = std::make_unique<ZoneOverlay>(ports_.surfaces);
    const InputConfig& keys = callbacks_.get_settings().input();
    activation_ = keys.activation;
    preset_modifier_ = keys.preset_modifier;
    yielded_modifiers_ = keys.yielded_modifiers;
    span_key_ = keys.span_key;
    try {
        input_ = ports_.input(InputConfig{activation_, preset_modifier_, true, yielded_modifiers_, span_key_});
    } catch (...) {
        overlay_->close();
        throw;
    }
    // Without wake-ups records still arrive, only at the timed pump.
    try {
        input_->set_wake([this] { wake(); });
        woken_by_input_ = true;
    } catch (const std::exception& e) {
        report(e.what());
    }
    configure();
    drag_signs_at_ = ports_.clock->now();
    schedule(FAST_PUMP_MS);
}

DesktopGestures::~DesktopGestures() {
    try {
        close();
    } catch (...) {
    }
}

// --- configuration and suspension ---

void DesktopGestures::configure() {
    const SettingsStore& settings = callbacks_.get_settings();
    activation_ = settings.input().activation;
    preset_modifier_ = settings.input().preset_modifier;
    yielded_modifiers_ = settings.input().yielded_modifiers;
    span_key_ = settings.input().span_key;
    style_ = settings.overlay_style();
    geometry_cache_.reset();
    InputConfig wanted{activation_, preset_modifier_, !suspended_, yielded_modifiers_, span_key_};
    if (wanted != input_config_) {
        input_config_ = wanted;
        state_.keys.clear();
        pending_drop_.reset();
        if (input_) input_->configure(wanted);
    }
}

void DesktopGestures::set_suspended(bool suspended) {
    suspended_ = suspended;
    state_.cancelled = true;
    pending_drop_.reset();
    if (state_.tracking()) {
        try {
            end(state_.hwnd, true);
        } catch (const std::exception& e) {
            state_.clear();
            report(e.what());
        }
    }
    state_.keys.clear();
    stop_preview();
    overlay_->hide();
    input_config_ = InputConfig{activation_, preset_modifier_, !suspended_, yielded_modifiers_, span_key_};
    if (input_) input_->configure(*input_config_);
}

std::optional<MoveOrigin> DesktopGestures::move_origin(WindowHandle hwnd) {
    if (!state_.tracking() || state_.hwnd != hwnd || !state_.original_visible) return std::nullopt;
    return MoveOrigin{*state_.original_visible, state_.original_zoomed, state_.original_minimized};
}

void DesktopGestures::close() {
    if (closed_) return;
    closed_ = true;
    if (job_) {
        try {
            ports_.timers->cancel(*job_);
        } catch (...) {
        }
        job_.reset();
    }
    if (input_) input_->close();
    overlay_->close();
    state_.clear();
    pending_drop_.reset();
    held_press_.reset();
    if (ports_.desktop) ports_.desktop->close_dpi_probes();
}

// --- the pump ---

// A timer Windows refuses is reported (once per text, like every error); the
// next wake-up tries again, so records keep the gestures going meanwhile.
void DesktopGestures::schedule(int milliseconds) {
    try {
        job_ = ports_.timers->schedule(milliseconds, [this] { pump(); });
    } catch (const std::exception& e) {
        job_.reset();
        report(e.what());
    }
}

bool DesktopGestures::idle_steps_on_tick() const { return ports_.idle_on_tick && woken_by_input_; }

void DesktopGestures::tick() {
    if (closed_ || pumping_ || job_ || !idle_steps_on_tick()) return;
    try {
        pump();
    } catch (const std::exception& e) {
        report(e.what());
    }
}

void DesktopGestures::wake() {
    // A modal loop inside a callback can deliver the wake-up during a step;
    // the step under way, or the next one, takes the records.
    if (closed_ || pumping_) return;
    if (job_) {
        try {
            ports_.timers->cancel(*job_);
        } catch (...) {
        }
        job_.reset();
    }
    pump();
}

void DesktopGestures::pump() {
    job_.reset();
    if (closed_) return;
    struct Pumping {
        bool& flag;
        explicit Pumping(bool& f) : flag(f) { flag = true; }
        ~Pumping() { flag = false; }
    } pumping{pumping_};
    bool drag_may_begin = false;
    for (const InputRecord& r : input_->drain()) {
        drag_may_begin = drag_may_begin || may_begin_drag(r.value);
        try {
            record(r);
        } catch (const std::exception& e) {
            recover(e.what());
        }
        if (closed_) return;  // a callback closed the driver
    }
    const double now = ports_.clock->now();
    // A released base image is rebuilt at the first sign of a drag: the
    // press or the key comes before the movement that shows the overlay.
    if (drag_may_begin) {
        drag_signs_at_ = now;
        if (!suspended_ && !overlay_->holds_base_image()) warm_up();
    }
    try {
        draw(now);
    } catch (const std::exception& e) {
        recover(e.what());
    }
    if (closed_) return;
    const bool busy = state_.tracking() || preview_running(now) || held_press_.has_value();
    if (busy) drag_signs_at_ = now;
    // Scheduled first, so a warm-up does not stretch the idle period.
    if (busy)
        schedule(FAST_PUMP_MS);
    else if (!idle_steps_on_tick())
        schedule(IDLE_PUMP_MS);
    if (busy) return;
    // Long without drags the display-sized image is not worth its memory.
    if (now - drag_signs_at_ >= BASE_IMAGE_KEEP_SECONDS)
        overlay_->release_base_image();
    else if (!suspended_)
        warm_up();
}

bool DesktopGestures::may_begin_drag(const InputValue& value) const {
    if (const auto* change = std::get_if<KeyChange>(&value)) {
        if (!change->down) return false;
        return std::any_of(activation_.begin(), activation_.end(),
                           [change](int key) { return satisfies(change->key, key); });
    }
    return std::holds_alternative<PressRecord>(value) || std::holds_alternative<MoveStartRecord>(value);
}

// Drawing the full-display image takes milliseconds on a large display; done
// here, while nothing is dragged, the first frame of a drag only shows it.
// The overlay compares what it already holds, so a warm-up that finds
// nothing changed draws nothing. Failures stay silent: the drag that needs
// the image meets the same error and reports it.
void DesktopGestures::warm_up() {
    try {
        const SettingsStore& settings = callbacks_.get_settings();
        if (!selected_layout(settings.document())) return;
        const DisplayList monitors = callbacks_.get_monitors();
        // With one display the pointer cannot change the choice, so it is not read.
        const std::optional<DisplayRecord> display =
            monitors.size() == 1 ? monitors.front() : warm_up_display(input_->pointer(), monitors);
        if (!display) return;
        WarmUpKey key{GeometryKey{settings.presets_revision(), display->id, display->work, display->screen,
                                  display->scale},
                      style_};
        if (warm_up_failed_ == key) return;
        try {
            if (auto geo = geometry({}, display)) overlay_->prepare(geo->monitor, geo->rectangles, style_);
            warm_up_failed_.reset();
        } catch (const std::exception&) {
            warm_up_failed_ = std::move(key);
        }
    } catch (const std::exception&) {
    }
}

void DesktopGestures::recover(const std::string& text) {
    if (state_.tracking()) {
        try {
            end(state_.hwnd, true);
        } catch (const std::exception& e) {
            report(e.what());
        }
    }
    state_.clear();
    pending_drop_.reset();
    held_press_.reset();
    lost_button_since_.reset();
    stop_preview();
    try {
        overlay_->hide();
    } catch (const std::exception& e) {
        report(e.what());
    }
    report(text);
}

void DesktopGestures::report(const std::string& text) {
    if (!seen_errors_.insert(text).second || !callbacks_.on_error) return;
    try {
        callbacks_.on_error(text);
    } catch (...) {
    }
}

void DesktopGestures::stop_preview() {
    preview_until_ = 0;
    preview_monitor_.reset();
}

bool DesktopGestures::escape_is_activation() const {
    return std::find(activation_.begin(), activation_.end(), VK_ESCAPE_KEY) != activation_.end();
}

bool DesktopGestures::span_usable() const {
    return std::none_of(activation_.begin(), activation_.end(),
                        [this](int key) { return satisfies(span_key_, key) || satisfies(key, span_key_); });
}

// --- records ---

void DesktopGestures::record(const InputRecord& r) {
    std::visit(
        [&](const auto& value) {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, InputError>) {
                report(value.text);
            } else if constexpr (std::is_same_v<T, KeyChange>) {
                key_record(value);
            } else if constexpr (std::is_same_v<T, PressRecord>) {
                press_record(value);
            } else if constexpr (std::is_same_v<T, ReleaseRecord>) {
                release_record(value, r.stamp);
            } else if constexpr (std::is_same_v<T, MoveStartRecord>) {
                start_record(value);
            } else if constexpr (std::is_same_v<T, MoveEndRecord>) {
                end_record(value, r.stamp);
            } else if constexpr (std::is_same_v<T, WindowGone>) {
                end(value.hwnd, true);
            } else if constexpr (std::is_same_v<T, PresetChoice>) {
                preset_record(value, r.stamp);
            }
        },
        r.value);
}

void DesktopGestures::key_record(const KeyChange& change) {
    const bool escape_cancels = !escape_is_activation();
    state_.key(change.key, change.down, escape_cancels);
    if (change.key == VK_ESCAPE_KEY && change.down && escape_cancels) {
        pending_drop_.reset();
        stop_preview();
        overlay_->hide();
    }
}

void DesktopGestures::press_record(const PressRecord& press) {
    // A drag that was released but whose end never came ends before the new press counts.
    if (state_.tracking() && state_.release_point) end(state_.hwnd, false);
    state_.primary_down = true;
    held_press_.reset();
    held_press_hit_tests_ = 0;
    lost_button_since_.reset();
    if (!state_.tracking() && press.hwnd && press.rect) held_press_ = press;
}

void DesktopGestures::release_record(const ReleaseRecord& up, double stamp) {
    // A drag so quick that it ended between two pumps still counts.
    if (held_press_ && !state_.tracking()) follow_held_press(up.point);
    held_press_.reset();
    release(up, stamp);
}

// Without the move/size events the only sign of a drag is the pressed window
// changing while the button is held. It counts when the pointer has moved too
// (a double-click that maximises moves no pointer) and the window says the
// press was on its title bar or a sizing border. One hit test per press, or a
// few when the window does not answer in time.
void DesktopGestures::follow_held_press(DesktopPoint pointer) {
    const PressRecord press = *held_press_;
    DesktopPort& desktop = *ports_.desktop;
    if (!desktop.is_window(press.hwnd)) {
        held_press_.reset();
        return;
    }
    const Rect outer = desktop.rect(press.hwnd, false);
    if (outer == *press.rect) return;
    const bool retry = ++held_press_hit_tests_ < HELD_PRESS_HIT_TESTS;
    held_press_.reset();
    if (pointer == press.point) return;
    if ((!press.zoomed && desktop.is_zoomed(press.hwnd)) || desktop.is_iconic(press.hwnd)) return;
    if (!desktop.eligible(press.hwnd, false)) return;
    // A maximised window comes off the top of the screen under the pointer.
    const int hit = press.zoomed ? (ports_.hit_test ? ports_.hit_test->hit_test(press.hwnd, rounded(pointer.x),
                                                                                  rounded(pointer.y))
                                                    : 0)
                                 : hit_at_grab(press.hwnd, press, outer);
    if (sizing_hit(hit))
        begin_by_press(press, true);
    else if (hit == HIT_CAPTION)
        begin_by_press(press, false);
    else if (hit == 0 && retry)
        held_press_ = press;  // no answer in time (a program's first message can be slow): ask again next frame
}

void DesktopGestures::begin_by_press(const PressRecord& press, bool resizing) {
    state_.begin(press.hwnd, resizing, *press.rect, true);
    state_.by_press = true;
    // Records older than the press belong to an earlier action.
    state_.native_stamp = press.time;
    lost_button_since_.reset();
    if (press.visible) {
        state_.original_visible = press.visible;
        state_.original_zoomed = press.zoomed;
        state_.original_minimized = press.minimized;
    }
    KeySet live;
    for (int key : activation_)
        if (input_->key_down(key)) live.insert(key);
    state_.keys = std::move(live);
    if (suspended_) state_.cancelled = true;
    stop_preview();
    announce();
}

void DesktopGestures::start_record(const MoveStartRecord& start) {
    DesktopPort& desktop = *ports_.desktop;
    if (!desktop.eligible(start.hwnd, false)) return;
    // The loop of a drag already begun from its press: the same gesture.
    if (state_.tracking() && state_.by_press && state_.hwnd == start.hwnd && state_.native_stamp &&
        !stamp_before(start.stamp, *state_.native_stamp)) {
        state_.by_press = false;
        return;
    }
    held_press_.reset();
    if (state_.tracking() && state_.hwnd == start.hwnd && state_.native_stamp &&
        stamp_before(start.stamp, *state_.native_stamp))
        return;  // a late start of an earlier loop
    if (state_.tracking()) {
        try {
            end(state_.hwnd, true);
        } catch (const std::exception& e) {
            report(e.what());
        }
        if (state_.tracking()) return;
    }
    const Rect outer = desktop.rect(start.hwnd, false);
    const std::optional<PressRecord> press = start.primary ? start.down : std::nullopt;
    const std::optional<bool> resizing = start.primary ? classify(start.hwnd, press, outer) : std::nullopt;
    state_.begin(start.hwnd, resizing, outer, start.primary);
    state_.native_stamp = start.stamp;
    lost_button_since_.reset();
    if (press && press->hwnd == start.hwnd && press->visible) {
        state_.original_visible = press->visible;
        state_.original_zoomed = press->zoomed;
        state_.original_minimized = press->minimized;
    }
    state_.keys = start.keys;
    if (suspended_) state_.cancelled = true;
    stop_preview();
    announce();
}

void DesktopGestures::end_record(const MoveEndRecord& end_event, double stamp) {
    if (!state_.tracking() || end_event.hwnd != state_.hwnd) return;
    if (state_.native_stamp && stamp_before(end_event.stamp, *state_.native_stamp)) return;
    if (!state_.release_point && end_event.up) release(*end_event.up, stamp);
    end(end_event.hwnd, false);
}

void DesktopGestures::preset_record(const PresetChoice& choice, double stamp) {
    if (suspended_) return;
    if (choice.slot < 0 || static_cast<std::size_t>(choice.slot) >= slot_count(callbacks_.get_settings().document())) return;
    if (!callbacks_.on_preset(choice.slot)) return;
    geometry_cache_.reset();
    preview_started_ = stamp;
    preview_until_ = stamp + PREVIEW_LENGTH;
    preview_monitor_ = monitor_at(input_->pointer(), callbacks_.get_monitors());
}

void DesktopGestures::release(const ReleaseRecord& up, double stamp) {
    if (state_.native_stamp && stamp_before(up.time, *state_.native_stamp)) return;  // an earlier action's
    state_.release(up.point, up.keys, activation_);
    state_.released_at = stamp;
    pending_drop_.reset();
    if (state_.release_armed && !suspended_) {
        if (auto geo = geometry(up.point, std::nullopt)) {
            if (auto index = target_at(up.point, geo->rectangles)) {
                // The keys frozen with the release decide, as they do for the activation.
                const bool spanning = span_usable() && key_held(up.keys, span_key_);
                std::vector<int> zones;
                for (std::size_t zone : span_.drop(geo->rectangles, index, spanning))
                    zones.push_back(static_cast<int>(zone));
                pending_drop_ =
                    PendingDrop{state_.hwnd, static_cast<int>(*index), geo->monitor, *geo->layout, stamp, std::move(zones)};
            }
        }
    }
    span_.clear();
    overlay_->hide();
}

void DesktopGestures::end(WindowHandle hwnd, bool cancel) {
    if (!state_.tracking() || hwnd != state_.hwnd) return;
    std::optional<PendingDrop> drop;
    if (!cancel && !state_.cancelled && !suspended_) drop = std::move(pending_drop_);
    const bool announced = state_.announced;
    const bool resizing = state_.resizing.value_or(false);
    state_.clear();
    span_.clear();
    pending_drop_.reset();
    lost_button_since_.reset();
    overlay_->hide();
    if (announced && callbacks_.on_move_end) callbacks_.on_move_end(hwnd, resizing);
    if (drop) callbacks_.on_drop(drop->hwnd, drop->zones, drop->monitor, drop->layout);
}

void DesktopGestures::announce() {
    if (state_.announced || !state_.resizing) return;
    state_.announced = true;
    if (callbacks_.on_move_start) callbacks_.on_move_start(state_.hwnd, *state_.resizing);
}

std::optional<bool> DesktopGestures::classify(WindowHandle hwnd, const std::optional<PressRecord>& press,
                                              const Rect& now_outer) {
    if (!press || press->hwnd != hwnd || !press->rect) return std::nullopt;
    if (press->zoomed) return false;  // dragging a maximised window moves it
    const int hit = hit_at_grab(hwnd, *press, now_outer);
    if (sizing_hit(hit)) return true;
    if (hit == HIT_CAPTION) return false;
    const int t = edge_tolerance(ports_.desktop->dpi_for_window(hwnd));
    const Rect& old = *press->rect;
    const double px = press->point.x, py = press->point.y;
    const double inset = std::min({px - old.x, old.right() - px, py - old.y, old.bottom() - py});
    if (inset > t) return false;
    return std::nullopt;
}

// What the window answers at the grabbed spot, followed to where the window is now.
int DesktopGestures::hit_at_grab(WindowHandle hwnd, const PressRecord& press, const Rect& now_outer) {
    const int t = edge_tolerance(ports_.desktop->dpi_for_window(hwnd));
    const Rect& old = *press.rect;
    const double px = press.point.x, py = press.point.y;
    // A window sized from its right or bottom edge has moved that edge, not its origin.
    const double from_right = old.right() - px, from_bottom = old.bottom() - py;
    const int x = (from_right >= 0 && from_right <= t) ? rounded(now_outer.right() - from_right)
                                                       : rounded(now_outer.x + (px - old.x));
    const int y = (from_bottom >= 0 && from_bottom <= t) ? rounded(now_outer.bottom() - from_bottom)
                                                         : rounded(now_outer.y + (py - old.y));
    return ports_.hit_test ? ports_.hit_test->hit_test(hwnd, x, y) : 0;
}

// --- frames ---

std::optional<DesktopGestures::Geometry> DesktopGestures::geometry(DesktopPoint point,
                                                                   const std::optional<DisplayRecord>& monitor) {
    const SettingsStore& settings = callbacks_.get_settings();
    const Json* selected = selected_layout(settings.document());
    if (!selected) return std::nullopt;
    const Json& layout = *selected;
    std::optional<DisplayRecord> display = monitor ? monitor : monitor_at(point, callbacks_.get_monitors());
    if (!display) return std::nullopt;
    GeometryKey key{settings.presets_revision(), display->id, display->work, display->screen, display->scale};
    if (!geometry_cache_ || geometry_cache_->first != key) {
        std::vector<Rect> rectangles = targets(display->work, layout, false, display->scale);
        geometry_cache_.emplace(std::move(key), std::move(rectangles));
    }
    return Geometry{*display, &layout, geometry_cache_->second};
}

void DesktopGestures::draw(double now) {
    if (suspended_) {
        held_press_.reset();  // nothing starts from a press while suspended
        overlay_->hide();
        return;
    }
    if (held_press_ && !state_.tracking()) {
        follow_held_press(input_->pointer());
        // A press whose release was lost is forgotten like a lost drag.
        if (held_press_ && !input_->primary_button_down()) {
            if (!lost_button_since_) lost_button_since_ = now;
            if (now - *lost_button_since_ > LOST_BUTTON_GRACE) {
                held_press_.reset();
                lost_button_since_.reset();
            }
        } else if (held_press_) {
            lost_button_since_.reset();
        }
    }
    if (state_.tracking()) {
        DesktopPort& desktop = *ports_.desktop;
        const WindowHandle hwnd = state_.hwnd;
        if (!desktop.is_window(hwnd)) {
            end(hwnd, true);
            return;
        }
        if (state_.released_at && now - *state_.released_at > DROP_WAIT) {
            end(hwnd, false);  // the end of the move loop never came
            return;
        }
        KeySet live;
        for (int key : activation_)
            if (input_->key_down(key)) live.insert(key);
        state_.keys = std::move(live);
        if (state_.primary_down && !input_->primary_button_down()) {
            if (!lost_button_since_) lost_button_since_ = now;
            if (now - *lost_button_since_ > LOST_BUTTON_GRACE) {
                end(hwnd, true);  // the release record was lost
                return;
            }
        } else {
            lost_button_since_.reset();
        }
        if (!state_.resizing && state_.initial) {
            const Rect outer = desktop.rect(hwnd, false);
            if (outer != *state_.initial) {
                state_.resizing = std::abs(outer.w - state_.initial->w) > 1 || std::abs(outer.h - state_.initial->h) > 1;
                announce();
            }
        }
    }
    if (state_.active(activation_)) {
        const DesktopPoint pointer = input_->pointer();
        if (auto geo = geometry(pointer, std::nullopt)) {
            const bool spanning = span_usable() && input_->key_down(span_key_);
            const std::vector<std::size_t> lit = span_.update(geo->rectangles, target_at(pointer, geo->rectangles), spanning);
            overlay_->show(geo->monitor, geo->rectangles, style_, lit, 255);
            return;
        }
    } else {
        span_.clear();  // the span starts again with the next activation
    }
    if (preview_running(now) && preview_monitor_) {
        const double elapsed = now - preview_started_;
        double opacity = 255;
        if (elapsed < PREVIEW_FADE_IN)
            opacity = round_half_even(255 * elapsed / PREVIEW_FADE_IN);
        else if (elapsed > PREVIEW_HOLD_UNTIL)
            opacity = round_half_even(255 * (preview_until_ - now) / PREVIEW_FADE_OUT);
        opacity = std::clamp(opacity, 0.0, 255.0);
        if (auto geo = geometry(input_->pointer(), preview_monitor_)) {
            overlay_->show(geo->monitor, geo->rectangles, style_, std::nullopt, opacity);
            return;
        }
    }
    if (preview_until_ != 0 && !preview_running(now)) stop_preview();
    overlay_->hide();
}

// --- wiring to the shell ---

GestureCallbacks shell_gesture_callbacks(Shell& shell) {
    GestureCallbacks c;
    c.get_settings = [&shell]() -> const SettingsStore& { return shell.settings(); };
    c.get_monitors = [&shell] { return shell.displays; };
    c.on_drop = [&shell](WindowHandle hwnd, const std::vector<int>& zones, const DisplayRecord& monitor,
                         const Json& layout) { return shell.drop_window(hwnd, zones, monitor, layout); };
    c.on_preset = [&shell](int slot) { return shell.select_preset(slot); };
    c.on_move_start = [&shell](WindowHandle hwnd, bool resizing) { shell.move_start(hwnd, resizing); };
    c.on_move_end = [&shell](WindowHandle hwnd, bool resizing) { shell.move_end(hwnd, resizing); };
    c.on_error = [&shell](const std::string& text) { shell.notice(text); };
    return c;
}

}  // namespace tessiva
