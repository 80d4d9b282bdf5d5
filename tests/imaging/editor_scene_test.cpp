// The editor's pictures: the two blends of the frozen desktop, the zone
// patch, the patch cache and the scene whose partial redraws must give the
// same pixels as drawing everything again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "imaging/pictures/editor_drawing.h"
#include "imaging/pictures/editor_pictures.h"
#include "imaging/pictures/editor_scene.h"

namespace tessiva {
namespace {

// A desktop picture with some structure, so misplaced pixels show.
std::vector<std::uint8_t> desktop(int w, int h) {
    // Rows are packed at three bytes per pixel with no padding. The casts let the values wrap: red
    // at x = 37 is 259, stored as 3. Neighbouring columns still differ by 7 in red and by 3 in
    // blue, modulo 256, so a picture read one pixel off does not match.
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * w + x) * 3];
            p[0] = static_cast<std::uint8_t>(x * 7);
            p[1] = static_cast<std::uint8_t>(y * 5);
            p[2] = static_cast<std::uint8_t>((x + y) * 3);
        }
    return rgb;
}

TEST(EditorPictures, BlendMixesTheScreenshotWithTheColourAtTheWeight) {
    const std::uint8_t rgb[] = {200, 100, 0, 0, 0, 0};
    // The weight is the colour's share and the rest is the screenshot's: at 0.5 with black, 200
    // becomes 200 * 0.5 + 0 = 100.
    const ScenePixels shade = blend_with_color(rgb, 2, 1, Rgb{0, 0, 0}, 0.5);
    EXPECT_EQ(unpack_pixel(shade.at(0, 0)), (Rgb{100, 50, 0}));
    // At 0.2 with white each channel is 0.8 of the screenshot plus 51: 200 gives 160 + 51 = 211,
    // 100 gives 131 and 0 gives 51, so even black pixels take on some of the colour.
    const ScenePixels tint = blend_with_color(rgb, 2, 1, Rgb{255, 255, 255}, 0.2);
    EXPECT_EQ(unpack_pixel(tint.at(0, 0)), (Rgb{211, 131, 51}));
    EXPECT_EQ(unpack_pixel(tint.at(1, 0)), (Rgb{51, 51, 51}));
    EXPECT_EQ(tint.at(1, 0) >> 24, 0xFFu);  // opaque
    // The combined call has to give exactly what the two separate blends give, not merely
    // something close, since whole pixel vectors are compared.
    const ShadeAndTint both = blend_shade_and_tint(rgb, 2, 1, Rgb{0, 0, 0}, 0.5, Rgb{255, 255, 255}, 0.2);
    EXPECT_EQ(both.shade.pixels, shade.pixels);
    EXPECT_EQ(both.tint.pixels, tint.pixels);
}

TEST(EditorPictures, BlendReadsDibWordsAsTheSameColoursWithTheirRowStride) {
    // Two rows of two pixels as a DIB section holds them, with a third word
    // per row that is not part of the picture; the top byte is ignored.
    const std::uint32_t words[] = {0x00C86400u, 0x7F000000u, 0xDEADBEEFu,
                                   0xFF0A141Eu, 0x00FFFFFFu, 0xDEADBEEFu};
    // The same four pixels as bytes: 0x00C86400 is 200, 100, 0 and 0xFF0A141E is 10, 20, 30. The
    // differing top bytes of the words (0x00, 0x7F, 0xFF) have no counterpart here.
    const std::uint8_t rgb[] = {200, 100, 0, 0, 0, 0, 10, 20, 30, 255, 255, 255};
    // The stride of 3 counts words, not bytes, and comes before the width. Stepping by the width
    // of 2 instead would start the second row on the first 0xDEADBEEF and fail the comparisons
    // below.
    const ShadeAndTint from_words = blend_shade_and_tint(words, 3, 2, 2, Rgb{0, 0, 0}, 0.5, Rgb{255, 255, 255}, 0.2);
    const ShadeAndTint from_rgb = blend_shade_and_tint(rgb, 2, 2, Rgb{0, 0, 0}, 0.5, Rgb{255, 255, 255}, 0.2);
    ASSERT_EQ(from_words.shade.width, 2);
    ASSERT_EQ(from_words.shade.height, 2);
    EXPECT_EQ(from_words.shade.pixels, from_rgb.shade.pixels);
    EXPECT_EQ(from_words.tint.pixels, from_rgb.tint.pixels);
    EXPECT_EQ(unpack_pixel(from_words.shade.at(0, 1)), (Rgb{5, 10, 15}));
    // White blended with white stays white, 204 + 51 = 255, so this also catches a channel that
    // loses a level to rounding, and a top byte that is not opaque.
    EXPECT_EQ(from_words.tint.at(1, 1), 0xFFFFFFFFu);
}

