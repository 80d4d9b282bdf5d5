#pragma once
// Fakes for the gesture driver and the zone overlay: surfaces that count
// images and pixel pushes (pushing, like a layered window, only when the
// image, position or opacity changed), an input source fed by the test, a
// hit test with a scripted answer, and a rig wiring them with a simulated
// desktop and a fake clock into a DesktopGestures.

#include <algorithm>
#include <functional>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "core/common/errors.h"
#include "core/settings/settings_document.h"
#include "shell/gestures/gesture_driver.h"
#include "shell/gestures/zone_overlay.h"
#include "shell/fake_services.h"
#include "shell/sim_desktop.h"

namespace tessiva::test {

struct SurfaceLog {
    int images = 0;  // set_image calls
    int pushes = 0;  // pixel pushes to the screen
    int releases = 0;  // release_image calls
    bool has_image = false;  // holds pixels now
    bool visible = false;
    bool closed = false;
    int width = 0, height = 0;
    int x = 0, y = 0, opacity = 0;
    Image image;  // the last image set
    bool fail_next_image = false;
    bool fail_images = false;  // every set_image fails until cleared
    int failed_images = 0;
    bool keep_image = true;
};

class CountingSurface final : public OverlaySurfacePort {
public:
    explicit CountingSurface(SurfaceLog& log) : log_(log) {}
    void set_image(const Image& image) override { take(image.width(), image.height(), [&] { return image; }); }
    // Expanded only when kept: the pixels are the tests' business, not the driver's cost.
    void set_runs(const RunLengthImage& picture) override {
        take(picture.width(), picture.height(), [&] { return picture.expand(); });
    }
    void release_image() override {
        ++log_.releases;
        has_image_ = log_.has_image = false;
        log_.image = Image{};
        last_.reset();
    }
    void show(double x, double y, double opacity) override {
        if (!has_image_) return;
        auto wanted = std::make_tuple(static_cast<int>(std::nearbyint(x)), static_cast<int>(std::nearbyint(y)),
                                      static_cast<int>(std::clamp(std::nearbyint(opacity), 0.0, 255.0)));
        if (last_ != wanted) {
            ++log_.pushes;
            std::tie(log_.x, log_.y, log_.opacity) = wanted;
            last_ = wanted;
        }
        log_.visible = true;
    }
    void hide() override { log_.visible = false; }
    void close() override {
        log_.closed = true;
        log_.visible = false;
    }

private:
    template <class Pixels>
    void take(int width, int height, Pixels&& pixels) {
        if (log_.fail_next_image || log_.fail_images) {
            log_.fail_next_image = false;
            ++log_.failed_images;
            has_image_ = log_.has_image = false;
            throw OsError(8, "Not enough memory resources are available to process this command.");
        }
        ++log_.images;
        if (log_.keep_image) log_.image = pixels();
        log_.width = width;
        log_.height = height;
        has_image_ = log_.has_image = true;
        last_.reset();
    }

