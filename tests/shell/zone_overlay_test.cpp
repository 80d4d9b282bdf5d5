// The zone overlay: what each surface is given, and which images are rebuilt
// and which pixels pushed as zones, style and opacity change.
#include <gtest/gtest.h>

#include "core/gestures/zone_span.h"
#include "imaging/pictures/zone_span_picture.h"
#include "shell/gesture_fixture.h"

namespace tessiva::test {
namespace {

// The bank hands out fake surfaces and logs what each receives: images, pushes, position and
// visibility. It is declared before the overlay because the overlay creates its surfaces from the
// bank's factory while it is constructed, and members are destroyed in reverse order, so the bank
// outlives it.
struct OverlayTest : ::testing::Test {
    SurfaceBank bank;
    ZoneOverlay overlay{bank.factory()};
    DisplayRecord display = primary_display();
    OverlayStyle style;
    // Two zones of one size and one of another.
    std::vector<Rect> zones{{100, 100, 400, 300}, {520, 100, 400, 300}, {100, 420, 820, 300}};

    // Takes screen coordinates and subtracts the display's origin to get the image pixel. On a
    // display whose screen starts at x -1280, screen x -1000 is image column 280.
    Rgba base_pixel(double x, double y) {
        return bank.base().image.at(static_cast<int>(x - display.screen.x), static_cast<int>(y - display.screen.y));
    }
};

// Both surfaces exist as soon as the overlay is constructed, in this order, but no picture is
// built until a show or prepare asks for one.
TEST_F(OverlayTest, CreatesTheZonesSurfaceThenTheTargetSurface) {
    EXPECT_EQ(bank.created, (std::vector<std::string>{"Tessiva zones", "Tessiva target"}));
    EXPECT_FALSE(overlay.visible());
    EXPECT_EQ(bank.images(), 0);
}

TEST(ZoneOverlayCreation, FailureOfEitherSurfacePropagates) {
    // Each title fails in turn, so the second round also covers a failure after the first surface
    // was already created.
    for (const char* title : {ZONES_SURFACE_TITLE, TARGET_SURFACE_TITLE}) {
        SurfaceBank bank;
        bank.fail_title = title;
        EXPECT_THROW(ZoneOverlay{bank.factory()}, OsError) << title;
    }
}

TEST_F(OverlayTest, DefaultStylePixelsAtScaleOne) {
    overlay.show(display, zones, style, 0);
    SurfaceLog& base = bank.base();
    EXPECT_EQ(base.width, 1920);
    EXPECT_EQ(base.height, 1080);
    EXPECT_EQ(std::tie(base.x, base.y, base.opacity), std::make_tuple(0, 0, 255));
    // Pixels are written as colour and alpha. The interior's 51 is 20 percent of 255, while the
    // hovered zone below has 64, about 25 percent, so the two fills are separate values.
    EXPECT_EQ(base_pixel(300, 250), (Rgba{255, 255, 255, 51}));  // zone interior
    EXPECT_EQ(base_pixel(300, 100), (Rgba{255, 179, 0, 255}));   // top outline
    EXPECT_EQ(base_pixel(300, 101), (Rgba{255, 255, 255, 51}));  // one pixel wide
    EXPECT_EQ(base_pixel(510, 250), (Rgba{0, 0, 0, 128}));       // gap between zones
    EXPECT_EQ(base_pixel(10, 1070), (Rgba{0, 0, 0, 128}));       // task bar area is shaded too
    SurfaceLog& hover = bank.hover();
    // The hover surface is just as large as the hovered zone and sits at its corner, so its pixels
    // are addressed relative to the zone and not to the screen.
    EXPECT_EQ(std::tie(hover.width, hover.height, hover.x, hover.y), std::make_tuple(400, 300, 100, 100));
    EXPECT_EQ(hover.image.at(200, 150), (Rgba{255, 255, 255, 64}));
    EXPECT_EQ(hover.image.at(200, 1), (Rgba{255, 179, 0, 255}));  // outline one pixel wider
    EXPECT_EQ(hover.image.at(200, 2).a, 64);
    EXPECT_EQ(hover.image.at(0, 0).a, 0);  // outside the rounded corner
    EXPECT_TRUE(overlay.visible());
}

TEST_F(OverlayTest, OutlineWidthFollowsTheDisplayScale) {
    struct Case {
        double scale;
        int outline;
    };
    // The outline is a whole number of pixels: 1.25 still gives 1, 1.5 and 2.0 give 2, and 3.0
    // gives 3. Each of those rows must be opaque and the row after them must be plain fill with
    // alpha 51, which pins the width from both sides.
    for (Case c : {Case{1.25, 1}, Case{1.5, 2}, Case{2.0, 2}, Case{3.0, 3}}) {
        display.scale = c.scale;
        overlay.show(display, zones, style);
        for (int i = 0; i < c.outline; ++i) EXPECT_EQ(base_pixel(300, 100 + i).a, 255) << c.scale << " row " << i;
        EXPECT_EQ(base_pixel(300, 100 + c.outline).a, 51) << c.scale;
    }
}

TEST_F(OverlayTest, ZeroCornerRadiusDrawsPlainRectangles) {
    overlay.show(display, zones, style);
    // With the default radius the corner pixel lies outside the rounded shape and shows the shade;
    // with radius 0 the same pixel belongs to the outline.
    EXPECT_EQ(base_pixel(100, 100), (Rgba{0, 0, 0, 128}));  // rounded away
    style.corner_radius = 0;
    overlay.show(display, zones, style);
    EXPECT_EQ(base_pixel(100, 100), (Rgba{255, 179, 0, 255}));
}

TEST_F(OverlayTest, HoveringAnotherZoneOfTheSameSizeRebuildsNothing) {
    overlay.show(display, zones, style, 0);
    // The counts are kept as a baseline because the first show has already built and pushed both
    // surfaces.
    const int images = bank.images(), base_pushes = bank.base().pushes, hover_pushes = bank.hover().pushes;
    overlay.show(display, zones, style, 0);  // the pointer stays in its zone
    EXPECT_EQ(bank.images(), images);
    EXPECT_EQ(bank.base().pushes, base_pushes);
    EXPECT_EQ(bank.hover().pushes, hover_pushes);
    // Zones 0 and 1 are both 400 x 300, so the hover picture fits either. Only its position
    // changes, which costs one push and no image.
    overlay.show(display, zones, style, 1);
    EXPECT_EQ(bank.images(), images);
    EXPECT_EQ(bank.base().pushes, base_pushes);
    EXPECT_EQ(bank.hover().pushes, hover_pushes + 1);  // moved, same pixels
    EXPECT_EQ(bank.hover().x, 520);
}

TEST_F(OverlayTest, HoveringAZoneOfAnotherSizeRebuildsOnlyTheHoverImage) {
    overlay.show(display, zones, style, 0);
    // Zone 2 is 820 x 300, so the 400 x 300 hover picture cannot be reused. The base does not
    // depend on which zone is hovered and keeps its single image.
    overlay.show(display, zones, style, 2);
    EXPECT_EQ(bank.base().images, 1);
    EXPECT_EQ(bank.hover().images, 2);
    EXPECT_EQ(bank.hover().width, 820);
}

TEST_F(OverlayTest, StyleChangesRebuildTheBaseImageAtTheNextShow) {
    struct Case {
        const char* what;
        void (*change)(OverlayStyle&);
        // Says whether the hover picture depends on the changed field. Shade is drawn in the base
        // alone, and the fill opacity does not affect the hovered zone; colours, border and radius
        // are part of both pictures.
        bool hover_too;
    };
    const Case cases[] = {
        {"shade opacity", [](OverlayStyle& s) { s.shade_opacity = 60; }, false},
        {"shade", [](OverlayStyle& s) { s.shade = {20, 20, 20}; }, false},
        {"fill opacity", [](OverlayStyle& s) { s.fill_opacity = 30; }, false},
        {"fill", [](OverlayStyle& s) { s.fill = {200, 0, 0}; }, true},
        {"border", [](OverlayStyle& s) { s.border = {0, 0, 255}; }, true},
        {"border width", [](OverlayStyle& s) { s.border_width = 3; }, true},
        {"corner radius", [](OverlayStyle& s) { s.corner_radius = 4; }, true},
    };
    for (const Case& c : cases) {
        // A fresh bank for each case keeps the counts simple: one image after the first show, and
        // two if the change forced a rebuild.
        SurfaceBank fresh;
        ZoneOverlay o{fresh.factory()};
        OverlayStyle s;
        o.show(display, zones, s, 0);
        c.change(s);
        o.show(display, zones, s, 0);
        EXPECT_EQ(fresh.base().images, 2) << c.what;
        EXPECT_EQ(fresh.hover().images, c.hover_too ? 2 : 1) << c.what;
    }
    style.shade_opacity = 60;
    overlay.show(display, zones, style);
    // Opacity in the style is a percentage: 60 percent of 255 is 153. This confirms that the
    // rebuilt picture really uses the new value.
    EXPECT_EQ(base_pixel(510, 250).a, 153);
}

TEST_F(OverlayTest, ZonesOrDisplayChangesRebuildTheBaseImage) {
    overlay.show(display, zones, style);
    // The zones are passed by reference from the same vector, so the overlay has to compare with
    // its own record of what it drew to notice this edit.
    zones[0].w -= 10;
    overlay.show(display, zones, style);
    EXPECT_EQ(bank.base().images, 2);
    // The scale matters through the outline width, which goes from one pixel to two; the zones and
    // the screen stay as they are.
    display.scale = 1.5;  // outline 2: another picture
    overlay.show(display, zones, style);
    EXPECT_EQ(bank.base().images, 3);
}

TEST_F(OverlayTest, FadingOnlyReblendsExistingPixels) {
    // Starts fully transparent, as a fade-in does. The pictures are built here although nothing
    // can be seen yet, so the later steps need only a new opacity.
    overlay.show(display, zones, style, 1, 0);
    const int images = bank.images();
    for (int opacity : {64, 128, 255, 139}) overlay.show(display, zones, style, 1, opacity);
    EXPECT_EQ(bank.images(), images);
    // One push for the first show and one for each of the four opacities. The last value, 139, is
    // what both surfaces end with, so they fade together.
    EXPECT_EQ(bank.base().pushes, 5);
    EXPECT_EQ(bank.hover().pushes, 5);
    EXPECT_EQ(bank.base().opacity, 139);
    EXPECT_EQ(bank.hover().opacity, 139);
}

TEST_F(OverlayTest, ShowWithoutHoveredZoneHidesTheHoverSurface) {
    overlay.show(display, zones, style, 0);
    EXPECT_TRUE(bank.hover().visible);
    overlay.show(display, zones, style);
    EXPECT_FALSE(bank.hover().visible);
    EXPECT_TRUE(bank.base().visible);
    // An index past the last zone is handled like no hovered zone: the hover surface stays hidden
    // and the base stays up.
    overlay.show(display, zones, style, 7);  // not a zone
    EXPECT_FALSE(bank.hover().visible);
    EXPECT_TRUE(overlay.visible());
}

TEST_F(OverlayTest, DisplayAtNegativeCoordinatesIsCoveredExactly) {
    // The work area is 984 high and the screen 1024. The base must have the screen's size and
    // origin, so the task bar strip is covered as well.
    display = DisplayRecord{"\\\\.\\DISPLAY2", Rect{-1280, -200, 1280, 984}, Rect{-1280, -200, 1280, 1024}, false, 1};
    std::vector<Rect> left{{-1200, -150, 500, 400}};
    overlay.show(display, left, style, 0);
    SurfaceLog& base = bank.base();
    EXPECT_EQ(std::tie(base.x, base.y, base.width, base.height), std::make_tuple(-1280, -200, 1280, 1024));
    EXPECT_EQ(base_pixel(-1000, -150), (Rgba{255, 179, 0, 255}));  // top outline, relative to the origin
    EXPECT_EQ(base_pixel(-1000, -151).a, 128);
    // The zone spans x -1200 to -700, with the right edge exclusive. Column -701 is therefore the
    // last one inside and carries the outline, and -700 is already shade.
    EXPECT_EQ(base_pixel(-701, -100), (Rgba{255, 179, 0, 255}));  // right outline: last pixel inside
    EXPECT_EQ(base_pixel(-700, -100).a, 128);
    EXPECT_EQ(std::tie(bank.hover().x, bank.hover().y), std::make_tuple(-1200, -150));
}

TEST_F(OverlayTest, HideKeepsImagesSoTheSameShowDrawsNothing) {
    overlay.show(display, zones, style, 2);
    overlay.hide();
    EXPECT_FALSE(overlay.visible());
    EXPECT_FALSE(bank.base().visible);
    EXPECT_FALSE(bank.hover().visible);
    // Hiding leaves the pictures and what was pushed in place, so showing the same state again has
    // to change visibility and nothing else.
    const int images = bank.images(), pushes = bank.pushes();
    overlay.show(display, zones, style, 2);
    EXPECT_EQ(bank.images(), images);
    EXPECT_EQ(bank.pushes(), pushes);
    EXPECT_TRUE(bank.base().visible);
    EXPECT_TRUE(bank.hover().visible);
}

TEST_F(OverlayTest, FailedImageIsMadeAgainAtTheNextShow) {
    overlay.show(display, zones, style);
    zones[0].w -= 10;
    // Makes the next image the base surface is given fail. The zone change before it is what
    // forces a new image to be asked for.
    bank.base().fail_next_image = true;
    EXPECT_THROW(overlay.show(display, zones, style), OsError);
    overlay.show(display, zones, style);
    // The failed attempt is not counted: one image from the first show and one from the retry.
    EXPECT_EQ(bank.base().images, 2);
    EXPECT_EQ(bank.base().width, 1920);
    EXPECT_TRUE(bank.base().visible);
    // The old picture is gone with the failure, so the old zones need a new image too.
    bank.base().fail_next_image = true;
    zones[0].w += 10;
    // Fails while going back to the wider zone. The zones then return to exactly those of the last
    // good picture, so a signature kept through the failure would match and the show would wrongly
    // skip the rebuild. The third image shows that it was cleared.
    EXPECT_THROW(overlay.show(display, zones, style), OsError);
    zones[0].w -= 10;
    overlay.show(display, zones, style);
    EXPECT_EQ(bank.base().images, 3);
}

TEST_F(OverlayTest, PrepareHandsTheBaseImageOverHiddenAndTheShowDrawsNothing) {
    // True means that an image was built. It is handed to the surface without a push or a change
    // of visibility, which leaves one push and no drawing for the show that follows.
    EXPECT_TRUE(overlay.prepare(display, zones, style));
    EXPECT_EQ(bank.base().images, 1);
    EXPECT_EQ(bank.hover().images, 0);
    EXPECT_EQ(bank.pushes(), 0);
    EXPECT_FALSE(bank.base().visible);
    EXPECT_FALSE(overlay.visible());
    EXPECT_FALSE(overlay.prepare(display, zones, style));  // already there
    overlay.show(display, zones, style, 0);
    EXPECT_EQ(bank.base().images, 1);
    EXPECT_EQ(bank.base().pushes, 1);
    EXPECT_TRUE(bank.base().visible);

    // The same picture a show alone would have drawn.
    SurfaceBank plain;
    ZoneOverlay direct{plain.factory()};
    direct.show(display, zones, style, 0);
    // Compares the pixels with those of an overlay that was shown directly, so preparing ahead
    // cannot lead to a different picture.
    EXPECT_TRUE(plain.base().image == bank.base().image);
}

TEST_F(OverlayTest, PrepareRebuildsOnlyWhatTheBaseSignatureSeesChange) {
    struct Case {
        const char* what;
        void (*change)(DisplayRecord&, std::vector<Rect>&, OverlayStyle&);
        // The expected return value of prepare, and with it the expected image count: two when the
        // base had to be built again, one when the old picture still fits.
        bool rebuilds;
    };
    const Case cases[] = {
        {"nothing", [](DisplayRecord&, std::vector<Rect>&, OverlayStyle&) {}, false},
        {"shade opacity", [](DisplayRecord&, std::vector<Rect>&, OverlayStyle& s) { s.shade_opacity = 60; }, true},
        {"a zone", [](DisplayRecord&, std::vector<Rect>& z, OverlayStyle&) { z[1].x += 4; }, true},
        {"the display", [](DisplayRecord& d, std::vector<Rect>&, OverlayStyle&) { d.screen.x = -1920; }, true},
        {"the scale", [](DisplayRecord& d, std::vector<Rect>&, OverlayStyle&) { d.scale = 1.5; }, true},
        {"the work area only", [](DisplayRecord& d, std::vector<Rect>&, OverlayStyle&) { d.work.h -= 40; }, false},
    };
    for (const Case& c : cases) {
        SurfaceBank fresh;
        ZoneOverlay o{fresh.factory()};
        DisplayRecord d = display;
        std::vector<Rect> z = zones;
        OverlayStyle s;
        // The change is applied while the overlay is hidden, as it would be between two gestures;
        // prepare must then bring the picture up to date without making the surface visible.
        o.show(d, z, s, 0);
        o.hide();
        c.change(d, z, s);
        EXPECT_EQ(o.prepare(d, z, s), c.rebuilds) << c.what;
        EXPECT_EQ(fresh.base().images, c.rebuilds ? 2 : 1) << c.what;
        EXPECT_FALSE(fresh.base().visible) << c.what;
        o.show(d, z, s, 0);
        // The count must be the same after the show: prepare and show have to agree on the
        // signature, or the picture would be built twice.
        EXPECT_EQ(fresh.base().images, c.rebuilds ? 2 : 1) << c.what;
    }
}

TEST_F(OverlayTest, FailedPrepareLeavesTheImageToTheNextShow) {
    // A prepare that fails must not record the picture as present, otherwise the show would put up
    // a surface without an image.
    bank.base().fail_next_image = true;
    EXPECT_THROW(overlay.prepare(display, zones, style), OsError);
    overlay.show(display, zones, style);
    EXPECT_EQ(bank.base().images, 1);
    EXPECT_TRUE(bank.base().visible);
}

TEST_F(OverlayTest, ReleasedBaseImageIsFreedWhileHiddenAndBuiltAgainWhenWanted) {
    // The result says whether an image was actually freed, so it is false when nothing was built,
    // while the overlay is visible and on a second release.
    EXPECT_FALSE(overlay.release_base_image());  // nothing built yet
    overlay.show(display, zones, style, 0);
    EXPECT_FALSE(overlay.release_base_image());  // not while it shows
    EXPECT_TRUE(bank.base().has_image);
    overlay.hide();
    EXPECT_TRUE(overlay.release_base_image());
    EXPECT_EQ(bank.base().releases, 1);
    EXPECT_FALSE(bank.base().has_image);
    EXPECT_FALSE(overlay.holds_base_image());
    EXPECT_FALSE(overlay.release_base_image());  // already gone
    EXPECT_EQ(bank.hover().releases, 0);         // the small hover image stays

    // The same zones need the image again: the signature went with it.
    EXPECT_TRUE(overlay.prepare(display, zones, style));
    EXPECT_EQ(bank.base().images, 2);
    EXPECT_TRUE(overlay.holds_base_image());
    overlay.release_base_image();
    // The same case without a prepare in between: show has to notice the missing image by itself
    // and build the third one.
    overlay.show(display, zones, style, 0);
    EXPECT_EQ(bank.base().images, 3);
    EXPECT_TRUE(bank.base().visible);
    EXPECT_TRUE(bank.base().has_image);
}

TEST_F(OverlayTest, CloseClosesBothSurfacesForGood) {
    overlay.show(display, zones, style, 0);
    overlay.close();
    EXPECT_TRUE(bank.base().closed);
    EXPECT_TRUE(bank.hover().closed);
    EXPECT_FALSE(overlay.visible());
    // Both calls would normally cause work, the first by hovering another zone and the second by
    // changing the style. The image count stays at the two made before the close, one for each
    // surface.
    overlay.show(display, zones, style, 1);
    EXPECT_FALSE(overlay.prepare(display, zones, OverlayStyle{.shade_opacity = 60}));
    EXPECT_FALSE(overlay.visible());
    EXPECT_EQ(bank.images(), 2);
}

}  // namespace
}  // namespace tessiva::test

