// The shell's two per-tick duties that must stay cheap: gap protection for a
// group of eight during a resize that needs the full bisection, and a tick
// with fifty placed windows and nothing to do.
#include <benchmark/benchmark.h>

#include "shell/fake_services.h"
// The simulated desktop of the shell's tests, compiled into the benchmark.
#include "shell/sim_desktop.h"

namespace tessiva::test {
namespace {

// Eight windows in a 4 x 2 grid; the first is pulled far past its neighbour,
// so the resize is cut back by bisection.
void BM_EnforceEightWindowsFullBisection(benchmark::State& state) {
    Harness h;
    edit_settings(*h.shell, [&](Json& d) { d["layouts"]["My workspace"]["zones"] = grid(4, 2); });
    std::vector<WindowHandle> windows;
    for (int zone = 0; zone < 8; ++zone) windows.push_back(h.placed(zone));
    const WindowHandle first = windows[0];
    h.shell->move_start(first, true);
    const Rect initial = h.shell->managed().at(first);
    Rect pulled = initial;
    pulled.w += 300;
    for (auto _ : state) {
        h.desktop.user_set(first, pulled);
        h.shell->enforce(first);
        if (h.shell->managed().at(first) != initial) state.SkipWithError("the resize was not cut back");
    }
}
BENCHMARK(BM_EnforceEightWindowsFullBisection)->Unit(benchmark::kMicrosecond);

void BM_IdleTickFiftyPlacedWindows(benchmark::State& state) {
    Harness h;
    edit_settings(*h.shell, [&](Json& d) { d["highlight"]["enabled"] = true; });
    for (int i = 0; i < 50; ++i) h.placed(i % 4);
    h.desktop.foreground = h.shell->managed().keys().back();
    h.shell->start();
    h.time.advance(30);
    for (auto _ : state) h.time.advance(30);  // exactly one tick per iteration
    if (h.shell->paused() || !h.views.notices.empty()) state.SkipWithError("the tick did something");
}
BENCHMARK(BM_IdleTickFiftyPlacedWindows)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tessiva::test
