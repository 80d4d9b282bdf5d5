/*
 * Checks how a rounded surface is drawn and how finished pictures are cached. The drawing tests
 * pin the layers from the outside in: a one-pixel border of backdrop, the edge outline, then the
 * fill. A slow reference drawing on a canvas three times as large is then compared pixel for pixel
 * with the real one over many sizes. The cache tests count draws and hits to show which pictures
 * are reused, dropped or never stored.
 */
#include "imaging/pictures/rounded_surface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "imaging/raster/resample.h"
#include "imaging/raster/shapes.h"

namespace tessiva {
namespace {

// The three colours lie far apart, so a slightly blended pixel can still be assigned to one of
// them.
constexpr Rgb kSurface{240, 240, 240};
constexpr Rgb kBackdrop{20, 40, 60};
constexpr Rgb kEdge{200, 0, 0};

// Which of the surface's three colours a reduced pixel shows (Lanczos blends
// neighbours a little, so exact values only hold away from edges).
Rgb closest(Rgba p) {
    Rgb best{};
    // Larger than the greatest possible squared distance, 3 * 255 * 255 = 195075, so the first
    // colour tried is always taken.
    int best_distance = 1 << 30;
    for (Rgb c : {kSurface, kBackdrop, kEdge}) {
        const int d = (p.r - c.r) * (p.r - c.r) + (p.g - c.g) * (p.g - c.g) + (p.b - c.b) * (p.b - c.b);
        if (d < best_distance) best_distance = d, best = c;
    }
    return best;
}

// Fill and edge colour are fixed here, so that tests vary size, radius, backdrop and focus alone.
SurfaceKey key(double w, double h, double radius, std::optional<Rgb> backdrop = kBackdrop, bool focused = false) {
    return SurfaceKey{w, h, radius, kSurface, backdrop, kEdge, focused};
}

TEST(DrawSurface, TwoPixelSurfaceHoldsOnlyTheBackdrop) {
    // The backdrop border takes a pixel on both sides, so a side of two leaves no room for edge or
    // fill. Smaller and negative sizes are raised to two.
    for (auto [w, h] : {std::pair{2.0, 30.0}, {30.0, 2.0}, {1.0, 1.0}, {-5.0, 9.9}}) {
        const Image with = _draw_surface(key(w, h, 4));
        EXPECT_GE(with.width(), 2);
        for (const Rgba& p : with.pixels()) EXPECT_EQ(p, Rgba(kBackdrop, 255));
        const Image without = _draw_surface(key(w, h, 4, std::nullopt));
        for (const Rgba& p : without.pixels()) EXPECT_EQ(p.a, 0);
    }
    // Sizes are truncated, not rounded: 9.9 gives 9.
    EXPECT_EQ(_draw_surface(key(9.9, 2, 0)).width(), 9);
}

TEST(DrawSurface, OnePixelBackdropBorderThenEdgeThenSurface) {
    // Radius 0 keeps the corners out of the way. Along the middle column, row 0 is backdrop, row 1
    // edge and row 2 fill, mirrored at rows 29, 28 and 27.
    const Image image = _draw_surface(key(60, 30, 0));
    ASSERT_EQ(image.width(), 60);
    ASSERT_EQ(image.height(), 30);
    EXPECT_EQ(closest(image.at(30, 0)), kBackdrop);
    EXPECT_EQ(closest(image.at(30, 1)), kEdge);
    EXPECT_EQ(image.at(30, 15), Rgba(kSurface, 255));  // far from any edge: exact
    EXPECT_EQ(closest(image.at(1, 15)), kEdge);
    EXPECT_EQ(closest(image.at(58, 15)), kEdge);
    EXPECT_EQ(closest(image.at(59, 15)), kBackdrop);
    EXPECT_EQ(closest(image.at(30, 28)), kEdge);
    EXPECT_EQ(closest(image.at(30, 2)), kSurface);
}

TEST(DrawSurface, FocusedOutlineIsTwoPixels) {
    const Image image = _draw_surface(key(60, 30, 6, kBackdrop, true));
    EXPECT_EQ(closest(image.at(30, 1)), kEdge);
    EXPECT_EQ(closest(image.at(30, 2)), kEdge);
    EXPECT_EQ(closest(image.at(30, 3)), kSurface);
}

TEST(DrawSurface, RadiusIsClampedToHalfTheInnerSize) {
    // The inner height is 20 - 2 = 18, so the limit is 9. The comparison with radius 8 shows that
    // radii just below the limit still change the picture.
    EXPECT_EQ(_draw_surface(key(40, 20, 50)), _draw_surface(key(40, 20, 9)));
    EXPECT_NE(_draw_surface(key(40, 20, 9)), _draw_surface(key(40, 20, 8)));
    EXPECT_EQ(_draw_surface(key(40, 20, -3)), _draw_surface(key(40, 20, 0)));
    // A pill: the left end is round, so its top-left inner corner shows backdrop.
    const Image pill = _draw_surface(key(40, 20, 50));
    // The arc has radius 9 around (10, 10). The centre of this pixel is about 10.6 away from
    // there, so it lies outside.
    EXPECT_EQ(closest(pill.at(2, 2)), kBackdrop);
    EXPECT_EQ(closest(pill.at(20, 1)), kEdge);
    EXPECT_EQ(pill.at(20, 10), Rgba(kSurface, 255));
}

TEST(DrawSurface, WithoutBackdropCornersAreTransparentAndMiddleOpaque) {
    const Image image = _draw_surface(key(50, 24, 8, std::nullopt));
    for (auto [x, y] : {std::pair{0, 0}, {49, 0}, {0, 23}, {49, 23}}) EXPECT_EQ(image.at(x, y).a, 0);
    EXPECT_EQ(image.at(25, 12), Rgba(kSurface, 255));
    // The arc is anti-aliased: some corner pixel is partly covered.
    bool partial = false;
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 8; ++y) partial |= image.at(x, y).a > 0 && image.at(x, y).a < 255;
    EXPECT_TRUE(partial);
}

// The plain way to draw a surface: every pixel of the 3x canvas, then the
// general Lanczos reduction. The drawing shortcuts must match it exactly.
Image plainly_drawn_surface(const SurfaceKey& k) {
    // Repeats the size rule of the real drawing: truncate first, then raise to at least two.
    const int width = std::max(2, static_cast<int>(k.width));
    const int height = std::max(2, static_cast<int>(k.height));
    Image canvas(3 * width, 3 * height, k.backdrop ? Rgba(*k.backdrop, 255) : Rgba(0, 0, 0, 0));
    if (width > 2 && height > 2) {
        // The limit is worked out in final pixels and multiplied by three only when drawing. A
        // negative radius becomes 0, meaning square corners.
        const double radius = std::max(0.0, std::min({k.radius, (width - 2) / 2.0, (height - 2) / 2.0}));
        ShapePaint<Rgba> paint;
        paint.fill = Rgba(k.surface, 255);
        paint.outline = Rgba(k.edge, 255);
        // Three canvas pixels make one final pixel, so the outline is one pixel wide, or two when
        // focused.
        paint.outline_width = k.focused ? 6 : 3;
        // Corners are inclusive. For width 60 the shape spans canvas columns 3 to 3 * 59 - 1 =
        // 176, which leaves three columns, one final pixel, of backdrop on either side.
        draw_rounded_rectangle(canvas, Corners{3, 3, 3.0 * (width - 1) - 1, 3.0 * (height - 1) - 1}, 3 * radius,
                               paint);
    }
    return resize(canvas, width, height, Filter::lanczos);
}

TEST(DrawSurface, MatchesThePlainDrawingExactly) {
    struct Case {
        double w, h, radius;
    };
    // Covers large and tiny surfaces, radii beyond the limit, at zero and below it, fractional
    // sizes, an inner area of a single pixel (3 by 3) and a width with no inner area at all.
    const Case cases[] = {{1400, 120, 10},  {1401, 121, 12.5}, {672, 300, 14}, {40, 20, 50}, {3, 3, 1},
                          {5, 40, 2.3},     {200, 46, 23},     {97, 31, 0},    {46, 46, 30}, {18.7, 9.2, 4.4},
                          {2, 30, 4},       {300, 8, -2}};
    for (const Case& c : cases) {
        for (bool focused : {false, true}) {
            for (std::optional<Rgb> backdrop : {std::optional<Rgb>(kBackdrop), std::optional<Rgb>()}) {
                const SurfaceKey k = key(c.w, c.h, c.radius, backdrop, focused);
                EXPECT_EQ(_draw_surface(k), plainly_drawn_surface(k))
                    << c.w << "x" << c.h << " radius " << c.radius << (focused ? " focused" : "")
                    << (backdrop ? "" : " transparent");
            }
        }
    }
    // Edge colour equal to the fill or the backdrop merges runs.
    for (const SurfaceKey& k : {SurfaceKey{120, 40, 8, kSurface, kBackdrop, kSurface, false},
                                SurfaceKey{120, 40, 8, kSurface, kBackdrop, kBackdrop, true}}) {
        EXPECT_EQ(_draw_surface(k), plainly_drawn_surface(k));
    }
}

TEST(SurfaceCache, ControlSizedSurfacesAreServedFromTheCache) {
    SurfaceCache cache;
    const auto first = rounded_surface(cache, 1400, 120, 6, kSurface, kBackdrop, kEdge);
    const auto second = rounded_surface(cache, 1400, 120, 6, kSurface, kBackdrop, kEdge);
    // Comparing pointers shows that the same picture is handed out again; comparing pixels would
    // also pass for a redrawn one.
    EXPECT_EQ(first.get(), second.get());
    EXPECT_EQ(cache.draws(), 1u);
    EXPECT_EQ(cache.hits(), 1u);
    // Any differing key value is a different picture.
    rounded_surface(cache, 1400, 120, 6, kSurface, kBackdrop, kEdge, true);
    // Together with the first picture this makes three keys: plain, focused and without backdrop.
    rounded_surface(cache, 1400, 120, 6, kSurface, std::nullopt, kEdge);
    EXPECT_EQ(cache.draws(), 3u);
    EXPECT_EQ(cache.size(), 3u);
}

TEST(SurfaceCache, LargerSurfacesAreDrawnEveryTimeAndNotKept) {
    // Each size exceeds 1400 by 120 in one dimension only, so either one alone must be enough to
    // bypass the cache.
    for (auto [w, h] : {std::pair{1401.0, 120.0}, {1400.0, 121.0}}) {
        // A fresh cache for each size lets the counts start from zero.
        SurfaceCache cache;
        const auto a = rounded_surface(cache, w, h, 6, kSurface, kBackdrop, kEdge);
        const auto b = rounded_surface(cache, w, h, 6, kSurface, kBackdrop, kEdge);
        EXPECT_NE(a.get(), b.get());
        EXPECT_EQ(*a, *b);
        EXPECT_EQ(cache.draws(), 2u);
        EXPECT_EQ(cache.hits(), 0u);
        EXPECT_EQ(cache.size(), 0u);
    }
}

TEST(SurfaceCache, EvictsTheLeastRecentlyUsed) {
    SurfaceCache cache;
    // Widths 10 to 137 fill the cache to exactly 128 pictures without evicting one.
    for (int i = 0; i < 128; ++i) cache.get(key(10 + i, 10, 2));
    EXPECT_EQ(cache.size(), 128u);
    cache.get(key(10, 10, 2));  // touch the oldest: now the newest
    EXPECT_EQ(cache.hits(), 1u);
    cache.get(key(500, 10, 2));  // 129th picture evicts the least recent, width 11
    EXPECT_EQ(cache.size(), 128u);
    EXPECT_TRUE(cache.holds(key(10, 10, 2)));
    EXPECT_FALSE(cache.holds(key(11, 10, 2)));
    EXPECT_TRUE(cache.holds(key(12, 10, 2)));
    const std::size_t draws = cache.draws();
    // Asking for the evicted width again has to draw it again, which confirms that it was really
    // dropped.
    cache.get(key(11, 10, 2));
    EXPECT_EQ(cache.draws(), draws + 1);
}

TEST(SurfaceCache, AHeldPictureOutlivesEviction) {
    SurfaceCache cache;
    const auto held = cache.get(key(10, 10, 2));
    // 200 newer pictures are more than the 128 the cache keeps, so the first one is pushed out
    // while the test still holds its pointer.
    for (int i = 0; i < 200; ++i) cache.get(key(20 + i, 10, 2));
    EXPECT_FALSE(cache.holds(key(10, 10, 2)));
    EXPECT_EQ(held->width(), 10);
}

}  // namespace
}  // namespace tessiva
