// Spanning zones during a drag: the span key held over one zone and the
// pointer moved to another lights every zone between them over their union,
// and the keys frozen with the release decide whether the drop spans.
#include <gtest/gtest.h>

#include <climits>

#include "core/gestures/zone_span.h"
#include "shell/gesture_fixture.h"

namespace tessiva::test {
namespace {

using Log = std::vector<std::string>;

constexpr int VK_Z = 90;

// The default preset's 2 x 2 grid: 0 and 1 on top, 2 and 3 below.
struct SpanDrag {
    GestureRig rig;
    WindowHandle w = 0;
    DesktopPoint title_bar{500, 210};
    void start() {
        rig.start();
        w = rig.window();
    }
    DesktopPoint centre(int index) { return GestureRig::centre(rig.zones().at(index)); }
    // A key as the hook (sided code) and GetAsyncKeyState (generic code) see it.
    void hold(int generic, int physical, bool down) {
        for (int k : {generic, physical})
            if (down)
                rig.input.keys_down.insert(k);
            else
                rig.input.keys_down.erase(k);
    }
    void ctrl(bool down) { hold(VK_CONTROL_KEY, 162, down); }
    void shift_grab_over(int zone) {
        rig.shift(true);
        rig.grab(w, title_bar, {160});
        rig.run(32);
        rig.drag_to(w, centre(zone));
        rig.run(8);
    }
    void move_to(int zone) {
        rig.drag_to(w, centre(zone));
        rig.run(8);
    }
    void let_go_at(int zone) {
        rig.let_go(centre(zone));
        rig.finish(w);
        rig.run(8);
    }
    Rect union_of(const std::vector<int>& zones) { return *span_bounds(rig.zones(), zones); }
    // The box around every lit surface showing: the hovered zone, or a span's union.
    std::tuple<int, int, int, int> hover_box() {
        int x0 = INT_MAX, y0 = INT_MAX, x1 = INT_MIN, y1 = INT_MIN;
        for (const SurfaceLog* log : rig.surfaces.lit()) {
            if (!log->visible) continue;
            x0 = std::min(x0, log->x);
            y0 = std::min(y0, log->y);
            x1 = std::max(x1, log->x + log->width);
            y1 = std::max(y1, log->y + log->height);
        }
        return {x0, y0, x1 - x0, y1 - y0};
    }
    static std::tuple<int, int, int, int> box(const Rect& r) {
        return {static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.w), static_cast<int>(r.h)};
    }
};

struct SpanTest : ::testing::Test, SpanDrag {};

TEST_F(SpanTest, CtrlOverOneZoneThenAnotherLightsTheirUnionAndDropsOnIt) {
    start();
    shift_grab_over(0);
    EXPECT_EQ(hover_box(), box(rig.zones()[0]));
    ctrl(true);
    rig.run(8);
    EXPECT_EQ(hover_box(), box(rig.zones()[0]));  // the span starts where Ctrl went down
    move_to(3);
    EXPECT_EQ(hover_box(), box(union_of({0, 1, 2, 3})));
    move_to(1);
    EXPECT_EQ(hover_box(), box(union_of({0, 1})));
    EXPECT_TRUE(rig.surfaces.lit_visible());
    const int base_images = rig.surfaces.base().images, lit_images = rig.surfaces.lit_images();
    move_to(3);
    move_to(1);
    EXPECT_EQ(rig.surfaces.base().images, base_images);  // only the lit layer is drawn again
    EXPECT_EQ(rig.surfaces.lit_images(), lit_images);    // and not even that: both spans were shown before
    let_go_at(1);
    EXPECT_EQ(rig.log, (Log{"start move", "end move", "drop 0+1 on \\\\.\\DISPLAY1"}));
}

// What the drop takes, by the keys at the release and the settings.
TEST_F(SpanTest, TheKeysAtTheReleaseDecide) {
    struct Case {
        const char* name;
        std::optional<int> span_key;  // stored; none: the default Ctrl
        bool ctrl_over_zone_0, ctrl_at_release, z_held;
        const char* dropped;
    };
    const Case cases[] = {
        {"Ctrl held throughout", std::nullopt, true, true, false, "drop 0+1"},
        {"Ctrl let go before the button", std::nullopt, true, false, false, "drop 1"},
        {"Ctrl first seen with the release", std::nullopt, false, true, false, "drop 1"},
        {"another span key, held", VK_Z, false, false, true, "drop 0+1"},
        {"another span key, Ctrl held instead", VK_Z, true, true, false, "drop 1"},
        {"the span key is the activation", VK_SHIFT_KEY, true, true, false, "drop 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpanDrag t;
        if (c.span_key) edit_settings(t.rig, [&](Json& d) { d["span_key"] = *c.span_key; });
        t.start();
        if (c.span_key) EXPECT_EQ(t.rig.input.started_with->span_key, *c.span_key);
        t.shift_grab_over(0);
        if (c.ctrl_over_zone_0) t.ctrl(true);
        if (c.z_held) t.hold(VK_Z, VK_Z, true);
        t.rig.run(8);
        t.move_to(1);
        if (!c.ctrl_at_release) t.ctrl(false);
        if (c.ctrl_at_release) t.ctrl(true);
        t.let_go_at(1);
        EXPECT_EQ(t.rig.log, (Log{"start move", "end move", std::string(c.dropped) + " on \\\\.\\DISPLAY1"}));
    }
}

TEST_F(SpanTest, LettingGoOfTheActivationForgetsTheSpan) {
    start();
    shift_grab_over(0);
    ctrl(true);
    rig.run(8);
    move_to(1);
    rig.shift(false);
    rig.run(8);
    EXPECT_FALSE(rig.driver->overlay().visible());
    move_to(3);
    rig.shift(true);
    rig.run(8);
    EXPECT_EQ(hover_box(), box(rig.zones()[3]));  // a new span starts here
    move_to(1);
    EXPECT_EQ(hover_box(), box(union_of({1, 3})));
    let_go_at(1);
    EXPECT_EQ(rig.log.back(), "drop 1+3 on \\\\.\\DISPLAY1");
}

TEST_F(SpanTest, ReleasedOutsideTheZonesDropsNothing) {
    start();
    shift_grab_over(0);
    ctrl(true);
    rig.run(8);
    const DesktopPoint gap{(rig.zones()[0].right() + rig.zones()[1].x) / 2, centre(0).y};
    rig.drag_to(w, gap);
    rig.run(8);
    EXPECT_FALSE(rig.surfaces.lit_visible());
    rig.let_go(gap);
    rig.finish(w);
    rig.run(8);
    EXPECT_EQ(rig.log, (Log{"start move", "end move"}));
}

TEST_F(SpanTest, AChangedSpanKeyReachesTheInputThread) {
    start();
    EXPECT_EQ(rig.input.started_with->span_key, VK_CONTROL_KEY);
    edit_settings(rig, [](Json& d) { d["span_key"] = VK_Z; });
    rig.driver->configure();
    ASSERT_FALSE(rig.input.configs.empty());
    EXPECT_EQ(rig.input.configs.back().span_key, VK_Z);
}

}  // namespace
}  // namespace tessiva::test
