// Costs of the pictures drawn while the user waits: overlay, highlight,
// control surfaces, the icon, and the blur on its own.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <random>
#include <vector>

#include "imaging/pictures/app_icon.h"
#include "imaging/raster/layered_bgra.h"
#include "imaging/raster/blur.h"
#include "imaging/pictures/zone_overlay_pictures.h"
#include "imaging/pictures/rounded_surface.h"
#include "imaging/pictures/highlight_frame.h"
#include "floor_timing.h"

namespace {

using namespace tessiva;
using namespace tessiva::bench;

// A 3 x 3 grid of zones with gaps on a display of the given size.
std::vector<Rect> grid_zones(int width, int height) {
    std::vector<Rect> zones;
    const double w = (width - 40) / 3.0, h = (height - 40) / 3.0;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) zones.push_back(Rect{10 + c * (w + 10), 10 + r * (h + 10), w, h});
    return zones;
}

// range(0) x range(1) pixels; floor: a memset of the image's bytes.
void BM_OverlayBase(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    DisplayRecord display;
    display.screen = Rect{0, 0, static_cast<double>(width), static_cast<double>(height)};
    const std::vector<Rect> zones = grid_zones(width, height);
    const double floor = memset_floor(static_cast<std::size_t>(width) * height * 4);
    timed_against_floor(state, floor,
                        [&] { benchmark::DoNotOptimize(overlay_base_image(display, zones, OverlayStyle{}, 1)); });
}
BENCHMARK(BM_OverlayBase)->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMillisecond);

// What a surface does with the base image now: the runs made and written
// as premultiplied BGRA into a buffer of the image's bytes (touched before,
// as the memset's is). Floor: a memset of those bytes.
void BM_OverlayBaseIntoBitmap(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    DisplayRecord display;
    display.screen = Rect{0, 0, static_cast<double>(width), static_cast<double>(height)};
    const std::vector<Rect> zones = grid_zones(width, height);
    const std::size_t bytes = static_cast<std::size_t>(width) * height * 4;
    std::vector<std::uint8_t> bitmap(bytes, 1);
    timed_against_floor(state, memset_floor(bytes), [&] {
        write_premultiplied_bgra(overlay_base_runs(display, zones, OverlayStyle{}, 1), bitmap.data());
        benchmark::DoNotOptimize(bitmap.data());
        benchmark::ClobberMemory();
    });
}
BENCHMARK(BM_OverlayBaseIntoBitmap)->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMillisecond);

// The conversion every pushed image goes through; floor: a memcpy of its bytes.
void BM_PremultipliedBgra(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    DisplayRecord display;
    display.screen = Rect{0, 0, static_cast<double>(width), static_cast<double>(height)};
    const Image image = overlay_base_image(display, grid_zones(width, height), OverlayStyle{}, 1);
    const std::size_t bytes = static_cast<std::size_t>(width) * height * 4;
    std::vector<unsigned char> copy(bytes, 1);
    const double floor = best_of(20, [&] {
        std::memcpy(copy.data(), image.pixels().data(), bytes);
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    });
    timed_against_floor(state, floor, [&] { benchmark::DoNotOptimize(premultiplied_bgra(image)); });
}
BENCHMARK(BM_PremultipliedBgra)->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMillisecond);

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
// with the deviation. range(1): 0 = one filled square (the blur's shortcuts
// for equal rows and columns apply), 1 = noise (no two rows or columns
// alike: every pixel goes through every pass). Floor: a memset of the mask.
void BM_BlurByDeviation(benchmark::State& state) {
    const bool noise = state.range(1) == 1;
    Mask mask(2162, 2162, 0);
    std::mt19937 random(7);
    for (int y = 0; y < mask.height(); ++y)
        for (int x = 0; x < mask.width(); ++x)
            mask.at(x, y) = noise ? static_cast<std::uint8_t>(random() & 255)
                                  : (x >= 500 && x < 1600 && y >= 500 && y < 1600 ? 255 : 0);
    const double deviation = static_cast<double>(state.range(0));
    timed_against_floor(state, memset_floor(mask.pixels().size()),
                        [&] { benchmark::DoNotOptimize(gaussian_blur(mask, deviation)); });
    state.SetLabel(noise ? "noise" : "square");
}
BENCHMARK(BM_BlurByDeviation)
    ->ArgsProduct({{1, 2, 4, 5, 8, 32, 120, 240}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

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
