// The highlight following a window: which images are rebuilt, which
// surfaces move, hide or stay.
#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "shell/gesture_fixture.h"
#include "shell/highlight/highlight_surfaces.h"

namespace tessiva::test {
namespace {

using P = HighlightPiece;

// Builds a highlight over eight counting surfaces and lets the tests read back what reached each
// one. The factory hands out the logs in creation order, so indexing by piece works as long as
// HighlightSurfaces creates its surfaces in the order of the enum. A test shows a first frame,
// changes the rectangle, style or scale, and compares counters or places from before and after.
// Images and pushes are counted apart, because a piece can move without a new image.
struct Rig {
    std::array<SurfaceLog, HIGHLIGHT_PIECES> logs;
    std::vector<std::string> titles;
    // Declared after the logs so that it is destroyed before them; its surfaces write into those
    // logs.
    std::unique_ptr<HighlightSurfaces> highlight;
    Rig() {
        int next = 0;
        // The counter lives in the lambda's own copy, hence mutable. The captured this ties the
        // factory to this object, so a Rig must stay where it was built.
        highlight = std::make_unique<HighlightSurfaces>([this, next](const std::string& title) mutable {
            titles.push_back(title);
            return std::make_unique<CountingSurface>(logs[next++]);
        });
    }
    SurfaceLog& operator[](P piece) { return logs[static_cast<int>(piece)]; }
    std::array<int, HIGHLIGHT_PIECES> images() const {
        std::array<int, HIGHLIGHT_PIECES> n{};
        for (int i = 0; i < HIGHLIGHT_PIECES; ++i) n[i] = logs[i].images;
        return n;
    }
    int pushes() const {
        int n = 0;
        for (const SurfaceLog& l : logs) n += l.pushes;
        return n;
    }
};

// The remaining fields keep their defaults, so two calls give equal styles and a repeated show has
// no reason to rebuild.
HighlightStyle glowing() {
    HighlightStyle s;
    s.glow = true;
    return s;
}

TEST(HighlightSurfaces, EightSurfacesTitledFocus) {
    Rig rig;
    ASSERT_EQ(rig.titles.size(), 8u);
    for (const std::string& t : rig.titles) EXPECT_EQ(t, "Tessiva focus");
}

// The frame is the window grown by the pad of 3 on each side: 106 x 86 at (197, 97). Corners are
// 13 square, so the top strip is 106 - 26 = 80 wide and the left strip 86 - 26 = 60 high.
TEST(HighlightSurfaces, DefaultStyleAround100By80) {
    Rig rig;
    rig.highlight->show(Rect{200, 100, 100, 80}, HighlightStyle{});
    ASSERT_TRUE(rig.highlight->signature());
    EXPECT_EQ(rig.highlight->signature()->extent, 13);
    EXPECT_EQ(rig.highlight->signature()->pad, 3);
    EXPECT_EQ(rig[P::top].width, 80);
    EXPECT_EQ(rig[P::top].height, 13);
    EXPECT_EQ(rig[P::top].x, 197 + 13);
    EXPECT_EQ(rig[P::top].y, 97);
    EXPECT_EQ(rig[P::bottom_right].x, 197 + 106 - 13);
    EXPECT_EQ(rig[P::bottom_right].y, 97 + 86 - 13);
    for (const SurfaceLog& l : rig.logs) {
        EXPECT_TRUE(l.visible);
        EXPECT_EQ(l.opacity, 255);
        EXPECT_EQ(l.images, 1);
    }
    EXPECT_EQ(rig[P::left].width, 13);
    EXPECT_EQ(rig[P::left].height, 60);
    EXPECT_EQ(rig[P::top_left].width, 13);
    EXPECT_EQ(rig[P::top_left].height, 13);
}

// What one change of the window does after a first frame around 400 x 300.
struct FollowCase {
    const char* name;
    Rect next;
    std::array<int, HIGHLIGHT_PIECES> rebuilt;  // new images, in piece order
    int pushes;                                 // surfaces pushed to the screen
};

// A push is expected for a piece that gets a new image or a new place, and one push covers both.
// Widened by 50: top and bottom are rebuilt, while right, top right and bottom right only move,
// which makes 5. Growing both ways leaves just the top left corner untouched, which makes 7.
TEST(HighlightSurfaces, RebuildsOnlyWhatChanged) {
    const Rect first{300, 200, 400, 300};
    //                                                         top bot lft rgt tl tr bl br
    const FollowCase cases[] = {
        {"unchanged", first, {0, 0, 0, 0, 0, 0, 0, 0}, 0},
        {"moved by (10, 0)", {310, 200, 400, 300}, {0, 0, 0, 0, 0, 0, 0, 0}, 8},
        // The right-hand pieces move; the left-hand ones stay where they are.
        {"widened by 50", {300, 200, 450, 300}, {1, 1, 0, 0, 0, 0, 0, 0}, 5},
        {"50 higher", {300, 200, 400, 350}, {0, 0, 1, 1, 0, 0, 0, 0}, 5},
        {"grown both ways", {300, 200, 450, 350}, {1, 1, 1, 1, 0, 0, 0, 0}, 7},
        {"moved and widened", {310, 200, 450, 300}, {1, 1, 0, 0, 0, 0, 0, 0}, 8},
        // A smaller radius and extent: a new template; the side strips have no length.
        {"10 pixels high", {300, 200, 400, 10}, {1, 1, 0, 0, 1, 1, 1, 1}, 6},
    };
    // Each case gets a new Rig, and the counts of its first frame are subtracted, so a row states
    // the cost of the second show alone.
    for (const FollowCase& c : cases) {
        Rig rig;
        rig.highlight->show(first, glowing());
        const auto before = rig.images();
        const int pushes_before = rig.pushes();
        rig.highlight->show(c.next, glowing());
        const auto after = rig.images();
        for (int i = 0; i < HIGHLIGHT_PIECES; ++i) EXPECT_EQ(after[i] - before[i], c.rebuilt[i]) << c.name << " piece " << i;
        EXPECT_EQ(rig.pushes() - pushes_before, c.pushes) << c.name;
    }
}

TEST(HighlightSurfaces, MovingMovesEverySurfaceByTheSameAmount) {
    Rig rig;
    rig.highlight->show(Rect{300, 200, 400, 300}, glowing());
    std::array<std::pair<int, int>, HIGHLIGHT_PIECES> places;
    for (int i = 0; i < HIGHLIGHT_PIECES; ++i) places[i] = {rig.logs[i].x, rig.logs[i].y};
    rig.highlight->show(Rect{310, 200, 400, 300}, glowing());
    for (int i = 0; i < HIGHLIGHT_PIECES; ++i) {
        EXPECT_EQ(rig.logs[i].x, places[i].first + 10) << i;
        EXPECT_EQ(rig.logs[i].y, places[i].second) << i;
    }
}

TEST(HighlightSurfaces, TemplateRebuiltOnlyForANewStyleOrScale) {
    Rig rig;
    rig.highlight->show(Rect{300, 200, 400, 300}, glowing());
    // A copy, since the next shows may replace the signature it is compared with.
    const auto first = *rig.highlight->signature();
    rig.highlight->show(Rect{500, 100, 700, 300}, glowing());  // bigger, same corners
    EXPECT_EQ(*rig.highlight->signature(), first);
    EXPECT_EQ(rig[P::top_left].images, 1);
    HighlightStyle red = glowing();
    red.color = Rgb{255, 0, 0};
    rig.highlight->show(Rect{500, 100, 700, 300}, red);
    EXPECT_EQ(rig.highlight->signature()->color, red.color);
    EXPECT_EQ(rig[P::top_left].images, 2);
    EXPECT_EQ(rig[P::top_left].image.at(0, 0).rgb(), red.color);
    // Scale is part of the signature too: the same rectangle and style at 1.5 still give a third
    // corner image.
    rig.highlight->show(Rect{500, 100, 700, 300}, red, 1.5);
    EXPECT_EQ(rig.highlight->signature()->thick, 2);
    EXPECT_EQ(rig[P::top_left].images, 3);
}

// A strip's length is the frame less two corners. For a 20 wide window that is 26 - 26 = 0, so the
// strip is hidden instead of getting an empty image; for 40 it is 46 - 26 = 20 and the strip comes
// back.
TEST(HighlightSurfaces, ANarrowWindowHidesTheTopAndBottomStrips) {
    Rig rig;
    rig.highlight->show(Rect{300, 200, 400, 300}, HighlightStyle{});
    rig.highlight->show(Rect{300, 200, 20, 300}, HighlightStyle{});  // frame 26 wide, extent 13
    EXPECT_FALSE(rig[P::top].visible);
    EXPECT_FALSE(rig[P::bottom].visible);
    for (P shown : {P::left, P::right, P::top_left, P::top_right, P::bottom_left, P::bottom_right})
        EXPECT_TRUE(rig[shown].visible) << static_cast<int>(shown);
    rig.highlight->show(Rect{300, 200, 40, 300}, HighlightStyle{});
    EXPECT_TRUE(rig[P::top].visible);
    EXPECT_EQ(rig[P::top].width, 20);
}

TEST(HighlightSurfaces, HideKeepsImagesAndCloseEndsIt) {
    Rig rig;
    const Rect r{300, 200, 400, 300};
    rig.highlight->show(r, glowing());
    rig.highlight->hide();
    for (const SurfaceLog& l : rig.logs) EXPECT_FALSE(l.visible);
    const auto images = rig.images();
    const int pushes = rig.pushes();
    rig.highlight->show(r, glowing());
    EXPECT_EQ(rig.images(), images);
    EXPECT_EQ(rig.pushes(), pushes);  // shown again without pushing pixels
    for (const SurfaceLog& l : rig.logs) EXPECT_TRUE(l.visible);
    rig.highlight->close();
    for (const SurfaceLog& l : rig.logs) EXPECT_TRUE(l.closed);
    // A show after close must neither throw nor bring a surface back.
    rig.highlight->show(Rect{0, 0, 50, 50}, glowing());
    for (const SurfaceLog& l : rig.logs) EXPECT_FALSE(l.visible);
}

// Pieces are built in order and right is the fourth, so the throw leaves the earlier ones
// finished. The second show has the same rectangle and style, yet it must notice the one missing
// image and build only what is lacking.
TEST(HighlightSurfaces, AFailedImageIsRebuiltNextTime) {
    Rig rig;
    rig[P::right].fail_next_image = true;
    EXPECT_THROW(rig.highlight->show(Rect{300, 200, 400, 300}, HighlightStyle{}), OsError);
    EXPECT_EQ(rig[P::right].images, 0);
    rig.highlight->show(Rect{300, 200, 400, 300}, HighlightStyle{});
    EXPECT_EQ(rig[P::right].images, 1);
    EXPECT_TRUE(rig[P::right].visible);
    EXPECT_EQ(rig[P::top].images, 1);  // the pieces before it kept theirs
}

TEST(HighlightSurfaces, ACreationFailurePropagates) {
    int made = 0;
    auto factory = [&made](const std::string&) -> std::unique_ptr<OverlaySurfacePort> {
        if (made == 5) throw OsError(1400, "Invalid window handle.");
        ++made;
        // Static, so the log outlives both this call and the five surfaces that are destroyed when
        // the sixth request throws.
        static SurfaceLog sink;
        return std::make_unique<CountingSurface>(sink);
    };
    EXPECT_THROW(HighlightSurfaces{factory}, OsError);
}

}  // namespace
}  // namespace tessiva::test
