// Errors that escape an interface callback: shown after the message that
// raised them returns, one box at a time.
#include <gtest/gtest.h>

#include <stdexcept>

#include "app_fixture.h"
#include "core/common/errors.h"

namespace tessiva::testing {
namespace {

TEST(CallbackErrors, AreShownAfterTheCallbackReturns) {
    AppFixture f("callback-error");
    f.app->ui().guarded([] { throw ValidationError("The zone could not be saved."); });
    EXPECT_TRUE(f.boxes.empty());
    pump(50);
    ASSERT_EQ(f.boxes.size(), 1u);
    EXPECT_EQ(f.boxes[0].title, "Tessiva");
    EXPECT_EQ(f.boxes[0].text, "The zone could not be saved.");
}

TEST(CallbackErrors, FromATimerReachTheBoxOnce) {
    AppFixture f("timer-error");
    f.app->schedule(1, [] { throw std::runtime_error("The timer failed."); });
    pump(100);
    ASSERT_EQ(f.boxes.size(), 1u);
    EXPECT_EQ(f.boxes[0].text, "The timer failed.");
}

TEST(CallbackErrors, ASecondErrorWaitsForTheOpenBox) {
    AppFixture f("nested-errors");
    int open = 0, most_open = 0;
    size_t shown_while_first_open = 0;
    f.on_box = [&](const RecordedBox& box) {
        ++open;
        most_open = std::max(most_open, open);
        if (box.text == "First.") {
            // The box's own message loop runs while it is open.
            f.app->ui().guarded([] { throw ValidationError("Second."); });
            pump(50);
            shown_while_first_open = f.boxes.size();
        }
        --open;
    };
    f.app->ui().guarded([] { throw ValidationError("First."); });
    pump(50);
    EXPECT_EQ(shown_while_first_open, 1u);
    EXPECT_EQ(most_open, 1);
    ASSERT_EQ(f.boxes.size(), 2u);
    EXPECT_EQ(f.boxes[0].text, "First.");
    EXPECT_EQ(f.boxes[1].text, "Second.");
}

}  // namespace
}  // namespace tessiva::testing
