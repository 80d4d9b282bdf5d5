// ScopeExit: the clean-up runs once when the scope ends, also when it ends
// by an exception, and not at all once released.
#include <gtest/gtest.h>

#include <stdexcept>

#include "core/common/scope_exit.h"

namespace tessiva {
namespace {

TEST(ScopeExit, RunsOnceWhenTheScopeEnds) {
    int runs = 0;
    {
        ScopeExit count([&runs] { ++runs; });
        EXPECT_EQ(runs, 0);
    }
    EXPECT_EQ(runs, 1);
}

TEST(ScopeExit, RunsWhenAnExceptionLeavesTheScope) {
    int runs = 0;
    EXPECT_THROW(
        {
            ScopeExit count([&runs] { ++runs; });
            throw std::runtime_error("fails");
        },
        std::runtime_error);
    EXPECT_EQ(runs, 1);
}

TEST(ScopeExit, ReleasedDoesNotRun) {
    int runs = 0;
    {
        ScopeExit count([&runs] { ++runs; });
        count.release();
    }
    EXPECT_EQ(runs, 0);
}

}  // namespace
}  // namespace tessiva
