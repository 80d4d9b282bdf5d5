// The highlight following the foreground window, per tick: the shell's
// decision, the frame's layout and eight surface moves, with surfaces that
// only count what they are asked to do (their Win32 cost is measured by
// bench/windows/ui_figures.cpp).
#include <benchmark/benchmark.h>

#include "imaging/pictures/highlight_layout.h"
#include "shell/fake_services.h"
#include "shell/gesture_fixture.h"
#include "shell/highlight/highlight_surfaces.h"
// The simulated desktop of the shell's tests, compiled into the benchmark.
#include "shell/sim_desktop.h"

namespace tessiva::test {
namespace {

// What the Win32 highlight does with the shell's call, over counting surfaces.
class CountedHighlight final : public HighlightPort {
public:
    CountedHighlight()
        : surfaces_([this](const std::string&) { return std::make_unique<CountingSurface>(logs_[made_++]); }) {
        for (SurfaceLog& log : logs_) log.keep_image = false;
    }
    void show(const Rect& bounds, const HighlightStyle& style, double scale) override {
        surfaces_.show(bounds, style, scale);
    }
    void hide() override { surfaces_.hide(); }
    void close() override { surfaces_.close(); }
    int images() const {
        int n = 0;
        for (const SurfaceLog& log : logs_) n += log.images;
        return n;
    }
    int pushes() const {
        int n = 0;
        for (const SurfaceLog& log : logs_) n += log.pushes;
        return n;
    }

private:
    std::array<SurfaceLog, HIGHLIGHT_PIECES> logs_;
    int made_ = 0;
    HighlightSurfaces surfaces_;
};

// The largest style, so that any image built by mistake would show.
void BM_HighlightFollowsAMovingWindowPerTick(benchmark::State& state) {
    Harness h;
    CountedHighlight highlight;
    h.shell->services.highlight = &highlight;
    edit_settings(*h.shell, [](Json& d) {
        Json& style = d["highlight"];
        style["enabled"] = true;
        style["glow"] = true;
        style["thickness"] = 20;
        style["spread"] = 60;
        style["strength"] = 100;
        style["corner_radius"] = 32;
    });
    const WindowHandle window = h.window({300, 200, 900, 700});
    h.desktop.foreground = window;
    h.shell->update_highlight();
    const int images = highlight.images(), pushes = highlight.pushes();
    int step = 0;
    for (auto _ : state) {
        ++step;
        h.desktop.user_set(window, {300.0 + step % 200, 200, 900, 700});
        h.shell->update_highlight();
    }
    if (highlight.images() != images) state.SkipWithError("an image was built while moving");
    if (highlight.pushes() - pushes != 8 * step) state.SkipWithError("not eight moves per tick");
    state.counters["moves_per_tick"] = benchmark::Counter(double(highlight.pushes() - pushes) / step);
}
BENCHMARK(BM_HighlightFollowsAMovingWindowPerTick)->Unit(benchmark::kMicrosecond);

// The frame's geometry alone.
void BM_HighlightLayout(benchmark::State& state) {
    HighlightStyle style;
    style.glow = true;
    double x = 0;
    for (auto _ : state) benchmark::DoNotOptimize(highlight_layout(Rect{x += 1, 200, 900, 700}, style, 1.5));
}
BENCHMARK(BM_HighlightLayout)->Unit(benchmark::kNanosecond);

}  // namespace
}  // namespace tessiva::test
