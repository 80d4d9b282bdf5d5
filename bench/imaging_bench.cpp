// Costs of the pictures drawn while the user waits: overlay, highlight,
// control surfaces, the icon, and the blur on its own.
#include <benchmark/benchmark.h>

#include "imaging/pictures/app_icon.h"
#include "imaging/raster/blur.h"
#include "imaging/pictures/zone_overlay_pictures.h"
#include "imaging/pictures/rounded_surface.h"
#include "imaging/pictures/highlight_frame.h"

namespace {

using namespace tessiva;

void BM_OverlayBase4K(benchmark::State& state) {
    DisplayRecord display;
    display.screen = Rect{0, 0, 3840, 2160};
    std::vector<Rect> zones;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) zones.push_back(Rect{10 + c * 1277.0, 10 + r * 717.0, 1267, 707});
    for (auto _ : state) benchmark::DoNotOptimize(overlay_base_image(display, zones, OverlayStyle{}, 1));
}
BENCHMARK(BM_OverlayBase4K)->Unit(benchmark::kMillisecond);

void BM_OverlayHover4K(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(overlay_hover_image(Rect{0, 0, 1267, 707}, OverlayStyle{}, 1));
}
BENCHMARK(BM_OverlayHover4K)->Unit(benchmark::kMillisecond);

// The largest style the settings allow (thickness 20, spread 60, strength
// 100, corner radius 32) around a big window at scale 1, 2 and 3: the stall
// on the UI thread when the template must be rebuilt.
void BM_HighlightTemplateMaximum(benchmark::State& state) {
    const int scale = static_cast<int>(state.range(0));
    const int thick = 20 * scale, spread = 60 * scale, radius = 32 * scale;
    const int pad = thick + 2 * spread + 2, extent = pad + radius + 2 * spread + 2;
    for (auto _ : state)
        benchmark::DoNotOptimize(highlight_template(extent, pad, thick, spread, radius, Rgb{0, 120, 215}, 100));
}
BENCHMARK(BM_HighlightTemplateMaximum)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

void BM_HighlightTemplateDefault(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(highlight_template(13, 3, 1, 0, 8, Rgb{0, 120, 215}, 100));
}
BENCHMARK(BM_HighlightTemplateDefault)->Unit(benchmark::kMicrosecond);

// The blur alone on the largest template's mask size: time should not grow
// with the deviation.
void BM_BlurByDeviation(benchmark::State& state) {
    Mask mask(2162, 2162, 0);
    for (int y = 500; y < 1600; ++y)
        for (int x = 500; x < 1600; ++x) mask.at(x, y) = 255;
    const double deviation = static_cast<double>(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(gaussian_blur(mask, deviation));
}
BENCHMARK(BM_BlurByDeviation)->Arg(2)->Arg(8)->Arg(30)->Arg(120)->Arg(240)->Unit(benchmark::kMillisecond);

void BM_SurfaceMiss(benchmark::State& state) {
    SurfaceCache cache;
    double radius = 0;
    for (auto _ : state) {
        // A new radius every time: always a miss.
        benchmark::DoNotOptimize(rounded_surface(cache, 1400, 120, 10 + (radius += 1e-6), Rgb{236, 236, 232},
                                                 Rgb{250, 250, 248}, Rgb{212, 212, 216}));
    }
}
BENCHMARK(BM_SurfaceMiss)->Unit(benchmark::kMillisecond);

// A card too large for the cache: drawn on every request.
void BM_SurfaceLargeCard(benchmark::State& state) {
    SurfaceCache cache;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            rounded_surface(cache, 672, 300, 14, Rgb{255, 255, 255}, Rgb{236, 236, 232}, Rgb{212, 212, 216}));
    }
}
BENCHMARK(BM_SurfaceLargeCard)->Unit(benchmark::kMillisecond);

// A whole page behind a view.
void BM_SurfaceLargePage(benchmark::State& state) {
    SurfaceCache cache;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            rounded_surface(cache, 1600, 1000, 18, Rgb{255, 255, 255}, std::nullopt, Rgb{212, 212, 216}, true));
    }
}
BENCHMARK(BM_SurfaceLargePage)->Unit(benchmark::kMillisecond);

void BM_SurfaceHit(benchmark::State& state) {
    SurfaceCache cache;
    rounded_surface(cache, 1400, 120, 10, Rgb{236, 236, 232}, Rgb{250, 250, 248}, Rgb{212, 212, 216});
    for (auto _ : state)
        benchmark::DoNotOptimize(
            rounded_surface(cache, 1400, 120, 10, Rgb{236, 236, 232}, Rgb{250, 250, 248}, Rgb{212, 212, 216}));
}
BENCHMARK(BM_SurfaceHit)->Unit(benchmark::kNanosecond);

void BM_Icon256(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(icon(256));
}
BENCHMARK(BM_Icon256)->Unit(benchmark::kMillisecond);

}  // namespace
