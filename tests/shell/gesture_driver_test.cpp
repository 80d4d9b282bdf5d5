// The gesture driver's life: construction, configuration, the pump's pace,
// the preset preview, suspension, closing, and a drag into a real Shell.
#include <gtest/gtest.h>

#include "shell/gesture_fixture.h"

namespace tessiva::test {
namespace {

using Log = std::vector<std::string>;

TEST(GestureDriverLife, ConstructionStartsInputWithTheSettingsAndPumpsAfter8ms) {
    // Both edits come before start() because the driver reads the settings while it is
    // constructed. The same configuration then reaches the input source twice: as the factory's
    // argument (started_with) and through one configure() call (configs), so later tests count
    // from one entry.
    GestureRig rig;
    edit_settings(rig, [&](Json& d) { d["activation"] = Json::array({17, 91}); });
    edit_settings(rig, [&](Json& d) { d["preset_modifier"] = 20; });
    rig.start();
    EXPECT_EQ(rig.surfaces.created, (std::vector<std::string>{"Tessiva zones", "Tessiva target"}));
    ASSERT_TRUE(rig.input.started_with);
    EXPECT_EQ(*rig.input.started_with, (InputConfig{{17, 91}, 20, true}));
    EXPECT_EQ(rig.input.configs, (std::vector<InputConfig>{{{17, 91}, 20, true}}));
    rig.run(7);
    EXPECT_EQ(rig.input.drains, 0);
    rig.run(1);
    EXPECT_EQ(rig.input.drains, 1);
}

TEST(GestureDriverLife, TheInputThreadHearsWhichDigitsTheKeyboardPlacementOwns) {
    GestureRig rig;
    rig.start();
    edit_settings(rig, [&](Json& d) { d["keyboard_placement"] = true; });
    rig.driver->configure();
    // The fourth member is the set of zone_keys as bits. The second list shows the mapping: keys
    // 17 and 91 become 2 and 8.
    EXPECT_EQ(rig.input.configs.back(), (InputConfig{{16}, 18, true, 4 | 2 | 1}));
    edit_settings(rig, [&](Json& d) { d["zone_keys"] = Json::array({17, 91}); });
    rig.driver->configure();
    EXPECT_EQ(rig.input.configs.back(), (InputConfig{{16}, 18, true, 2 | 8}));
    rig.driver->set_suspended(true);
    // Suspension turns off the third member alone; the digit mask is still sent, so resuming has
    // nothing to rebuild.
    EXPECT_EQ(rig.input.configs.back(), (InputConfig{{16}, 18, false, 2 | 8}));
    rig.driver->set_suspended(false);
    edit_settings(rig, [&](Json& d) { d["keyboard_placement"] = false; });
    rig.driver->configure();
    // With keyboard placement off the mask returns to its default, which is why it is left out
    // here.
    EXPECT_EQ(rig.input.configs.back(), (InputConfig{{16}, 18, true}));
}

TEST(GestureDriverLife, InputThatCannotStartClosesTheOverlayAndPropagates) {
    GestureRig rig;
    // The factory throws after both surfaces exist, so the constructor has to close them itself;
    // rig.driver is never assigned. The zero pending count shows that no pump timer was left
    // behind.
    rig.input.fail_start = true;
    EXPECT_THROW(rig.start(), OsError);
    EXPECT_TRUE(rig.surfaces.base().closed);
    EXPECT_TRUE(rig.surfaces.hover().closed);
    EXPECT_EQ(rig.time.pending(), 0u);
}

TEST(GestureDriverLife, PumpRunsEvery32msIdleAnd8msDuringADragOrPreview) {
    GestureRig rig;
    rig.start();
    rig.run(8);
    rig.run(320);
    // One pump at 8 ms, then 320 / 32 = 10 idle ones, makes 11.
    EXPECT_EQ(rig.input.drains, 11);
    WindowHandle w = rig.window();
    rig.grab(w, {500, 210});
    rig.run(32);  // picked up by the next idle pump
    const int before = rig.input.drains;
    rig.run(80);
    // Tracking has switched the pump to the fast pace: 80 / 8 = 10.
    EXPECT_EQ(rig.input.drains - before, 10);
    rig.let_go({500, 210});
    rig.finish(w);
    // The release and the move end are still read at the fast pace. The timer armed after that
    // pump is the idle one, hence 64 / 32 = 2 below.
    rig.run(8);
    const int after_end = rig.input.drains;
    rig.run(64);
    EXPECT_EQ(rig.input.drains - after_end, 2);
    rig.queue(PresetChoice{0});
    rig.run(32);
    const int preview = rig.input.drains;
    rig.run(80);
    EXPECT_EQ(rig.input.drains - preview, 10);
}

TEST(GestureDriverLife, ConfigureSendsOnlyAChangedTripleAndDropsKeysAndPendingDrop) {
    GestureRig rig;
    rig.start();
    rig.driver->configure();
    EXPECT_EQ(rig.input.configs.size(), 1u);  // unchanged
    WindowHandle w = rig.window();
    rig.shift(true);
    rig.grab(w, {500, 210}, {160});
    rig.run(8);
    const DesktopPoint inside = GestureRig::centre(rig.zones()[0]);
    rig.drag_to(w, inside);
    // The release arrives without its MoveEndRecord, and until that comes the driver holds the
    // drop as pending. This is the state that configure() must clear.
    rig.let_go(inside);
    rig.run(8);
    ASSERT_TRUE(rig.driver->pending_drop());
    edit_settings(rig, [&](Json& d) { d["preset_modifier"] = 17; });
    rig.driver->configure();
    EXPECT_EQ(rig.input.configs.back(), (InputConfig{{16}, 17, true}));
    EXPECT_FALSE(rig.driver->pending_drop());
    EXPECT_TRUE(rig.driver->state().keys.empty());
    rig.finish(w);
    rig.run(8);
    // The move end still reaches the callback, but with the pending drop gone no "drop" entry
    // stands between the two.
    EXPECT_EQ(rig.log, (Log{"start move", "end move"}));
}

TEST(GestureDriverLife, StyleChangeRedrawsTheBaseImageAtTheNextFrame) {
    GestureRig rig;
    rig.start();
    WindowHandle w = rig.window();
    rig.shift(true);
    rig.grab(w, {500, 210}, {160});
    rig.run(16);
    EXPECT_EQ(rig.surfaces.base().images, 1);
    rig.run(16);
    // Two more pumps with nothing changed make no new picture, so the count of 2 further down can
    // come only from the style change.
    EXPECT_EQ(rig.surfaces.base().images, 1);
    edit_settings(rig, [&](Json& d) { d["overlay"]["shade_opacity"] = 60; });
    rig.driver->configure();
    rig.run(8);
    EXPECT_EQ(rig.surfaces.base().images, 2);
    // An opacity of 60 percent gives alpha 0.60 * 255 = 153.
    EXPECT_EQ(rig.surfaces.base().image.at(1, 1).a, 153);
    EXPECT_EQ(rig.input.configs.size(), 1u);  // the style is not the input thread's business
}

TEST(GestureDriverLife, ChangedPresetIsNeverServedFromTheCache) {
    GestureRig rig;
    rig.start();
    WindowHandle w = rig.window();
    rig.shift(true);
    rig.grab(w, {500, 210}, {160});
    rig.run(16);
    // no configure call
    edit_settings(rig, [](Json& d) { d["layouts"]["My workspace"] = layout_with(Json::array({zone(0, 0, 1, 1)})); });
    rig.run(8);
    // zones() computes from the settings as they are now, so this is the new full-size zone. The
    // surface's width changes only when an image is set, so a match means the target was redrawn.
    EXPECT_EQ(rig.surfaces.hover().width, rig.zones()[0].w);
}

// Two displays and a three-zone preset in slot 2. The on_preset callback acts as an accepting
// shell: it changes "selected" before it returns true, so the driver finds the new layout when it
// draws the preview. It is installed before start() because the callbacks are passed in at
// construction.
struct PreviewTest : ::testing::Test {
    GestureRig rig{{primary_display(), second_display()}};
    void SetUp() override {
        edit_settings(rig, [&](Json& d) { d["layouts"]["Three"] = layout_with(Json::array({zone(0, 0, 0.5, 1), zone(0.5, 0, 0.5, 0.5), zone(0.5, 0.5, 0.5, 0.5)})); });
        edit_settings(rig, [&](Json& d) { d["slots"][2] = "Three"; });
        rig.callbacks.on_preset = [this](int slot) {
            rig.log.push_back("preset " + std::to_string(slot));
            // The call is logged before this check, so a refused slot still leaves a "preset"
            // entry, while one the driver ignores leaves none.
            if (!rig.accept_presets || rig.config()["slots"][slot].is_null()) return false;
            edit_settings(rig, [&](Json& d) { d["selected"] = d["slots"][slot]; });
            return true;
        };
        rig.start();
        rig.input.pointer = {2500, 700};  // on the second display
    }
    // The preset record was queued `elapsed` seconds before the pump that handles it.
    void preset_seen_after(int slot, double elapsed) {
        // Stepping to just after a pump makes the next one exactly one period away. The record is
        // stamped so that its age is `elapsed` at that moment: when idle, 0.2 gives now + 0.032 -
        // 0.2, and the pump 32 ms later sees it 0.2 s old.
        const int drains = rig.input.drains;
        while (rig.input.drains == drains) rig.run(1);  // a pump has just run
        // This must mirror the driver's own choice of pace. With the wrong period the record would
        // be handled at another age, or by another pump.
        const bool fast = rig.driver->state().tracking() || rig.driver->preview_running(rig.now());
        const int period = fast ? DesktopGestures::FAST_PUMP_MS : DesktopGestures::IDLE_PUMP_MS;
        rig.input.queue.push_back({PresetChoice{slot}, rig.now() + period / 1000.0 - elapsed});
        rig.run(period);
    }
};

TEST_F(PreviewTest, AcceptedSwitchFadesTheNewZonesInAndOut) {
    struct Case {
        double elapsed;
        int opacity;  // -1: hidden
    };
    // The opacity rises over 0.12 s, holds until 0.5 s and falls to nothing at 0.72 s. At 0.03 it
    // is 0.03 / 0.12 * 255 = 63.75, shown as 64; at 0.6 it is 0.12 / 0.22 * 255 = 139; at 0.7 it
    // is 0.02 / 0.22 * 255 = 23.
    const Case cases[] = {{0, 0},      {0.03, 64},  {0.06, 128}, {0.12, 255}, {0.3, 255},
                          {0.5, 255},  {0.6, 139},  {0.7, 23},   {0.7201, -1}, {0.9, -1}};
    rig.run(8);  // the first pump is idle and readies the current preset's picture
    const int warmed = rig.surfaces.base().images;
    for (const Case& c : cases) {
        GestureRig& r = rig;
        // Cleared so that a surface left visible by the case before cannot satisfy this one; the
        // pump has to show it again.
        r.surfaces.logs[ZONES_SURFACE_TITLE].visible = false;
        preset_seen_after(2, c.elapsed);
        SurfaceLog& base = r.surfaces.base();
        if (c.opacity < 0) {
            EXPECT_FALSE(base.visible) << c.elapsed;
            continue;
        }
        EXPECT_TRUE(base.visible) << c.elapsed;
        EXPECT_EQ(base.opacity, c.opacity) << c.elapsed;
        // The second display starts at x 1920 and is 2560 wide: the preview follows the pointer's
        // display.
        EXPECT_EQ(std::tie(base.x, base.width), std::make_tuple(1920, 2560)) << c.elapsed;
        EXPECT_FALSE(r.surfaces.hover().visible);
    }
    EXPECT_EQ(rig.surfaces.base().images, warmed + 1);  // the new preset's picture once, re-blended
}

TEST_F(PreviewTest, PreviewRunsItsCourseAndEnds) {
    preset_seen_after(2, 0);
    // Still visible 0.700 s after the switch and gone by 0.724 s, on either side of the 0.72 s end
    // of the fade.
    rig.run(700);
    EXPECT_TRUE(rig.surfaces.base().visible);
    rig.run(24);
    EXPECT_FALSE(rig.surfaces.base().visible);
    EXPECT_FALSE(rig.driver->preview_running(rig.now()));
}

TEST_F(PreviewTest, RefusedOrIgnoredSwitchesShowNothing) {
    preset_seen_after(3, 0);  // an empty slot: the shell refuses
    rig.run(40);
    preset_seen_after(9, 0);  // outside the slots
    rig.driver->set_suspended(true);
    preset_seen_after(2, 0);  // ignored while suspended
    rig.run(40);
    // Slot 9 and the suspended switch never reach the callback; the driver drops them first.
    EXPECT_EQ(rig.log, (Log{"preset 3"}));
    EXPECT_EQ(rig.surfaces.base().pushes, 0);  // pictures may be readied, never shown
    EXPECT_FALSE(rig.surfaces.base().visible);
}

TEST_F(PreviewTest, PointerOffEveryDisplayGivesNoPreview) {
    rig.input.pointer = {-500, -500};
    preset_seen_after(2, 0.2);
    // The switch itself still goes through; only the picture is left out, having no display to go
    // on.
    EXPECT_EQ(rig.log, (Log{"preset 2"}));
    EXPECT_FALSE(rig.surfaces.base().visible);
}

TEST_F(PreviewTest, EscapeOrANewDragStopsThePreview) {
    preset_seen_after(2, 0.2);
    ASSERT_TRUE(rig.surfaces.base().visible);
    rig.key(VK_ESCAPE_KEY, true);
    // One fast pump is enough, since a running preview keeps the 8 ms pace.
    rig.run(8);
    EXPECT_FALSE(rig.surfaces.base().visible);
    EXPECT_FALSE(rig.driver->preview_running(rig.now()));

    preset_seen_after(2, 0.2);
    ASSERT_TRUE(rig.surfaces.base().visible);
    WindowHandle w = rig.window();
    rig.grab(w, {500, 210});  // no Shift: nothing to show
    rig.run(8);
    EXPECT_FALSE(rig.surfaces.base().visible);
    EXPECT_FALSE(rig.driver->preview_running(rig.now()));
}

TEST_F(PreviewTest, DragWinsOverAPreview) {
    preset_seen_after(2, 0.2);
    WindowHandle w = rig.window();
    rig.shift(true);
    rig.grab(w, {500, 210}, {160});
    rig.run(8);
    EXPECT_EQ(rig.surfaces.base().opacity, 255);
    // At about 0.208 s the preview would be at full opacity too, so the position and the visible
    // target below are what tell the drag's picture from it.
    EXPECT_EQ(rig.surfaces.base().x, 0);  // the drag's display, not the preview's
    EXPECT_TRUE(rig.surfaces.hover().visible);
}

TEST(GestureSuspension, SuspendingDuringADragEndsItWithoutADrop) {
    GestureRig rig;
    rig.start();
    WindowHandle w = rig.window();
    rig.shift(true);
    rig.grab(w, {500, 210}, {160});
    rig.run(8);
    const DesktopPoint inside = GestureRig::centre(rig.zones()[1]);
    rig.drag_to(w, inside);
    rig.let_go(inside);
    rig.run(8);
    ASSERT_TRUE(rig.driver->pending_drop());
    rig.driver->set_suspended(true);
    // Checked before another pump runs: set_suspended() itself ends the drag and reports the move
    // end.
    EXPECT_EQ(rig.log, (Log{"start move", "end move"}));
    EXPECT_FALSE(rig.driver->state().tracking());
    EXPECT_FALSE(rig.driver->overlay().visible());
    EXPECT_EQ(rig.input.configs.back(), (InputConfig{{16}, 18, false}));
    rig.finish(w);
    rig.run(40);
    // The real move end arrives late and must not be reported a second time.
    EXPECT_EQ(rig.log.size(), 2u);
    rig.driver->set_suspended(false);
    EXPECT_EQ(rig.input.configs.back(), (InputConfig{{16}, 18, true}));  // hot keys come back
}

TEST(GestureSuspension, DragStartedWhileSuspendedIsTrackedButCancelled) {
    GestureRig rig;
    rig.start();
    rig.driver->set_suspended(true);
    WindowHandle w = rig.window();
    rig.shift(true);
    rig.grab(w, {500, 210}, {160});
    rig.run(32);
    EXPECT_TRUE(rig.driver->state().tracking());
    // The drag is followed so that its start and end stay paired for the callbacks, but being
    // cancelled it shows no zones and drops nothing.
    EXPECT_TRUE(rig.driver->state().cancelled);
    EXPECT_FALSE(rig.driver->overlay().visible());
    const DesktopPoint inside = GestureRig::centre(rig.zones()[1]);
    rig.let_go(inside);
    rig.finish(w);
    rig.run(8);
    EXPECT_EQ(rig.log, (Log{"start move", "end move"}));
}

TEST(GestureSuspension, SuspensionSendsTheTripleEvenWhenUnchanged) {
    GestureRig rig;
    rig.start();
    rig.driver->set_suspended(false);
    rig.driver->set_suspended(false);
    // One from construction and one from each set_suspended() call. The configure() after them
    // compares with the last one sent and stays silent.
    EXPECT_EQ(rig.input.configs.size(), 3u);
    rig.driver->configure();  // same triple as the last one sent
    EXPECT_EQ(rig.input.configs.size(), 3u);
}

TEST(GestureDriverLife, CloseStopsForGood) {
    GestureRig rig;
    rig.start();
    WindowHandle w = rig.window();
    rig.shift(true);
    rig.grab(w, {500, 210}, {160});
    rig.run(8);
    rig.driver->close();
    // A second close() must be harmless. The drag is still open at this point, with no release or
    // move end queued, so closing has to end the tracking by itself.
    rig.driver->close();
    EXPECT_TRUE(rig.input.closed);
    EXPECT_TRUE(rig.surfaces.base().closed);
    EXPECT_TRUE(rig.surfaces.hover().closed);
    EXPECT_FALSE(rig.driver->state().tracking());
    EXPECT_EQ(rig.time.pending(), 0u);
    const int drains = rig.input.drains;
    rig.run(100);
    EXPECT_EQ(rig.input.drains, drains);
}

// The driver wired to a real Shell over the simulated desktop.
TEST(GestureDriverWithShell, ShiftDragIntoZoneTwoPlacesTheWindowThere) {
    // The harness brings its own desktop and clock, and the ports below use those. The rig lends
    // its hit test, surfaces and input log; its start() is not called.
    Harness h;
    GestureRig rig;
    rig.callbacks = shell_gesture_callbacks(*h.shell);
    edit_settings(rig, [&](Json& d) { d = h.shell->config(); });
    GesturePorts ports;
    ports.desktop = &h.desktop;
    ports.clock = &h.time;
    ports.timers = &h.time;
    ports.hit_test = &rig.hits;
    ports.surfaces = rig.surfaces.factory();
    ports.input = [&rig](const InputConfig&) -> std::unique_ptr<GestureInputPort> {
        return std::make_unique<FakeInput>(rig.input);
    };
    DesktopGestures driver(std::move(ports), rig.callbacks);
    // The driver needs the shell's callbacks and the shell needs the driver, so this link is made
    // once both exist.
    h.shell->services.gestures = &driver;

    const Rect before{300, 200, 640, 480};
    WindowHandle w = h.window(before);
    const Rect zone2 = h.zone(1);
    // Stamps come from the harness clock that the driver runs on. The rig's queue() and grab()
    // would use the rig's clock, which stands still here.
    auto queue = [&](InputValue v) { rig.input.queue.push_back({std::move(v), h.time.now()}); };
    const auto ticks = [&] { return static_cast<std::uint32_t>(h.time.now_ms); };

    rig.input.keys_down = {VK_SHIFT_KEY, 160};
    rig.input.button_down = true;
    PressRecord press{{500, 210}, w, h.desktop.rect(w, false), before, false, false, ticks()};
    queue(press);
    queue(MoveStartRecord{w, press, true, {160}, ticks()});
    h.time.advance(8);
    EXPECT_EQ(driver.state().hwnd, w);
    EXPECT_TRUE(h.shell->move_origins().contains(w));
    const DesktopPoint drop{zone2.x + 40, zone2.y + 40};
    // The window keeps its grip on the pointer: the press at (500, 210) was 200 right of and 10
    // below its corner at (300, 200).
    h.desktop.user_set(w, {drop.x - 200, drop.y - 10, 640, 480});
    rig.input.pointer = drop;
    h.time.advance(8);
    rig.input.button_down = false;
    // The release is queued ahead of the move end, which carries none of its own, so one pump
    // reads both and completes the drop.
    queue(ReleaseRecord{drop, {160}, ticks()});
    queue(MoveEndRecord{w, std::nullopt, ticks()});
    h.time.advance(8);

    EXPECT_EQ(h.desktop.rect(w, true), zone2);
    ASSERT_TRUE(h.shell->placements().contains(w));
    // Zone indexes count from 0, so 1 is the second zone, as in h.zone(1) above.
    EXPECT_EQ(h.shell->placements().at(w).zone, 1);
    ASSERT_TRUE(h.shell->originals().contains(w));
    EXPECT_EQ(h.shell->originals().at(w).rect, before);  // restorable to where the drag began
    driver.close();
}

}  // namespace
}  // namespace tessiva::test
