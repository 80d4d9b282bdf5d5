// The zone overlay while a drag spans zones on a 3840 x 2160 display: the
// pump step after the pointer moved to another zone with the span key held,
// so three other zones are lit. The base image is cached; the lit layer is
// drawn again each step. With counting surfaces (the driver's and the
// picture's work) and with the Windows surface's pixel work in portable
// terms (premultiplied pixels written into a fresh bitmap and copied out).
#include <benchmark/benchmark.h>

#include <cstring>

#include "imaging/raster/layered_bgra.h"
#include "shell/gesture_fixture.h"

namespace tessiva::test {
namespace {

DisplayRecord uhd() { return DisplayRecord{"\\\\.\\DISPLAY1", Rect{0, 0, 3840, 2100}, Rect{0, 0, 3840, 2160}, true, 1.5}; }

// Five columns of unequal widths: the span key goes down over the middle
// one, and the pointer then swings between the first and the last, lighting
// {0, 1, 2} and {2, 3, 4}: unions of different sizes, so each step draws.
void spanning_preset(GestureRig& rig) {
    edit_settings(rig, [](Json& d) {
        d["layouts"]["My workspace"] = layout_with(Json::array({zone(0, 0, 0.1, 1), zone(0.1, 0, 0.2, 1),
                                                                 zone(0.3, 0, 0.3, 1), zone(0.6, 0, 0.2, 1),
                                                                 zone(0.8, 0, 0.2, 1)}));
    });
}

// A surface that writes each picture into a bitmap and copies it on a show
// that moves it, as the layered window does.
class PixelSurface final : public OverlaySurfacePort {
public:
    explicit PixelSurface(std::unique_ptr<OverlaySurfacePort> counting) : counting_(std::move(counting)) {}
    void set_image(const Image& image) override {
        counting_->set_image(image);
        bitmap_ = premultiplied_bgra(image);
    }
    void set_runs(const RunLengthImage& picture) override {
        counting_->set_runs(picture);
        bitmap_.assign(static_cast<std::size_t>(picture.width()) * picture.height() * 4, 0);
        write_premultiplied_bgra(picture, bitmap_.data());
        moved_ = true;
    }
    void show(double x, double y, double opacity) override {
        counting_->show(x, y, opacity);
        if (moved_ || x != x_ || y != y_) {
            screen_.resize(bitmap_.size());
            std::memcpy(screen_.data(), bitmap_.data(), bitmap_.size());
            benchmark::ClobberMemory();
        }
        moved_ = false;
        x_ = x;
        y_ = y;
    }
    void hide() override { counting_->hide(); }
    void release_image() override { counting_->release_image(); }
    void close() override { counting_->close(); }

private:
    std::unique_ptr<OverlaySurfacePort> counting_;
    std::vector<std::uint8_t> bitmap_, screen_;
    bool moved_ = true;
    double x_ = -1, y_ = -1;
};

// range(0): 1 = with the pixel work, 0 = counting surfaces only.
void BM_SpanHoverChangeThreeZones(benchmark::State& state) {
    const bool pixels = state.range(0) == 1;
    GestureRig rig{{uhd()}};
    spanning_preset(rig);
    rig.surfaces.keep_images = false;
    if (pixels) {
        GesturePorts ports;
        ports.desktop = &rig.desktop;
        ports.clock = &rig.time;
        ports.timers = &rig.time;
        ports.hit_test = &rig.hits;
        ports.surfaces = [counting = rig.surfaces.factory()](const std::string& title) {
            return std::unique_ptr<OverlaySurfacePort>(std::make_unique<PixelSurface>(counting(title)));
        };
        ports.input = [&rig](const InputConfig&) -> std::unique_ptr<GestureInputPort> {
            return std::make_unique<FakeInput>(rig.input);
        };
        rig.driver = std::make_unique<DesktopGestures>(std::move(ports), rig.callbacks);
    } else {
        rig.start();
    }
    const std::vector<Rect> zones = rig.zones(uhd());
    const WindowHandle w = rig.window();
    rig.shift(true);
    rig.grab(w, GestureRig::centre(zones[2]), {160});
    rig.run(16);
    rig.input.keys_down.insert({VK_CONTROL_KEY, 162});
    rig.run(8);  // the span starts over the middle zone
    const DesktopPoint ends[] = {GestureRig::centre(zones[0]), GestureRig::centre(zones[4])};
    rig.input.pointer = ends[1];
    rig.run(8);
    const int base = rig.surfaces.base().images, lit = rig.surfaces.hover().images;
    int step = 0;
    for (auto _ : state) {
        rig.input.pointer = ends[step++ % 2];
        rig.run(8);  // one pump step
    }
    const int drawn = rig.surfaces.hover().images - lit;
    if (!rig.driver->overlay().visible() || drawn != step || rig.surfaces.base().images != base)
        state.SkipWithError("each step should draw the lit layer once and leave the base image cached");
    state.counters["lit_images"] = benchmark::Counter(drawn, benchmark::Counter::kAvgIterations);
    state.counters["base_images"] = benchmark::Counter(rig.surfaces.base().images - base, benchmark::Counter::kAvgIterations);
    state.SetLabel(pixels ? "3840 x 2160, with pixels" : "3840 x 2160, counting surfaces");
}
BENCHMARK(BM_SpanHoverChangeThreeZones)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tessiva::test
