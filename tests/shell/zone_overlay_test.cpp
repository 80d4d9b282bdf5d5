// The zone overlay: what each surface is given, and which images are rebuilt
// and which pixels pushed as zones, style and opacity change.
#include <gtest/gtest.h>

#include "shell/gesture_fixture.h"

namespace tessiva::test {
namespace {

struct OverlayTest : ::testing::Test {
    SurfaceBank bank;
    ZoneOverlay overlay{bank.factory()};
    DisplayRecord display = primary_display();
    OverlayStyle style;
    // Two zones of one size and one of another.
    std::vector<Rect> zones{{100, 100, 400, 300}, {520, 100, 400, 300}, {100, 420, 820, 300}};

    Rgba base_pixel(double x, double y) {
        return bank.base().image.at(static_cast<int>(x - display.screen.x), static_cast<int>(y - display.screen.y));
    }
};

TEST_F(OverlayTest, CreatesTheZonesSurfaceThenTheTargetSurface) {
    EXPECT_EQ(bank.created, (std::vector<std::string>{"Tessiva zones", "Tessiva target"}));
    EXPECT_FALSE(overlay.visible());
    EXPECT_EQ(bank.images(), 0);
}

TEST(ZoneOverlayCreation, FailureOfEitherSurfacePropagates) {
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
    EXPECT_EQ(base_pixel(300, 250), (Rgba{255, 255, 255, 51}));  // zone interior
    EXPECT_EQ(base_pixel(300, 100), (Rgba{255, 179, 0, 255}));   // top outline
    EXPECT_EQ(base_pixel(300, 101), (Rgba{255, 255, 255, 51}));  // one pixel wide
    EXPECT_EQ(base_pixel(510, 250), (Rgba{0, 0, 0, 128}));       // gap between zones
    EXPECT_EQ(base_pixel(10, 1070), (Rgba{0, 0, 0, 128}));       // task bar area is shaded too
    SurfaceLog& hover = bank.hover();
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
    for (Case c : {Case{1.25, 1}, Case{1.5, 2}, Case{2.0, 2}, Case{3.0, 3}}) {
        display.scale = c.scale;
        overlay.show(display, zones, style);
        for (int i = 0; i < c.outline; ++i) EXPECT_EQ(base_pixel(300, 100 + i).a, 255) << c.scale << " row " << i;
        EXPECT_EQ(base_pixel(300, 100 + c.outline).a, 51) << c.scale;
    }
}

TEST_F(OverlayTest, ZeroCornerRadiusDrawsPlainRectangles) {
    overlay.show(display, zones, style);
    EXPECT_EQ(base_pixel(100, 100), (Rgba{0, 0, 0, 128}));  // rounded away
    style.corner_radius = 0;
    overlay.show(display, zones, style);
    EXPECT_EQ(base_pixel(100, 100), (Rgba{255, 179, 0, 255}));
}

TEST_F(OverlayTest, HoveringAnotherZoneOfTheSameSizeRebuildsNothing) {
    overlay.show(display, zones, style, 0);
    const int images = bank.images(), base_pushes = bank.base().pushes, hover_pushes = bank.hover().pushes;
    overlay.show(display, zones, style, 0);  // the pointer stays in its zone
    EXPECT_EQ(bank.images(), images);
    EXPECT_EQ(bank.base().pushes, base_pushes);
    EXPECT_EQ(bank.hover().pushes, hover_pushes);
    overlay.show(display, zones, style, 1);
    EXPECT_EQ(bank.images(), images);
    EXPECT_EQ(bank.base().pushes, base_pushes);
    EXPECT_EQ(bank.hover().pushes, hover_pushes + 1);  // moved, same pixels
    EXPECT_EQ(bank.hover().x, 520);
}

TEST_F(OverlayTest, HoveringAZoneOfAnotherSizeRebuildsOnlyTheHoverImage) {
    overlay.show(display, zones, style, 0);
    overlay.show(display, zones, style, 2);
    EXPECT_EQ(bank.base().images, 1);
    EXPECT_EQ(bank.hover().images, 2);
    EXPECT_EQ(bank.hover().width, 820);
}

TEST_F(OverlayTest, StyleChangesRebuildTheBaseImageAtTheNextShow) {
    struct Case {
        const char* what;
        void (*change)(OverlayStyle&);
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
    EXPECT_EQ(base_pixel(510, 250).a, 153);
}

TEST_F(OverlayTest, ZonesOrDisplayChangesRebuildTheBaseImage) {
    overlay.show(display, zones, style);
    zones[0].w -= 10;
    overlay.show(display, zones, style);
    EXPECT_EQ(bank.base().images, 2);
    display.scale = 1.5;  // outline 2: another picture
    overlay.show(display, zones, style);
    EXPECT_EQ(bank.base().images, 3);
}

TEST_F(OverlayTest, FadingOnlyReblendsExistingPixels) {
    overlay.show(display, zones, style, 1, 0);
    const int images = bank.images();
    for (int opacity : {64, 128, 255, 139}) overlay.show(display, zones, style, 1, opacity);
    EXPECT_EQ(bank.images(), images);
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
    overlay.show(display, zones, style, 7);  // not a zone
    EXPECT_FALSE(bank.hover().visible);
    EXPECT_TRUE(overlay.visible());
}

TEST_F(OverlayTest, DisplayAtNegativeCoordinatesIsCoveredExactly) {
    display = DisplayRecord{"\\\\.\\DISPLAY2", Rect{-1280, -200, 1280, 984}, Rect{-1280, -200, 1280, 1024}, false, 1};
    std::vector<Rect> left{{-1200, -150, 500, 400}};
    overlay.show(display, left, style, 0);
    SurfaceLog& base = bank.base();
    EXPECT_EQ(std::tie(base.x, base.y, base.width, base.height), std::make_tuple(-1280, -200, 1280, 1024));
    EXPECT_EQ(base_pixel(-1000, -150), (Rgba{255, 179, 0, 255}));  // top outline, relative to the origin
    EXPECT_EQ(base_pixel(-1000, -151).a, 128);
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
    bank.base().fail_next_image = true;
    EXPECT_THROW(overlay.show(display, zones, style), OsError);
    overlay.show(display, zones, style);
    EXPECT_EQ(bank.base().images, 2);
    EXPECT_EQ(bank.base().width, 1920);
    EXPECT_TRUE(bank.base().visible);
    // The old picture is gone with the failure, so the old zones need a new image too.
    bank.base().fail_next_image = true;
    zones[0].w += 10;
    EXPECT_THROW(overlay.show(display, zones, style), OsError);
    zones[0].w -= 10;
    overlay.show(display, zones, style);
    EXPECT_EQ(bank.base().images, 3);
}

TEST_F(OverlayTest, PrepareHandsTheBaseImageOverHiddenAndTheShowDrawsNothing) {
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
    EXPECT_TRUE(plain.base().image == bank.base().image);
}

TEST_F(OverlayTest, PrepareRebuildsOnlyWhatTheBaseSignatureSeesChange) {
    struct Case {
        const char* what;
        void (*change)(DisplayRecord&, std::vector<Rect>&, OverlayStyle&);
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
        o.show(d, z, s, 0);
        o.hide();
        c.change(d, z, s);
        EXPECT_EQ(o.prepare(d, z, s), c.rebuilds) << c.what;
        EXPECT_EQ(fresh.base().images, c.rebuilds ? 2 : 1) << c.what;
        EXPECT_FALSE(fresh.base().visible) << c.what;
        o.show(d, z, s, 0);
        EXPECT_EQ(fresh.base().images, c.rebuilds ? 2 : 1) << c.what;
    }
}

TEST_F(OverlayTest, FailedPrepareLeavesTheImageToTheNextShow) {
    bank.base().fail_next_image = true;
    EXPECT_THROW(overlay.prepare(display, zones, style), OsError);
    overlay.show(display, zones, style);
    EXPECT_EQ(bank.base().images, 1);
    EXPECT_TRUE(bank.base().visible);
}

TEST_F(OverlayTest, ReleasedBaseImageIsFreedWhileHiddenAndBuiltAgainWhenWanted) {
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
    overlay.show(display, zones, style, 1);
    EXPECT_FALSE(overlay.prepare(display, zones, OverlayStyle{.shade_opacity = 60}));
    EXPECT_FALSE(overlay.visible());
    EXPECT_EQ(bank.images(), 2);
}

}  // namespace
}  // namespace tessiva::test

namespace tessiva::test {
namespace {

// Zones 0 and 1 lit: the target surface covers their union, each zone lit as
// a hovered zone is, the gap between them faintly filled, and only the lit
// layer is drawn again as the selection changes.
TEST_F(OverlayTest, ASpanLightsEachZoneOverTheirUnion) {
    overlay.show(display, zones, style, std::vector<std::size_t>{0, 1});
    SurfaceLog& hover = bank.hover();
    EXPECT_EQ(std::tie(hover.width, hover.height, hover.x, hover.y), std::make_tuple(820, 300, 100, 100));
    EXPECT_EQ(hover.image.at(200, 150), (Rgba{255, 255, 255, 64}));        // inside zone 1
    EXPECT_EQ(hover.image.at(620, 150), (Rgba{255, 255, 255, 64}));        // inside zone 2
    EXPECT_EQ(hover.image.at(410, 150), (Rgba{255, 255, 255, 28}));        // the gap, part of the union
    EXPECT_EQ(hover.image.at(410, 0), (Rgba{255, 179, 0, 255}));           // the union's outline across the gap
    EXPECT_EQ(hover.image.at(399, 150), (Rgba{255, 179, 0, 255}));         // zone 1's own outline
    EXPECT_EQ(hover.image.at(0, 0).a, 0);                                  // outside the rounded corner
    const int base_images = bank.base().images, hover_images = hover.images;
    overlay.show(display, zones, style, std::vector<std::size_t>{0, 1});
    EXPECT_EQ(hover.images, hover_images);  // the same span: nothing drawn
    overlay.show(display, zones, style, std::vector<std::size_t>{0, 1, 2});
    EXPECT_EQ(std::tie(hover.width, hover.height), std::make_tuple(820, 620));
    EXPECT_EQ(hover.images, hover_images + 1);
    overlay.show(display, zones, style, std::vector<std::size_t>{2});
    EXPECT_EQ(std::tie(hover.width, hover.height, hover.x, hover.y), std::make_tuple(820, 300, 100, 420));
    EXPECT_EQ(hover.image.at(410, 150), (Rgba{255, 255, 255, 64}));  // one zone is the hovered image again
    overlay.show(display, zones, style, std::vector<std::size_t>{});
    EXPECT_FALSE(hover.visible);
    EXPECT_EQ(bank.base().images, base_images);
}

}  // namespace
}  // namespace tessiva::test
