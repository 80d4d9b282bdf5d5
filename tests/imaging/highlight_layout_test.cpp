// Where the highlight's pieces go: sizes, places and cuts from the template.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/common/errors.h"
#include "imaging/pictures/highlight_layout.h"
#include "imaging/raster/raster_ops.h"

namespace tessiva {
namespace {

using P = HighlightPiece;

// Only the glow settings leave their defaults, so a table row built with this differs from the
// default row through the spread. The strength is passed along, but none of the sizes compared
// below stands for it.
HighlightStyle glow(double spread, double strength) {
    HighlightStyle s;
    s.glow = true;
    s.spread = spread;
    s.strength = strength;
    return s;
}

HighlightStyle with_radius(double radius) {
    HighlightStyle s;
    s.corner_radius = radius;
    return s;
}

HighlightStyle with_thickness(double thickness) {
    HighlightStyle s;
    s.thickness = thickness;
    return s;
}

// One row of input and the seven sizes expected from it. The sizes hang together: pad = thick + 2
// * spread + 2, the frame is the window plus 2 * pad each way, and extent is pad + radius + 2 *
// spread + 2 unless half the frame's shorter side is less.
struct LayoutCase {
    const char* name;
    Rect window;
    HighlightStyle style;
    double scale;
    int pad, thick, spread, radius, extent, frame_w, frame_h;
};

TEST(HighlightLayout, SizesFromStyleScaleAndWindow) {
    // For the glow row, pad = 1 + 24 + 2 = 27, extent = 27 + 8 + 24 + 2 = 61 and the frame is 400
    // + 54 = 454 wide. Where the window is 10 pixels high the sum gives 3 + 5 + 2 = 10, but half
    // of the 16-pixel frame caps the extent at 8.
    const LayoutCase cases[] = {
        {"default style around 100 x 80", {200, 100, 100, 80}, {}, 1, 3, 1, 0, 8, 13, 106, 86},
        {"glow 12 at 65 %", {200, 100, 400, 300}, glow(12, 65), 1, 27, 1, 12, 8, 61, 454, 354},
        {"glow off ignores the spread", {0, 0, 400, 300}, [] { auto s = glow(12, 65); s.glow = false; return s; }(),
         1, 3, 1, 0, 8, 13, 406, 306},
        {"square corners", {0, 0, 100, 80}, with_radius(0), 1, 3, 1, 0, 0, 5, 106, 86},
        {"10 pixels high: radius 5", {0, 0, 100, 10}, {}, 1, 3, 1, 0, 5, 8, 106, 16},
        {"thickness 1 at scale 1.5 is 2", {0, 0, 100, 80}, {}, 1.5, 4, 2, 0, 12, 18, 108, 88},
        {"thickness 1 at scale 1.25 stays 1", {0, 0, 100, 80}, {}, 1.25, 3, 1, 0, 10, 15, 106, 86},
        {"thickness 0 is at least 1", {0, 0, 100, 80}, with_thickness(0), 1, 3, 1, 0, 8, 13, 106, 86},
        {"the maximum at scale 2", {0, 0, 2000, 1500}, [] { auto s = glow(60, 100); s.thickness = 20; s.corner_radius = 32; return s; }(),
         2, 282, 40, 120, 64, 588, 2564, 2064},
        {"a tiny window caps the extent at half the frame", {0, 0, 4, 2}, {}, 1, 3, 1, 0, 1, 4, 10, 8},
    };
    for (const LayoutCase& c : cases) {
        const auto layout = highlight_layout(c.window, c.style, c.scale);
        // ASSERT ends the whole test here, because the lines below dereference the layout; the
        // checks after it only record a failure and go on to the next row.
        ASSERT_TRUE(layout) << c.name;
        const HighlightTemplateSignature& s = layout->signature;
        EXPECT_EQ(s.pad, c.pad) << c.name;
        EXPECT_EQ(s.thick, c.thick) << c.name;
        EXPECT_EQ(s.spread, c.spread) << c.name;
        EXPECT_EQ(s.radius, c.radius) << c.name;
        EXPECT_EQ(s.extent, c.extent) << c.name;
        EXPECT_EQ(layout->width, c.frame_w) << c.name;
        EXPECT_EQ(layout->height, c.frame_h) << c.name;
        // The frame starts one pad out from the window on the left and the top, which together
        // with the frame's size fixes the right and bottom sides too.
        EXPECT_EQ(layout->x, c.window.x - c.pad) << c.name;
        EXPECT_EQ(layout->y, c.window.y - c.pad) << c.name;
    }
}

// With extent 13 the template is 2 * 13 + 1 = 27 pixels square: two corner bands of 13 and a
// single middle row and column at index 13, which the strips stretch.
TEST(HighlightLayout, DefaultStylePiecesAround100By80) {
    const auto layout = highlight_layout(Rect{200, 100, 100, 80}, HighlightStyle{}, 1);
    ASSERT_TRUE(layout);
    const int x = 197, y = 97;  // the frame's origin, 3 pixels out
    struct Expected {
        P piece;
        PixelBox cut;
        int x, y, w, h;
    };
    // Cuts are left, top, right, bottom, with the last two exclusive. Strips take what the corners
    // leave of the 106 x 86 frame: 106 - 26 = 80 across and 86 - 26 = 60 down. The far corners
    // start at 106 - 13 = 93 and 86 - 13 = 73.
    const Expected expected[] = {
        {P::top, {13, 0, 14, 13}, x + 13, y, 80, 13},
        {P::bottom, {13, 14, 14, 27}, x + 13, y + 86 - 13, 80, 13},
        {P::left, {0, 13, 13, 14}, x, y + 13, 13, 60},
        {P::right, {14, 13, 27, 14}, x + 106 - 13, y + 13, 13, 60},
        {P::top_left, {0, 0, 13, 13}, x, y, 13, 13},
        {P::top_right, {14, 0, 27, 13}, x + 93, y, 13, 13},
        {P::bottom_left, {0, 14, 13, 27}, x, y + 73, 13, 13},
        {P::bottom_right, {14, 14, 27, 27}, x + 93, y + 73, 13, 13},
    };
    for (const Expected& e : expected) {
        const HighlightPiecePlace& p = (*layout)[e.piece];
        EXPECT_EQ(p.cut, e.cut) << static_cast<int>(e.piece);
        EXPECT_EQ(p.x, e.x) << static_cast<int>(e.piece);
        EXPECT_EQ(p.y, e.y) << static_cast<int>(e.piece);
        EXPECT_EQ(p.width, e.w) << static_cast<int>(e.piece);
        EXPECT_EQ(p.height, e.h) << static_cast<int>(e.piece);
        EXPECT_TRUE(p.shown());
    }
    const Image t = highlight_template_for(layout->signature);
    EXPECT_EQ(t.width(), 27);
    EXPECT_EQ(t.height(), 27);
    // The cut is one pixel wide and the place 80, so each column of the finished strip has to
    // repeat the template's column 13.
    const Image top = highlight_piece(t, (*layout)[P::top]);
    ASSERT_EQ(top.width(), 80);
    ASSERT_EQ(top.height(), 13);
    for (int px = 0; px < 80; ++px)
        for (int py = 0; py < 13; ++py) ASSERT_EQ(top.at(px, py), t.at(13, py)) << px << "," << py;
    // A corner's place is as large as its cut, so the piece is a plain crop with no stretching.
    EXPECT_EQ(highlight_piece(t, (*layout)[P::bottom_right]), crop(t, PixelBox{14, 14, 27, 27}));
}

TEST(HighlightLayout, StripsOfNoLengthAreNotShown) {
    // 100 x 80 window: frame 106 x 86; a window 20 wide gives a frame 26 wide,
    // whose corners (extent 13) meet in the middle.
    const auto narrow = highlight_layout(Rect{0, 0, 20, 80}, HighlightStyle{}, 1);
    ASSERT_TRUE(narrow);
    // The case sits right at the cap: 3 + 8 + 2 = 13 and half of 26 is 13 as well, so the top
    // strip is left with 26 - 2 * 13 = 0 pixels.
    EXPECT_EQ(narrow->signature.extent, 13);
    EXPECT_EQ((*narrow)[P::top].width, 0);
    EXPECT_FALSE((*narrow)[P::top].shown());
    EXPECT_FALSE((*narrow)[P::bottom].shown());
    EXPECT_TRUE((*narrow)[P::left].shown());
    EXPECT_TRUE((*narrow)[P::top_left].shown());
    EXPECT_TRUE((*narrow)[P::bottom_right].shown());
    // The same limit turned on its side: the frame is 26 high, so the left and right strips vanish
    // while the top keeps its 80 pixels.
    const auto flat = highlight_layout(Rect{0, 0, 100, 20}, HighlightStyle{}, 1);
    ASSERT_TRUE(flat);
    EXPECT_FALSE((*flat)[P::left].shown());
    EXPECT_FALSE((*flat)[P::right].shown());
    EXPECT_TRUE((*flat)[P::top].shown());
}

TEST(HighlightLayout, NothingBelowTwoPixels) {
    // A frame is at least 2 * pad wide for any window of some size; only a
    // window of negative size leaves less.
    EXPECT_FALSE(highlight_layout(Rect{0, 0, -5, 80}, HighlightStyle{}, 1));
    // The default pad of 3 adds 6 to each side, so -6 leaves a frame 0 high here and -5 leaves one
    // 1 wide above; both fall short of two pixels.
    EXPECT_FALSE(highlight_layout(Rect{0, 0, 80, -6}, HighlightStyle{}, 1));
    EXPECT_TRUE(highlight_layout(Rect{0, 0, -4, 80}, HighlightStyle{}, 1));  // 2 pixels wide
}

}  // namespace
}  // namespace tessiva
