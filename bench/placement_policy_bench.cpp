// Coverage of a 3 x 3 preset by a busy desktop: 100 windows scattered over
// the display, overlapping each other and the zone edges.

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "core/placement/placement_policy.h"

namespace tessiva {
namespace {

std::vector<Rect> grid_zones_3x3() {
    std::vector<Rect> zones;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) zones.push_back(Rect{col * 640.0, row * 360.0, 640, 360});
    return zones;
}

std::vector<Rect> scattered_windows(int count) {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> x(-100, 1800), y(-50, 1000), w(200, 1200), h(150, 800);
    std::vector<Rect> windows;
    for (int i = 0; i < count; ++i) windows.push_back(Rect{x(random), y(random), w(random), h(random)});
    return windows;
}

void BM_CoverageFractions9Zones100Windows(benchmark::State& state) {
    const std::vector<Rect> zones = grid_zones_3x3();
    const std::vector<Rect> windows = scattered_windows(100);
    for (auto _ : state) {
        std::vector<double> fractions = coverage_fractions(zones, windows);
        benchmark::DoNotOptimize(fractions.data());
    }
}
BENCHMARK(BM_CoverageFractions9Zones100Windows)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tessiva
