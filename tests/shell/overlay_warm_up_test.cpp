// Readying the overlay's full-display image at idle pump steps, so that the
// first frame of a drag only shows pixels already drawn.
#include <gtest/gtest.h>

#include "shell/gesture_fixture.h"

namespace tessiva::test {
namespace {

// Shift held and a title bar grabbed at `point`; the overlay shows at the
// next pump on the display there.
void shift_grab(GestureRig& rig, WindowHandle w, DesktopPoint point) {
    // Key and grab are sent with no rig.run between them, so the caller's next run meets both at
    // once.
    rig.shift(true);
    rig.grab(w, point, {160});
}

// Two counters tell drawing from showing: images grows when pixels are drawn, pushes when a drag
// shows them. They stand at 1 and 0 after the first pump and at 1 and 1 after the drag, so the
// drag reused the image.
TEST(GestureWarmUp, FirstIdlePumpReadiesTheBaseImageAndTheFirstDragDrawsNone) {
    GestureRig rig;
    rig.start();
    EXPECT_EQ(rig.surfaces.base().images, 0);  // construction itself draws nothing
    rig.run(8);
    SurfaceLog& base = rig.surfaces.base();
    EXPECT_EQ(base.images, 1);
    EXPECT_EQ(std::tie(base.width, base.height), std::make_tuple(1920, 1080));
    EXPECT_EQ(base.pushes, 0);
    EXPECT_FALSE(base.visible);
    EXPECT_EQ(rig.surfaces.hover().images, 0);
    rig.run(320);
    EXPECT_EQ(base.images, 1);  // idle pumps find it ready

    WindowHandle w = rig.window();
    shift_grab(rig, w, {500, 210});
    rig.run(32);
    ASSERT_TRUE(rig.driver->overlay().visible());
    EXPECT_EQ(base.images, 1);
    EXPECT_EQ(base.pushes, 1);
    EXPECT_EQ(rig.surfaces.hover().images, 1);
}

// Each row changes something the base image depends on after the first warm-up and expects exactly
// one new image at the next pump. Of these changes only the style one calls configure() itself;
// the others are left for the pump to notice.
TEST(GestureWarmUp, ChangesAreWarmedAtTheNextIdlePump) {
    struct Case {
        const char* what;
        void (*change)(GestureRig&);
        int width;        // of the image readied
        bool drag_there;  // a drag at the pointer then shows it as it is
        DesktopPoint pointer_before{0, 0};
    };
    const Case cases[] = {
        {"style", [](GestureRig& r) {
             edit_settings(r, [](Json& d) { d["overlay"]["shade_opacity"] = 60; });
             r.driver->configure();
         }, 1920, true},
        {"preset edited",
         [](GestureRig& r) {
             edit_settings(r, [](Json& d) { d["layouts"]["My workspace"] = layout_with(Json::array({zone(0, 0, 1, 1)})); });
         },
         1920, true},
        {"other preset selected",
         [](GestureRig& r) {
             edit_settings(r, [&](Json& d) { d["layouts"]["Halves"] = layout_with(Json::array({zone(0, 0, 0.5, 1), zone(0.5, 0, 0.5, 1)})); });
             edit_settings(r, [&](Json& d) { d["selected"] = "Halves"; });
         },
         1920, true},
        {"display scale", [](GestureRig& r) { r.displays[0].scale = r.desktop.displays[0].scale = 1.5; }, 1920, true},
        {"pointer on the second display", [](GestureRig& r) { r.input.pointer = {2500, 700}; }, 2560, true},
        {"pointer off every display, primary second",
         [](GestureRig& r) {
             // The list now has the 2560-wide second display first and the pointer is on neither,
             // so a width of 1920 shows that the primary display is chosen and not the first in
             // the list. Starting with the pointer at {2500, 700} makes the first image belong to
             // the second display, so a new one is needed.
             std::swap(r.displays[0], r.displays[1]);
             r.input.pointer = {-500, -500};
         },
         1920, false, {2500, 700}},
    };
    for (const Case& c : cases) {
        GestureRig rig{{primary_display(), second_display()}};
        rig.input.pointer = c.pointer_before;
        rig.start();
        rig.run(8);
        ASSERT_EQ(rig.surfaces.base().images, 1) << c.what;
        c.change(rig);
        // The first pump fell within the 8 ms above and the next comes 32 ms later: 31 ms must
        // leave the count at 1, and one more brings it to 2.
        rig.run(31);
        EXPECT_EQ(rig.surfaces.base().images, 1) << c.what << ": before the next pump";
        rig.run(1);
        SurfaceLog& base = rig.surfaces.base();
        EXPECT_EQ(base.images, 2) << c.what;
        EXPECT_EQ(base.width, c.width) << c.what;
        EXPECT_EQ(base.pushes, 0) << c.what;
        EXPECT_FALSE(base.visible) << c.what;
        if (!c.drag_there) continue;
        WindowHandle w = rig.window();
        shift_grab(rig, w, rig.input.pointer);
        rig.run(32);
        EXPECT_TRUE(base.visible) << c.what;
        EXPECT_EQ(base.images, 2) << c.what << ": the drag drew it again";
    }
}

TEST(GestureWarmUp, StyleIsWarmedInThePixelsTheDragShows) {
    GestureRig rig;
    rig.start();
    rig.run(8);
    edit_settings(rig, [&](Json& d) { d["overlay"]["shade_opacity"] = 60; });
    rig.driver->configure();
    rig.run(32);
    WindowHandle w = rig.window();
    shift_grab(rig, w, {500, 210});
    rig.run(32);
    EXPECT_EQ(rig.surfaces.base().images, 2);
    // 60 percent of 255 is 153. With the count still at 2, one image from the start and one from
    // the warm-up, this alpha must come from the warm-up and not from the drag.
    EXPECT_EQ(rig.surfaces.base().image.at(1, 1).a, 153);
}

// The same opacity setting is changed in three busy states. During a drag and while suspended the
// count stands still until the state ends and then rises by one, so no change is lost; during a
// preview, the preview's own redraw supplies the new image.
TEST(GestureWarmUp, NothingIsWarmedWhileADragOrPreviewRunsOrWhileSuspended) {
    GestureRig rig;
    rig.start();
    rig.run(8);
    WindowHandle w = rig.window();
    rig.grab(w, {500, 210});  // no Shift: no overlay
    rig.run(32);
    ASSERT_TRUE(rig.driver->state().tracking());
    edit_settings(rig, [&](Json& d) { d["overlay"]["shade_opacity"] = 60; });
    rig.driver->configure();
    // 80 ms spans two idle intervals of 32 ms, so an idle rig would have drawn the new style by
    // now.
    rig.run(80);
    EXPECT_EQ(rig.surfaces.base().images, 1);
    rig.let_go({500, 210});
    rig.finish(w);
    rig.run(8);  // the step that ends the drag is idle
    EXPECT_EQ(rig.surfaces.base().images, 2);

    rig.queue(PresetChoice{0});
    rig.run(32);
    ASSERT_TRUE(rig.driver->preview_running(rig.now()));
    const int previewed = rig.surfaces.base().images;
    edit_settings(rig, [&](Json& d) { d["overlay"]["shade_opacity"] = 70; });
    rig.driver->configure();
    rig.run(400);  // still running: the preview redraws itself, the warm-up stays out
    EXPECT_EQ(rig.surfaces.base().images, previewed + 1);
    EXPECT_EQ(rig.surfaces.base().image.at(1, 1).a, 178);  // 178.5, ties to even

    rig.run(400);
    rig.driver->set_suspended(true);
    edit_settings(rig, [&](Json& d) { d["overlay"]["shade_opacity"] = 80; });
    rig.driver->configure();
    // Ten intervals pass without a drawing. The opacity set meanwhile is picked up at the first
    // pump after resuming, where 80 percent of 255 gives the alpha 204.
    rig.run(320);
    EXPECT_EQ(rig.surfaces.base().images, previewed + 1);
    rig.driver->set_suspended(false);
    rig.run(32);
    EXPECT_EQ(rig.surfaces.base().images, previewed + 2);
    EXPECT_EQ(rig.surfaces.base().image.at(1, 1).a, 204);
}

TEST(GestureWarmUp, TooSmallPresetIsLeftToTheDragToReport) {
    GestureRig rig;
    // A share of 0.01 of the 1920-pixel width is about 19 pixels even before spacing, too narrow
    // for a window. The edit comes before start(), so the very first warm-up already meets this
    // preset.
    edit_settings(rig, [&](Json& d) { d["layouts"]["My workspace"] = layout_with(Json::array({zone(0, 0, 0.01, 1), zone(0.5, 0, 0.5, 1)})); });
    rig.start();
    rig.run(320);
    EXPECT_TRUE(rig.errors.empty());
    EXPECT_EQ(rig.surfaces.base().images, 0);
    WindowHandle w = rig.window();
    shift_grab(rig, w, {500, 210});
    rig.run(32);
    // Compares the whole list, so the message must come exactly once, from the drag.
    EXPECT_EQ(rig.errors,
              (std::vector<std::string>{
                  "This layout leaves a window too small. Reduce margins/gaps or use fewer zones."}));
}

TEST(GestureWarmUp, FailedWarmUpIsSilentAndWaitsForAChange) {
    GestureRig rig;
    rig.start();
    // Set after start(), which draws nothing itself, and before the first pump, so the first
    // warm-up is the one that fails.
    rig.surfaces.base().fail_images = true;
    rig.run(8);
    EXPECT_EQ(rig.surfaces.base().failed_images, 1);
    rig.run(320);
    EXPECT_EQ(rig.surfaces.base().failed_images, 1);  // not every 32 ms
    EXPECT_TRUE(rig.errors.empty());
    edit_settings(rig, [&](Json& d) { d["overlay"]["shade_opacity"] = 60; });
    rig.driver->configure();
    rig.run(32);
    EXPECT_EQ(rig.surfaces.base().failed_images, 2);
    EXPECT_TRUE(rig.errors.empty());

    rig.surfaces.base().fail_images = false;
    WindowHandle w = rig.window();
    shift_grab(rig, w, {500, 210});
    rig.run(32);
    EXPECT_TRUE(rig.driver->overlay().visible());  // the drag draws it itself
    // Failed tries are counted apart in failed_images, so the drag's own drawing is the first to
    // count here.
    EXPECT_EQ(rig.surfaces.base().images, 1);
    EXPECT_TRUE(rig.errors.empty());
}

TEST(GestureWarmUp, LongWithoutDragsTheImageIsFreedAndTheNextSignBuildsItBeforeTheDrag) {
    GestureRig rig;
    rig.start();
    rig.run(8);
    SurfaceLog& base = rig.surfaces.base();
    ASSERT_EQ(base.images, 1);
    // 8 + 29000 = 29008 ms is still short of the 30 s limit; the next 1100 ms bring the total to
    // 30108 and past it.
    rig.run(29000);
    EXPECT_EQ(base.releases, 0);
    EXPECT_TRUE(base.has_image);
    rig.run(1100);  // the first idle pump 30 s after the start
    EXPECT_EQ(base.releases, 1);
    EXPECT_FALSE(base.has_image);
    rig.run(5000);
    EXPECT_EQ(base.images, 1);  // idle pumps leave it freed
    EXPECT_EQ(base.releases, 1);

    rig.shift(true);
    rig.run(32);
    EXPECT_EQ(base.images, 2);  // at the key, before anything is dragged
    EXPECT_EQ(base.pushes, 0);
    EXPECT_FALSE(base.visible);
    WindowHandle w = rig.window();
    rig.grab(w, {500, 210}, {160});
    rig.run(32);
    ASSERT_TRUE(rig.driver->overlay().visible());
    EXPECT_EQ(base.images, 2);  // the drag only shows it
    EXPECT_EQ(base.pushes, 1);
}

// Each row sends one record to a rig whose image has been freed. Records that can begin a drag
// rebuild it, giving images 2; the others leave the count at 1 from the start-up warm-up and the
// image absent.
TEST(GestureWarmUp, OnlyRecordsThatMayStartADragBuildAFreedImage) {
    struct Case {
        const char* what;
        void (*send)(GestureRig&, WindowHandle);
        bool builds;
    };
    const Case cases[] = {
        {"activation key down", [](GestureRig& r, WindowHandle) { r.shift(true); }, true},
        {"activation key up", [](GestureRig& r, WindowHandle) { r.queue(KeyChange{160, false}); }, false},
        {"Escape", [](GestureRig& r, WindowHandle) { r.queue(KeyChange{VK_ESCAPE_KEY, true}); }, false},
        {"press on a window", [](GestureRig& r, WindowHandle w) { r.queue(r.press(w, {500, 210})); }, true},
        {"move loop without a press",
         [](GestureRig& r, WindowHandle w) { r.queue(MoveStartRecord{w, std::nullopt, true, {}, r.ticks()}); }, true},
        {"release", [](GestureRig& r, WindowHandle) { r.let_go({500, 210}); }, false},
    };
    for (const Case& c : cases) {
        GestureRig rig;
        rig.start();
        WindowHandle w = rig.window();
        rig.run(30100);
        SurfaceLog& base = rig.surfaces.base();
        ASSERT_EQ(base.releases, 1) << c.what;
        c.send(rig, w);
        rig.run(32);
        EXPECT_EQ(base.images, c.builds ? 2 : 1) << c.what;
        EXPECT_EQ(base.has_image, c.builds) << c.what;
        EXPECT_FALSE(base.visible) << c.what;  // built ahead, not shown
    }
}

TEST(GestureWarmUp, ADragKeepsTheImageForAnotherFullPeriod) {
    GestureRig rig;
    rig.start();
    rig.run(20000);
    WindowHandle w = rig.window();
    // Grabbed without an activation key, so no overlay shows; the drag still restarts the 30 s
    // count.
    rig.grab(w, {500, 210});
    rig.run(32);
    rig.let_go({500, 210});
    rig.finish(w);
    rig.run(8);
    ASSERT_FALSE(rig.driver->state().tracking());
    SurfaceLog& base = rig.surfaces.base();
    // This ends 20000 + 32 + 8 + 29900 = 49940 ms after the start, well past 30 s, yet 100 ms
    // short of 30 s since the drag. The 200 ms that follow cross that limit.
    rig.run(29900);
    EXPECT_EQ(base.releases, 0);
    EXPECT_TRUE(base.has_image);
    rig.run(200);
    EXPECT_EQ(base.releases, 1);
    EXPECT_EQ(base.images, 1);
}

TEST(GestureWarmUp, WhileSuspendedTheImageIsFreedAlikeAndNotBuiltAgain) {
    GestureRig rig;
    rig.start();
    rig.run(8);
    rig.driver->set_suspended(true);
    rig.run(30100);
    SurfaceLog& base = rig.surfaces.base();
    EXPECT_EQ(base.releases, 1);
    rig.shift(true);
    rig.run(32);
    EXPECT_EQ(base.images, 1);  // no drag can start while suspended
    rig.driver->set_suspended(false);
    // The press made while suspended built nothing and the key is still down. Lifting and pressing
    // it again gives a fresh key-down record, the kind that rebuilds a freed image.
    rig.shift(false);
    rig.shift(true);
    rig.run(32);
    EXPECT_EQ(base.images, 2);
}

}  // namespace
}  // namespace tessiva::test
