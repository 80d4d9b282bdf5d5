#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "core/layout/group_resize.h"

namespace tessiva {

namespace {

const Rect kBounds{0, 0, 1000, 500};
constexpr double kGap = 10;

struct ResizeCase {
    std::string name;
    std::vector<Rect> old;
    std::size_t index;
    Rect proposed;
    bool together;
    std::vector<Rect> expected;
    std::vector<MinimumSize> minimums = {};
};

void PrintTo(const ResizeCase& c, std::ostream* os) { *os << c.name; }

class ResizeGroup : public testing::TestWithParam<ResizeCase> {};

TEST_P(ResizeGroup, GivesExpectedGroup) {
    const ResizeCase& c = GetParam();
    EXPECT_EQ(resize_group(c.old, c.index, c.proposed, kBounds, kGap, c.minimums, c.together), c.expected);
}

const Rect kA400{0, 0, 400, 500};
const Rect kA495{0, 0, 495, 500};
const Rect kB{505, 0, 495, 500};

INSTANTIATE_TEST_SUITE_P(
    Examples, ResizeGroup,
    testing::Values(
        ResizeCase{"stops_at_the_gap", {kA400, kB}, 0, {0, 0, 600, 500}, false, {{0, 0, 495, 500}, kB}},
        ResizeCase{"already_at_the_gap", {kA495, kB}, 0, {0, 0, 600, 500}, false, {kA495, kB}},
        ResizeCase{"together_carries_the_neighbour", {kA495, kB}, 0, {0, 0, 600, 500}, true,
                   {{0, 0, 600, 500}, {610, 0, 390, 500}}},
        ResizeCase{"together_stops_at_the_neighbours_minimum", {kA495, kB}, 0, {0, 0, 980, 500}, true,
                   {{0, 0, 958, 500}, {968, 0, 32, 500}}},
        ResizeCase{"may_not_leave_the_bounds", {kA495, kB}, 0, {0, 0, 495, 560}, false, {kA495, kB}},
        ResizeCase{"already_too_close", {{0, 0, 500, 500}, kB}, 0, {0, 0, 450, 500}, false, {{0, 0, 500, 500}, kB}},
        ResizeCase{"corner_drag_carries_side_and_lower_neighbours",
                   {{0, 0, 495, 245}, {505, 0, 495, 245}, {0, 255, 495, 245}},
                   0,
                   {0, 0, 600, 300},
                   true,
                   {{0, 0, 600, 300}, {610, 0, 390, 245}, {0, 310, 495, 190}}}),
    [](const testing::TestParamInfo<ResizeCase>& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(
    EdgeCases, ResizeGroup,
    testing::Values(
        // Allowed changes come back rounded, edge by edge.
        ResizeCase{"allowed_change_is_rounded", {kA400, kB}, 0, {0.4, 0.3, 449.8, 499.6}, false,
                   {{0, 0, 450, 500}, kB}},
        ResizeCase{"move_stops_at_the_gap", {kA400, kB}, 0, {150, 0, 400.4, 500}, true, {{95, 0, 400, 500}, kB}},
        // Moving away from a touching neighbour would drag its left edge along
        // if a move counted as a resize.
        ResizeCase{"move_never_carries_neighbours", {{100, 0, 395, 500}, kB}, 0, {0, 0, 395.3, 500}, true,
                   {{0, 0, 395, 500}, kB}},
        ResizeCase{"neighbour_within_two_pixels_follows", {kA495, {506, 0, 494, 500}}, 0, {0, 0, 600, 500}, true,
                   {{0, 0, 600, 500}, {611, 0, 389, 500}}},
        ResizeCase{"neighbour_three_pixels_off_stays", {kA495, {508, 0, 492, 500}}, 0, {0, 0, 600, 500}, true,
                   {{0, 0, 498, 500}, {508, 0, 492, 500}}},
        // The pair stood a pixel short of the gap: its side is still known,
        // so moving apart is allowed.
        ResizeCase{"pair_a_pixel_short_of_the_gap_may_move_apart", {kA400, {409, 0, 591, 500}}, 0, {0, 0, 390, 500},
                   false, {{0, 0, 390, 500}, {409, 0, 591, 500}}},
        // The last bisection fraction is backed off by 1e-07 of the change:
        // 10 pixels of a 1e8-pixel jump.
        ResizeCase{"huge_jump_backs_off_by_a_fixed_fraction", {{0, 0, 100, 500}}, 0, {0, 0, 1e8, 500}, false,
                   {{0, 0, 990, 500}}},
        // A would be clear of B on B's far side, but it stood left of B.
        ResizeCase{"jump_past_a_neighbour_stops_on_the_near_side",
                   {{0, 0, 200, 500}, {505, 0, 200, 500}},
                   0,
                   {720, 0, 200, 500},
                   false,
                   {{295, 0, 200, 500}, {505, 0, 200, 500}}},
        ResizeCase{"jump_across_a_neighbour_while_resizing",
                   {{0, 0, 200, 500}, {505, 0, 200, 500}},
                   0,
                   {0, 0, 990, 500},
                   false,
                   {{0, 0, 495, 500}, {505, 0, 200, 500}}},
        ResizeCase{"given_minimum_of_a_carried_neighbour_limits_everything",
                   {kA495, kB},
                   0,
                   {0, 0, 600, 500},
                   true,
                   {{0, 0, 540, 500}, {550, 0, 450, 500}},
                   {{32, 32}, {450, 32}}},
        ResizeCase{"left_hand_neighbour_follows_the_left_edge",
                   {{0, 0, 495, 500}, {505, 0, 495, 500}},
                   1,
                   {400, 0, 600, 500},
                   true,
                   {{0, 0, 390, 500}, {400, 0, 600, 500}}},
        ResizeCase{"upper_neighbour_follows_the_top_edge",
                   {{0, 0, 1000, 245}, {0, 255, 1000, 245}},
                   1,
                   {0, 200, 1000, 300},
                   true,
                   {{0, 0, 1000, 190}, {0, 200, 1000, 300}}},
        // A pair taken 4 pixels closer than the gap (a re-read edge stored as
        // accepted) can neither grow nor shrink, together or not.
        ResizeCase{"together_from_a_pair_closer_than_the_gap_gives_old",
                   {{0, 0, 499, 500}, kB},
                   0,
                   {0, 0, 450, 500},
                   true,
                   {{0, 0, 499, 500}, kB}},
        ResizeCase{"without_together_the_neighbour_stays",
                   {{0, 0, 495, 500}, {505, 0, 495, 500}},
                   1,
                   {400, 0, 600, 500},
                   false,
                   {{0, 0, 495, 500}, {505, 0, 495, 500}}},
        // Neither beside nor above/below A: the diagonal neighbour does not
        // follow, and A's growth would cross it on both of its sides.
        ResizeCase{"diagonal_neighbour_does_not_follow",
                   {{0, 0, 495, 245}, {505, 255, 495, 245}},
                   0,
                   {0, 0, 600, 300},
                   true,
                   {{0, 0, 495, 245}, {505, 255, 495, 245}}},
        // Growing down only: A may pass under the diagonal neighbour's left side.
        ResizeCase{"diagonal_neighbour_allows_growth_on_a_free_side",
                   {{0, 0, 495, 245}, {505, 255, 495, 245}},
                   0,
                   {0, 0, 495, 400},
                   true,
                   {{0, 0, 495, 400}, {505, 255, 495, 245}}},
        ResizeCase{"single_rectangle_limited_by_bounds", {{100, 100, 200, 200}}, 0, {100, 100, 2000, 200}, false,
                   {{100, 100, 900, 200}}},
        ResizeCase{"single_rectangle_limited_by_default_minimum", {{100, 100, 200, 200}}, 0, {100, 100, 10, 200},
                   false, {{100, 100, 32, 200}}},
        ResizeCase{"single_rectangle_limited_by_given_minimum", {{100, 100, 200, 200}}, 0, {100, 100, 10, 10},
                   false, {{100, 100, 60, 60}}, {{50, 60}}},  // both sizes shrink by the same fraction
        ResizeCase{"index_outside_the_group_gives_old", {kA400, kB}, 2, {0, 0, 600, 500}, false, {kA400, kB}}),
    [](const testing::TestParamInfo<ResizeCase>& info) { return info.param.name; });

TEST(ResizeGroupOld, InvalidOldListComesBackUnrounded) {
    // A and B already overlap: nothing can be allowed, and old is returned
    // as it was, not a rounded copy.
    const std::vector<Rect> old{{0, 0, 500.4, 500}, {505.2, 0, 494.8, 500}};
    const std::vector<Rect> result = resize_group(old, 0, {0, 0, 450, 500}, kBounds, kGap);
    ASSERT_EQ(result.size(), 2u);
    EXPECT_EQ(result[0].w, 500.4);
    EXPECT_EQ(result[1].x, 505.2);
}

TEST(ResizeGroupOld, NonFiniteProposalGivesOld) {
    const std::vector<Rect> old{kA400, kB};
    EXPECT_EQ(resize_group(old, 0, {0, 0, std::nan(""), 500}, kBounds, kGap), old);
}

TEST(ResizeGroupDrag, FractionalDragNeverPassesTheNeighbour) {
    // A fast drag in fractional steps towards and past B: every result keeps
    // the gap and stays on the near side.
    const std::vector<Rect> old{{0, 0, 300.3, 500}, kB};
    for (double right = 300.3; right < 1200; right += 37.7) {
        const std::vector<Rect> result = resize_group(old, 0, {0, 0, right, 500}, kBounds, kGap);
        ASSERT_EQ(result.size(), 2u);
        EXPECT_EQ(result[0], result[0].rounded());
        EXPECT_LE(result[0].right() + kGap, kB.x) << right;
        EXPECT_EQ(result[1], kB);
    }
}

TEST(ResizeGroupDrag, TogetherChainedFromItsOwnResultsKeepsTheGapExactly) {
    // A drag in uneven steps out and back, each tick starting from the
    // previous result: B's left edge stays exactly one gap from A's right.
    std::vector<Rect> group{kA400, {410, 0, 590, 500}};
    double right = 400;
    for (double step : {1.0, 4.0, 13.0, 2.0, 40.0, 7.0, -3.0, -60.0, -4.0, -120.0, 9.0}) {
        right += step;
        group = resize_group(group, 0, {0, 0, right, 500}, kBounds, kGap, {}, true);
        ASSERT_EQ(group.size(), 2u);
        EXPECT_EQ(group[0], (Rect{0, 0, right, 500})) << right;
        EXPECT_EQ(group[0].right() + kGap, group[1].x) << right;
        EXPECT_EQ(group[1].right(), 1000) << right;
    }
}

}  // namespace
}  // namespace tessiva
