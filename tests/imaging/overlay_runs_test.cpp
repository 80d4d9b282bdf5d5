// The overlay's pictures made as runs, and their conversions for layered
// windows, against the way they were drawn before: an image filled with the
// background and each zone drawn over it in turn, converted pixel by pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "imaging/pictures/zone_overlay_pictures.h"
#include "imaging/pictures/zone_span_picture.h"
#include "imaging/raster/color.h"
#include "imaging/raster/layered_bgra.h"
#include "imaging/overlay_fixtures.h"
#include "imaging/raster/rounding.h"
#include "imaging/raster/shapes.h"

namespace tessiva {
namespace {

// The drawing the runs replace, kept as it was.
Image reference_base(const DisplayRecord& display, const std::vector<Rect>& zones, const OverlayStyle& style,
                     double scale) {
    // The outline width and corner radius come from the same function the overlay uses, so this
    // reference checks how the zones are drawn, not how the style is scaled.
    const OverlayMetrics m = overlay_metrics(style, scale);
    const Rect& s = display.screen;
    // The whole display starts out as shade; what no zone covers keeps this colour and alpha to
    // the end.
    Image image(round_even_int(s.w), round_even_int(s.h), Rgba(style.shade, alpha_from_percent(style.shade_opacity)));
    ShapePaint<Rgba> paint;
    paint.fill = Rgba(style.fill, alpha_from_percent(style.fill_opacity));
    paint.outline = Rgba(style.border, 255);
    paint.outline_width = m.outline_width;
    for (const Rect& r : zones) {
        // Corners name the last pixel inside the box, hence the - 1 on the right and bottom. Each
        // edge is rounded as an edge instead of rounding the width: a zone from 10.5 that is
        // 300.25 wide ends at 310.75, which rounds to 311, so its last column is 310. Zones that
        // share an edge therefore neither overlap nor part.
        const Corners box{round_even(r.x - s.x), round_even(r.y - s.y), round_even(r.right() - s.x) - 1,
                          round_even(r.bottom() - s.y) - 1};
        // Drawing replaces pixels, alpha included, and does not blend them, so the order of the
        // list decides which zone shows where two overlap. The radius is limited by the zone's own
        // size, taken before rounding.
        draw_rounded_rectangle(image, box, zone_radius(m.radius, r), paint);
    }
    return image;
}

// Draws one zone alone on a transparent image. Its position plays no part, the fill has a fixed
// alpha of 64 in place of the style's opacity, and the outline is one pixel wider than in the base
// picture.
Image reference_hover(const Rect& zone, const OverlayStyle& style, double scale) {
    const OverlayMetrics m = overlay_metrics(style, scale);
    const int w = round_even_int(zone.w), h = round_even_int(zone.h);
    Image image(w, h);
    ShapePaint<Rgba> paint;
    paint.fill = Rgba(style.fill, 64);
    paint.outline = Rgba(style.border, 255);
    paint.outline_width = m.outline_width + 1;
    // The box covers the image from its first to its last pixel. For a zone of no size the image
    // is empty and the box ends at -1, so there is nothing to draw on.
    draw_rounded_rectangle(image, Corners{0, 0, w - 1.0, h - 1.0}, zone_radius(m.radius, zone), paint);
    return image;
}

// Gives four bytes a pixel in row order: blue, green, red, alpha, with the colours multiplied by
// alpha. The division drops the fraction, and the fast conversion must agree: 179 at alpha 128 is
// 22912 / 255 = 89.85, stored as 89, not 90.
std::vector<std::uint8_t> reference_bgra(const Image& image) {
    std::vector<std::uint8_t> out;
    for (const Rgba& p : image.pixels()) {
        out.push_back(static_cast<std::uint8_t>(p.b * p.a / 255));
        out.push_back(static_cast<std::uint8_t>(p.g * p.a / 255));
        out.push_back(static_cast<std::uint8_t>(p.r * p.a / 255));
        out.push_back(p.a);
    }
    return out;
}

// The default fill is white and the default shade black, where swapped channels would go
// unnoticed. Here the three channels of each colour differ, and the wide border and large radius
// give the corners many rows of their own.
OverlayStyle odd_style() {
    OverlayStyle s;
    s.border = Rgb{10, 200, 30};
    s.fill = Rgb{90, 20, 240};
    s.fill_opacity = 37;
    s.shade = Rgb{3, 4, 5};
    s.shade_opacity = 71;
    s.border_width = 5;
    s.corner_radius = 30;
    return s;
}

// Holds three results to the one reference: the runs expanded to pixels, the image made directly,
// and the bytes written from the runs. A fault in the runs shows in the first comparison, one in
// the byte conversion only in the last.
TEST(OverlayRuns, BaseMatchesDrawingEveryZoneOverTheShade) {
    OverlayStyle square;
    square.corner_radius = 0;
    OverlayStyle thick = odd_style();
    thick.border_width = 40;  // wider than half of the small zones
    // Zones are in the same coordinates as the screen rectangle, not relative to it, so a display
    // at -1920 has zones near -1900.
    struct Case {
        const char* what;
        Rect screen;
        std::vector<Rect> zones;
        OverlayStyle style;
        double scale;
    };
    // The rows aim at places where runs can break: zones hidden under later ones, zones cut by the
    // picture's edges, outlines that leave no room for a fill, and boxes with no area. A zone 0
    // wide at 10 has its last column at 9, before its first, and an inverted one ends further back
    // still.
    const Case cases[] = {
        {"grid with gaps", {0, 0, 1920, 1080}, {{7, 6, 950, 512}, {963, 6, 950, 512}, {7, 524, 1906, 546}}, {}, 1},
        {"no zones", {0, 0, 640, 480}, {}, {}, 1},
        {"overlapping zones, the later on top", {0, 0, 800, 600}, {{50, 50, 400, 300}, {300, 200, 400, 300}, {0, 0, 800, 600}, {120, 90, 30, 30}}, odd_style(), 1},
        {"zones past every edge", {0, 0, 500, 400}, {{-60, -40, 200, 200}, {400, 300, 300, 300}, {-10, 100, 600, 50}}, {}, 1},
        {"fractional zones at scale 1.25", {0, 0, 1000, 700}, {{10.5, 11.5, 300.25, 200.75}, {320.4, 11.6, 299.5, 200.5}}, {}, 1.25},
        {"scale 1.5, display off the origin", {-1920, -300, 1920, 1200}, {{-1900, -280, 900, 1100}, {-980, -280, 880, 540}, {-980, 280, 880, 540}}, {}, 1.5},
        {"square corners at scale 2", {0, 0, 700, 500}, {{20, 20, 330, 460}, {360, 20, 320, 460}}, square, 2},
        {"outline wider than the zone", {0, 0, 300, 300}, {{10, 10, 20, 200}, {40, 10, 200, 8}, {40, 40, 1, 1}}, thick, 3},
        {"empty and inverted zones", {0, 0, 200, 100}, {{10, 10, 0, 50}, {50, 10, -20, 30}, {60, 20, 50, 50}}, {}, 1},
        {"many zones", {0, 0, 1280, 720}, {}, odd_style(), 1},
        {"one zone filling the display", {0, 0, 1366, 768}, {{0, 0, 1366, 768}}, {}, 1},
        {"odd size, zones a pixel from the edges", {0, 0, 1023, 777}, {{1, 1, 1021, 300}, {1, 302, 510, 474}, {512, 302, 510, 474}}, odd_style(), 1},
        {"zones touching, stacked rows at scale 1.75", {0, 0, 999, 1201}, {{0, 0, 999, 3}, {0, 3, 999, 400}, {0, 403, 333, 798}, {333, 403, 666, 798}}, odd_style(), 1.75},
        {"one pixel tall", {0, 0, 257, 1}, {{3, 0, 100, 1}, {120, -5, 30, 10}}, {}, 1},
        {"one pixel wide", {0, 0, 1, 300}, {{0, 10, 1, 100}, {-3, 150, 8, 40}}, {}, 1},
    };
    for (const Case& c : cases) {
        std::vector<Rect> zones = c.zones;
        // The label doubles as a switch: if it is renamed in the table alone, this case runs with
        // no zones at all and still passes.
        if (std::string(c.what) == "many zones") {
            // The fixed seed makes the generator give the same numbers on each run. Positions run
            // from -50 to 1300 across and, after the factor 0.6, from -30 to 780 down, so on a
            // 1280 x 720 display some zones can cross the edges and many overlap.
            std::mt19937 random(3);
            std::uniform_real_distribution<double> at(-50, 1300), size(0, 500);
            for (int i = 0; i < 60; ++i) zones.push_back({at(random), at(random) * 0.6, size(random), size(random)});
        }
        const DisplayRecord display = display_at(c.screen, c.scale);
        const RunLengthImage runs = overlay_base_runs(display, zones, c.style, c.scale);
        const Image expected = reference_base(display, zones, c.style, c.scale);
        EXPECT_EQ(runs.expand(), expected) << c.what;
        EXPECT_EQ(overlay_base_image(display, zones, c.style, c.scale), expected) << c.what;
        // The buffer is filled with 0xEE before the runs are written, so a byte the writer skips
        // stays 238 and differs from the reference unless 238 happens to be right.
        EXPECT_EQ(written_bgra(runs), reference_bgra(expected)) << c.what;
    }
}

TEST(OverlayRuns, HoverMatchesDrawingTheZoneOnTransparency) {
    // The sizes include one pixel, a sliver 2 wide whose outline of at least 2 leaves no fill, and
    // 0 x 0, where the image and the bytes must both come out empty.
    const Rect zones[] = {{300, 40, 120.4, 80.6}, {0, 0, 1, 1}, {5, 5, 2, 900}, {0, 0, 700, 400}, {0, 0, 0, 0}};
    for (double scale : {1.0, 1.5, 3.0})
        for (const Rect& zone : zones)
            for (const OverlayStyle& style : {OverlayStyle{}, odd_style()}) {
                const RunLengthImage runs = overlay_hover_runs(zone, style, scale);
                const Image expected = reference_hover(zone, style, scale);
                EXPECT_EQ(runs.expand(), expected) << zone.w << " x " << zone.h << " at " << scale;
                EXPECT_EQ(overlay_hover_image(zone, style, scale), expected);
                EXPECT_EQ(written_bgra(runs), reference_bgra(expected));
            }
}

// The lit layer of a span: the union filled faintly with the base outline,
// then each lit zone drawn over it as the hover image draws its zone.
TEST(OverlayRuns, SpanMatchesDrawingTheUnionThenEachLitZone) {
    // The lit zones are measured from the top left of the bounds: with bounds at 100, 100 the
    // first zone is still at 0, 0.
    struct Case {
        const char* what;
        Rect bounds;
        std::vector<Rect> lit;
        double scale;
    };
    const Case cases[] = {
        {"two side by side", {100, 100, 820, 300}, {{0, 0, 400, 300}, {420, 0, 400, 300}}, 1},
        {"a block at scale 1.5", {0, 0, 1290, 930}, {{0, 0, 640, 460}, {650, 0, 640, 460}, {0, 470, 1290, 460}}, 1.5},
        {"fractional edges at scale 1.25", {10.5, 20.5, 700.25, 300.75}, {{0, 0, 350.4, 300.75}, {360.2, 0, 340, 150.5}}, 1.25},
        {"overlapping zones", {0, 0, 500, 400}, {{0, 0, 300, 400}, {200, 100, 300, 300}}, 3},
    };
    for (const Case& c : cases)
        for (const OverlayStyle& style : {OverlayStyle{}, odd_style()}) {
            // The bounds give the picture its size only; their position does not enter the
            // drawing. Bounds 700.25 x 300.75 make an image 700 x 301.
            const OverlayMetrics m = overlay_metrics(style, c.scale);
            const int w = round_even_int(c.bounds.w), h = round_even_int(c.bounds.h);
            Image expected(w, h);
            ShapePaint<Rgba> whole;
            // The union's fill, alpha 28, is fainter than the 64 of a lit zone, so the gaps
            // between lit zones stay visible but weaker. It has to be drawn first, since the lit
            // zones overwrite it.
            whole.fill = Rgba(style.fill, 28);
            whole.outline = Rgba(style.border, 255);
            whole.outline_width = m.outline_width;
            draw_rounded_rectangle(expected, Corners{0, 0, w - 1.0, h - 1.0}, zone_radius(m.radius, c.bounds), whole);
            ShapePaint<Rgba> lit;
            lit.fill = Rgba(style.fill, 64);
            lit.outline = Rgba(style.border, 255);
            lit.outline_width = m.outline_width + 1;
            // The edges are rounded without subtracting an origin, because the zones are already
            // relative. At 360.2 with width 340 the right edge is 700.2, so the last column is
            // 699, the last one of the 700-pixel image.
            for (const Rect& r : c.lit)
                draw_rounded_rectangle(expected,
                                       Corners{round_even(r.x), round_even(r.y), round_even(r.right()) - 1,
                                               round_even(r.bottom()) - 1},
                                       zone_radius(m.radius, r), lit);
            const RunLengthImage runs = overlay_span_runs(c.bounds, c.lit, style, c.scale);
            EXPECT_EQ(runs.expand(), expected) << c.what;
            EXPECT_EQ(overlay_span_image(c.bounds, c.lit, style, c.scale), expected) << c.what;
            EXPECT_EQ(written_bgra(runs), reference_bgra(expected)) << c.what;
        }
}

// The span split for surfaces of their own: each lit zone's hover image at
// its place and the frame pieces, laid over one another with no visible
// pixel covered twice, are the one span picture pixel for pixel.
TEST(OverlayRuns, SpanFrameAndHoverImagesMakeTheSpanPicture) {
    struct Case {
        const char* what;
        Rect bounds;
        std::vector<Rect> lit;  // relative to the union
        double scale;
        std::size_t pieces;     // frame pieces in the default style; 0: not counted
    };
    // Columns of a 3840 x 1000 work area with a gap of 12 (scale 1.5), and
    // a 2 x 2 block at scale 1.
    const std::vector<Rect> columns{{0, 0, 378, 1000}, {390, 0, 756, 1000}, {1158, 0, 1140, 1000},
                                    {2310, 0, 756, 1000}, {3078, 0, 762, 1000}};
    // In a row of columns there is one frame piece for each gap: the first two columns leave only
    // the strip from 378 to 390, 12 x 1000, and five columns leave four such strips.
    const Case cases[] = {
        {"two columns at 144 dpi", {200, 30, 1146, 1000}, {columns[0], columns[1]}, 1.5, 1},
        {"three columns at 144 dpi", {200, 30, 2298, 1000}, {columns[0], columns[1], columns[2]}, 1.5, 2},
        {"five columns at 144 dpi", {0, 0, 3840, 1000}, columns, 1.5, 4},
        {"three columns at 96 dpi", {0, 0, 1532, 1400},
         {{0, 0, 252, 1400}, {260, 0, 504, 1400}, {772, 0, 760, 1400}}, 1, 2},
        // The gaps' cross, and the four corner bits beside it at the union's edges.
        {"a 2 x 2 block at 96 dpi", {100, 100, 820, 620},
         {{0, 0, 400, 300}, {420, 0, 400, 300}, {0, 320, 400, 300}, {420, 320, 400, 300}}, 1, 7},
        {"an L of three at 144 dpi", {0, 0, 1290, 930}, {{0, 0, 640, 460}, {650, 0, 640, 460}, {0, 470, 640, 460}},
         1.5, 0},
    };
    for (const Case& c : cases)
        for (const OverlayStyle& style : {OverlayStyle{}, odd_style()}) {
            SCOPED_TRACE(c.what);
            // The frame is optional, so its presence is asserted before it is dereferenced below.
            const std::optional<std::vector<SpanFramePiece>> frame = overlay_span_frame(c.bounds, c.lit, style, c.scale);
            ASSERT_TRUE(frame);
            // The target is the span image that the test before this one compares with the plain
            // drawing; this test adds only that the separate pieces build the same picture.
            const Image expected = overlay_span_image(c.bounds, c.lit, style, c.scale);
            Image laid(expected.width(), expected.height());
            // Counts how many pieces put a visible pixel at each place. Comparing the colours
            // alone would miss two pieces laying the same colour twice, which on separate
            // translucent surfaces would look denser.
            Raster<int> covers(expected.width(), expected.height(), 0);
            // Copies a picture into place without blending. An ASSERT inside a lambda leaves the
            // lambda only, so after a pixel outside the union the remaining pieces are still laid
            // and compared.
            auto lay = [&](const Image& picture, int x, int y) {
                for (int py = 0; py < picture.height(); ++py)
                    for (int px = 0; px < picture.width(); ++px) {
                        const Rgba p = picture.at(px, py);
                        ASSERT_TRUE(x + px >= 0 && y + py >= 0 && x + px < laid.width() && y + py < laid.height());
                        // The transparent corners of a hover image are skipped, as the frame has
                        // to supply the pixels there; counting them would report a double cover
                        // where nothing shows.
                        if (p.a == 0) continue;
                        laid.at(x + px, y + py) = p;
                        ++covers.at(x + px, y + py);
                    }
            };
            for (const Rect& r : c.lit) {
                // The hover image gets the zone in the bounds' coordinates, while the picture is
                // laid at its relative place. The casts to int lose nothing, since the zones in
                // this table lie on whole pixels.
                const Rect zone{c.bounds.x + r.x, c.bounds.y + r.y, r.w, r.h};
                lay(overlay_hover_image(zone, style, c.scale), static_cast<int>(r.x), static_cast<int>(r.y));
            }
            long long frame_pixels = 0;
            for (const SpanFramePiece& piece : *frame) {
                lay(piece.picture.expand(), piece.x, piece.y);
                // The full rectangle of a piece counts here, transparent pixels too, because that
                // is the area a surface for it would take.
                frame_pixels += static_cast<long long>(piece.picture.width()) * piece.picture.height();
            }
            EXPECT_EQ(laid, expected);
            // Exactly 1 rules out any double cover and also shows that something was laid at all.
            EXPECT_EQ(*std::max_element(covers.pixels().begin(), covers.pixels().end()), 1);
            if (c.pieces == 0) continue;  // a hole in the selection is frame too
            // Large corners leave each gap in three pieces (the corner rows apart).
            if (style == OverlayStyle{})
                EXPECT_EQ(frame->size(), c.pieces);
            else
                EXPECT_LE(frame->size(), 3 * c.pieces);
            // Thin pieces: a small part of the union, however many zones.
            EXPECT_LT(frame_pixels * 5, static_cast<long long>(expected.width()) * expected.height());
        }
}

TEST(OverlayRuns, SpanFrameIsNotMadeWhereTheSplitWouldNotBeExact) {
    const OverlayStyle style;
    // Refused for the bounds' fractional position, 10.5. The next line has whole bounds but a zone
    // 350.4 wide, and the one after it has two zones sharing the area from 200 to 300 across and
    // 100 to 400 down, which both hover images would cover.
    EXPECT_FALSE(overlay_span_frame({10.5, 20, 700, 300}, {{0, 0, 350, 300}, {360, 0, 340, 300}}, style, 1));
    EXPECT_FALSE(overlay_span_frame({10, 20, 700, 300}, {{0, 0, 350.4, 300}, {360, 0, 340, 300}}, style, 1.25));
    EXPECT_FALSE(overlay_span_frame({0, 0, 500, 400}, {{0, 0, 300, 400}, {200, 100, 300, 300}}, style, 1));
    // Zones that only touch are accepted: the first ends before column 250 and the second starts
    // there, so no pixel belongs to both.
    EXPECT_TRUE(overlay_span_frame({0, 0, 500, 400}, {{0, 0, 250, 400}, {250, 0, 250, 400}}, style, 1));
}

// The display-sized cases above are large enough to be drawn in several
// bands; this one checks the premultiplication itself on every colour and
// alpha, and an image tall enough for bands with rows of odd widths.
TEST(OverlayRuns, PremultipliedBgraIsExactForEveryChannelAndAlpha) {
    // Column c holds red c and green 255 - c, and row a holds alpha a, so each of these two
    // channels meets all 65,536 pairs of value and alpha.
    Image every(256, 256);
    for (int a = 0; a < 256; ++a)
        for (int c = 0; c < 256; ++c)
            every.at(c, a) = Rgba(static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(255 - c),
                                  static_cast<std::uint8_t>(c / 2), static_cast<std::uint8_t>(a));
    EXPECT_EQ(premultiplied_bgra(every), reference_bgra(every));

    // An odd width and height keep the rows from dividing evenly into blocks or bands, so
    // leftovers at the ends are converted too.
    Image tall(1023, 1201);
    std::mt19937 random(11);
    for (Rgba& p : tall.pixels()) {
        // One 32-bit number is drawn for each pixel and its four bytes become the four channels,
        // which gives all alphas a chance beside arbitrary colours.
        const auto v = random();
        p = Rgba(static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v >> 16),
                 static_cast<std::uint8_t>(v >> 24));
    }
    EXPECT_EQ(premultiplied_bgra(tall), reference_bgra(tall));
    EXPECT_TRUE(premultiplied_bgra(Image{}).empty());
}

}  // namespace
}  // namespace tessiva
