// Programs the user marked "never place automatically": their new windows
// stay where they open and Keep lets them go, while other programs' windows
// are placed as before and a drop by hand still works.
#include <gtest/gtest.h>

#include "core/placement/program_key.h"
#include "shell/controller_fixture.h"

namespace tessiva::test {
namespace {

constexpr const char* kLeftAlone = "This program is never placed automatically. You can still drop it into a zone.";

TEST(NeverPlace, ANewWindowOfAListedProgramStaysWhereItOpened) {
    ControllerHarness h;
    h.controller->baseline();
    h.shell->settings().set(Setting::never_place, Json::array({program_of(300)}));
    const WindowHandle listed = h.open({2100, 100, 400, 300}, 300);
    const WindowHandle other = h.open({2100, 500, 400, 300}, 200);
    h.scan_after();
    h.scan_after();
    EXPECT_EQ(h.where(listed), (Rect{2100, 100, 400, 300}));
    EXPECT_EQ(h.controller->status.at(listed), kLeftAlone);
    EXPECT_FALSE(h.shell->is_placed(listed));
    EXPECT_TRUE(h.shell->is_placed(other));
    // By hand it still goes into a zone.
    EXPECT_TRUE(h.shell->drop_window(listed, 1, h.shell->monitor(), h.shell->layout()));
    EXPECT_TRUE(h.in_zone(listed, 1));
}

TEST(NeverPlace, AKeepRuleOfAListedProgramNoLongerHoldsItsWindow) {
    ControllerHarness h;
    h.add_rule(rule(300, 0.75, 0.25, true));
    h.controller->baseline();
    const WindowHandle kept = h.open({2100, 100, 400, 300}, 300);
    h.scan_after();
    h.scan_after();
    ASSERT_TRUE(h.in_zone(kept, 1));
    h.shell->settings().set(Setting::never_place, Json::array({program_of(300)}));
    h.desktop.user_set(kept, {2100, 100, 400, 300});  // the program moves itself away
    h.run_ticks(2.0);
    EXPECT_EQ(h.where(kept), (Rect{2100, 100, 400, 300}));  // not corrected back
    EXPECT_EQ(h.controller->sticky.find(kept), nullptr);
}

}  // namespace
}  // namespace tessiva::test
