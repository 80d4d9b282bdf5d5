// A keyboard move at 3840 x 2160: from the drained shortcut identifier,
// through the tick, the zone choice and drop_window, to the move call of the
// (simulated) desktop, with twenty other windows placed.
#include <benchmark/benchmark.h>

#include "shell/fake_services.h"
#include "shell/sim_desktop.h"

namespace tessiva::test {
namespace {

DisplayRecord uhd_display() {
    return DisplayRecord{"\\\\.\\DISPLAY1", Rect{0, 0, 3840, 2100}, Rect{0, 0, 3840, 2160}, true, 1.5};
}

void keyboard_move(benchmark::State& state, int shortcut) {
    Harness h(true, {uhd_display()});
    edit_settings(*h.shell, [&](Json& d) { d["layouts"]["My workspace"]["zones"] = grid(3, 3); });
    for (int i = 0; i < 20; ++i) {
        const WindowHandle other = h.window({100.0 + i, 100, 800, 600});
        h.shell->drop_window(other, i % 9, uhd_display(), h.preset());
    }
    const WindowHandle hwnd = h.window({900, 700, 1200, 800});
    h.desktop.foreground = hwnd;
    h.shell->start();
    h.time.advance(30);
    h.desktop.place_calls.clear();
    std::size_t moves = 0;
    for (auto _ : state) {
        h.events.next.shortcuts = {shortcut};
        h.time.advance(30);  // exactly one tick
        moves += h.desktop.place_calls.size();
        h.desktop.place_calls.clear();
    }
    if (moves != static_cast<std::size_t>(state.iterations()) || !h.shell->is_placed(hwnd))
        state.SkipWithError("the window did not move on every press");
}

void BM_KeyboardNextZoneAt3840x2160(benchmark::State& state) { keyboard_move(state, ACTION_SHORTCUT_NEXT_ZONE); }
BENCHMARK(BM_KeyboardNextZoneAt3840x2160)->Unit(benchmark::kMicrosecond);

// Zone 5 and zone 6 in turn, so that every press moves the window.
void BM_KeyboardZoneNumberAt3840x2160(benchmark::State& state) {
    Harness h(true, {uhd_display()});
    edit_settings(*h.shell, [&](Json& d) { d["layouts"]["My workspace"]["zones"] = grid(3, 3); });
    const WindowHandle hwnd = h.window({900, 700, 1200, 800});
    h.desktop.foreground = hwnd;
    h.shell->start();
    h.time.advance(30);
    int zone = 4;
    for (auto _ : state) {
        h.events.next.shortcuts = {ACTION_SHORTCUT_FIRST_ZONE + zone};
        h.time.advance(30);
        zone = zone == 4 ? 5 : 4;
        h.desktop.place_calls.clear();
    }
    if (!h.shell->is_placed(hwnd)) state.SkipWithError("the window was not moved");
}
BENCHMARK(BM_KeyboardZoneNumberAt3840x2160)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tessiva::test