TEST(EditorPictures, ADisplaySizedBlendInBandsMatchesTheBlendOfEachPixel) {
    // Large enough to be split across threads, with a height the bands do
    // not divide evenly.
    const int w = 1283, h = 1001;
    const auto rgb = desktop(w, h);
    std::vector<std::uint32_t> words(static_cast<std::size_t>(w) * h);
    for (std::size_t i = 0; i < words.size(); ++i)
        words[i] = (std::uint32_t{rgb[i * 3]} << 16) | (std::uint32_t{rgb[i * 3 + 1]} << 8) | rgb[i * 3 + 2];
    // The single-colour blends are the yardstick for four pictures: shade and tint from the bytes,
    // and shade and tint from the words. Equality is exact, so a row skipped or rounded
    // differently where two bands meet fails the test.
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
    // The box's right and bottom are exclusive, so 10 to 50 by 5 to 35 gives 40 x 30 pixels. The
    // patch has its own origin at the box's corner: patch pixel (20, 2) lies at canvas pixel (30,
    // 7), which is where the tint is read for the comparison below.
    const Image patch = rounded_zone_patch(tint, PixelBox{10, 5, 50, 35}, 8, ink, 2);
    ASSERT_EQ(patch.width(), 40);
    ASSERT_EQ(patch.height(), 30);
    EXPECT_EQ(patch.at(0, 0).a, 0);      // the corner shows what is beneath
    EXPECT_EQ(patch.at(39, 29).a, 0);
    EXPECT_EQ(patch.at(20, 0), Rgba(ink, 255));  // two pixels of outline
    EXPECT_EQ(patch.at(20, 1), Rgba(ink, 255));
    EXPECT_EQ(patch.at(20, 2), Rgba(unpack_pixel(tint.at(30, 7)), 255));
    EXPECT_EQ(patch.at(20, 15), Rgba(unpack_pixel(tint.at(30, 20)), 255));
}

TEST(EditorPictures, PatchRadiusIsLimitedByTheShorterSide) {
    // The limit runs between the centres of the outermost pixels: 10 rows span 0 to 9, so the
    // radius is at most 9 / 2 = 4.5 and not 5.
    const auto small = zone_patch({PixelBox{0, 0, 40, 10}, 50, 1, Rgb{}});
    EXPECT_DOUBLE_EQ(small->radius, 4.5);
    const auto negative = zone_patch({PixelBox{0, 0, 40, 40}, -3, 1, Rgb{}});
    EXPECT_DOUBLE_EQ(negative->radius, 0);
}

TEST(ZonePatches, RebuildsOnlyWhenTheKeyChanges) {
    ZonePatches patches;
    const ZonePatchKey key{PixelBox{0, 0, 100, 80}, 8, 1, Rgb{255, 179, 0}};
    // The returned pointers are compared, not the contents, so asking again with an equal key has
    // to hand back the very same patch and leave the build count at 1.
    auto first = patches.get(0, key);
    EXPECT_EQ(patches.get(0, key), first);
    EXPECT_EQ(patches.builds(), 1u);
    // The changes to this key pile up, so each request differs from the one before it in a single
    // field. Ink, border width, radius and box each cost one build, which with the first makes 5;
    // a field left out of the key comparison would show as a lower count.
    ZonePatchKey other = key;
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
    // The work area fills the screen and the scale is 1, so model coordinates can be used directly
    // as pixels of a 400 x 300 canvas.
    d.screen = {0, 0, 400, 300};
    d.work = {0, 0, 400, 300};
    d.scale = 1;
    return d;
}

Json two_columns() {
    // Zones are given as fractions, while margins and gap are lengths. The gap of 10 keeps the
    // columns apart, 5 on each side of the middle at 200, which puts the first zone's right edge
    // at 195.
    return Json{{"zones", Json::array({Json{{"x", 0}, {"y", 0}, {"w", 0.5}, {"h", 1}},
                                       Json{{"x", 0.5}, {"y", 0}, {"w", 0.5}, {"h", 1}}})},
                {"margins", Json{{"left", 5}, {"right", 5}, {"top", 5}, {"bottom", 5}}},
                {"gap", 10}};
}

