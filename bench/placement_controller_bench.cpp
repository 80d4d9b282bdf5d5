// One scan of a busy desktop: 200 ordinary windows, 20 of them held by Keep
// rules (four programs, five windows each, all in their zones), nothing new
// to place. The second benchmark makes only the desktop queries such a scan
// makes, so the controller's own share is the difference.

#include <benchmark/benchmark.h>

#include <random>

#include "shell/controller_fixture.h"

namespace tessiva::test {
namespace {

// Builds a settled desktop and times a controller scan over it, then the bare desktop queries for
// comparison. Setup opens 180 windows with separate process ids, adds four rules with five windows
// each, takes the baseline and reapplies each program; both benchmarks start from this same scene.
// The scan benchmark checks afterwards that nothing was placed, so a wrong scene is reported as an
// error.
struct BusyDesktop {
    BusyDesktop() {
        std::mt19937 random(11);
        std::uniform_real_distribution<double> x(0, 1500), y(0, 700), w(200, 900), h(150, 600);
        // Braces evaluate the draws from left to right, so with the fixed seed each BusyDesktop
        // gets the same rectangles.
        for (int i = 0; i < 180; ++i)
            harness.open(Rect{x(random), y(random), w(random), h(random)}, 1000 + static_cast<std::uint32_t>(i));
        const double points[4][2] = {{0.25, 0.25}, {0.75, 0.25}, {0.25, 0.75}, {0.75, 0.75}};
        for (std::uint32_t program = 0; program < 4; ++program) {
            harness.add_rule(rule(200 + program, points[program][0], points[program][1], true));
            for (int i = 0; i < 5; ++i) harness.open(Rect{x(random), y(random), 500, 400}, 200 + program);
        }
        harness.controller->baseline();
        for (std::uint32_t program = 0; program < 4; ++program) harness.controller->reapply(program_of(200 + program));
    }
    ControllerHarness harness;
};

void BM_ScanBusyDesktopNothingToPlace(benchmark::State& state) {
    BusyDesktop scene;
    PlacementController& controller = *scene.harness.controller;
    // Taken after setup, so only placements made by the timed scans count in the check below.
    const std::size_t places = scene.harness.desktop.place_calls.size();
    for (auto _ : state) {
        controller.scan(true);
        benchmark::DoNotOptimize(controller.snapshots.data());
    }
    if (controller.snapshots.size() != 200 || controller.sticky.size() != 20 ||
        scene.harness.desktop.place_calls.size() != places || !controller.pending.empty())
        state.SkipWithError("the scene is not what this benchmark measures");
    // The count of 20 alone would not reveal a window that still has an entry but whose status is
    // no longer kept.
    for (const auto& [hwnd, keep] : controller.sticky)
        if (keep.status != KeepStatus::kept) state.SkipWithError("a Keep window is not held");
}
BENCHMARK(BM_ScanBusyDesktopNothingToPlace)->Unit(benchmark::kMicrosecond);

void BM_ScanDesktopQueriesOnly(benchmark::State& state) {
    BusyDesktop scene;
    PlacementController& controller = *scene.harness.controller;
    ControllerDesktop& desktop = scene.harness.desktop;
    const DisplayList displays = scene.harness.shell->displays;
    for (auto _ : state) {
        std::vector<WindowSnapshot> list =
            desktop.window_snapshots(std::nullopt, displays, WindowFacts::may_be_kept);
        std::uint32_t sum = 0;
        // Asks for the process id only if the window still exists; using the sum keeps the loop
        // from being optimised away.
        for (const auto& [hwnd, pid] : controller.seen) sum += desktop.is_window(hwnd) ? desktop.pid(hwnd) : 0;
        benchmark::DoNotOptimize(list.data());
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_ScanDesktopQueriesOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tessiva::test
