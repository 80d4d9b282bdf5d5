// A layered bitmap brought from one run picture to another by writing only
// what differs: the bytes must end up exactly those of writing the new
// picture whole, and the pixels both pictures share must not be written.
#include <gtest/gtest.h>

#include <vector>

#include "imaging/pictures/zone_overlay_pictures.h"
#include "imaging/raster/bgra_changes.h"
#include "imaging/raster/layered_bgra.h"
#include "imaging/overlay_fixtures.h"

namespace tessiva {
namespace {

using Row = RunLengthImage::Row;

// Splits the screen into n equal columns and insets each by the margin on all four sides, so
// neighbours stand two margins apart. On 960 x 540 with n = 3 and a margin of 30 the columns are
// 260 x 480 at x = 30, 350 and 670. The margin must stay below half a column, or the width falls
// to zero or less.
std::vector<Rect> columns(const Rect& screen, int n, double margin = 0) {
    std::vector<Rect> zones;
    for (int c = 0; c < n; ++c)
        zones.push_back({screen.x + c * screen.w / n + margin, screen.y + margin, screen.w / n - 2 * margin,
                         screen.h - 2 * margin});
    return zones;
}

const Rgba red{255, 0, 0, 255}, blue{0, 0, 255, 128}, clear{0, 0, 0, 0};

// A row lists its runs by first column; a run lasts until the next one starts, and the last until
// the row's width. The expected spans are half open, so {3, 4} is pixel 3 alone.
TEST(BgraChanges, ChangedColumnsComparePixelsNotRuns) {
    struct Case {
        const char* what;
        Row before, after;
        int width;
        std::vector<ColumnSpan> expected;
    };
    // In the touching case columns 0 to 2 go from red to clear, 3 and 4 from red to blue, 5 to 7
    // from blue to red, and 8 and 9 stay blue: three changes side by side become the one span {0,
    // 8}.
    const Case cases[] = {
        {"the same pixels split into other runs", {{0, red}, {4, red}, {7, blue}}, {{0, red}, {2, red}, {7, blue}}, 10,
         {}},
        {"one pixel", {{0, red}}, {{0, red}, {3, blue}, {4, red}}, 10, {{3, 4}}},
        {"touching changes merged", {{0, red}, {5, blue}}, {{0, clear}, {3, blue}, {5, red}, {8, blue}}, 10, {{0, 8}}},
        {"apart changes kept apart", {{0, red}}, {{0, blue}, {1, red}, {9, blue}}, 10, {{0, 1}, {9, 10}}},
        {"the last pixel", {{0, red}}, {{0, red}, {9, clear}}, 10, {{9, 10}}},
        {"the whole row", {{0, red}}, {{0, blue}}, 10, {{0, 10}}},
        {"a row of width 0", {}, {}, 0, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(changed_columns(c.before, c.after, c.width), c.expected) << c.what;
}

// Pictures of a display in turn, each written over the one before.
TEST(BgraChanges, WritingTheChangesGivesTheWholeWriteAndLeavesSharedPixels) {
    const Rect screen{0, 0, 960, 540};
    const DisplayRecord display = display_at(screen);
    // Zones without margins tile the display, so a new shade shows only outside their rounded
    // corners and little changes. With a margin of 30 the zones leave 144000 of the 518400 pixels
    // uncovered, and the case expects a whole write.
    OverlayStyle other;
    other.shade_opacity = 20;
    other.corner_radius = 40;
    struct Case {
        const char* what;
        RunLengthImage before, after;
        bool whole;  // so much changes that the whole picture is written
    };
    const Case cases[] = {
        {"two columns to three", overlay_base_runs(display, columns(screen, 2), {}, 1),
         overlay_base_runs(display, columns(screen, 3), {}, 1), false},
        {"columns with margins to a grid", overlay_base_runs(display, columns(screen, 4, 12), {}, 1),
         overlay_base_runs(display, {{5, 5, 470, 260}, {485, 5, 470, 260}, {5, 275, 950, 260}}, {}, 1), true},
        {"one zone of a grid a little wider",
         overlay_base_runs(display, {{5, 5, 470, 260}, {485, 5, 470, 260}, {5, 275, 950, 260}}, {}, 1),
         overlay_base_runs(display, {{5, 5, 490, 260}, {505, 5, 450, 260}, {5, 275, 950, 260}}, {}, 1), false},
        {"the same zones", overlay_base_runs(display, columns(screen, 3), {}, 1),
         overlay_base_runs(display, columns(screen, 3), {}, 1), false},
        {"another shade", overlay_base_runs(display, columns(screen, 3, 30), {}, 1),
         overlay_base_runs(display, columns(screen, 3, 30), other, 1), true},
        {"another style that only the corners show", overlay_base_runs(display, columns(screen, 3), {}, 1),
         overlay_base_runs(display, columns(screen, 3), other, 1), false},
        {"at scale 1.5 with fractional zones",
         overlay_base_runs(display_at(screen, 1.5), {{10.5, 20.25, 300.5, 400.75}}, {}, 1.5),
         overlay_base_runs(display_at(screen, 1.5), {{10.5, 20.25, 300.5, 400.75}, {320.4, 20.6, 299.5, 200.5}}, {},
                           1.5),
         false},
        {"rows repeating, then not",
         RunLengthImage(400, {Row{{0, red}}, Row{{0, red}}, Row{{0, red}}, Row{{0, clear}}}),
         RunLengthImage(400, {Row{{0, red}, {390, blue}}, Row{{0, red}, {390, blue}}, Row{{0, red}, {391, blue}},
                              Row{{0, clear}, {390, blue}}}),
         false},
    };
    const std::uint8_t untouched = 0x5A;
    for (const Case& c : cases) {
        const std::vector<std::uint8_t> expected = written_bgra(c.after);
        std::vector<std::uint8_t> bits = written_bgra(c.before);
        // The bitmap must hold the first picture when the call starts, because only differences
        // are written over it. The result counts pixels, not bytes.
        const long long written = write_bgra_changes(c.before, c.after, bits.data());
        EXPECT_EQ(bits, expected) << c.what;
        const long long pixels = static_cast<long long>(c.after.width()) * c.after.height();
        // A whole write also covers the shared pixels, so the marks set below would not survive
        // it.
        if (c.whole) {
            EXPECT_EQ(written, pixels) << c.what;
            continue;
        }
        // Again over a bitmap whose shared pixels are marked: the marks stay.
        bits = written_bgra(c.before);
        // Kept apart because the marks overwrite the very bytes that the second comparison needs.
        const std::vector<std::uint8_t> before = bits;
        long long differing = 0;
        for (std::size_t i = 0; i < bits.size(); i += 4) {
            const bool same = std::equal(&before[i], &before[i] + 4, &expected[i]);
            differing += !same;
            if (same) std::fill(&bits[i], &bits[i] + 4, untouched);
        }
        // Fewer than one pixel in eight may be written. In the last case 10 + 10 + 9 + 10 = 39 of
        // 1600 pixels differ, and 39 * 8 = 312 stays well below the limit.
        EXPECT_LT(written * 8, pixels) << c.what;
        // The same count over a marked bitmap shows that the choice of pixels follows the two
        // pictures, not what the bitmap holds.
        EXPECT_EQ(write_bgra_changes(c.before, c.after, bits.data()), written) << c.what;
        const std::uint8_t mark[4] = {untouched, untouched, untouched, untouched};
        for (std::size_t i = 0; i < bits.size(); i += 4) {
            const bool same = std::equal(&before[i], &before[i] + 4, &expected[i]);
            // ASSERT leaves the test at the first wrong pixel, where EXPECT could report hundreds
            // of thousands.
            ASSERT_TRUE(std::equal(&bits[i], &bits[i] + 4, same ? mark : &expected[i]))
                << c.what << ", pixel " << i / 4;
        }
        // Runs that differ only where the premultiplied bytes agree (a colour
        // under alpha 0) may be written; nothing more is.
        EXPECT_GE(written, differing) << c.what;
    }
}

// The bitmap is written whole just once, so a pixel that one step gets wrong is still there when
// the next picture is compared.
TEST(BgraChanges, AChainOfPicturesEndsWhereItsLastDoes) {
    const Rect screen{0, 0, 800, 450};
    const DisplayRecord display = display_at(screen);
    std::vector<RunLengthImage> chain;
    // The margins are 6, 9, 15, 3 and 6, so the zones move as well as change in number, and the
    // last picture equals the first.
    for (int n : {2, 3, 5, 1, 2}) chain.push_back(overlay_base_runs(display, columns(screen, n, n * 3.0), {}, 1));
    std::vector<std::uint8_t> bits = written_bgra(chain.front());
    for (std::size_t i = 1; i < chain.size(); ++i) {
        write_bgra_changes(chain[i - 1], chain[i], bits.data());
        ASSERT_EQ(bits, written_bgra(chain[i])) << "after picture " << i;
    }
}

}  // namespace
}  // namespace tessiva