LabelSource square_labels() {
    // Each text gets the same mask, so these tests do not depend on a font. The lambda holds its
    // own shared pointer, which keeps the mask alive after this function returns.
    auto mask = std::make_shared<Mask>(6, 9, std::uint8_t{200});
    return [mask](const std::string&) { return mask; };
}

TEST(EditorDrawing, ADragRebuildsOnlyTheDraggedZonesPatch) {
    EditorModel model("P", two_columns(), small_display());
    ZonePatches patches;
    draw_editor(model, OverlayStyle{}, 400, 300, patches, square_labels(), {});
    EXPECT_EQ(patches.builds(), 2u);
    ASSERT_TRUE(model.press(100, 285));  // zone 1's bottom edge
    // The last argument is what the drags further down call alt. The step that is meant to snap to
    // a guide passes false for it.
    model.motion(100, 250, true);
    draw_editor(model, OverlayStyle{}, 400, 300, patches, square_labels(), {});
    // Slots are kept per zone, so the untouched neighbour's key still matches and only one build
    // is added to the first two.
    EXPECT_EQ(patches.builds(), 3u);
    // Moving it into its neighbour makes both invalid: both change colour.
    model.release();
    ASSERT_TRUE(model.press(195, 100));  // its right edge
    model.motion(260, 100, true);
    // At 260 the edge lies well past the neighbour's left side at 205, so the two overlap. The
    // neighbour has not moved, but ink is part of the key, so its patch is built again as well: 3
    // + 2 = 5.
    const SceneContent scene = draw_editor(model, OverlayStyle{}, 400, 300, patches, square_labels(), {});
    EXPECT_EQ(patches.builds(), 5u);
    EXPECT_EQ(scene.zones[1]->key.ink, INVALID_INK);
    EXPECT_EQ(scene.labels[1].ink, INVALID_INK);
}

TEST(EditorDrawing, HandlesSitOnTheSelectedZonesCornersAndMidpoints) {
    const auto centres = handle_centres(Rect{10, 20, 100, 50});
    // The order is clockwise from the top-left corner, with corners at even and side midpoints at
    // odd places. The rectangle is x, y, width, height, so its right side is 10 + 100 = 110 and
    // its middle row 20 + 25 = 45. The drag test below picks handles by these indices.
    const std::vector<SceneHandle> expected{{10, 20}, {60, 20}, {110, 20}, {110, 45},
                                            {110, 70}, {60, 70}, {10, 70}, {10, 45}};
    EXPECT_EQ(centres, expected);
    EditorModel model("P", two_columns(), small_display());
    model.next_zone(1);
    ZonePatches patches;
    DisplayRecord big = small_display();
    big.scale = 1.5;
    EditorModel scaled("P", two_columns(), big);
    // A null label source is allowed and leaves the scene without labels. The model has two zones
    // but only eight handles are expected: they belong to the selected zone, and a new model
    // already has one selected.
    const SceneContent scene = draw_editor(scaled, OverlayStyle{}, 400, 300, patches, nullptr, {});
    EXPECT_EQ(scene.handle_radius, 6);
    EXPECT_EQ(scene.handles.size(), 8u);
    EXPECT_TRUE(scene.labels.empty());
}

// Full redraw of the content into a fresh buffer.
std::vector<std::uint32_t> full(const EditorScene& scene) {
    std::vector<std::uint32_t> out(static_cast<std::size_t>(scene.width()) * scene.height());
    // The box is half-open, and the pointer is to the start of the whole frame with a stride in
    // pixels. Partial redraws pass the same frame pointer, so render places a box by its own
    // coordinates and not at the pointer.
    scene.render({0, 0, scene.width(), scene.height()}, out.data(), scene.width());
    return out;
}

