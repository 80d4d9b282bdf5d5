// The editor's small decisions: coalescing redraws and where the floating
// panels stand.
#include <gtest/gtest.h>

#include <system_error>

#include "core/common/errors.h"
#include "core/editor/panel_placement.h"
#include "core/editor/redraw_schedule.h"

namespace tessiva {
namespace {

TEST(RedrawSchedule, ArmsOneTimerUntilItFiresOrIsCancelled) {
    RedrawSchedule schedule;
    EXPECT_TRUE(schedule.request());
    EXPECT_FALSE(schedule.request());
    EXPECT_FALSE(schedule.request());
    schedule.fired();
    EXPECT_FALSE(schedule.pending());
    EXPECT_TRUE(schedule.request());
    EXPECT_TRUE(schedule.cancel());
    EXPECT_FALSE(schedule.cancel());
    EXPECT_TRUE(schedule.request());
}

TEST(PanelPlacement, CentredAtTheTopOrBottomUntilMovedAndNeverOffTheDisplay) {
    PanelPlacement top{0, 0, 870, 0, false};
    top.layout(PanelSide::top, 120, 1920, 1080);
    EXPECT_EQ(top.x, 525);
    EXPECT_EQ(top.y, 12);
    PanelPlacement bottom{0, 0, 870, 0, false};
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

TEST(PanelPlacement, CompactBelowSevenHundredDesignPixels) {
    struct Case {
        int screen_width, px870, px700, width;
        bool compact;
    };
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
