// The editor's small decisions: coalescing redraws and where the floating
// panels stand, the top one clear of the zones' edges, handles and numbers.
#include <gtest/gtest.h>

#include <optional>
#include <system_error>
#include <vector>

#include "core/common/errors.h"
#include "core/editor/panel_placement.h"
#include "core/editor/redraw_schedule.h"

namespace tessiva {
namespace {

TEST(RedrawSchedule, ArmsOneTimerUntilItFiresOrIsCancelled) {
    RedrawSchedule schedule;
    // True tells the caller to arm a timer. Requests made while one is pending return false and
    // share it.
    EXPECT_TRUE(schedule.request());
    EXPECT_FALSE(schedule.request());
    EXPECT_FALSE(schedule.request());
    schedule.fired();
    EXPECT_FALSE(schedule.pending());
    EXPECT_TRUE(schedule.request());
    // The result of cancel says whether a timer was pending, so the second call in a row returns
    // false.
    EXPECT_TRUE(schedule.cancel());
    EXPECT_FALSE(schedule.cancel());
    EXPECT_TRUE(schedule.request());
}

PanelPlacement panel_of_width(double width) {
    PanelPlacement p;
    p.width = width;
    return p;
}

TEST(PanelPlacement, CentredAtTheTopOrBottomUntilMovedAndNeverOffTheDisplay) {
    PanelPlacement top = panel_of_width(870);
    top.layout(PanelSide::top, 120, 1920, 1080);
    EXPECT_EQ(top.x, 525);
    EXPECT_EQ(top.y, 12);
    PanelPlacement bottom = panel_of_width(870);
    bottom.layout(PanelSide::bottom, 150, 1920, 1080);
    EXPECT_EQ(bottom.y, 1080 - 150 - 12);

    bottom.move_to(PanelSide::bottom, -50, 2000, 1920, 1080);
    EXPECT_TRUE(bottom.manual);
    EXPECT_EQ(bottom.x, 0);
    EXPECT_EQ(bottom.y, 1080 - 150);
    bottom.layout(PanelSide::bottom, 150, 1920, 1080);  // a manual panel stays put
    EXPECT_EQ(bottom.y, 1080 - 150);
    top.move_to(PanelSide::top, 5000, 300, 1920, 1080);
    EXPECT_EQ(top.x, 1920 - 870);
    EXPECT_EQ(top.y, 300);
}

TEST(PanelPlacement, TheSpotItOpenedAtHoldsUntilTheUserMovesIt) {
    PanelPlacement top = panel_of_width(870);
    top.opened_at = PanelSpot{81, 110};
    top.layout(PanelSide::top, 72, 1920, 1080);
    EXPECT_EQ((PanelSpot{top.x, top.y}), (PanelSpot{81, 110}));
    top.layout(PanelSide::top, 90, 1920, 1080);  // a taller panel keeps its top
    EXPECT_EQ((PanelSpot{top.x, top.y}), (PanelSpot{81, 110}));
    top.move_to(PanelSide::top, 300, 400, 1920, 1080);
    top.layout(PanelSide::top, 72, 1920, 1080);
    EXPECT_EQ((PanelSpot{top.x, top.y}), (PanelSpot{300, 400}));
}

// Zones with their numbers where the editor draws them (12, 10 from the
// corner, 14 x 27 pixels), handles of radius 4, 4 pixels of clearance.
PanelMarks marks_of(const std::vector<Rect>& zones, double clearance = 4) {
    PanelMarks m;
    m.zones = zones;
    for (const Rect& z : zones) m.labels.push_back({z.x + 12, z.y + 10, 14, 27});
    m.handle_radius = 4;
    m.clearance = clearance;
    return m;
}

TEST(PanelCover, CountsHiddenHandlesAndNumbersAndMeasuresHiddenOutline) {
    const PanelMarks m = marks_of({{100, 100, 400, 300}}, 2);
    struct Case {
        Rect panel;
        int marks;
        double outline;
    };
    const Case cases[] = {
        {{0, 0, 50, 50}, 0, 0},        // beside the zone
        {{150, 150, 100, 100}, 0, 0},  // inside it, below its number
        {{90, 150, 20, 50}, 0, 50},    // across the left edge
        {{200, 90, 50, 20}, 0, 50},    // across the top edge
        {{280, 90, 40, 20}, 1, 40},    // and the top handle
        {{90, 90, 20, 20}, 1, 24},     // the corner: two edges and the corner handle
        {{115, 115, 5, 5}, 1, 0},      // the number
        {{0, 0, 100 - 6, 98}, 0, 0},   // touching the corner handle's box is not hiding it
    };
    for (const Case& c : cases) {
        const PanelCover cover = panel_cover(c.panel, m);
        EXPECT_EQ(cover.marks, c.marks) << c.panel;
        EXPECT_DOUBLE_EQ(cover.outline, c.outline) << c.panel;
    }
}

// The default preset (2 x 2, margins 7 % left and right, 6 % top, 10 %
// bottom, gap 10) on a 1920 x 1060 work area at 100 %.
std::vector<Rect> default_preset_zones() {
    const Rect area{0.07 * 1920, 0.06 * 1060, 1920 * 0.86, 1060 * 0.84};
    std::vector<Rect> zones;
    for (int i = 0; i < 4; ++i)
        zones.push_back({area.x + (i % 2) * area.w / 2 + 5, area.y + (i / 2) * area.h / 2 + 5, area.w / 2 - 10,
                         area.h / 2 - 10});
    return zones;
}

TEST(PanelSpotChoice, APanelOpensWhereItHidesTheLeastOfTheZonesInItsOwnHalf) {
    // 870 x 72 on 1920 x 1080; the other panel 120 high at the bottom.
    const PanelSpot top{525, 12}, bottom{525, 1080 - 12 - 72};
    const std::vector<Rect> presets = default_preset_zones();
    const Rect bottom_panel{525, 948, 870, 120};
    // Three columns from y 60 to 960: no spot inside one is wide enough.
    const std::vector<Rect> columns{{0, 60, 640, 900}, {640, 60, 640, 900}, {1280, 60, 640, 900}};
    struct Case {
        const char* name;
        PanelSide side;
        std::vector<Rect> zones;
        std::optional<Rect> avoid;
        PanelSpot expected;
    };
    const Case cases[] = {
        {"nothing near the top: the usual spot", PanelSide::top, {{0, 200, 1920, 800}}, std::nullopt, top},
        {"zones from the very top, the panel inside one", PanelSide::top, {{0, 0, 192, 1040}, {384, 0, 1536, 1040}},
         std::nullopt, top},
        // Its number is far to the left: just below the top handle.
        {"one zone below the top: inside it", PanelSide::top, {{100, 60, 1720, 900}}, std::nullopt,
         {525, 60 + 4 + 4}},
        // Any spot crosses an edge; the one nearest the top centre crosses
        // only zone 1's left edge, under the numbers and above the side handles.
        {"the default preset", PanelSide::top, presets, bottom_panel,
         {presets[0].right() - 4 - 870, presets[0].y + 10 + 27 + 4}},
        // The strip below the columns is free but lies in the other half.
        {"columns: across one column edge", PanelSide::top, columns, std::nullopt,
         {1280 - 4 - 870, 60 + 10 + 27 + 4}},
        {"columns, the bottom panel: at home in the free strip below", PanelSide::bottom, columns, std::nullopt,
         bottom},
        // The strip is taken by the other panel: as near to it as hides nothing
        // but one column edge (the lower side handles stand at y 510).
        {"columns, the strip taken", PanelSide::bottom, columns, Rect{0, 968, 1920, 112},
         {1280 - 4 - 870, 960 - 4 - 4 - 72}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PanelMarks m = marks_of(c.zones);
        const PanelSpot usual = c.side == PanelSide::top ? top : bottom;
        const PanelSpot spot = choose_panel_spot(c.side, usual, 870, 72, 1920, 1080, m, c.avoid);
        EXPECT_NEAR(spot.x, c.expected.x, 1e-6);
        EXPECT_NEAR(spot.y, c.expected.y, 1e-6);
        const Rect panel{spot.x, spot.y, 870, 72};
        EXPECT_EQ(panel_cover(panel, m).marks, 0);
        if (c.avoid) {
            EXPECT_FALSE(panel.x < c.avoid->right() && c.avoid->x < panel.right() && panel.y < c.avoid->bottom() &&
                         c.avoid->y < panel.bottom());
        }
    }
    // The default preset's usual spot hid both top handles of the upper zones and zone 2's number.
    EXPECT_GE(panel_cover({525, 12, 870, 72}, marks_of(presets)).marks, 3);
    EXPECT_DOUBLE_EQ(panel_cover({presets[0].right() - 4 - 870, presets[0].y + 41, 870, 72}, marks_of(presets)).outline,
                     72);
}

TEST(PanelSpotChoice, TheBottomPanelMovesDownBelowTheZonesWhereThereIsRoom) {
    const std::vector<Rect> presets = default_preset_zones();  // the lower zones end at y 949
    const PanelMarks m = marks_of(presets);
    const PanelSpot usual = usual_spot(PanelSide::bottom, 870, 120, 1920, 1080);
    ASSERT_EQ(usual, (PanelSpot{525, 948}));
    EXPECT_GT(panel_cover({525, 948, 870, 120}, m).marks, 0);  // a bottom handle of zone 3
    const PanelSpot spot = choose_panel_spot(PanelSide::bottom, usual, 870, 120, 1920, 1080, m);
    EXPECT_NEAR(spot.x, 525, 1e-6);
    EXPECT_NEAR(spot.y, presets[2].bottom() + 4 + 4, 1e-6);  // clear of the handles' circles
}

TEST(PanelSpotChoice, APanelWiderThanTheDisplayStaysOnIt) {
    const PanelSpot spot = choose_panel_spot(PanelSide::top, {-100, 12}, 900, 72, 640, 480, marks_of({{0, 0, 640, 440}}));
    EXPECT_EQ(spot.x, 0);
    EXPECT_GE(spot.y, 0);
    EXPECT_LE(spot.y, 480 - 72);
}

TEST(PanelPlacement, CompactBelowSevenHundredDesignPixels) {
    struct Case {
        int screen_width, px870, px700, width;
        bool compact;
    };
    // The width is the smaller of px870 and the screen less 24, and compact means narrower than
    // px700. At 724 that gives 700, which is not below 700; at 723 it gives 699, which is.
    const Case cases[] = {
        {1920, 870, 700, 870, false},
        {724, 870, 700, 700, false},
        {723, 870, 700, 699, true},
        {1024, 1305, 1050, 1000, true},  // 150 %: the panel is narrower than px(700)
    };
    for (const Case& c : cases) {
        const PanelMetrics m = panel_metrics(c.screen_width, c.px870, c.px700);
        EXPECT_EQ(m.width, c.width) << c.screen_width;
        EXPECT_EQ(m.compact, c.compact) << c.screen_width;
    }
}

}  // namespace
}  // namespace tessiva
