// The zone editor's portable costs on a 3840 x 2160 display: the two blends
// of the screenshot at opening, the first full composition, and one pointer
// move while dragging a handle with the redraw it causes (model, drawing,
// scene diff and recomposition of what changed).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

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

void BM_EditorDragStepWithRedraw(benchmark::State& state) {
    const auto rgb = desktop();
    const OverlayStyle style;
    auto shade = std::make_shared<ScenePixels>(blend_with_color(rgb.data(), kWidth, kHeight, style.shade, 0.5));
    auto tint = std::make_shared<ScenePixels>(blend_with_color(rgb.data(), kWidth, kHeight, style.fill, 0.2));
    EditorScene scene(shade, tint);
    EditorModel model("P", four_zones(), display());
    ZonePatches patches;
    std::vector<std::uint32_t> canvas(static_cast<std::size_t>(kWidth) * kHeight);
    // The first update and the full render come before timing, so that the loop's update has an
    // earlier drawing to compare with and the canvas already holds the pixels outside the returned
    // boxes.
    scene.update(draw_editor(model, style, kWidth, kHeight, patches, labels(), {}));
    scene.render({0, 0, kWidth, kHeight}, canvas.data(), kWidth);
    const Rect r = model.display_rects()[0];
    const double x0 = r.right(), y0 = r.y + r.h / 2;
    // Pressed once, halfway down the first zone's right edge, and not released, so all iterations
    // continue one drag.
    model.press(x0, y0);
    int step = 0;
    for (auto _ : state) {
        // Steps run from 1 to 199, then 0: the pointer moves left 3 pixels at a time until it is
        // 597 from the press point, then jumps back, so one iteration in 200 covers that whole
        // distance.
        step = (step + 1) % 200;
        model.motion(x0 - 3 * step, y0, false);
        for (const PixelBox& box : scene.update(draw_editor(model, style, kWidth, kHeight, patches, labels(), {})))
            scene.render(box, canvas.data(), kWidth);
        benchmark::DoNotOptimize(canvas.data());
    }
}
BENCHMARK(BM_EditorDragStepWithRedraw)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tessiva
