// The editor's pictures: the two blends of the frozen desktop, the zone
// patch, the patch cache and the scene whose partial redraws must give the
// same pixels as drawing everything again.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "imaging/pictures/editor_drawing.h"
#include "imaging/pictures/editor_pictures.h"
#include "imaging/pictures/editor_scene.h"

namespace tessiva {
namespace {

// A desktop picture with some structure, so misplaced pixels show.
std::vector<std::uint8_t> desktop(int w, int h) {
    // Three bytes per pixel, rows without padding, as the blends read it.
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * w + x) * 3];
            // The cast wraps at 256: x = 37 gives 259, stored as 3. Neighbouring columns still
            // differ.
            p[0] = static_cast<std::uint8_t>(x * 7);
            p[1] = static_cast<std::uint8_t>(y * 5);
            p[2] = static_cast<std::uint8_t>((x + y) * 3);
        }
    return rgb;
}

TEST(EditorPictures, BlendMixesTheScreenshotWithTheColourAtTheWeight) {
    const std::uint8_t rgb[] = {200, 100, 0, 0, 0, 0};
    const ScenePixels shade = blend_with_color(rgb, 2, 1, Rgb{0, 0, 0}, 0.5);
    EXPECT_EQ(unpack_pixel(shade.at(0, 0)), (Rgb{100, 50, 0}));
    const ScenePixels tint = blend_with_color(rgb, 2, 1, Rgb{255, 255, 255}, 0.2);
    // 200 * 0.8 + 255 * 0.2 = 160 + 51 = 211; likewise 80 + 51 = 131 and 0 + 51 = 51.
    EXPECT_EQ(unpack_pixel(tint.at(0, 0)), (Rgb{211, 131, 51}));
    EXPECT_EQ(unpack_pixel(tint.at(1, 0)), (Rgb{51, 51, 51}));
    EXPECT_EQ(tint.at(1, 0) >> 24, 0xFFu);  // opaque
    // Making both pictures in one call must give the same pixels as two separate blends.
    const ShadeAndTint both = blend_shade_and_tint(rgb, 2, 1, Rgb{0, 0, 0}, 0.5, Rgb{255, 255, 255}, 0.2);
    EXPECT_EQ(both.shade.pixels, shade.pixels);
    EXPECT_EQ(both.tint.pixels, tint.pixels);
}

TEST(EditorPictures, BlendReadsDibWordsAsTheSameColoursWithTheirRowStride) {
    // Two rows of two pixels as a DIB section holds them, with a third word
    // per row that is not part of the picture; the top byte is ignored.
    const std::uint32_t words[] = {0x00C86400u, 0x7F000000u, 0xDEADBEEFu,
                                   0xFF0A141Eu, 0x00FFFFFFu, 0xDEADBEEFu};
    // The same picture as bytes: 0x00C86400 is 200, 100, 0 and 0xFF0A141E is 10, 20, 30.
    const std::uint8_t rgb[] = {200, 100, 0, 0, 0, 0, 10, 20, 30, 255, 255, 255};
    // The stride of 3 counts words, not bytes. If the width of 2 were used instead, the second row
    // would start at the padding word 0xDEADBEEF.
    const ShadeAndTint from_words = blend_shade_and_tint(words, 3, 2, 2, Rgb{0, 0, 0}, 0.5, Rgb{255, 255, 255}, 0.2);
    const ShadeAndTint from_rgb = blend_shade_and_tint(rgb, 2, 2, Rgb{0, 0, 0}, 0.5, Rgb{255, 255, 255}, 0.2);
    ASSERT_EQ(from_words.shade.width, 2);
    ASSERT_EQ(from_words.shade.height, 2);
    EXPECT_EQ(from_words.shade.pixels, from_rgb.shade.pixels);
    EXPECT_EQ(from_words.tint.pixels, from_rgb.tint.pixels);
    EXPECT_EQ(unpack_pixel(from_words.shade.at(0, 1)), (Rgb{5, 10, 15}));
    // White mixed with white stays white, and the result is opaque although the source word's top
    // byte is 0.
    EXPECT_EQ(from_words.tint.at(1, 1), 0xFFFFFFFFu);
}

