// A drop that spans zones: the window takes their union, and its record keeps
// every zone so that expand, Keep, restore and gap protection treat the
// window as the one rectangle it fills.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "core/gestures/zone_span.h"
#include "shell/fake_services.h"

namespace tessiva::test {
namespace {

// The default preset is a 2 x 2 grid: 0 and 1 on top, 2 and 3 below.
struct SpanHarness : Harness {
    // Expected rectangles are computed from the same targets the shell uses, so the tests hold for
    // whatever sizes the preset gives. The result of span_bounds is dereferenced unchecked, so
    // zones must be a list that has bounds.
    Rect union_of(const std::vector<int>& zones, bool expanded = false) const {
        return *span_bounds(targets(primary_display().work, preset(), expanded, primary_display().scale), zones);
    }
    // Uses EXPECT rather than ASSERT because the helper returns a value; a refused drop prints the
    // last notice and the caller still gets a handle.
    WindowHandle spanned(const std::vector<int>& zones, Rect visible = {300, 200, 640, 480}) {
        const WindowHandle w = window(visible);
        EXPECT_TRUE(shell->drop_window(w, zones, primary_display(), preset())) << views.last_notice();
        return w;
    }
};

// Each case gives the dropped zones, the span the record should hold and its main zone. The span
// comes back sorted with the lowest zone as the main one: dropping {3, 1} records {1, 3} and zone
// 1.
TEST(SpanDrop, TakesTheUnionAndKeepsEveryZoneInTheRecord) {
    struct Case {
        std::vector<int> dropped;
        std::vector<int> recorded;
        int zone;
    };
    // {2, 2} names one zone twice. The duplicate collapses, so the record is that of a plain
    // single-zone drop: zone 2 with an empty span.
    for (const Case& c : {Case{{0, 1}, {0, 1}, 0}, Case{{3, 1}, {1, 3}, 1}, Case{{0, 1, 2, 3}, {0, 1, 2, 3}, 0},
                          Case{{2, 2}, {}, 2}}) {
        SpanHarness h;
        const WindowHandle w = h.spanned(c.dropped);
        // An empty span means a single zone, so the expected rectangle has to come from the zone
        // field in that case.
        std::vector<int> sorted = c.recorded.empty() ? std::vector<int>{c.zone} : c.recorded;
        EXPECT_EQ(h.desktop.window(w).visible, h.union_of(sorted)) << c.zone;
        const PlacementRecord& record = h.shell->placements().at(w);
        EXPECT_EQ(record.zone, c.zone);
        EXPECT_EQ(record.span, c.recorded);
        EXPECT_EQ(h.shell->managed().at(w), h.union_of(sorted));
    }
}

// Compares edges with the neighbouring zones instead of with union_of, so a mistake in the shared
// union calculation would still show here.
TEST(SpanDrop, TheUnionKeepsTheOuterGapAndCoversTheInnerOne) {
    SpanHarness h;
    const WindowHandle w = h.spanned({0, 1});
    const Rect placed = h.desktop.window(w).visible;
    EXPECT_EQ(placed.x, h.zone(0).x);
    EXPECT_EQ(placed.right(), h.zone(1).right());
    EXPECT_EQ(placed.bottom() + 10, h.zone(2).y);  // the gap towards the row below stays
    EXPECT_LT(h.zone(0).right(), h.zone(1).x);     // while the one between 0 and 1 is covered
}

TEST(SpanDrop, AZoneThatIsGoneRefusesTheWholeSpan) {
    SpanHarness h;
    const WindowHandle w = h.window();
    // The grid has zones 0 to 3, so 4 lies just past the end and -1 just before the start. Each is
    // paired with a valid zone to show that the valid half is not used alone; the empty list must
    // be refused in the same way.
    for (const std::vector<int>& zones : {std::vector<int>{1, 4}, std::vector<int>{-1, 0}, std::vector<int>{}}) {
        EXPECT_FALSE(h.shell->drop_window(w, zones, primary_display(), h.preset()));
        EXPECT_EQ(h.views.last_notice(), "That zone is no longer available.");
        EXPECT_FALSE(h.shell->placements().contains(w));
        EXPECT_EQ(h.desktop.window(w).visible, (Rect{300, 200, 640, 480}));
    }
}

// The minimum is checked against the rectangle the window would fill, not against one zone of the
// span. The same window is refused by zone 0 and then accepted by zones 0 and 1 together.
TEST(SpanDrop, AWindowTooLargeForOneZoneFitsTheSpan) {
    SpanHarness h;
    SimWindow tall;
    tall.visible = {300, 200, 640, 480};
    tall.min = {1200, 300};  // wider than one column, narrower than two
    const WindowHandle w = h.desktop.add(tall);
    EXPECT_FALSE(h.shell->drop_window(w, 0, primary_display(), h.preset()));
    EXPECT_TRUE(h.shell->drop_window(w, std::vector<int>{0, 1}, primary_display(), h.preset()));
    EXPECT_EQ(h.desktop.window(w).visible, h.union_of({0, 1}));
}

// The window has no sizing frame, so it keeps its 164 x 207 size and only its position comes from
// the union of the left column.
TEST(SpanDrop, AFixedSizeWindowIsCentredInTheUnion) {
    SpanHarness h;
    SimWindow mines;
    mines.visible = {300, 200, 164, 207};
    mines.no_sizing_frame = true;
    const WindowHandle w = h.desktop.add(mines);
    ASSERT_TRUE(h.shell->drop_window(w, std::vector<int>{0, 2}, primary_display(), h.preset()));
    EXPECT_EQ(h.desktop.window(w).visible, unstretched(h.union_of({0, 2}), 164, 207));
}

TEST(SpanDrop, RestorePutsTheSpannedWindowBack) {
    SpanHarness h;
    const Rect before{300, 200, 640, 480};
    const WindowHandle w = h.spanned({0, 1}, before);
    const WindowHandle single = h.placed(2);
    h.shell->restore();
    EXPECT_EQ(h.desktop.window(w).visible, before);
    // The second window started 20 pixels to the right of the first, so mixing up the two saved
    // originals would be noticed.
    EXPECT_EQ(h.desktop.window(single).visible, (Rect{320, 200, 640, 480}));
    EXPECT_TRUE(h.shell->placements().empty());
    EXPECT_TRUE(h.shell->originals().empty());
}

TEST(SpanDrop, ExpandMovesTheSpanToTheUnionOfTheExpandedZonesAndBack) {
    SpanHarness h;
    const WindowHandle w = h.spanned({1, 3});
    const WindowHandle single = h.placed(0);
    h.shell->expand();
    ASSERT_TRUE(h.shell->expanded()) << h.views.last_notice();
    EXPECT_EQ(h.desktop.window(w).visible, h.union_of({1, 3}, true));
    // Guards the check above: if the expanded and normal unions were equal, a window that had not
    // moved would pass too.
    EXPECT_NE(h.union_of({1, 3}, true), h.union_of({1, 3}));
    EXPECT_EQ(h.desktop.window(single).visible, h.zone(0, true));
    EXPECT_EQ(h.shell->placements().at(w).span, (std::vector<int>{1, 3}));
    // A second expand toggles the layout back, and the span in the record is what lets the window
    // return to both zones.
    h.shell->expand();
    EXPECT_FALSE(h.shell->expanded());
    EXPECT_EQ(h.desktop.window(w).visible, h.union_of({1, 3}));
}

// The spanned window across the top row and one window in each bottom zone:
// pulling its bottom edge down meets both neighbours at once.
TEST(SpanDrop, GapProtectionTreatsTheSpanAsOneRectangle) {
    for (bool together : {false, true}) {
        SCOPED_TRACE(together ? "resized together" : "protected");
        SpanHarness h;
        edit_settings(*h.shell, [&](Json& d) { d["layouts"]["My workspace"]["together"] = together; });
        const WindowHandle top = h.spanned({0, 1});
        const WindowHandle left = h.placed(2), right = h.placed(3);
        const Rect span = h.union_of({0, 1});
        // The start of the move is reported before the rectangle changes, so the shell can compare
        // the pulled window with where it was.
        h.shell->move_start(top, true);
        Rect pulled = span;
        pulled.h += 40;
        h.desktop.user_set(top, pulled);
        h.shell->enforce(top);
        if (together) {
            EXPECT_EQ(h.desktop.window(top).visible, pulled);
            for (auto [w, zone] : {std::pair{left, 2}, std::pair{right, 3}}) {
                Rect pushed = h.zone(zone);
                // The top edge moves down by 40 and the height shrinks by 40, which leaves the
                // bottom edge of the neighbour where it was.
                pushed.y += 40;
                pushed.h -= 40;
                EXPECT_EQ(h.desktop.window(w).visible, pushed) << zone;
            }
        } else {
            EXPECT_EQ(h.desktop.window(top).visible, span);  // stopped one gap from both
            EXPECT_EQ(h.desktop.window(left).visible, h.zone(2));
            EXPECT_EQ(h.desktop.window(right).visible, h.zone(3));
        }
        // Neither outcome may reduce the span to a single zone, or a later expand would use the
        // wrong target.
        EXPECT_EQ(h.shell->placements().at(top).span, (std::vector<int>{0, 1}));
    }
}

// A span whose move the window takes late is recorded with every zone once it lands.
TEST(SpanDrop, ALateMoveIsRecordedWithTheWholeSpan) {
    SpanHarness h;
    // The late move is picked up by a tick, and start() is what schedules ticks on the fake clock.
    h.shell->start();
    SimWindow slow;
    slow.visible = {300, 200, 640, 480};
    slow.stalls = true;
    const WindowHandle w = h.desktop.add(slow);
    // A stalling window makes place report that it is not responding while the move stays under
    // way, so the drop returns false and nothing is recorded yet.
    EXPECT_FALSE(h.shell->drop_window(w, std::vector<int>{1, 3}, primary_display(), h.preset()));
    EXPECT_FALSE(h.shell->is_placed(w));
    // The wake moves the window but tells the shell nothing; the tick after it has to find the
    // landed move and write the record.
    h.desktop.wake(w);
    h.time.advance(Shell::TICK_MS);
    ASSERT_TRUE(h.shell->is_placed(w));
    EXPECT_EQ(h.desktop.window(w).visible, h.union_of({1, 3}));
    EXPECT_EQ(h.shell->placements().at(w).span, (std::vector<int>{1, 3}));
}

TEST(PlacementRecordTarget, IsTheZoneOrTheUnionOfTheSpan) {
    const std::vector<Rect> zones{{0, 0, 100, 100}, {110, 0, 100, 100}, {0, 110, 210, 100}};
    struct Case {
        int zone;
        std::vector<int> span;
        std::optional<Rect> target;
    };
    // The union includes the gaps: zones 0 and 1 run from x 0 to 110 + 100 = 210, and adding zone
    // 2 takes the bottom to 210. Zone 3 is past the end of the list, and the span {0, 5} gives no
    // target although its zone 0 exists, so a span is not cut down to its valid part.
    for (const Case& c : {Case{1, {}, Rect{110, 0, 100, 100}}, Case{0, {0, 1}, Rect{0, 0, 210, 100}},
                          Case{0, {0, 1, 2}, Rect{0, 0, 210, 210}}, Case{3, {}, std::nullopt},
                          Case{0, {0, 5}, std::nullopt}}) {
        PlacementRecord record;
        record.zone = c.zone;
        record.span = c.span;
        EXPECT_EQ(record.target_in(zones), c.target) << c.zone << " " << c.span.size();
    }
}

}  // namespace
}  // namespace tessiva::test
