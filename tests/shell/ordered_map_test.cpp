/*
 * Checks that a map lists its entries in the order they first went in, forwards through keys() and
 * backwards through rbegin(), and that a copy stands on its own.
 */
#include <gtest/gtest.h>

#include "shell/management/ordered_map.h"

namespace tessiva {
namespace {

TEST(OrderedMapTest, KeepsInsertionOrderAcrossUpdatesAndErasures) {
    OrderedMap<int, int> map;
    for (int k : {5, 1, 9, 3}) map.set(k, k * 10);
    map.set(1, 11);  // an update keeps its place
    map.erase(9);
    map.set(9, 90);  // re-inserted: now last
    EXPECT_EQ(map.keys(), (std::vector<int>{5, 1, 3, 9}));
    EXPECT_EQ(map.at(1), 11);
    std::vector<int> backwards;
    for (auto it = map.rbegin(); it != map.rend(); ++it) backwards.push_back(it->first);
    EXPECT_EQ(backwards, (std::vector<int>{9, 3, 1, 5}));
    // The copy is taken before clear(), so storage shared with the source would show as an empty
    // key list.
    OrderedMap<int, int> copy = map;
    map.clear();
    EXPECT_EQ(copy.keys(), (std::vector<int>{5, 1, 3, 9}));
    EXPECT_FALSE(map.contains(5));
    EXPECT_THROW(map.at(5), std::out_of_range);
}

}  // namespace
}  // namespace tessiva