TEST(EditorPictures, ADisplaySizedBlendInBandsMatchesTheBlendOfEachPixel) {
    // Large enough to be split across threads, with a height the bands do
    // not divide evenly.
    const int w = 1283, h = 1001;
    const auto rgb = desktop(w, h);
    std::vector<std::uint32_t> words(static_cast<std::size_t>(w) * h);
    // Packed as 0x00RRGGBB, the word layout the DIB overload reads.
    for (std::size_t i = 0; i < words.size(); ++i)
        words[i] = (std::uint32_t{rgb[i * 3]} << 16) | (std::uint32_t{rgb[i * 3 + 1]} << 8) | rgb[i * 3 + 2];
    const ScenePixels shade = blend_with_color(rgb.data(), w, h, Rgb{10, 20, 30}, 0.5);
    const ScenePixels tint = blend_with_color(rgb.data(), w, h, Rgb{255, 255, 255}, 0.2);
    const ShadeAndTint from_rgb = blend_shade_and_tint(rgb.data(), w, h, Rgb{10, 20, 30}, 0.5, Rgb{255, 255, 255}, 0.2);
    const ShadeAndTint from_words =
        blend_shade_and_tint(words.data(), w, w, h, Rgb{10, 20, 30}, 0.5, Rgb{255, 255, 255}, 0.2);
    EXPECT_TRUE(from_rgb.shade.pixels == shade.pixels);
    EXPECT_TRUE(from_rgb.tint.pixels == tint.pixels);
    EXPECT_TRUE(from_words.shade.pixels == shade.pixels);
    EXPECT_TRUE(from_words.tint.pixels == tint.pixels);
}

TEST(EditorPictures, PatchShowsTheTintInsideTheRoundedBoxWithAnOutline) {
    const auto rgb = desktop(60, 40);
    const ScenePixels tint = blend_with_color(rgb.data(), 60, 40, Rgb{255, 255, 255}, 0.2);
    const Rgb ink{255, 179, 0};
    // The box is in picture coordinates, the patch in its own: patch (0, 0) is picture (10, 5).
    const Image patch = rounded_zone_patch(tint, PixelBox{10, 5, 50, 35}, 8, ink, 2);
    ASSERT_EQ(patch.width(), 40);
    ASSERT_EQ(patch.height(), 30);
    EXPECT_EQ(patch.at(0, 0).a, 0);      // the corner shows what is beneath
    EXPECT_EQ(patch.at(39, 29).a, 0);
    EXPECT_EQ(patch.at(20, 0), Rgba(ink, 255));  // two pixels of outline
    EXPECT_EQ(patch.at(20, 1), Rgba(ink, 255));
    // First row inside the outline. Patch (20, 2) shows picture (10 + 20, 5 + 2) = (30, 7).
    EXPECT_EQ(patch.at(20, 2), Rgba(unpack_pixel(tint.at(30, 7)), 255));
    EXPECT_EQ(patch.at(20, 15), Rgba(unpack_pixel(tint.at(30, 20)), 255));
}

TEST(EditorPictures, PatchRadiusIsLimitedByTheShorterSide) {
    const auto small = zone_patch({PixelBox{0, 0, 40, 10}, 50, 1, Rgb{}});
    // 4.5 is (10 - 1) / 2: the shorter side less the border width, halved.
    EXPECT_DOUBLE_EQ(small->radius, 4.5);
    const auto negative = zone_patch({PixelBox{0, 0, 40, 40}, -3, 1, Rgb{}});
    EXPECT_DOUBLE_EQ(negative->radius, 0);
}

TEST(ZonePatches, RebuildsOnlyWhenTheKeyChanges) {
    ZonePatches patches;
    const ZonePatchKey key{PixelBox{0, 0, 100, 80}, 8, 1, Rgb{255, 179, 0}};
    auto first = patches.get(0, key);
    // Equal pointers, not just equal patches: the stored patch is handed out again.
    EXPECT_EQ(patches.get(0, key), first);
    EXPECT_EQ(patches.builds(), 1u);
    ZonePatchKey other = key;
    // The changes add up in other, so each get differs from the one before in a single field. Four
    // such changes after the first build make the 5 builds expected below; a field left out of the
    // key comparison would lower the count.
    other.ink = INVALID_INK;
    EXPECT_NE(patches.get(0, other), first);
    other.border_width = 2;
    patches.get(0, other);
    other.radius = 12;
    patches.get(0, other);
    other.box.right = 101;
    patches.get(0, other);
    EXPECT_EQ(patches.builds(), 5u);
    patches.truncate(0);
    EXPECT_EQ(patches.size(), 0u);
}

DisplayRecord small_display() {
    DisplayRecord d;
    d.screen = {0, 0, 400, 300};
    d.work = {0, 0, 400, 300};
    d.scale = 1;
    return d;
}

// Two halves of the display side by side, in fractions of its size, while margins and gap are in
// pixels.
Json two_columns() {
    return Json{{"zones", Json::array({Json{{"x", 0}, {"y", 0}, {"w", 0.5}, {"h", 1}},
                                       Json{{"x", 0.5}, {"y", 0}, {"w", 0.5}, {"h", 1}}})},
                {"margins", Json{{"left", 5}, {"right", 5}, {"top", 5}, {"bottom", 5}}},
                {"gap", 10}};
}

