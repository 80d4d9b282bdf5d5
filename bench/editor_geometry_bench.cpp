#include <benchmark/benchmark.h>

#include <vector>

#include "core/editor/editor_geometry.h"

namespace tessiva::editor_geometry {
namespace {

// A side x side grid of zones, the shape the editor's grid command makes.
std::vector<Rect> grid_zones(int side) {
    std::vector<Rect> zones;
    for (int r = 0; r < side; ++r) {
        for (int c = 0; c < side; ++c) {
            zones.push_back({static_cast<double>(c) / side, static_cast<double>(r) / side, 1.0 / side, 1.0 / side});
        }
    }
    return zones;
}

// One pointer motion of a drag: the move, then the alignment against every
// other zone. Argument: zones per side.
void BM_DragStep(benchmark::State& state) {
    const std::vector<Rect> zones = grid_zones(static_cast<int>(state.range(0)));
    const std::vector<Rect> others(zones.begin() + 1, zones.end());
    const SnapTolerance tolerance{10.0 / 1652, 10.0 / 874};
    double dx = 0;
    for (auto _ : state) {
        dx = dx > 0.5 ? 0 : dx + 0.001;
        const Rect proposed = transform(zones[0], dx, dx / 2, "move", {0.03, 0.05});
        Snapped snapped = magnetic(proposed, others, tolerance, "move", {0.03, 0.05});
        benchmark::DoNotOptimize(snapped);
    }
}
BENCHMARK(BM_DragStep)->Arg(3)->Arg(10);

// The invalid set of one draw: every zone against all the others.
void BM_InvalidZones(benchmark::State& state) {
    const std::vector<Rect> zones = grid_zones(static_cast<int>(state.range(0)));
    std::vector<Rect> others;
    for (auto _ : state) {
        int invalid = 0;
        for (std::size_t i = 0; i < zones.size(); ++i) {
            others.assign(zones.begin(), zones.end());
            others.erase(others.begin() + static_cast<std::ptrdiff_t>(i));
            invalid += overlaps(zones[i], others) ? 1 : 0;
        }
        benchmark::DoNotOptimize(invalid);
    }
}
BENCHMARK(BM_InvalidZones)->Arg(3)->Arg(10);

// Hover over a 3 x 3 grid on a 1652 x 874 workspace: the pointer misses all
// but the last zone tried.
void BM_HitTestNineZones(benchmark::State& state) {
    std::vector<Rect> pixels;
    for (const Rect& z : grid_zones(3)) pixels.push_back({z.x * 1652, z.y * 874, z.w * 1652, z.h * 874});
    for (auto _ : state) {
        std::optional<std::string_view> handle;
        for (auto it = pixels.rbegin(); it != pixels.rend() && !handle; ++it) handle = hit_handle(*it, 100, 100, 9);
        benchmark::DoNotOptimize(handle);
    }
}
BENCHMARK(BM_HitTestNineZones);

}  // namespace
}  // namespace tessiva::editor_geometry
