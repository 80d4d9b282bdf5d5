#include <benchmark/benchmark.h>

#include <vector>

#include "core/layout/geometry.h"
#include "core/layout/group_resize.h"

namespace tessiva {
namespace {

// A 3 x 3 preset with the default spacing, as the settings file stores it.
Json nine_zone_preset() {
    return Json{{"name", "Nine"},
                {"zones", grid(3, 3)},
                {"margins", {{"left", 7.0}, {"right", 7.0}, {"top", 6.0}, {"bottom", 10.0}}},
                {"gap", 10.0},
                {"monitor", ""},
                {"protect", true},
                {"together", false},
                {"expand_outer", true},
                {"expand_inner", false}};
}

void BM_TargetsNineZones(benchmark::State& state) {
    const Json preset = nine_zone_preset();
    const Rect work{0, 0, 2560, 1400};
    for (auto _ : state) {
        std::vector<Rect> zones = targets(work, preset, false, 1.25);
        benchmark::DoNotOptimize(zones.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_TargetsNineZones);

// Eight columns 115 pixels wide with a 10-pixel gap; the first is dragged
// far past its neighbour, so the full change is refused and all 28
// bisection steps run.
void BM_ResizeGroupFullBisection(benchmark::State& state) {
    std::vector<Rect> old;
    for (int i = 0; i < 8; ++i) old.push_back({i * 125.0, 0, 115, 1000});
    const Rect bounds{0, 0, 995, 1000};
    const Rect proposed{0, 0, 700, 1000};
    for (auto _ : state) {
        std::vector<Rect> result = resize_group(old, 0, proposed, bounds, 10, {}, true);
        benchmark::DoNotOptimize(result.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ResizeGroupFullBisection);

}  // namespace
}  // namespace tessiva
