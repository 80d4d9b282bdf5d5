// The gesture pump with the overlay shown on a 3840 x 2160 display: what a
// frame costs when the pointer stays in its zone or moves to another, and how
// long an input record waits for the overlay's push at the 8 ms pump and
// with the input thread's wake-up, and a drag seen without the move/size
// events, from the press to the overlay. The
// driver runs on a fake clock with surfaces that count images and pushes.
#include <benchmark/benchmark.h>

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
BENCHMARK(BM_IdlePumpStep)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tessiva::test