// Where two frames first differ and how many pixels do, or "" when none does.
std::string difference(const std::vector<std::uint32_t>& got, const std::vector<std::uint32_t>& want, int width) {
    std::size_t count = 0, first = 0;
    // The counter only advances on a mismatch, because && stops before it otherwise, and its old
    // value of 0 marks the first one. Both frames must have the same length. At a width of 400,
    // index 805 is reported as (5, 2).
    for (std::size_t i = 0; i < got.size(); ++i)
        if (got[i] != want[i] && count++ == 0) first = i;
    if (count == 0) return "";
    std::ostringstream text;
    text << count << " pixels differ, the first at (" << first % width << ", " << first / width << ")";
    return text.str();
}

TEST(EditorScene, PartialRedrawsGiveTheSamePixelsAsAFullRedraw) {
    const int w = 400, h = 300;
    const auto rgb = desktop(w, h);
    OverlayStyle style;
    auto shade = std::make_shared<ScenePixels>(blend_with_color(rgb.data(), w, h, style.shade, 0.5));
    auto tint = std::make_shared<ScenePixels>(blend_with_color(rgb.data(), w, h, style.fill, 0.2));
    EditorScene scene(shade, tint);
    EditorModel model("P", two_columns(), small_display());
    ZonePatches patches;
    // One panel pixel is fully transparent and one partly, so the result depends on what lies
    // beneath. If a partial redraw blended the panel over the old frame instead of a rebuilt
    // background, pixel (1, 0) would drift from the full redraw.
    auto panel_surface = std::make_shared<Image>(120, 40, Rgba(10, 20, 30, 255));
    panel_surface->at(0, 0) = Rgba(0, 0, 0, 0);
    panel_surface->at(1, 0) = Rgba(200, 200, 200, 100);
    std::vector<ScenePanel> panels{{140, 12, panel_surface}};

    // The scene needs its content before it can render. The boxes returned here are not needed,
    // since the frame is then drawn in full.
    scene.update(draw_editor(model, style, w, h, patches, square_labels(), panels));
    // This is the only full draw into the frame. From here on it receives nothing but the returned
    // boxes, so a pixel missed in one step stays stale and shows up in a comparison.
    std::vector<std::uint32_t> frame = full(scene);

    struct Step {
        const char* name;
        std::function<void()> act;
    };
    // The steps share one model and build on each other, so their order matters. The first leaves
    // its press held for the second to release, and the snap continues the press made by the
    // resize.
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
        // The update takes over the new content and returns the boxes where it differs from the
        // previous content. It must run once per step and before rendering; a second call would
        // compare the content with itself.
        const auto dirty = scene.update(draw_editor(model, style, w, h, patches, square_labels(), panels));
        for (const PixelBox& box : dirty) scene.render(box, frame.data(), w);
        EXPECT_EQ(difference(frame, full(scene), w), "") << step.name;
    }
}