    SurfaceLog& log_;
    bool has_image_ = false;
    std::optional<std::tuple<int, int, int>> last_;
};

// Surfaces by title, each logging into its own record.
struct SurfaceBank {
    std::map<std::string, SurfaceLog> logs;
    std::vector<std::string> created;
    std::optional<std::string> fail_title;  // creating this one fails
    bool keep_images = true;
    OverlaySurfaceFactory factory() {
        return [this](const std::string& title) -> std::unique_ptr<OverlaySurfacePort> {
            if (fail_title == title) throw OsError(1400, "Invalid window handle.");
            created.push_back(title);
            logs[title] = {};
            logs[title].keep_image = keep_images;
            return std::make_unique<CountingSurface>(logs[title]);
        };
    }
    SurfaceLog& base() { return logs.at(ZONES_SURFACE_TITLE); }
    SurfaceLog& hover() { return logs.at(TARGET_SURFACE_TITLE); }
    int images() { return base().images + hover().images; }
    int pushes() { return base().pushes + hover().pushes; }
    // The surfaces over the base one: the target, then a span's, in the order made.
    std::vector<SurfaceLog*> lit() {
        std::vector<SurfaceLog*> out;
        for (const std::string& title : created)
            if (title != ZONES_SURFACE_TITLE) out.push_back(&logs.at(title));
        return out;
    }
    int lit_images() {
        int n = 0;
        for (SurfaceLog* log : lit()) n += log->images;
        return n;
    }
    int all_pushes() {
        int n = base().pushes;
        for (SurfaceLog* log : lit()) n += log->pushes;
        return n;
    }
    bool lit_visible() {
        for (SurfaceLog* log : lit())
            if (log->visible) return true;
        return false;
    }
    // What the screen shows within `screen`: every visible surface's image
    // laid in the order made (see lay_over). Needs the images kept.
    Image composed(const Rect& screen) {
        Image out(static_cast<int>(screen.w), static_cast<int>(screen.h));
        for (const std::string& title : created) {
            const SurfaceLog& log = logs.at(title);
            if (log.visible && log.has_image) lay_over(out, screen, log.image, log.x, log.y, log.opacity);
        }
        return out;
    }
    // `picture` at desktop pixel (x, y) over `out` (premultiplied, covering
    // `screen`), blended source over as the compositor blends layered
    // windows: a pixel covered twice is not the pixel covered once.
    static void lay_over(Image& out, const Rect& screen, const Image& picture, int x, int y, int opacity) {
        for (int py = 0; py < picture.height(); ++py)
            for (int px = 0; px < picture.width(); ++px) {
                const int ox = x + px - static_cast<int>(screen.x), oy = y + py - static_cast<int>(screen.y);
                if (ox < 0 || oy < 0 || ox >= out.width() || oy >= out.height()) continue;
                const Rgba p = picture.at(px, py);
                const int a = p.a * opacity / 255;
                Rgba& d = out.at(ox, oy);
                auto over = [a](int source, int under) {
                    return static_cast<std::uint8_t>(source * a / 255 + under * (255 - a) / 255);
                };
                d = Rgba(over(p.r, d.r), over(p.g, d.g), over(p.b, d.b),
                         static_cast<std::uint8_t>(a + d.a * (255 - a) / 255));
            }
    }
};

struct InputLog {
    std::vector<InputRecord> queue;
    std::vector<InputConfig> configs;
    std::optional<InputConfig> started_with;
    DesktopPoint pointer;
    std::set<int> keys_down;  // live keyboard
    bool button_down = false;
    bool closed = false;
    bool fail_start = false;
    int drains = 0;  // one per pump
    std::function<void()> wake;  // what the driver asked to run when records arrive
    bool fail_wake = false;      // set_wake throws, as a window that cannot be made
};

class FakeInput final : public GestureInputPort {
public:
    explicit FakeInput(InputLog& log) : log_(log) {}
    void configure(const InputConfig& config) override { log_.configs.push_back(config); }
    std::vector<InputRecord> drain() override {
        ++log_.drains;
        return std::exchange(log_.queue, {});
    }
    DesktopPoint pointer() override { return log_.pointer; }
    bool key_down(int key) override { return log_.keys_down.count(key) != 0; }
    bool primary_button_down() override { return log_.button_down; }
    void set_wake(std::function<void()> wake) override {
        if (log_.fail_wake) throw OsError(1400, "Invalid window handle.");
        log_.wake = std::move(wake);
    }
    void close() override { log_.closed = true; }

private:
    InputLog& log_;
};

class FakeHitTest final : public HitTestPort {
public:
    int hit_test(WindowHandle hwnd, int x, int y) override {
        calls.push_back({hwnd, x, y});
        return answer;
    }
    struct Call {
        WindowHandle hwnd;
        int x, y;
    };
    int answer = HIT_CAPTION;
    std::vector<Call> calls;
};

inline Json layout_with(Json zones) {
    Json layout = defaults()["layouts"]["My workspace"];
    layout["zones"] = std::move(zones);
    return layout;
}
inline Json zone(double x, double y, double w, double h) { return Json{{"x", x}, {"y", y}, {"w", w}, {"h", h}}; }

// A driver over fakes. The clock starts well away from zero; record stamps
// are the fake clock's seconds, WinEvent and hook times its milliseconds.
struct GestureRig {
    explicit GestureRig(DisplayList list = {primary_display()}) : displays(std::move(list)) {
        desktop.displays = displays;
        callbacks.get_settings = [this]() -> const SettingsStore& { return settings; };
        callbacks.get_monitors = [this] { return displays; };
        callbacks.on_drop = [this](WindowHandle hwnd, const std::vector<int>& zones, const DisplayRecord& monitor,
                                   const Json& layout) {
            std::string named;
            for (int index : zones) named += (named.empty() ? "" : "+") + std::to_string(index);
            log.push_back("drop " + named + " on " + monitor.id);
            dropped_layouts.push_back(layout);
            if (drop_throws) throw ValidationError(*drop_throws);
            return true;
        };
        callbacks.on_preset = [this](int slot) {
            log.push_back("preset " + std::to_string(slot));
            return accept_presets;
        };
        callbacks.on_move_start = [this](WindowHandle hwnd, bool resizing) {
            log.push_back(std::string("start ") + (resizing ? "resize" : "move"));
            origin_at_start = driver->move_origin(hwnd);
        };
        callbacks.on_move_end = [this](WindowHandle hwnd, bool resizing) {
            log.push_back(std::string("end ") + (resizing ? "resize" : "move"));
        };
        callbacks.on_error = [this](const std::string& text) { errors.push_back(text); };
    }

