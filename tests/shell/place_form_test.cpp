// Remember and Keep hold each other; what "Place window" refuses and shows.
#include <gtest/gtest.h>

#include "shell/placement/place_form.h"

namespace tessiva {
namespace {

// Keep cannot stand without Remember, so setting Keep pulls Remember on and clearing Remember
// pulls Keep off. The other two changes leave the partner as it was.
TEST(RememberKeep, KeepSetsRememberAndClearingRememberClearsKeep) {
    struct Case {
        const char* what;
        // The pair reads {Remember, Keep}; {false, true} appears in no case, before or after.
        RememberKeep before;
        // Chooses with_keep or with_remember for the change to `value`.
        bool is_keep;
        bool value;
        RememberKeep after;
    };
    const Case cases[] = {
        {"set Keep", {false, false}, true, true, {true, true}},
        {"clear Keep keeps Remember", {true, true}, true, false, {true, false}},
        {"set Remember alone", {false, false}, false, true, {true, false}},
        {"clear Remember clears Keep", {true, true}, false, false, {false, false}},
        {"clear Remember without Keep", {true, false}, false, false, {false, false}},
    };
    for (const Case& c : cases) {
        RememberKeep after = c.is_keep ? with_keep(c.before, c.value) : with_remember(c.before, c.value);
        EXPECT_EQ(after, c.after) << c.what;
    }
}

// The arguments are whether a window is selected and whether management is paused. With both
// obstacles present the missing window is named first.
TEST(PlaceRefusal, NeedsAWindowThenResumedManagement) {
    EXPECT_EQ(place_refusal(false, false), "Select an open window first.");
    EXPECT_EQ(place_refusal(false, true), "Select an open window first.");
    EXPECT_EQ(place_refusal(true, true), "Resume management before placing a window.");
    EXPECT_EQ(place_refusal(true, false), "");
}

TEST(PlaceOutcome, RenderAfterARememberThatWorkedElseTheStatus) {
    const std::string kept = "Keeping in zone 3.";
    struct Case {
        bool remember, succeeded;
        // Null when no status was recorded; the text then depends on `succeeded` alone. A status
        // that exists replaces that text, even after a failure, except when a successful Remember
        // renders the page instead.
        const std::string* status;
        bool render;
        std::string text;
    };
    const Case cases[] = {
        {true, true, &kept, true, ""},
        {true, false, nullptr, false, "Placement was not completed."},
        {false, true, nullptr, false, "Window placed."},
        {false, true, &kept, false, "Keeping in zone 3."},
        {false, false, nullptr, false, "Placement was not completed."},
        {true, false, &kept, false, "Keeping in zone 3."},
    };
    for (const Case& c : cases) {
        PlaceOutcome o = place_outcome(c.remember, c.succeeded, c.status);
        EXPECT_EQ(o.render_page, c.render) << c.remember << c.succeeded;
        EXPECT_EQ(o.status, c.text) << c.remember << c.succeeded;
    }
}

}  // namespace
}  // namespace tessiva