TEST(EditorScene, EveryStepOfAHandleDragGivesThePixelsOfAFullRedraw) {
    // Scale 2, so the corners are rounded by 16 pixels and the outline is 2
    // wide, as on a 4K display; a 2 x 2 grid whose top-left zone is dragged.
    const int w = 640, h = 400;
    const auto rgb = desktop(w, h);
    const OverlayStyle style;
    auto shade = std::make_shared<ScenePixels>(blend_with_color(rgb.data(), w, h, style.shade, 0.5));
    auto tint = std::make_shared<ScenePixels>(blend_with_color(rgb.data(), w, h, style.fill, 0.2));
    EditorScene scene(shade, tint);
    DisplayRecord display;
    display.screen = display.work = {0, 0, double(w), double(h)};
    display.scale = 2;
    // Zones are added row by row, which makes the top-left one number 0, the one the drags below
    // look up. The display has the canvas's size in spite of its scale, so the rectangles it gives
    // can serve as pointer positions.
    Json zones = Json::array();
    for (double y : {0.0, 0.5})
        for (double x : {0.0, 0.5}) zones.push_back(Json{{"x", x}, {"y", y}, {"w", 0.5}, {"h", 0.5}});
    EditorModel model("P", Json{{"zones", zones}, {"margins", Json{{"left", 3}, {"right", 3}, {"top", 3}, {"bottom", 3}}},
                                {"gap", 10}},
                      display);
    ZonePatches patches;
    scene.update(draw_editor(model, style, w, h, patches, square_labels(), {}));
    std::vector<std::uint32_t> frame = full(scene);

    // A press on one of the zone's handles, then pointer moves relative to it.
    struct Drag {
        const char* name;
        std::size_t handle;  // in handle_centres order; 8: the middle (a move)
        std::vector<std::pair<double, double>> moves;
        bool alt = false;
    };
    // Offsets are counted from the press, not from the previous move: 12 steps of -3 give -3, -6
    // and so on down to -36.
    auto steps = [](int n, double dx, double dy) {
        std::vector<std::pair<double, double>> moves;
        for (int i = 1; i <= n; ++i) moves.push_back({i * dx, i * dy});
        return moves;
    };
    // The drags run in this order on one model, and each starts from the zone as the previous one
    // left it. Inserting or reordering one changes the geometry of those after it.
    const Drag drags[] = {
        {"right edge in by 3 a step", 3, steps(12, -3, 0)},
        {"right edge back out past its neighbour", 3, steps(6, 9, 0)},
        {"left edge by 1 a step", 7, steps(5, 1, 0), true},
        {"bottom edge up and down", 5, {{0, -2}, {0, -4}, {0, -1}, {0, 5}, {0, 30}, {0, 3}}},
        {"top edge by half pixels", 1, {{0, 0.5}, {0, 1}, {0, 1.5}, {0, 2}}, true},
        {"bottom-right corner diagonally", 4, steps(8, -3, -2)},
        {"top-left corner beyond the canvas", 0, {{-30, -30}, {-60, -45}, {-5, -5}}},
        {"the zone moved by 3 and 1", 8, steps(6, 3, 1)},
        {"the zone moved onto its neighbour", 8, {{150, 0}, {160, 40}, {0, 0}}},
        {"snapping to the neighbour's edge", 3, {{8, 0}, {12, 0}, {20, 0}, {-2, 0}}},
        {"shrunk to the smallest size", 4, {{-200, -120}, {-300, -200}, {-290, -190}}, true},
    };
    for (const Drag& drag : drags) {
        // The rectangle is read again for each drag because earlier drags have moved and resized
        // the zone; a handle position kept from before could miss it.
        const Rect zone = model.display_rects()[0];
        const auto centres = handle_centres(zone);
        const double x = drag.handle < 8 ? centres[drag.handle].x : zone.x + zone.w / 2;
        const double y = drag.handle < 8 ? centres[drag.handle].y : zone.y + zone.h / 2;
        ASSERT_TRUE(model.press(x, y)) << drag.name;
        for (std::size_t i = 0; i < drag.moves.size(); ++i) {
            model.motion(x + drag.moves[i].first, y + drag.moves[i].second, drag.alt);
            for (const PixelBox& box : scene.update(draw_editor(model, style, w, h, patches, square_labels(), {})))
                scene.render(box, frame.data(), w);
            // Checking after each move matters: a later redraw can cover a stale pixel and hide
            // that an earlier step missed it.
            const std::string wrong = difference(frame, full(scene), w);
            EXPECT_EQ(wrong, "") << drag.name << ", step " << i + 1;
            // The frame keeps its wrong pixels, so going on would report the same fault again for
            // the later steps.
            if (!wrong.empty()) return;
        }
        // Letting go is treated as a change of its own, with an update and a comparison before the
        // next press.
        model.release();
        for (const PixelBox& box : scene.update(draw_editor(model, style, w, h, patches, square_labels(), {})))
            scene.render(box, frame.data(), w);
        EXPECT_EQ(difference(frame, full(scene), w), "") << drag.name << ", released";
    }
}

// What a patch shows at a canvas pixel: 0 nothing, 1 the tint, 2 the ink.
int patch_look(const ZonePatch& patch, int x, int y) {
    const PixelBox& box = patch.key.box;
    // Bands are relative to the box and half-open in rows, as is their range of run indices, but a
    // run includes both first and last. A pixel that falls in no band or run, such as one outside
    // the box or in a cut corner, ends up as 0.
    for (const PatchBand& band : patch.bands) {
        if (y - box.top < band.top || y - box.top >= band.bottom) continue;
        for (std::size_t i = band.first_run; i < band.end_run; ++i) {
            const ShapeRun& run = patch.runs[i];
            if (x - box.left >= run.first && x - box.left <= run.last) return run.part == ShapePart::fill ? 1 : 2;
        }
    }
    return 0;
}