// Every text gets the same mask, so the scenes do not depend on fonts. The lambda holds a share of
// the mask, which keeps it alive after this function returns.
LabelSource square_labels() {
    auto mask = std::make_shared<Mask>(6, 9, std::uint8_t{200});
    return [mask](const std::string&) { return mask; };
}

// Counts patch builds over three drawings with one cache. A build too many means a zone was
// redrawn without need, one too few that a stale patch was kept.
TEST(EditorDrawing, ADragRebuildsOnlyTheDraggedZonesPatch) {
    EditorModel model("P", two_columns(), small_display());
    ZonePatches patches;
    draw_editor(model, OverlayStyle{}, 400, 300, patches, square_labels(), {});
    EXPECT_EQ(patches.builds(), 2u);
    // Asserted, because without a hit the motion below would drag nothing and the counts would
    // mean little.
    ASSERT_TRUE(model.press(100, 285));  // zone 1's bottom edge
    model.motion(100, 250, true);
    draw_editor(model, OverlayStyle{}, 400, 300, patches, square_labels(), {});
    // Only the first zone's box has changed: 2 + 1 = 3.
    EXPECT_EQ(patches.builds(), 3u);
    // Moving it into its neighbour makes both invalid: both change colour.
    model.release();
    // The halves meet at x = 200, and half the gap of 10 puts this edge at 195.
    ASSERT_TRUE(model.press(195, 100));  // its right edge
    model.motion(260, 100, true);
    const SceneContent scene = draw_editor(model, OverlayStyle{}, 400, 300, patches, square_labels(), {});
    // Two more builds: the dragged zone has a new box and ink, its neighbour a new ink only.
    EXPECT_EQ(patches.builds(), 5u);
    // Index 1 is the neighbour, which was not dragged, so its colour shows that both zones of an
    // overlap are marked.
    EXPECT_EQ(scene.zones[1]->key.ink, INVALID_INK);
    EXPECT_EQ(scene.labels[1].ink, INVALID_INK);
}

TEST(EditorDrawing, HandlesSitOnTheSelectedZonesCornersAndMidpoints) {
    const auto centres = handle_centres(Rect{10, 20, 100, 50});
    // Clockwise from the top left. The rectangle is x, y, width, height, so the midpoints are 10 +
    // 100 / 2 = 60 and 20 + 50 / 2 = 45.
    const std::vector<SceneHandle> expected{{10, 20}, {60, 20}, {110, 20}, {110, 45},
                                            {110, 70}, {60, 70}, {10, 70}, {10, 45}};
    EXPECT_EQ(centres, expected);
    EditorModel model("P", two_columns(), small_display());
    model.next_zone(1);
    ZonePatches patches;
    DisplayRecord big = small_display();
    big.scale = 1.5;
    EditorModel scaled("P", two_columns(), big);
    // A null label source is allowed and gives a scene without labels. The model has had no press
    // or key, yet a zone is selected and gets its eight handles.
    const SceneContent scene = draw_editor(scaled, OverlayStyle{}, 400, 300, patches, nullptr, {});
    EXPECT_EQ(scene.handle_radius, 6);
    EXPECT_EQ(scene.handles.size(), 8u);
    EXPECT_TRUE(scene.labels.empty());
}

// Full redraw of the content into a fresh buffer.
std::vector<std::uint32_t> full(const EditorScene& scene) {
    std::vector<std::uint32_t> out(static_cast<std::size_t>(scene.width()) * scene.height());
    // The last argument is the row length of the buffer in pixels. The buffer stands for the whole
    // picture, so a smaller box is written at its own place in it, as the partial redraws below
    // need.
    scene.render({0, 0, scene.width(), scene.height()}, out.data(), scene.width());
    return out;
}

