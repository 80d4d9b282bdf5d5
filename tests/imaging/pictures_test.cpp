// Theme glyphs, pill, check box, highlight template, overlay and preview.
#include <gtest/gtest.h>

#include <cmath>

#include "core/common/errors.h"
#include "imaging/pictures/focus_ring.h"
#include "imaging/pictures/preset_preview.h"
#include "imaging/pictures/zone_overlay_pictures.h"
#include "imaging/pictures/control_pictures.h"
#include "imaging/raster/raster_ops.h"
#include "imaging/pictures/highlight_frame.h"

namespace tessiva {
namespace {

// Draws each small picture at a known size and reads single pixels whose place follows from the
// geometry, such as the middle of a disc or the last column of an outline. Where edges are
// smoothed, the colour is compared through distance() with a tolerance; flat overlay colours and
// many alpha values are compared exactly. The glyph, pill and check box tests share the colours
// below, while the highlight, overlay, focus ring and preview tests bring their own. No test
// depends on another, so they can run in any order.
const ControlColors kColors{{250, 250, 250}, {230, 230, 230}, {20, 20, 20}, {120, 120, 120}, {200, 200, 200}};

// Adds up the differences of the three channels, from 0 to 765, and ignores alpha, which has to be
// checked apart. Greys of 250 and 230 are 60 apart, so a tolerance of 30 still tells them from
// each other.
int distance(Rgba p, Rgb c) { return std::abs(p.r - c.r) + std::abs(p.g - c.g) + std::abs(p.b - c.b); }

TEST(ThemeGlyph, SizeAndSelectedInversion) {
    for (double scale : {1.0, 1.5}) {
        const int size = px_at_scale(28, scale);
        const Image selected = _theme_image("black", true, nullptr, kColors, scale);
        const Image plain = _theme_image("black", false, nullptr, kColors, scale);
        ASSERT_EQ(selected.width(), size);
        ASSERT_EQ(plain.height(), size);
        // The picture is 28 or 42 pixels wide, so the middle is at 14 or 21 and row 3 stays above
        // the dot but inside the disc at both scales.
        const int mid = size / 2;
        EXPECT_LE(distance(selected.at(mid, mid), kColors.page), 30);     // dot in page ink (4.7 px wide at 1x)
        EXPECT_LE(distance(selected.at(mid, 3), kColors.text), 6);        // on the text-colour disc
        EXPECT_LE(distance(selected.at(0, 0), kColors.card), 6);          // outside the disc: card
        EXPECT_LE(distance(plain.at(mid, mid), kColors.secondary), 15);   // muted ink
        EXPECT_LE(distance(plain.at(mid, 3), kColors.card), 6);
        // Without a backdrop the area around the disc is filled with the card colour, so no pixel
        // may be left translucent.
        for (const Rgba& p : selected.pixels()) EXPECT_EQ(p.a, 255);
    }
}

TEST(ThemeGlyph, SunsDifferOnlyInTheirCircle) {
    const Image light = _theme_image("light", false, nullptr, kColors, 2);
    const Image light_gray = _theme_image("light-gray", false, nullptr, kColors, 2);
    const int size = light.width();  // 56; the 24-unit grid is 28 px from 14 px
    // Turns a place on the 24-unit grid into a pixel of the 56-pixel picture, dropping the
    // fraction: 20.5 units is 14 + 23.9, pixel 37, and 12 units is pixel 28, the centre.
    auto at_units = [&](const Image& img, double ux, double uy) {
        return img.at(static_cast<int>(14 + ux * 28 / 24.0), static_cast<int>(14 + uy * 28 / 24.0));
    };
    EXPECT_EQ(size, 56);
    // A ray (k = 0: from x = 19 to 22 units on the centre line) is in both.
    EXPECT_LE(distance(at_units(light, 20.5, 12), kColors.secondary), 40);
    EXPECT_LE(distance(at_units(light_gray, 20.5, 12), kColors.secondary), 40);
    // The larger circle's outline at x = 6.5 units lies outside the smaller one.
    EXPECT_LE(distance(at_units(light, 6.6, 12), kColors.secondary), 40);
    // The same place, pixel 21, that is ink in the other sun must be bare card here, which is what
    // tells the two glyphs apart.
    EXPECT_LE(distance(at_units(light_gray, 6.6, 12), kColors.card), 10);
    // Both circles are hollow.
    EXPECT_LE(distance(at_units(light, 12, 12), kColors.card), 6);
}

TEST(ThemeGlyph, CrescentAndBackdrop) {
    const Image moon = _theme_image("gray", false, nullptr, kColors, 1);
    // Lower left of the moon is ink, the upper right is cut away in the card colour.
    EXPECT_LE(distance(moon.at(10, 15), kColors.secondary), 30);
    EXPECT_LE(distance(moon.at(16, 10), kColors.card), 10);
    const Image backdrop(28, 28, Rgba(255, 0, 0, 255));
    const Image on_red = _theme_image("gray", false, &backdrop, kColors, 1);
    // The corner lies outside the glyph and keeps the backdrop's red exactly, where the card
    // colour would stand if no backdrop were given.
    EXPECT_EQ(on_red.at(0, 0), Rgba(255, 0, 0, 255));
}

TEST(ThemePill, SizeShapeAndSlots) {
    const Rgb page{255, 255, 255};
    const Image pill = theme_pill(4, 1, page, kColors);
    // The width adds up as four slots of 28 with 5 at each end, 5 + 112 + 5 = 122, and the height
    // as 4 + 28 + 4 = 36.
    EXPECT_EQ(pill.width(), 122);
    EXPECT_EQ(pill.height(), 36);
    EXPECT_LE(distance(pill.at(0, 0), page), 6);
    EXPECT_LE(distance(pill.at(61, 18), kColors.card), 2);
    EXPECT_LE(distance(pill.at(61, 0), kColors.border), 30);
    // Slot 2 starts after two slots of 28: 5 + 56 = 61, and ends before 89. At scale 1.25 a slot
    // is 35 wide, from 6 to 41.
    EXPECT_EQ(theme_picker_slot(2, 1), (PixelBox{61, 4, 89, 32}));
    EXPECT_EQ(theme_picker_slot(0, 1.25), (PixelBox{6, 5, 41, 40}));
    // Halves go to the even number: 52.5 becomes 52 and 17.5 becomes 18. Anything smaller than a
    // pixel is raised to 1, so that a thin part does not vanish.
    EXPECT_EQ(px_at_scale(30, 1.75), 52);
    EXPECT_EQ(px_at_scale(14, 1.25), 18);
    EXPECT_EQ(px_at_scale(0.2, 1), 1);
}

TEST(CheckBox, TwoPicturesOnTheBackground) {
    const Rgb back{255, 255, 255};
    const auto boxes = check_box_pictures(1, back, kColors);
    ASSERT_EQ(boxes.unchecked.width(), 20);
    ASSERT_EQ(boxes.checked.width(), 20);
    // The unchecked box is hollow, showing the background in its middle and the border only at the
    // edge; the checked one is filled with the text colour and its mark is in the background
    // colour.
    EXPECT_LE(distance(boxes.unchecked.at(10, 10), back), 2);
    EXPECT_LE(distance(boxes.unchecked.at(10, 1), kColors.border), 40);
    EXPECT_LE(distance(boxes.checked.at(6, 6), kColors.text), 10);
    EXPECT_LE(distance(boxes.checked.at(12, 10), back), 60);  // the middle of the check mark's long stroke
    EXPECT_LE(distance(boxes.checked.at(0, 0), back), 6);
}

TEST(HighlightTemplate, DefaultStyleRing) {
    // Thickness 1, no glow, radius 8 around a 100 x 80 window: pad 3, extent 13.
    const Rgb color{0, 120, 215};
    const Image t = highlight_template(13, 3, 1, 0, 8, color, 100);
    ASSERT_EQ(t.width(), 27);
    ASSERT_EQ(t.height(), 27);
    // The colour is the same everywhere, even where nothing shows; the ring's shape lives in the
    // alpha alone.
    for (const Rgba& p : t.pixels()) EXPECT_EQ(p.rgb(), color);
    EXPECT_EQ(t.at(13, 2).a, 255);  // the ring, one pixel outside the window's top edge
    EXPECT_EQ(t.at(13, 1).a, 0);
    EXPECT_EQ(t.at(13, 3).a, 0);    // over the window
    EXPECT_EQ(t.at(13, 13).a, 0);
    EXPECT_EQ(t.at(2, 13).a, 255);
    // The ring's right side mirrors the left in a template 27 wide: column 26 - 2 = 24.
    EXPECT_EQ(t.at(24, 13).a, 255);
    EXPECT_EQ(t.at(2, 2).a, 0);     // rounded corner
    // With radius 0 the ring runs into the very corner, so the pixel at 2, 2 that was clear above
    // is now solid, and 3, 3 is already over the window.
    const Image square = highlight_template(13, 3, 1, 0, 0, color, 100);
    EXPECT_EQ(square.at(2, 2).a, 255);
    EXPECT_EQ(square.at(3, 3).a, 0);
}

TEST(HighlightTemplate, GlowIsCappedByStrengthAndStaysOutOfTheWindow) {
    // Spread 12, strength 65 at scale 1: pad 27; extent for a large window 27 + 8 + 24 + 2.
    const int pad = 27, extent = 61;
    const Image t = highlight_template(extent, pad, 1, 12, 8, Rgb{255, 0, 0}, 65);
    const int side = 2 * extent + 1;
    int strongest_glow = 0;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            // Spans the ring's outer box, columns and rows 26 to 96 of 123. What lies beyond it
            // can only be glow, so the strongest alpha found there is the glow's own.
            const bool inside_ring = x >= pad - 1 && x <= side - pad && y >= pad - 1 && y <= side - pad;
            // Leaves out 8 columns on the left and right, one corner radius, since the rounded
            // ring reaches into the corners of the window's box and is rightly visible there.
            const bool inside_window = x >= pad + 8 && x < side - pad - 8 && y >= pad && y < side - pad;
            if (!inside_ring) strongest_glow = std::max<int>(strongest_glow, t.at(x, y).a);
            if (inside_window) EXPECT_EQ(t.at(x, y).a, 0) << x << "," << y;
        }
    // The ceiling is 65 % of 255, which is 165.75, rounded up to 166.
    EXPECT_LE(strongest_glow, 166);
    EXPECT_GT(t.at(extent, pad - 8).a, 0);    // a faint glow reaches 8 pixels out
    EXPECT_EQ(t.at(extent, pad - 1).a, 255);  // the ring itself is untouched
    EXPECT_EQ(t.at(extent, pad - 20).a, 0);
}

TEST(HighlightTemplate, ThickRingGlowsUpToTheStrengthCeiling) {
    const int pad = 20 + 2 * 6 + 2, extent = pad + 8 + 12 + 2;
    const Image t = highlight_template(extent, pad, 20, 6, 8, Rgb{255, 0, 0}, 50);
    // The pad is 34 and the ring 20 thick, so the ring fills rows 14 to 33 on the middle column
    // and row 13 is the first with glow alone.
    const int just_outside = t.at(extent, pad - 21).a;
    EXPECT_GT(just_outside, 40);
    EXPECT_LE(just_outside, 128);  // never above half strength
    EXPECT_LT(t.at(extent, pad - 24).a, just_outside);  // fading outwards
    EXPECT_EQ(t.at(extent, pad - 10).a, 255);
}

TEST(Overlay, DefaultStylePixels) {
    DisplayRecord display;
    display.screen = Rect{0, 0, 400, 300};
    const std::vector<Rect> zones = {{10, 10, 185, 280}, {205, 10, 185, 280}};
    const OverlayStyle style;
    const Image base = overlay_base_image(display, zones, style, 1);
    ASSERT_EQ(base.width(), 400);
    ASSERT_EQ(base.height(), 300);
    // The fill replaces the shade beneath it: the pixel is pure white with the fill's own alpha of
    // 51, with no trace of the shade's 128.
    EXPECT_EQ(base.at(100, 150), Rgba(255, 255, 255, 51));
    EXPECT_EQ(base.at(10, 150), Rgba(255, 179, 0, 255));
    // The zone's last column is 10 + 185 - 1 = 194; columns 195 to 204 are the gap, which stays
    // shade.
    EXPECT_EQ(base.at(194, 150), Rgba(255, 179, 0, 255));
    EXPECT_EQ(base.at(11, 150), Rgba(255, 255, 255, 51));
    EXPECT_EQ(base.at(200, 150), Rgba(0, 0, 0, 128));
    EXPECT_EQ(base.at(5, 5), Rgba(0, 0, 0, 128));
    EXPECT_EQ(base.at(11, 11), Rgba(0, 0, 0, 128));  // cut by the 8-pixel corner
}

TEST(Overlay, MetricsAndRadiusClamping) {
    const OverlayStyle style;
    struct Case { double scale; int outline, radius; };
    // The outline rounds to whole pixels, 1.25 to 1 and 1.5 to 2, while the radius of 8 scales to
    // 10, 12 and 16.
    for (const Case c : {Case{1, 1, 8}, Case{1.25, 1, 10}, Case{1.5, 2, 12}, Case{2, 2, 16}}) {
        const OverlayMetrics m = overlay_metrics(style, c.scale);
        EXPECT_EQ(m.outline_width, c.outline) << c.scale;
        EXPECT_EQ(m.radius, c.radius) << c.scale;
    }
    // The radius may not exceed half of the shorter side, so a zone 10 high brings 8 down to 5.
    EXPECT_EQ(zone_radius(8, Rect{0, 0, 100, 10}), 5);
    EXPECT_EQ(zone_radius(8, Rect{0, 0, 100, 9}), 4);  // round(4.5) = 4
    OverlayStyle square = style;
    // Square corners let the outline be read along the diagonal, where a rounded corner would show
    // shade.
    square.corner_radius = 0;
    DisplayRecord display;
    display.screen = Rect{0, 0, 100, 100};
    const Image base = overlay_base_image(display, {{10, 10, 50, 50}}, square, 1.5);
    EXPECT_EQ(base.at(10, 10), Rgba(255, 179, 0, 255));
    EXPECT_EQ(base.at(11, 11), Rgba(255, 179, 0, 255));  // 2 pixels at scale 1.5
    EXPECT_EQ(base.at(12, 12), Rgba(255, 255, 255, 51));
}

TEST(Overlay, DisplayAtNegativeCoordinatesIsDrawnRelativeToItsOrigin) {
    DisplayRecord display;
    display.screen = Rect{-1920, -200, 1920, 1080};
    const Image base = overlay_base_image(display, {{-1900, -180, 900, 1000}}, OverlayStyle{}, 1);
    EXPECT_EQ(base.width(), 1920);
    // Places are relative to the display: -1900 + 1920 = 20 is the first outline column, and 20 +
    // 900 - 1 = 919 is the last.
    EXPECT_EQ(base.at(20, 500), Rgba(255, 179, 0, 255));
    EXPECT_EQ(base.at(19, 500), Rgba(0, 0, 0, 128));
    EXPECT_EQ(base.at(919, 500), Rgba(255, 179, 0, 255));
    EXPECT_EQ(base.at(920, 500), Rgba(0, 0, 0, 128));
}

TEST(Overlay, HoverImage) {
    const Image hover = overlay_hover_image(Rect{300, 40, 120.4, 80.6}, OverlayStyle{}, 1);
    // The size is rounded from 120.4 x 80.6 to 120 x 81; the zone's position at 300, 40 has no
    // influence.
    ASSERT_EQ(hover.width(), 120);
    ASSERT_EQ(hover.height(), 81);
    EXPECT_EQ(hover.at(0, 40), Rgba(255, 179, 0, 255));
    // The hover outline is one pixel wider than the base outline, so columns 0 and 1 are border
    // and the fill begins at 2.
    EXPECT_EQ(hover.at(1, 40), Rgba(255, 179, 0, 255));
    EXPECT_EQ(hover.at(2, 40), Rgba(255, 255, 255, 64));
    EXPECT_EQ(hover.at(0, 0).a, 0);
}

TEST(FocusRingPicture, ABandOfItsThicknessTransparentInsideAndOutside) {
    const Rgb ink{0x1b, 0x1d, 0x22};
    struct Case {
        int w, h, thickness;
        double radius;
    };
    // The last case has a radius of half its side, which makes the ring a full circle.
    for (const Case& c : {Case{200, 120, 2, 8}, Case{200, 120, 3, 12}, Case{28, 28, 2, 14}}) {
        const Image ring = focus_ring(c.w, c.h, c.radius, c.thickness, ink);
        ASSERT_EQ(ring.width(), c.w);
        ASSERT_EQ(ring.height(), c.h);
        // Across the band on the middle of the top and left edges.
        for (int d = 0; d < c.thickness; ++d) {
            // Walks through the band from the outer edge inwards. A little less than full alpha is
            // accepted, as the edges are smoothed.
            EXPECT_GE(ring.at(c.w / 2, d).a, 220) << c.w << "x" << c.h << " row " << d;
            EXPECT_GE(ring.at(d, c.h / 2).a, 220) << c.w << "x" << c.h << " column " << d;
            EXPECT_LE(distance(ring.at(c.w / 2, d), ink), 3);
        }
        // One pixel is skipped past the band, because the smoothing may spill into the first pixel
        // inside it.
        EXPECT_LE(ring.at(c.w / 2, c.thickness + 1).a, 20);
        EXPECT_EQ(ring.at(c.w / 2, c.h / 2).a, 0);
        // The corner follows the radius: its very pixel stays clear.
        EXPECT_LE(ring.at(0, 0).a, 40);
    }
    // A side of one pixel or a thickness of zero gives an empty image instead of an error.
    EXPECT_TRUE(focus_ring(1, 40, 4, 2, ink).empty());
    EXPECT_TRUE(focus_ring(40, 40, 4, 0, ink).empty());
}

TEST(Preview, FillBlendAndZoneLayout) {
    const OverlayStyle style;
    // The preview has no transparency, so the fill is blended over black: white at alpha 51
    // becomes 255 * 51 / 255 = 51, or 0x33.
    EXPECT_EQ(preview_fill_color(style), (Rgb{0x33, 0x33, 0x33}));
    const Rect screen{0, 0, 1920, 1080};
    const std::vector<Rect> zones = {{0, 0, 960, 1040}, {960, 0, 960, 1040}};
    // One side of 19 pixels is enough to get no preview, however large the other is.
    EXPECT_FALSE(preset_preview(19, 150, screen, zones, style));
    EXPECT_FALSE(preset_preview(300, 19, screen, zones, style));
    const auto preview = preset_preview(400, 150, screen, zones, style);
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->picture.width(), 400);
    EXPECT_EQ(preview->picture.height(), 150);
    // A margin of 8 on each side leaves 384 x 134. The smaller ratio wins, here the height's 134 /
    // 1080 = 0.124, so the display is drawn about 238 wide and centred about 81 pixels from the
    // left.
    const double scale = std::min(384.0 / 1920, 134.0 / 1080);
    const double ox = (400 - 1920 * scale) / 2;
    ASSERT_EQ(preview->labels.size(), 2u);
    EXPECT_EQ(preview->labels[1].number, 2);
    // Labels sit at the middle of their zone: half of 960 is 480 across, and half of 1040 is 520
    // down.
    EXPECT_NEAR(preview->labels[0].x, ox + 480 * scale, 1e-9);
    EXPECT_NEAR(preview->labels[0].y, (150 - 1080 * scale) / 2 + 520 * scale, 1e-9);
    EXPECT_LE(distance(preview->picture.at(static_cast<int>(preview->labels[0].x), 70), Rgb{0x33, 0x33, 0x33}), 3);
    EXPECT_EQ(preview->picture.at(2, 2), Rgba(0, 0, 0, 255));
    EXPECT_EQ(preview->picture.at(200, 148), Rgba(0, 0, 0, 255));
    // The display's outline: its bottom edge (the last row above 8 + 1080 x
    // scale = 142) lies below the work area's zones; black inside it.
    // (The reduction softens a one-pixel line a little.)
    EXPECT_LE(distance(preview->picture.at(200, 141), kPreviewDisplayEdge), 40);
    // The zones end near row 8 + 1040 * 0.124 = 137 and the outline is at 141, so row 139 falls in
    // the black strip between them.
    EXPECT_LE(distance(preview->picture.at(200, 139), Rgb{0, 0, 0}), 3);
}

}  // namespace
}  // namespace tessiva