TEST(ZonePatch, BandsHoldTheRunsOfEveryRowOfTheRoundedRectangle) {
    struct Case {
        int w, h;
        double radius;
        int border;
    };
    // The sizes sit around the points where the shape changes: heights from 35 to 38 are where two
    // corners of radius 16 nearly meet, and a border of 6 on 12 x 12 leaves no fill. Others have a
    // border wider than the radius, or a radius that has to be limited.
    const Case cases[] = {{1, 1, 0, 1},   {5, 3, 8, 1},    {40, 10, 50, 1},  {40, 11, 50, 1}, {33, 34, 16, 2},
                          {60, 35, 16, 2}, {60, 36, 16, 2}, {60, 37, 16, 2},  {60, 38, 16, 2}, {200, 120, 16, 2},
                          {200, 120, 0, 1}, {200, 120, 3, 5}, {30, 200, 24, 3}, {12, 12, 2, 6},  {1795, 968, 16, 2},
                          {64, 64, 8.5, 1}, {7, 300, 3, 3}};
    for (const Case& c : cases) {
        const auto patch = zone_patch({PixelBox{5, 7, 5 + c.w, 7 + c.h}, c.radius, c.border, Rgb{}});
        std::vector<std::vector<ShapeRun>> expected(static_cast<std::size_t>(c.h));
        // The reference is drawn row by row with the patch's own limited radius, not the requested
        // one: for 40 x 10 that is 4.5 instead of 50. Corners are pixel centres, hence the width
        // and height less 1.
        for (const ShapeRun& run : rounded_rectangle_runs(c.w, c.h, Corners{0, 0, c.w - 1.0, c.h - 1.0},
                                                          patch->radius, true, true, c.border))
            expected[static_cast<std::size_t>(run.y)].push_back(run);
        std::vector<std::vector<ShapeRun>> got(static_cast<std::size_t>(c.h));
        int previous_bottom = 0;
        for (const PatchBand& band : patch->bands) {
            // Bands must come top to bottom without overlapping. These two are ASSERTs because the
            // rows index the vector below, and a band outside the height would write past it. A
            // gap between bands is caught later, as a row without its expected runs.
            ASSERT_GE(band.top, previous_bottom) << c.w << "x" << c.h;
            ASSERT_LE(band.bottom, c.h);
            previous_bottom = band.bottom;
            for (int y = band.top; y < band.bottom; ++y)
                for (std::size_t i = band.first_run; i < band.end_run; ++i) {
                    // One run serves all the rows of its band, so its copy is given the row at
                    // hand before it is compared with runs drawn per row.
                    ShapeRun run = patch->runs[i];
                    run.y = y;
                    got[static_cast<std::size_t>(y)].push_back(run);
                }
        }
        // The order of runs within a row is not part of the rule here, so both lists are sorted by
        // their left end first. They are taken by value, which leaves the originals untouched.
        auto same = [](std::vector<ShapeRun> a, std::vector<ShapeRun> b) {
            auto by_x = [](const ShapeRun& p, const ShapeRun& q) { return p.first < q.first; };
            std::sort(a.begin(), a.end(), by_x);
            std::sort(b.begin(), b.end(), by_x);
            return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const ShapeRun& p, const ShapeRun& q) {
                return p.y == q.y && p.first == q.first && p.last == q.last && p.part == q.part;
            });
        };
        for (int y = 0; y < c.h; ++y)
            EXPECT_TRUE(same(got[static_cast<std::size_t>(y)], expected[static_cast<std::size_t>(y)]))
                << c.w << "x" << c.h << " radius " << c.radius << " border " << c.border << " row " << y;
        // However tall, a patch keeps a band per corner row and one for the sides.
        EXPECT_LE(patch->bands.size(), 2 * static_cast<std::size_t>(std::ceil(std::max(patch->radius, double(c.border)))) + 3);
    }
}

// Every row's runs of a patch, left to right, by row from the box's top.
std::vector<std::vector<std::tuple<int, int, ShapePart>>> patch_rows(const ZonePatch& patch) {
    // Bands are unrolled into rows, so two patches that split the same shape into different bands
    // still compare equal. Position and ink are left out as well; the key carries those.
    std::vector<std::vector<std::tuple<int, int, ShapePart>>> rows(static_cast<std::size_t>(patch.key.box.height()));
    for (const PatchBand& band : patch.bands)
        for (int y = band.top; y < band.bottom; ++y)
            for (std::size_t i = band.first_run; i < band.end_run; ++i)
                rows[static_cast<std::size_t>(y)].push_back({patch.runs[i].first, patch.runs[i].last, patch.runs[i].part});
    return rows;
}