// Keeps one frame through a chain of edits and repaints only the boxes update reports. After each
// step the frame must equal a full redraw; a box that is too small or left out leaves old pixels
// behind and fails.
TEST(EditorScene, PartialRedrawsGiveTheSamePixelsAsAFullRedraw) {
    const int w = 400, h = 300;
    const auto rgb = desktop(w, h);
    OverlayStyle style;
    auto shade = std::make_shared<ScenePixels>(blend_with_color(rgb.data(), w, h, style.shade, 0.5));
    auto tint = std::make_shared<ScenePixels>(blend_with_color(rgb.data(), w, h, style.fill, 0.2));
    EditorScene scene(shade, tint);
    EditorModel model("P", two_columns(), small_display());
    ZonePatches patches;
    auto panel_surface = std::make_shared<Image>(120, 40, Rgba(10, 20, 30, 255));
    // A fully clear and a partly clear pixel. Painting the panel over the old frame would blend
    // the second one twice, so a redraw has to restore what lies beneath first.
    panel_surface->at(0, 0) = Rgba(0, 0, 0, 0);
    panel_surface->at(1, 0) = Rgba(200, 200, 200, 100);
    std::vector<ScenePanel> panels{{140, 12, panel_surface}};

    // The scene needs content before it can be rendered. The boxes returned here are ignored
    // because the whole frame is drawn next.
    scene.update(draw_editor(model, style, w, h, patches, square_labels(), panels));
    std::vector<std::uint32_t> frame = full(scene);

    struct Step {
        const char* name;
        std::function<void()> act;
    };
    // The steps build on each other and must stay in this order: a drag begun in one step is still
    // held in the next until release is called. The lambdas change model and panels by reference,
    // and the loop draws from both.
    const Step steps[] = {
        {"move by 3 px", [&] { model.press(100, 150); model.motion(103, 151, true); }},
        {"resize far right", [&] { model.release(); model.press(185, 150); model.motion(290, 150, true); }},
        {"snap with a guide", [&] { model.motion(194, 150, false); }},
        {"release", [&] { model.release(); }},
        {"select the other zone", [&] { model.next_zone(1); }},
        {"split", [&] { model.add(); }},
        {"remove", [&] { model.remove(); }},
        {"grid", [&] { model.preset(2, 2); }},
        {"panel moved", [&] { panels[0].x = 20; panels[0].y = 200; }},
        {"nudge", [&] { model.keyboard(ArrowKey::right, true); }},
    };
    for (const Step& step : steps) {
        step.act();
        const auto dirty = scene.update(draw_editor(model, style, w, h, patches, square_labels(), panels));
        // Repaints into the frame left by the earlier steps, never into a fresh one; that is what
        // brings missed areas to light.
        for (const PixelBox& box : dirty) scene.render(box, frame.data(), w);
        EXPECT_EQ(frame, full(scene)) << step.name;
    }
}

TEST(EditorScene, AMoveDirtiesStripsAlongTheEdgesOnly) {
    const ZonePatchKey before{PixelBox{100, 100, 1100, 900}, 8, 1, Rgb{}};
    ZonePatchKey after = before;
    after.box = {103, 100, 1103, 900};
    const auto boxes = patch_change(*zone_patch(before), *zone_patch(after));
    // Overlapping boxes count twice, so the sum is never less than the area really covered.
    long area = 0;
    for (const PixelBox& b : boxes) area += static_cast<long>(b.width()) * b.height();
    EXPECT_LT(area, 1000L * 800 / 10);  // a tenth of the zone at most

    // Only the right edge moved: only its strip.
    after.box = {100, 100, 1140, 900};
    const auto right = patch_change(*zone_patch(before), *zone_patch(after));
    ASSERT_EQ(right.size(), 1u);
    // 9 is the radius of 8 plus the border of 1: the old rounded corners and outline there have to
    // be replaced by plain tint.
    EXPECT_EQ(right[0].left, 1100 - 9);
    EXPECT_EQ(right[0].right, 1140);
    // A new ink changes the outline all round.
    after = before;
    after.ink = INVALID_INK;
    // One strip for each side; the inside does not depend on the ink and is left alone.
    EXPECT_EQ(patch_change(*zone_patch(before), *zone_patch(after)).size(), 4u);
}

TEST(EditorScene, GuidesAreDashedFourOnFourOff) {
    const int w = 40, h = 40;
    const auto rgb = desktop(w, h);
    auto shade = std::make_shared<ScenePixels>(blend_with_color(rgb.data(), w, h, Rgb{0, 0, 0}, 0.5));
    // The shade also stands in for the tint, as this scene has no zones to show it.
    EditorScene scene(shade, shade);
    SceneContent content;
    // True makes a vertical guide, here at x = 10; false a horizontal one, at y = 30.
    content.guides = {{true, 10}, {false, 30}};
    content.guide_ink = Rgb{255, 179, 0};
    scene.update(content);
    const auto frame = full(scene);
    const std::uint32_t ink = pack_pixel(content.guide_ink);
    // Rows 0 to 3 are ink, 4 to 7 shade, and so on. The check stops at 16, well before the other
    // guide crosses at row 30.
    for (int y = 0; y < 16; ++y) EXPECT_EQ(frame[y * w + 10] == ink, (y / 4) % 2 == 0) << y;
    // Stops at 8 to stay clear of the vertical guide in column 10.
    for (int x = 0; x < 8; ++x) EXPECT_EQ(frame[30 * w + x] == ink, x < 4) << x;
    EXPECT_EQ(frame[5 * w + 11], shade->at(11, 5));
}

}  // namespace
}  // namespace tessiva
