// The gesture pump with the overlay shown on a 3840 x 2160 display: what a
// frame costs when the pointer stays in its zone or moves to another, and how
// long an input record waits for the overlay's push at the 8 ms pump and
// with the input thread's wake-up, and a drag seen without the move/size
// events, from the press to the overlay, and a hover change while a drag
// spans three zones. The driver runs on a fake clock with surfaces that count images and pushes.
#include <benchmark/benchmark.h>

#include <sys/mman.h>

#include <cstring>
#include <new>
#include <utility>

#include "core/gestures/zone_span.h"
#include "imaging/raster/layered_bgra.h"
#include "shell/gesture_fixture.h"

namespace tessiva::test {
namespace {

DisplayRecord uhd_display() {
    return DisplayRecord{"\\\\.\\DISPLAY1", Rect{0, 0, 3840, 2100}, Rect{0, 0, 3840, 2160}, true, 1.5};
}

// A drag with Shift held (or not), already past its first frame, over zone
// 1. Zones 1 and 2 have one size (811 x 874), zone 3 another. With
// `idle_pump_first` the drag begins after the first (idle) pump, as it does
// when the user drags later than 8 ms after start-up.
struct DragUnderWay {
    GestureRig rig{{uhd_display()}};
    WindowHandle w = 0;
    std::vector<Rect> zones;
    explicit DragUnderWay(bool shift_held = true, bool idle_pump_first = false) {
        edit_settings(rig, [](Json& d) {
            d["layouts"]["My workspace"] = layout_with(Json::array(
                {zone(0, 0, 0.25, 0.5), zone(0.25, 0, 0.25, 0.5), zone(0.5, 0, 0.25, 0.5), zone(0, 0.5, 1, 0.5)}));
        });
        rig.surfaces.keep_images = false;  // copying 4K test images is not the driver's cost
        rig.start();
        zones = rig.zones(uhd_display());
        w = rig.window();
        if (idle_pump_first) rig.run(DesktopGestures::FAST_PUMP_MS);
        if (shift_held) rig.shift(true);
        rig.grab(w, GestureRig::centre(zones[1]), shift_held ? KeySet{160} : KeySet{});
        // Picked up by the next pump, then one more frame; ends on a pump.
        rig.run(idle_pump_first ? DesktopGestures::IDLE_PUMP_MS : 16);
    }
    int base_images() { return rig.surfaces.base().images; }
    int hover_images() { return rig.surfaces.hover().images; }
};

void report(benchmark::State& state, int base_images, int hover_images, int pushes) {
    const auto per_step = benchmark::Counter::kAvgIterations;
    state.counters["base_images"] = benchmark::Counter(base_images, per_step);
    state.counters["hover_images"] = benchmark::Counter(hover_images, per_step);
    state.counters["pushes"] = benchmark::Counter(pushes, per_step);
}

void BM_PumpStepPointerStaysInZone(benchmark::State& state) {
    DragUnderWay drag;
    const int base = drag.base_images(), hover = drag.hover_images(), pushes = drag.rig.surfaces.pushes();
    for (auto _ : state) drag.rig.run(8);  // one pump step
    if (!drag.rig.driver->overlay().visible()) state.SkipWithError("the overlay is not shown");
    report(state, drag.base_images() - base, drag.hover_images() - hover, drag.rig.surfaces.pushes() - pushes);
}
BENCHMARK(BM_PumpStepPointerStaysInZone)->Unit(benchmark::kMicrosecond);

// range(0): 1 = the next zone has the same size, 0 = another size.
void BM_PumpStepPointerChangesZone(benchmark::State& state) {
    DragUnderWay drag;
    const bool same_size = state.range(0) == 1;
    const DesktopPoint a = GestureRig::centre(drag.zones[1]);
    const Rect& other = drag.zones[same_size ? 2 : 3];
    if ((other.w == drag.zones[1].w && other.h == drag.zones[1].h) != same_size) {
        state.SkipWithError("the zones do not have the sizes this case needs");
        return;
    }
    const DesktopPoint b = GestureRig::centre(other);
    const int base = drag.base_images(), hover = drag.hover_images(), pushes = drag.rig.surfaces.pushes();
    bool at_a = true;
    for (auto _ : state) {
        drag.rig.input.pointer = at_a ? b : a;
        at_a = !at_a;
        drag.rig.run(8);
    }
    report(state, drag.base_images() - base, drag.hover_images() - hover, drag.rig.surfaces.pushes() - pushes);
    state.SetLabel(same_size ? "same size" : "other size");
}
BENCHMARK(BM_PumpStepPointerChangesZone)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// Shift goes down during a drag `phase` ms after a pump; the overlay shows at
// the next pump. The timed part is that pump step; the fake clock gives the
// wait. range(1) is how the overlay stands when Shift goes down:
enum class OverlayBefore {
    cached = 1,         // shown before on this display: both images cached
    warmed = 0,         // first show after start-up, an idle pump readied the base image
    never_readied = 2,  // first show of a drag begun before the first pump: draws it all
};

void BM_RecordToOverlayPush(benchmark::State& state) {
    const int phase = static_cast<int>(state.range(0));
    const auto before = static_cast<OverlayBefore>(state.range(1));
    const bool cached = before == OverlayBefore::cached;
    double worst_wait_ms = 0;
    bool missed = false;
    int base_images_at_show = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Without Shift the drag never showed the overlay.
        auto drag = std::make_unique<DragUnderWay>(cached, before != OverlayBefore::never_readied);
        GestureRig& rig = drag->rig;
        rig.shift(false);
        rig.run(8);
        rig.run(8);  // lands exactly on a pump
        rig.run(phase);
        const int pushes = rig.surfaces.base().pushes;
        const int images = rig.surfaces.base().images;
        const double queued = rig.now();
        rig.shift(true);
        state.ResumeTiming();
        rig.run(8 - phase);
        state.PauseTiming();
        // Shown again with cached pixels at the same place: no pixels move,
        // the window is only made visible.
        if (!rig.surfaces.base().visible || rig.surfaces.base().pushes != pushes + (cached ? 0 : 1)) missed = true;
        worst_wait_ms = std::max(worst_wait_ms, (rig.now() - queued) * 1000);
        base_images_at_show += rig.surfaces.base().images - images;
        drag.reset();
        state.ResumeTiming();
    }
    if (missed) state.SkipWithError("the overlay did not appear at the next pump");
    state.counters["fake_wait_ms"] = worst_wait_ms;
    state.counters["base_images"] = benchmark::Counter(base_images_at_show, benchmark::Counter::kAvgIterations);
    state.SetLabel(cached                                    ? "images cached"
                   : before == OverlayBefore::warmed ? "first show after start-up (warmed)"
                                                             : "first show, drag before the first pump");
}
BENCHMARK(BM_RecordToOverlayPush)
    ->ArgsProduct({{0, 4, 7}, {1, 0, 2}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

// The same record with the input thread's wake-up: the pump step runs when
// the record is queued, so the wait is gone and what remains is the
// program's own work. range(0) as range(1) above.
void BM_RecordToOverlayPushWithWakeUp(benchmark::State& state) {
    const auto before = static_cast<OverlayBefore>(state.range(0));
    const bool cached = before == OverlayBefore::cached;
    double worst_wait_ms = 0;
    bool missed = false;
    for (auto _ : state) {
        state.PauseTiming();
        auto drag = std::make_unique<DragUnderWay>(cached, true);
        GestureRig& rig = drag->rig;
        rig.shift(false);
        rig.run(8);
        rig.run(5);  // between two timed pumps
        rig.wake_on_queue = true;
        const int pushes = rig.surfaces.base().pushes;
        const double queued = rig.now();
        state.ResumeTiming();
        rig.shift(true);  // queued, and the wake-up runs the step
        state.PauseTiming();
        if (!rig.surfaces.base().visible || rig.surfaces.base().pushes != pushes + (cached ? 0 : 1)) missed = true;
        worst_wait_ms = std::max(worst_wait_ms, (rig.now() - queued) * 1000);
        drag.reset();
        state.ResumeTiming();
    }
    if (missed) state.SkipWithError("the overlay did not appear at the wake-up");
    state.counters["fake_wait_ms"] = worst_wait_ms;
    state.SetLabel(cached ? "images cached" : "first show after start-up (warmed)");
}
BENCHMARK(BM_RecordToOverlayPushWithWakeUp)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(20);

// A drag that Windows does not report: Shift held, the press queued (its
// wake-up step), then the first frame that finds the window moved (hit
// test, announcement, overlay shown). Timed: those two steps, not the wait
// between them. With cached images: an earlier drag showed this display.
void BM_PressToOverlayWithoutMoveSizeEvents(benchmark::State& state) {
    bool missed = false;
    for (auto _ : state) {
        state.PauseTiming();
        auto drag = std::make_unique<DragUnderWay>(true, true);  // the earlier drag, images cached
        GestureRig& rig = drag->rig;
        rig.let_go(GestureRig::centre(drag->zones[1]));
        rig.finish(drag->w);
        rig.run(8);
        rig.run(5);
        rig.wake_on_queue = true;
        const DesktopPoint grab = GestureRig::centre(drag->zones[1]);
        PressRecord press = rig.press(drag->w, grab);
        rig.input.pointer = grab;
        rig.input.button_down = true;
        state.ResumeTiming();
        rig.queue(press);
        state.PauseTiming();
        rig.drag_to(drag->w, GestureRig::centre(drag->zones[2]));
        state.ResumeTiming();
        rig.run(8);  // the frame that sees the window moved
        state.PauseTiming();
        if (!rig.driver->overlay().visible() || !rig.driver->state().by_press) missed = true;
        drag.reset();
        state.ResumeTiming();
    }
    if (missed) state.SkipWithError("the overlay did not appear");
    state.SetLabel("images cached");
}
BENCHMARK(BM_PressToOverlayWithoutMoveSizeEvents)->Unit(benchmark::kMillisecond)->Iterations(20);

// One idle (32 ms) pump step on the 3840 x 2160 display, nothing dragged.
// range(0): 0 = nothing changed since the last step (the warm-up only
// compares), 1 = the style changed before each step (the warm-up draws the
// full-display image).
void BM_IdlePumpStep(benchmark::State& state) {
    const bool style_changes = state.range(0) == 1;
    GestureRig rig{{uhd_display()}};
    rig.surfaces.keep_images = false;
    rig.start();
    rig.run(DesktopGestures::FAST_PUMP_MS);  // the first pump, already warmed
    const int base = rig.surfaces.base().images;
    int shade = 50;
    for (auto _ : state) {
        if (style_changes) {
            state.PauseTiming();
            shade = shade == 50 ? 60 : 50;
            edit_settings(rig, [&](Json& d) { d["overlay"]["shade_opacity"] = shade; });
            rig.driver->configure();
            state.ResumeTiming();
        }
        rig.run(DesktopGestures::IDLE_PUMP_MS);
    }
    if (rig.driver->overlay().visible()) state.SkipWithError("the overlay is shown while idle");
    state.counters["base_images"] =
        benchmark::Counter(rig.surfaces.base().images - base, benchmark::Counter::kAvgIterations);
    state.SetLabel(style_changes ? "style changed" : "nothing changed");
}
// 400 steps are 12.8 s of the fake clock: past 30 s without drags the driver
// frees the image and stops readying it, and the figure would be of that.
BENCHMARK(BM_IdlePumpStep)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Iterations(400);

// A bitmap in pages fresh from the system, as CreateDIBSection gives one:
// each page faults in when first written.
class FreshBitmap {
public:
    FreshBitmap() = default;
    explicit FreshBitmap(std::size_t bytes) : bytes_(bytes) {
        void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED) throw std::bad_alloc();
        bits_ = static_cast<std::uint8_t*>(p);
    }
    ~FreshBitmap() {
        if (bits_) munmap(bits_, bytes_);
    }
    FreshBitmap(FreshBitmap&& other) noexcept
        : bits_(std::exchange(other.bits_, nullptr)), bytes_(std::exchange(other.bytes_, 0)) {}
    FreshBitmap& operator=(FreshBitmap&& other) noexcept {
        std::swap(bits_, other.bits_);
        std::swap(bytes_, other.bytes_);
        return *this;
    }
    std::uint8_t* bits() const { return bits_; }
    std::size_t size() const { return bytes_; }

private:
    std::uint8_t* bits_ = nullptr;
    std::size_t bytes_ = 0;
};

// What the Windows surface does with pixels, in portable terms: an image
// becomes premultiplied BGRA copied into a fresh bitmap of the surface's own
// (freed with the image), a picture of runs is written into one straight
// away, and a show that moves or fades it copies the
// bitmap to the screen (the compositor's copy). The counting surface
// underneath keeps the log the driver is checked with.
class BitmapSurface final : public OverlaySurfacePort {
public:
    BitmapSurface(std::unique_ptr<OverlaySurfacePort> counting, std::vector<std::uint8_t>& screen)
        : counting_(std::move(counting)), screen_(screen) {}
    void set_image(const Image& image) override {
        counting_->set_image(image);
        const std::vector<std::uint8_t> pixels = premultiplied_bgra(image);
        bitmap_ = FreshBitmap(pixels.size());
        std::memcpy(bitmap_.bits(), pixels.data(), pixels.size());
        last_.reset();
    }
    void set_runs(const RunLengthImage& picture) override {
        counting_->set_runs(picture);
        bitmap_ = FreshBitmap(static_cast<std::size_t>(picture.width()) * picture.height() * 4);
        write_premultiplied_bgra(picture, bitmap_.bits());
        last_.reset();
    }
    void show(double x, double y, double opacity) override {
        counting_->show(x, y, opacity);
        const auto wanted = std::make_tuple(x, y, opacity);
        if (!bitmap_.bits() || last_ == wanted) return;
        std::memcpy(screen_.data(), bitmap_.bits(), std::min(bitmap_.size(), screen_.size()));
        benchmark::ClobberMemory();
        last_ = wanted;
    }
    void hide() override { counting_->hide(); }
    void release_image() override {
        counting_->release_image();
        bitmap_ = FreshBitmap();
        last_.reset();
    }
    void close() override { counting_->close(); }

private:
    std::unique_ptr<OverlaySurfacePort> counting_;
    std::vector<std::uint8_t>& screen_;
    FreshBitmap bitmap_;
    std::optional<std::tuple<double, double, double>> last_;
};

// A rig whose surfaces are BitmapSurfaces; started as GestureRig::start does.
struct BitmapRig {
    GestureRig rig;
    std::vector<std::uint8_t> screen;
    explicit BitmapRig(const DisplayRecord& display)
        : rig({display}), screen(static_cast<std::size_t>(display.screen.w * display.screen.h * 4), 1) {
        GesturePorts ports;
        ports.desktop = &rig.desktop;
        ports.clock = &rig.time;
        ports.timers = &rig.time;
        ports.hit_test = &rig.hits;
        rig.surfaces.keep_images = false;
        ports.surfaces = [this, counting = rig.surfaces.factory()](const std::string& title) {
            return std::unique_ptr<OverlaySurfacePort>(std::make_unique<BitmapSurface>(counting(title), screen));
        };
        ports.input = [this](const InputConfig&) -> std::unique_ptr<GestureInputPort> {
            return std::make_unique<FakeInput>(rig.input);
        };
        rig.driver = std::make_unique<DesktopGestures>(std::move(ports), rig.callbacks);
    }
};

// From the pump step that finds Shift held and a title bar grabbed to the
// overlay shown, with the pixel work of the Windows surface (BitmapSurface).
// range(0): display height 1080 (scale 1) or 2160 (scale 1.5). range(1):
// 1 = cold, after 30 s without drags freed the base image, 0 = warm, the
// idle pump readied it. Both records arrive in the one timed step, so a
// cold step pays for everything the overlay needs.
void BM_DragOverlayAfterShift(benchmark::State& state) {
    const bool uhd = state.range(0) == 2160, cold = state.range(1) == 1;
    const DisplayRecord display = uhd ? uhd_display() : primary_display();
    int built = 0;
    bool missed = false;
    for (auto _ : state) {
        state.PauseTiming();
        auto bitmaps = std::make_unique<BitmapRig>(display);
        GestureRig& rig = bitmaps->rig;
        const WindowHandle w = rig.window();
        rig.run(DesktopGestures::FAST_PUMP_MS);  // the first pump readies the image
        if (cold) rig.run(DesktopGestures::BASE_IMAGE_KEEP_SECONDS * 1000 + 100);
        if (rig.surfaces.base().has_image == cold) missed = true;
        const int images = rig.surfaces.base().images;
        rig.shift(true);
        rig.grab(w, GestureRig::centre(rig.zones(display)[0]), {160});
        state.ResumeTiming();
        rig.run(DesktopGestures::IDLE_PUMP_MS);  // one idle pump falls due, the frames after it find nothing new
        state.PauseTiming();
        if (!rig.driver->overlay().visible()) missed = true;
        built += rig.surfaces.base().images - images;
        bitmaps.reset();
        state.ResumeTiming();
    }
    if (missed) state.SkipWithError("the image was not where the case needs it, or the overlay did not show");
    state.counters["base_images"] = benchmark::Counter(built, benchmark::Counter::kAvgIterations);
    state.SetLabel(std::string(uhd ? "3840 x 2160" : "1920 x 1080") + (cold ? ", cold" : ", warm"));
}
BENCHMARK(BM_DragOverlayAfterShift)
    ->ArgsProduct({{1080, 2160}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

// A drag spanning zones: the span key went down over the middle of five
// columns of unequal widths, and the pointer swings between the first and
// the last, lighting {0, 1, 2} and {2, 3, 4} in turn, unions of different
// sizes over the cached base image. Each zone is lit on a surface of its
// own and the union's frame on thin ones, so a swing back to a span shown
// before only hides and shows pictures already made.
// range(0): 0 = counting surfaces (the driver's and the picture's work),
// 1 = BitmapSurfaces (the Windows surface's pixel work as well).
// range(1): 0 = both spans shown before (the timed steps swing between
// them), 1 = the first span of a drag: from the middle zone alone to
// {2, 3, 4}, every picture of it drawn (one step per iteration), 2 = a span
// that grows by a zone: {2, 3} shown, then {2, 3, 4}, its last zone and
// gap drawn (one step per iteration).
struct SpanDragUnderWay {
    std::unique_ptr<BitmapRig> bitmaps;
    std::unique_ptr<GestureRig> counting;
    GestureRig* rig = nullptr;
    std::vector<Rect> zones;
    DesktopPoint ends[2];
    explicit SpanDragUnderWay(bool pixels) {
        if (pixels) {
            bitmaps = std::make_unique<BitmapRig>(uhd_display());
            rig = &bitmaps->rig;
        } else {
            counting = std::make_unique<GestureRig>(DisplayList{uhd_display()});
            counting->surfaces.keep_images = false;
            counting->start();
            rig = counting.get();
        }
        edit_settings(*rig, [](Json& d) {
            d["layouts"]["My workspace"] = layout_with(Json::array({zone(0, 0, 0.1, 1), zone(0.1, 0, 0.2, 1),
                                                                     zone(0.3, 0, 0.3, 1), zone(0.6, 0, 0.2, 1),
                                                                     zone(0.8, 0, 0.2, 1)}));
        });
        zones = rig->zones(uhd_display());
        const WindowHandle w = rig->window();
        rig->shift(true);
        rig->grab(w, GestureRig::centre(zones[2]), {160});
        rig->run(16);
        rig->input.keys_down.insert({VK_CONTROL_KEY, 162});
        rig->run(8);  // the span starts over the middle zone
        ends[0] = GestureRig::centre(zones[0]);
        ends[1] = GestureRig::centre(zones[4]);
    }
    // The box around the lit surfaces showing.
    Rect lit_box() {
        double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
        for (SurfaceLog* log : rig->surfaces.lit()) {
            if (!log->visible) continue;
            x0 = std::min<double>(x0, log->x);
            y0 = std::min<double>(y0, log->y);
            x1 = std::max<double>(x1, log->x + log->width);
            y1 = std::max<double>(y1, log->y + log->height);
        }
        return Rect{x0, y0, x1 - x0, y1 - y0};
    }
};

void BM_SpanHoverChangeThreeZones(benchmark::State& state) {
    const bool pixels = state.range(0) == 1, first = state.range(1) >= 1, grows = state.range(1) == 2;
    int lit_images = 0, pushes = 0, base_images = 0;
    bool wrong = false;
    if (first) {
        for (auto _ : state) {
            state.PauseTiming();
            auto span = std::make_unique<SpanDragUnderWay>(pixels);
            GestureRig& rig = *span->rig;
            if (grows) {
                rig.input.pointer = GestureRig::centre(span->zones[3]);
                rig.run(8);
            }
            const int base = rig.surfaces.base().images, lit = rig.surfaces.lit_images(),
                      pushed = rig.surfaces.all_pushes();
            rig.input.pointer = span->ends[1];
            state.ResumeTiming();
            rig.run(8);  // one pump step
            state.PauseTiming();
            lit_images += rig.surfaces.lit_images() - lit;
            pushes += rig.surfaces.all_pushes() - pushed;
            base_images += rig.surfaces.base().images - base;
            if (span->lit_box() != *span_bounds(span->zones, {2, 3, 4})) wrong = true;
            span.reset();
            state.ResumeTiming();
        }
    } else {
        SpanDragUnderWay span(pixels);
        GestureRig& rig = *span.rig;
        for (const DesktopPoint& end : {span.ends[1], span.ends[0], span.ends[1]}) {
            rig.input.pointer = end;
            rig.run(8);
        }
        const int base = rig.surfaces.base().images, lit = rig.surfaces.lit_images(),
                  pushed = rig.surfaces.all_pushes();
        int steps = 0;
        for (auto _ : state) {
            rig.input.pointer = span.ends[steps++ % 2];
            rig.run(8);  // one pump step
        }
        lit_images = rig.surfaces.lit_images() - lit;
        pushes = rig.surfaces.all_pushes() - pushed;
        base_images = rig.surfaces.base().images - base;
        const std::vector<int> last = steps % 2 ? std::vector<int>{0, 1, 2} : std::vector<int>{2, 3, 4};
        if (!rig.driver->overlay().visible() || span.lit_box() != *span_bounds(span.zones, last)) wrong = true;
    }
    if (wrong || base_images != 0)
        state.SkipWithError("each step should light the span's union and leave the base image cached");
    const auto per_step = benchmark::Counter::kAvgIterations;
    state.counters["base_images"] = benchmark::Counter(base_images, per_step);
    state.counters["lit_images"] = benchmark::Counter(lit_images, per_step);
    state.counters["pushes"] = benchmark::Counter(pushes, per_step);
    state.SetLabel(std::string(pixels ? "3840 x 2160, with pixels" : "3840 x 2160, counting surfaces") +
                   (grows ? ", a span grown by a zone" : first ? ", first span of a drag" : ", spans shown before"));
}
BENCHMARK(BM_SpanHoverChangeThreeZones)->Args({0, 0})->Args({1, 0})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SpanHoverChangeThreeZones)
    ->ArgsProduct({{0, 1}, {1, 2}})
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(20);

}  // namespace
}  // namespace tessiva::test