TEST(ZonePatch, AStretchedPatchHasTheRunsOfOneDrawnForItsBox) {
    struct Look {
        double radius;
        int border;
    };
    const Look looks[] = {{16, 2}, {8, 1}, {0, 1}, {3, 5}, {24, 3}, {7.6, 2}};
    const int sizes[] = {1, 37, 38, 39, 40, 41, 57, 58, 101, 300};
    for (const Look& look : looks)
        for (int sw : {40, 58, 200})
            for (int w : sizes)
                for (int h : sizes) {
                    // The source is 7 pixels taller than wide, and the wanted key has another
                    // origin and ink. Swapped sides, or anything carried over from the source's
                    // key, would therefore show.
                    const auto shape = zone_patch({PixelBox{3, 4, 3 + sw, 4 + sw + 7}, look.radius, look.border, Rgb{}});
                    const ZonePatchKey key{PixelBox{10, 12, 10 + w, 12 + h}, look.radius, look.border, Rgb{1, 2, 3}};
                    const auto stretched = stretched_patch(*shape, key);
                    // A null result means this size has to be drawn instead. The loop accepts it
                    // at any size, so the three fixed cases after it settle when null is required
                    // and when it is not allowed.
                    if (!stretched) continue;
                    const auto drawn = zone_patch(key);
                    EXPECT_EQ(stretched->key, key);
                    EXPECT_EQ(stretched->radius, drawn->radius);
                    EXPECT_TRUE(patch_rows(*stretched) == patch_rows(*drawn))
                        << "radius " << look.radius << " border " << look.border << ": " << sw << " to " << w << "x" << h;
                }
    // Boxes too small for their corners, or another rounding, are drawn.
    const auto shape = zone_patch({PixelBox{0, 0, 200, 200}, 16, 2, Rgb{}});
    EXPECT_EQ(stretched_patch(*shape, {PixelBox{0, 0, 35, 200}, 16, 2, Rgb{}}), nullptr);
    EXPECT_EQ(stretched_patch(*shape, {PixelBox{0, 0, 200, 200}, 12, 2, Rgb{}}), nullptr);
    EXPECT_NE(stretched_patch(*shape, {PixelBox{0, 0, 38, 38}, 16, 2, Rgb{}}), nullptr);
    // The cache stretches what it has, and gives what drawing would.
    ZonePatches patches;
    // The sequence passes through boxes too narrow for the radius: right edges 40 and 20 give
    // widths 30 and 10, which limit it to 14.5 and 4.5. Going back to 60 then checks that a patch
    // with such a reduced radius is not stretched into one that needs the full 16.
    for (int right : {500, 497, 494, 60, 40, 20, 60, 497}) {
        const ZonePatchKey key{PixelBox{10, 10, right, 400}, 16, 2, Rgb{}};
        EXPECT_TRUE(patch_rows(*patches.get(0, key)) == patch_rows(*zone_patch(key))) << right;
    }
}