    // Construction is separate so tests can change the fakes first.
    DesktopGestures& start() {
        GesturePorts ports;
        ports.desktop = &desktop;
        ports.clock = &time;
        ports.timers = &time;
        ports.hit_test = &hits;
        ports.surfaces = surfaces.factory();
        ports.idle_on_tick = idle_on_tick;
        ports.input = [this](const InputConfig& c) -> std::unique_ptr<GestureInputPort> {
            if (input.fail_start) throw OsError(1460, "Windows input monitoring did not start.");
            input.started_with = c;
            return std::make_unique<FakeInput>(input);
        };
        driver = std::make_unique<DesktopGestures>(std::move(ports), callbacks);
        return *driver;
    }

    double now() { return time.now(); }
    std::uint32_t ticks() { return static_cast<std::uint32_t>(static_cast<std::uint64_t>(time.now_ms)); }

    // With wake_on_queue the input thread's wake-up runs right after each
    // record, as its posted message does on Windows.
    void queue(InputValue value) {
        input.queue.push_back({std::move(value), now()});
        if (wake_on_queue && input.wake) input.wake();
    }
    void key(int k, bool down) {
        if (down)
            input.keys_down.insert(k);
        else
            input.keys_down.erase(k);
        queue(KeyChange{k, down});
    }
    // Left Shift as the hook and GetAsyncKeyState see it.
    void shift(bool down) {
        if (down)
            input.keys_down.insert({VK_SHIFT_KEY, 160});
        else
            input.keys_down.erase(VK_SHIFT_KEY), input.keys_down.erase(160);
        queue(KeyChange{160, down});
    }
    WindowHandle window(Rect visible = {300, 200, 640, 480}) {
        SimWindow w;
        w.visible = visible;
        return desktop.add(w);
    }
    Rect outer(WindowHandle hwnd) { return desktop.rect(hwnd, false); }
    // A press at point on hwnd, with the window's current rectangles.
    PressRecord press(WindowHandle hwnd, DesktopPoint point) {
        PressRecord p;
        p.point = point;
        p.hwnd = hwnd;
        p.rect = outer(hwnd);
        p.visible = desktop.rect(hwnd, true);
        p.zoomed = desktop.window(hwnd).maximized;
        p.time = ticks();
        return p;
    }
    // The user presses on the window and Windows starts its move loop.
    void grab(WindowHandle hwnd, DesktopPoint point, KeySet keys = {}) {
        PressRecord p = press(hwnd, point);
        input.pointer = point;
        input.button_down = true;
        queue(p);
        queue(MoveStartRecord{hwnd, p, true, std::move(keys), ticks()});
    }
    // The user moves the window by (dx, dy) and the pointer with it.
    void drag_to(WindowHandle hwnd, DesktopPoint point) {
        Rect v = desktop.rect(hwnd, true);
        v.x += point.x - input.pointer.x;
        v.y += point.y - input.pointer.y;
        desktop.user_set(hwnd, v);
        input.pointer = point;
    }
    ReleaseRecord let_go(DesktopPoint point) {
        input.button_down = false;
        input.pointer = point;
        ReleaseRecord up{point, input.keys_down, ticks()};
        queue(up);
        return up;
    }
    void finish(WindowHandle hwnd, std::optional<ReleaseRecord> up = std::nullopt) {
        queue(MoveEndRecord{hwnd, std::move(up), ticks()});
    }
    // Advances the fake clock, running every pump that falls due.
    void run(double milliseconds) { time.advance(milliseconds); }

    std::vector<Rect> zones(const DisplayRecord& d = primary_display()) {
        return targets(d.work, settings.layout(), false, d.scale);
    }
    static DesktopPoint centre(const Rect& r) { return {r.x + r.w / 2, r.y + r.h / 2}; }

    DisplayList displays;
    // Changed by tests with edit_settings, as a loaded file would hold it.
    SettingsStore settings{defaults(), nullptr, nullptr};
    const Json& config() const { return settings.document(); }
    SimDesktop desktop;
    FakeTime time;
    FakeHitTest hits;
    SurfaceBank surfaces;
    InputLog input;
    GestureCallbacks callbacks;
    std::unique_ptr<DesktopGestures> driver;

    std::vector<std::string> log;
    std::vector<std::string> errors;
    std::vector<Json> dropped_layouts;
    std::optional<MoveOrigin> origin_at_start;
    std::optional<std::string> drop_throws;
    bool accept_presets = true;
    bool wake_on_queue = false;
    // Idle pump steps ride on the shell's tick (tick()) instead of a timer.
    bool idle_on_tick = false;
};

inline void edit_settings(GestureRig& rig, const std::function<void(Json&)>& change) {
    edit_settings(rig.settings, change);
}

}  // namespace tessiva::test