namespace tessiva::test {
namespace {

// Zones 0 and 1 lit: the screen shows their union, each zone lit as a
// hovered zone is, the gap between them faintly filled, and only the lit
// layer is drawn again as the selection changes.
TEST_F(OverlayTest, ASpanLightsEachZoneOverTheirUnion) {
    overlay.show(display, zones, style, std::vector<std::size_t>{0, 1});
    // The screen as the user would see it, with the bank's surfaces laid over each other. Checking
    // the composed result leaves the overlay free to split the lit area over several surfaces.
    const Image screen = bank.composed(display.screen);
    // The base picture alone on an empty screen. It is the reference for places that must stay
    // unlit and the background for the expected lit pixels.
    const Image plain = [&] {
        Image out(1920, 1080);
        SurfaceBank::lay_over(out, display.screen, bank.base().image, 0, 0, 255);
        return out;
    }();
    // Blends one pixel over the base with the same lay_over that composes the screen, so expected
    // and actual values go through identical rounding.
    auto over_base = [&](Rgba p, int x, int y) {
        Image one(1, 1, p), out(1, 1, plain.at(x, y));
        SurfaceBank::lay_over(out, Rect{0, 0, 1, 1}, one, 0, 0, 255);
        return out.at(0, 0);
    };
    EXPECT_EQ(screen.at(300, 250), over_base(Rgba{255, 255, 255, 64}, 300, 250));  // inside zone 1
    EXPECT_EQ(screen.at(720, 250), over_base(Rgba{255, 255, 255, 64}, 720, 250));  // inside zone 2
    EXPECT_EQ(screen.at(510, 250), over_base(Rgba{255, 255, 255, 28}, 510, 250));  // the gap, part of the union
    EXPECT_EQ(screen.at(510, 100), over_base(Rgba{255, 179, 0, 255}, 510, 100));   // the union's outline across the gap
    EXPECT_EQ(screen.at(499, 250), over_base(Rgba{255, 179, 0, 255}, 499, 250));   // zone 1's own outline
    EXPECT_EQ(screen.at(100, 100), plain.at(100, 100));                            // outside the rounded corner
    EXPECT_EQ(screen.at(510, 99), plain.at(510, 99));                              // outside the union
    // Counted after the first span, so the checks below see only what a later change of selection
    // draws.
    const int base_images = bank.base().images, lit_images = bank.lit_images();
    overlay.show(display, zones, style, std::vector<std::size_t>{0, 1});
    EXPECT_EQ(bank.lit_images(), lit_images);  // the same span: nothing drawn
    overlay.show(display, zones, style, std::vector<std::size_t>{0, 1, 2});
    EXPECT_GT(bank.lit_images(), lit_images);  // zone 3 and the frame
    // The surfaces of the first two zones still hold their first image. Extending a span must
    // reuse them, even though the union and its frame have grown.
    EXPECT_EQ(bank.logs.at("Tessiva span 1").images, 1);  // zones 1 and 2 stay as they were
    EXPECT_EQ(bank.logs.at("Tessiva span 2").images, 1);
    // A selection of one zone leaves the span surfaces and goes back to the target surface, with
    // the same picture as an ordinary hovered zone.
    overlay.show(display, zones, style, std::vector<std::size_t>{2});
    SurfaceLog& hover = bank.hover();
    EXPECT_EQ(std::tie(hover.width, hover.height, hover.x, hover.y), std::make_tuple(820, 300, 100, 420));
    EXPECT_EQ(hover.image.at(410, 150), (Rgba{255, 255, 255, 64}));  // one zone is the hovered image again
    EXPECT_TRUE(hover.visible);
    for (SurfaceLog* log : bank.lit()) {
        if (log == &hover) continue;
        EXPECT_FALSE(log->visible);
    }
    // An empty selection turns off the whole lit layer. The base has kept one picture through all
    // these selections.
    overlay.show(display, zones, style, std::vector<std::size_t>{});
    EXPECT_FALSE(bank.lit_visible());
    EXPECT_EQ(bank.base().images, base_images);
}

// The composed screen against the one span picture laid over the base, as
// the lit layer was shown before it was split: spans of 2, 3 and 5 columns
// and a 2 x 2 block, at 96 and 144 dpi, moved between and back.
TEST(ZoneOverlaySpan, TheScreenIsTheOneSpanPictureOverTheBase) {
    // Each step is the list of lit zones for one show. Indexes 0 to 4 are the columns and 5 to 8
    // the quarters, numbered row by row; a case uses one kind.
    struct Case {
        const char* what;
        DisplayRecord display;
        int gap;
        std::vector<std::vector<std::size_t>> steps;
    };
    const DisplayRecord at_96{"\\\\.\\DISPLAY1", Rect{0, 0, 1280, 680}, Rect{0, 0, 1280, 720}, true, 1};
    const DisplayRecord at_144{"\\\\.\\DISPLAY2", Rect{-1536, 0, 1536, 824}, Rect{-1536, 0, 1536, 864}, false, 1.5};
    const Case cases[] = {
        {"columns at 96 dpi", at_96, 8, {{0, 1}, {0, 1, 2}, {2, 3, 4}, {0, 1, 2, 3, 4}, {0, 1, 2}, {1}, {0, 1}}},
        {"columns at 144 dpi", at_144, 12, {{1, 2}, {2, 3, 4}, {0, 1, 2}, {2, 3, 4}, {0, 1, 2, 3, 4}}},
        {"a 2 x 2 block at 144 dpi", at_144, 12, {{5, 6}, {5, 6, 7, 8}, {6, 8}, {5, 6, 7, 8}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Rect& work = c.display.work;
        // Half the gap goes to each side of a shared edge. Taking the second half as the remainder
        // keeps the sum right for an odd gap, for instance 7 as 3 and 4.
        const int lo = c.gap / 2, hi = c.gap - lo;
        // Five columns, 0.1 / 0.2 / 0.3 / 0.2 / 0.2 of the width, then the four quarters.
        const double edges[] = {0, 0.1, 0.3, 0.6, 0.8, 1};
        std::vector<Rect> zones;
        // Rounds the shared edge first and then moves away from it, so neighbours stay exactly one
        // gap apart; the outer edges of the work area get no gap. For the second column at 96 dpi
        // the edges are 128 and 384, which gives left 132, right 380 and width 248, while the
        // first column ends at 124, 8 pixels away.
        auto add = [&](double x0, double y0, double x1, double y1) {
            const double left = std::round(work.x + x0 * work.w) + (x0 > 0 ? lo : 0);
            const double right = std::round(work.x + x1 * work.w) - (x1 < 1 ? hi : 0);
            const double top = std::round(work.y + y0 * work.h) + (y0 > 0 ? lo : 0);
            const double bottom = std::round(work.y + y1 * work.h) - (y1 < 1 ? hi : 0);
            zones.push_back(Rect{left, top, right - left, bottom - top});
        };
        for (int i = 0; i < 5; ++i) add(edges[i], 0, edges[i + 1], 1);
        for (double y : {0.0, 0.5})
            for (double x : {0.0, 0.5}) add(x, y, x + 0.5, y + 0.5);
        // A preset of either kind: the columns or the quarters.
        const bool quarters = c.steps.front().front() >= 5;
        std::vector<Rect> preset = quarters ? std::vector<Rect>(zones.begin() + 5, zones.end())
                                            : std::vector<Rect>(zones.begin(), zones.begin() + 5);
        SurfaceBank bank;
        // One overlay runs through all steps of a case, so a surface left visible or misplaced by
        // an earlier step would spoil a later comparison.
        ZoneOverlay overlay{bank.factory()};
        const OverlayStyle style;
        // Taken by value because the quarter indexes are shifted below: {5, 6} becomes {0, 1} in
        // the four-zone preset.
        for (std::vector<std::size_t> lit : c.steps) {
            if (quarters)
                for (std::size_t& i : lit) i -= 5;
            overlay.show(c.display, preset, style, lit);
            Image expected(static_cast<int>(c.display.screen.w), static_cast<int>(c.display.screen.h));
            SurfaceBank::lay_over(expected, c.display.screen, bank.base().image, bank.base().x, bank.base().y, 255);
            // The overlay takes unsigned indexes and span_bounds takes a list of int, hence the
            // copy.
            std::vector<int> chosen(lit.begin(), lit.end());
            if (lit.size() == 1) {
                const Rect& r = preset[lit[0]];
                SurfaceBank::lay_over(expected, c.display.screen, overlay_hover_image(r, style, c.display.scale),
                                      static_cast<int>(r.x), static_cast<int>(r.y), 255);
            } else {
                // The union includes the gaps between the lit zones. The zones are then made
                // relative to its corner, because the span picture starts at the corner of the
                // union and not of the screen.
                const Rect bounds = *span_bounds(preset, chosen);
                std::vector<Rect> relative;
                for (std::size_t i : lit)
                    relative.push_back(Rect{preset[i].x - bounds.x, preset[i].y - bounds.y, preset[i].w, preset[i].h});
                SurfaceBank::lay_over(expected, c.display.screen,
                                      overlay_span_image(bounds, relative, style, c.display.scale),
                                      static_cast<int>(bounds.x), static_cast<int>(bounds.y), 255);
            }
            // The images must be equal in each pixel, so splitting the lit layer may not change
            // even the rounding where two surfaces meet.
            EXPECT_TRUE(bank.composed(c.display.screen) == expected) << "step of " << lit.size() << " zones";
            EXPECT_EQ(bank.hover().visible, lit.size() == 1);  // a span is on the span surfaces
        }
    }
}

// Swinging between two spans seen before hides and shows pictures already
// made: nothing is drawn and nothing is pushed.
TEST_F(OverlayTest, ASpanSeenBeforeIsShownWithoutDrawing) {
    // Columns 340 wide at steps of 350, so there is a 10 pixel gap between neighbours. The two
    // spans used below share the middle column.
    std::vector<Rect> columns;
    for (int i = 0; i < 5; ++i) columns.push_back(Rect{100.0 + i * 350, 100, 340, 800});
    overlay.show(display, columns, style, std::vector<std::size_t>{0, 1, 2});
    overlay.show(display, columns, style, std::vector<std::size_t>{2, 3, 4});
    // The baseline is taken once both spans have been seen; up to then drawing is expected.
    const int images = bank.lit_images(), pushes = bank.all_pushes();
    const std::size_t surfaces = overlay.span_surfaces();
    for (int i = 0; i < 4; ++i) {
        overlay.show(display, columns, style, std::vector<std::size_t>{0, 1, 2});
        overlay.show(display, columns, style, std::vector<std::size_t>{2, 3, 4});
    }
    EXPECT_EQ(bank.lit_images(), images);
    EXPECT_EQ(bank.all_pushes(), pushes);
    EXPECT_EQ(overlay.span_surfaces(), surfaces);
    // The first span needs three zones and two gaps, the second adds two zones and two gaps: 3 + 2
    // + 2 + 2 = 9. The shared column is not made twice.
    EXPECT_EQ(surfaces, 9u);  // five zones and the four gaps
    EXPECT_FALSE(bank.hover().visible);
}

// Zones that overlap cannot be split exactly: the union is one picture on
// the target surface, as before.
TEST_F(OverlayTest, OverlappingZonesSpanOnTheTargetSurface) {
    // The second zone starts at (300, 200), inside the first, which ends at (500, 400). The union
    // runs from (100, 100) to (700, 500) and is therefore 600 x 400.
    const std::vector<Rect> overlapping{{100, 100, 400, 300}, {300, 200, 400, 300}};
    overlay.show(display, overlapping, style, std::vector<std::size_t>{0, 1});
    SurfaceLog& hover = bank.hover();
    EXPECT_EQ(std::tie(hover.width, hover.height, hover.x, hover.y), std::make_tuple(600, 400, 100, 100));
    EXPECT_TRUE(hover.image == overlay_span_image(Rect{100, 100, 600, 400}, {{0, 0, 400, 300}, {200, 100, 400, 300}},
                                                  style, 1));
    // No span surface is created at all, so the whole picture must be on the target surface.
    EXPECT_EQ(overlay.span_surfaces(), 0u);
}

TEST_F(OverlayTest, SpanSurfacesHideReleaseAndCloseWithTheOverlay) {
    overlay.show(display, zones, style, std::vector<std::size_t>{0, 1});
    // An ASSERT because the loops below would pass without checking anything if there were no span
    // surfaces.
    ASSERT_EQ(overlay.span_surfaces(), 3u);  // two zones and the gap
    overlay.hide();
    EXPECT_FALSE(bank.lit_visible());
    // Releasing the base image also frees the pictures of the span surfaces. The target surface is
    // skipped in the loop, since it keeps its small image by design of the release.
    EXPECT_TRUE(overlay.release_base_image());
    for (SurfaceLog* log : bank.lit()) {
        if (log == &bank.hover()) continue;
        EXPECT_FALSE(log->has_image);
    }
    // The same selection again must rebuild what was released; a surface shown from a stale record
    // would be visible without an image.
    overlay.show(display, zones, style, std::vector<std::size_t>{0, 1});
    for (SurfaceLog* log : bank.lit()) {
        if (log == &bank.hover()) continue;
        EXPECT_TRUE(log->visible && log->has_image);
    }
    overlay.close();
    // Here the target surface is included, because closing ends both kinds of surface.
    for (SurfaceLog* log : bank.lit()) EXPECT_TRUE(log->closed);
}

}  // namespace
}  // namespace tessiva::test