TEST(EditorScene, PatchChangeHoldsEveryDifferingPixelAndLittleMore) {
    const Rgb ink{255, 179, 0};
    const ZonePatchKey base{PixelBox{40, 30, 240, 180}, 16, 2, ink};
    auto with_box = [&](PixelBox box) {
        ZonePatchKey k = base;
        k.box = box;
        return k;
    };
    ZonePatchKey invalid = base;
    invalid.ink = INVALID_INK;
    ZonePatchKey rounder = base;
    rounder.radius = 24;
    ZonePatchKey thicker = base;
    thicker.border_width = 3;
    ZonePatchKey tall = base;
    tall.box = {40, 30, 240, 1030};
    ZonePatchKey tall_after = tall;
    tall_after.box.right = 237;
    struct Case {
        const char* name;
        ZonePatchKey before, after;
        // An upper limit on the boxes returned. Dragging one corner moves two edges, which touch
        // three corners: 2 + 3 = 5. Zones that no longer meet need one box each, and equal patches
        // must return none.
        std::size_t most_boxes;
    };
    // A moved edge: its strip and a box per corner of it.
    const Case cases[] = {
        {"right edge of a tall zone in by 3", tall, tall_after, 3},
        {"right edge in by 3", base, with_box({40, 30, 237, 180}), 3},
        {"right edge out by 40", base, with_box({40, 30, 280, 180}), 3},
        {"left edge out by 1", base, with_box({39, 30, 240, 180}), 3},
        {"bottom edge up by 2", base, with_box({40, 30, 240, 178}), 3},
        {"top edge down by 5", base, with_box({40, 35, 240, 180}), 3},
        {"corner dragged", base, with_box({40, 30, 245, 186}), 5},
        {"moved by 3 and 1", base, with_box({43, 31, 243, 181}), 12},
        {"moved away", base, with_box({300, 200, 500, 350}), 2},
        {"shrunk to a sliver", base, with_box({40, 30, 45, 180}), 4},
        {"new ink", base, invalid, 12},
        {"new radius", base, rounder, 12},
        {"thicker outline", base, thicker, 12},
        {"unchanged", base, base, 0},
    };
    for (const Case& c : cases) {
        const auto before = zone_patch(c.before), after = zone_patch(c.after);
        const auto boxes = patch_change(*before, *after);
        EXPECT_LE(boxes.size(), c.most_boxes) << c.name;
        const PixelBox& p = before->key.box;
        const PixelBox& q = after->key.box;
        long differing = 0, area = 0;
        // Areas are simply added, so pixels covered by two boxes count twice and overlapping boxes
        // use up the allowance below.
        for (const PixelBox& b : boxes) area += static_cast<long>(b.width()) * b.height();
        // The scan covers both boxes and a ring of one pixel around them. The right and bottom are
        // exclusive, so going up to and including them already reaches one pixel outside.
        for (int y = std::min(p.top, q.top) - 1; y <= std::max(p.bottom, q.bottom); ++y)
            for (int x = std::min(p.left, q.left) - 1; x <= std::max(p.right, q.right); ++x) {
                const int a = patch_look(*before, x, y), b = patch_look(*after, x, y);
                // Equal looks mean equal pixels for nothing and for the tint, which depends only
                // on the canvas position. Ink is the exception: with a new colour the whole
                // outline counts as differing although its shape is the same.
                if (a == b && (a != 2 || before->key.ink == after->key.ink)) continue;
                ++differing;
                const bool held = std::any_of(boxes.begin(), boxes.end(), [&](const PixelBox& box) {
                    return x >= box.left && x < box.right && y >= box.top && y < box.bottom;
                });
                if (!held) {
                    ADD_FAILURE() << c.name << ": (" << x << ", " << y << ") differs outside every box";
                    // This leaves the current row only, so a failing case reports at most one
                    // pixel per row.
                    break;
                }
            }
        // Beyond the differing pixels, a few corners' worth, whatever the size.
        EXPECT_LE(area - differing, 4096) << c.name << ": " << area << " pixels redrawn for " << differing;
    }
}

TEST(EditorScene, GuidesAreDashedFourOnFourOff) {
    const int w = 40, h = 40;
    const auto rgb = desktop(w, h);
    auto shade = std::make_shared<ScenePixels>(blend_with_color(rgb.data(), w, h, Rgb{0, 0, 0}, 0.5));
    // The content has no zones, so the tint is never shown and the shade can stand in for both
    // pictures.
    EditorScene scene(shade, shade);
    SceneContent content;
    // The flag tells the direction: true is a vertical guide at x = 10, false a horizontal one at
    // y = 30.
    content.guides = {{true, 10}, {false, 30}};
    content.guide_ink = Rgb{255, 179, 0};
    scene.update(content);
    const auto frame = full(scene);
    const std::uint32_t ink = pack_pixel(content.guide_ink);
    // Dashes are counted from the canvas edge: rows 0 to 3 are ink, 4 to 7 are not, 8 to 11 are
    // again. The half-dark shade has no red above 128, so it cannot be mistaken for the ink's 255.
    for (int y = 0; y < 16; ++y) EXPECT_EQ(frame[y * w + 10] == ink, (y / 4) % 2 == 0) << y;
    // Stopping at 8 keeps the check clear of x = 10, where the vertical guide crosses this row.
    for (int x = 0; x < 8; ++x) EXPECT_EQ(frame[30 * w + x] == ink, x < 4) << x;
    EXPECT_EQ(frame[5 * w + 11], shade->at(11, 5));
}

}  // namespace
}  // namespace tessiva
