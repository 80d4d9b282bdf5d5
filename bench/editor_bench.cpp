// The zone editor's portable costs on a 3840 x 2160 display: the two blends
// of the screenshot at opening, the first full composition, and one pointer
// move while dragging a handle with the redraw it causes (model, drawing,
// scene diff and recomposition of what changed).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "floor_timing.h"
#include "imaging/pictures/editor_drawing.h"

namespace tessiva {
namespace {

// Times two moments of the zone editor on synthetic data: opening it, and one step of a drag.
// Small builders supply desktop pixels, a display, four zones and a stub label; both benchmarks
// feed them to EditorModel, pass draw_editor's result to EditorScene::update and render into a
// canvas. The opening case repeats that whole chain, while the drag case builds it once and then
// times only the changes.
constexpr int kWidth = 3840, kHeight = 2160;

std::vector<std::uint8_t> desktop() {
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(kWidth) * kHeight * 3);
    for (std::size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<std::uint8_t>(i * 31 / 7);
    return rgb;
}

DisplayRecord display() {
    DisplayRecord d;
    d.screen = {0, 0, kWidth, kHeight};
    d.work = {0, 0, kWidth, kHeight - 80};
    d.scale = 2;
    return d;
}

Json four_zones() {
    Json zones = Json::array();
    for (double y : {0.0, 0.5})
        for (double x : {0.0, 0.5}) zones.push_back(Json{{"x", x}, {"y", y}, {"w", 0.5}, {"h", 0.5}});
    return Json{{"zones", zones}, {"margins", Json{{"left", 3}, {"right", 3}, {"top", 3}, {"bottom", 3}}}, {"gap", 10}};
}

// The same desktop as a DIB section holds it, one 0x00RRGGBB word a pixel.
std::vector<std::uint32_t> desktop_words() {
    const auto rgb = desktop();
    std::vector<std::uint32_t> words(static_cast<std::size_t>(kWidth) * kHeight);
    // Red lands in bits 16 to 23, green in 8 to 15, blue in the lowest eight; the first pixel's
    // bytes 0, 4 and 8 become 0x00000408.
    for (std::size_t i = 0; i < words.size(); ++i)
        words[i] = (std::uint32_t{rgb[i * 3]} << 16) | (std::uint32_t{rgb[i * 3 + 1]} << 8) | rgb[i * 3 + 2];
    return words;
}

// Every text gets the same solid 20 x 30 mask, so rasterising glyphs stays out of the timings.
LabelSource labels() {
    auto mask = std::make_shared<Mask>(20, 30, std::uint8_t{255});
    return [mask](const std::string&) { return mask; };
}

void BM_EditorOpeningBlendsAndFirstDraw(benchmark::State& state) {
    // The editor blends the captured bitmap's words.
    const auto words = desktop_words();
    const OverlayStyle style;
    std::vector<std::uint32_t> canvas(words.size());
    for (auto _ : state) {
        ShadeAndTint blends =
            blend_shade_and_tint(words.data(), kWidth, kWidth, kHeight, style.shade, 0.5, style.fill, 0.2);
        EditorScene scene(std::make_shared<ScenePixels>(std::move(blends.shade)),
                          std::make_shared<ScenePixels>(std::move(blends.tint)));
        EditorModel model("P", four_zones(), display());
        ZonePatches patches;
        scene.update(draw_editor(model, style, kWidth, kHeight, patches, labels(), {}));
        scene.render({0, 0, kWidth, kHeight}, canvas.data(), kWidth);
        benchmark::DoNotOptimize(canvas.data());
    }
}
BENCHMARK(BM_EditorOpeningBlendsAndFirstDraw)->Unit(benchmark::kMillisecond);

// The pixels one drag step changes, as runs of rows [x0, x1).
struct ChangedRun {
    int y = 0, x0 = 0, x1 = 0;
};

// Appends the runs of pixels that differ between before and after within
// box; both are whole canvases of kWidth pixels a row.
void changed_runs(const std::vector<std::uint32_t>& before, const std::vector<std::uint32_t>& after, PixelBox box,
                  std::vector<ChangedRun>& out) {
    for (int y = box.top; y < box.bottom; ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * kWidth;
        for (int x = box.left; x < box.right;) {
            if (before[row + x] == after[row + x]) {
                ++x;
                continue;
            }
            const int first = x;
            while (x < box.right && before[row + x] != after[row + x]) ++x;
            out.push_back({y, first, x});
        }
    }
}

// Drags the right edge of the top-left zone left 3 pixels a step (a cycle
// of 200 steps, the last one jumping back). Floor: writing only the pixels
// a step changes, row run by row run into the same canvas, averaged over
// the cycle. The changed pixels are found by comparing the canvas before
// and after each step inside the boxes the scene redrew: the editor's tests
// hold that nothing outside them differs from a full redraw.
void BM_EditorDragStepWithRedraw(benchmark::State& state) {
    const auto rgb = desktop();
    const OverlayStyle style;
    auto shade = std::make_shared<ScenePixels>(blend_with_color(rgb.data(), kWidth, kHeight, style.shade, 0.5));
    auto tint = std::make_shared<ScenePixels>(blend_with_color(rgb.data(), kWidth, kHeight, style.fill, 0.2));
    EditorScene scene(shade, tint);
    EditorModel model("P", four_zones(), display());
    ZonePatches patches;
    // The editor keeps one mask per zone number while it is open.
    const LabelSource numbers = labels();
    std::vector<std::uint32_t> canvas(static_cast<std::size_t>(kWidth) * kHeight);
    scene.update(draw_editor(model, style, kWidth, kHeight, patches, numbers, {}));
    scene.render({0, 0, kWidth, kHeight}, canvas.data(), kWidth);
    const Rect r = model.display_rects()[0];
    const double x0 = r.right(), y0 = r.y + r.h / 2;
    model.press(x0, y0);
    constexpr int kCycle = 200;
    int step = 0;
    auto drag_step = [&] {
        step = (step + 1) % kCycle;
        model.motion(x0 - 3 * step, y0, false);
        return scene.update(draw_editor(model, style, kWidth, kHeight, patches, numbers, {}));
    };

    // One cycle to find what each step changes; it ends where the timed
    // loop starts.
    std::vector<std::vector<ChangedRun>> cycle(kCycle);
    std::vector<std::uint32_t> before = canvas;
    std::size_t changed_pixels = 0;
    for (auto& runs : cycle) {
        const std::vector<PixelBox> boxes = drag_step();
        for (const PixelBox& box : boxes) scene.render(box, canvas.data(), kWidth);
        for (const PixelBox& box : boxes) changed_runs(before, canvas, box, runs);
        // Overlapping boxes find a pixel twice: keep each once.
        std::sort(runs.begin(), runs.end(), [](const ChangedRun& a, const ChangedRun& b) {
            return a.y != b.y ? a.y < b.y : a.x0 < b.x0;
        });
        std::vector<ChangedRun> merged;
        for (const ChangedRun& run : runs) {
            if (!merged.empty() && merged.back().y == run.y && run.x0 <= merged.back().x1)
                merged.back().x1 = std::max(merged.back().x1, run.x1);
            else
                merged.push_back(run);
        }
        runs = std::move(merged);
        for (const ChangedRun& run : runs) changed_pixels += static_cast<std::size_t>(run.x1 - run.x0);
        for (const PixelBox& box : boxes)
            for (int y = box.top; y < box.bottom; ++y)
                std::copy_n(canvas.begin() + static_cast<std::ptrdiff_t>(y) * kWidth + box.left, box.width(),
                            before.begin() + static_cast<std::ptrdiff_t>(y) * kWidth + box.left);
    }
    const double floor = bench::best_of(20, [&] {
                             for (const auto& runs : cycle)
                                 for (const ChangedRun& run : runs)
                                     std::memset(canvas.data() + static_cast<std::size_t>(run.y) * kWidth + run.x0,
                                                 0x5a, static_cast<std::size_t>(run.x1 - run.x0) * 4);
                             benchmark::DoNotOptimize(canvas.data());
                             benchmark::ClobberMemory();
                         }) /
                         kCycle;
    scene.render({0, 0, kWidth, kHeight}, canvas.data(), kWidth);  // over the floor's writes

    bench::timed_against_floor(
        state, floor,
        [&] {
            for (const PixelBox& box : drag_step()) scene.render(box, canvas.data(), kWidth);
            benchmark::DoNotOptimize(canvas.data());
        },
        benchmark::kMicrosecond);
    state.counters["changed_px"] = static_cast<double>(changed_pixels) / kCycle;
}
BENCHMARK(BM_EditorDragStepWithRedraw)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tessiva
