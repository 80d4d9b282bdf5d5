// Remember and Keep hold each other; what "Place window" refuses and shows.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <unordered_map>

#include "shell/placement/place_form.h"

namespace tessiva {
namespace {

// RememberKeep lists Remember first and Keep second. A window can be remembered without being kept
// but not kept without being remembered, so {false, true} occurs neither before nor after a change
// in this table.
TEST(RememberKeep, KeepSetsRememberAndClearingRememberClearsKeep) {
    struct Case {
        const char* what;
        RememberKeep before;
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

// The arguments say whether a window is selected and whether management is paused. The missing
// window is named first even when both apply, and an empty string means that placing may go ahead.
TEST(PlaceRefusal, NeedsAWindowThenResumedManagement) {
    EXPECT_EQ(place_refusal(false, false), "Select an open window first.");
    EXPECT_EQ(place_refusal(false, true), "Select an open window first.");
    EXPECT_EQ(place_refusal(true, true), "Resume management before placing a window.");
    EXPECT_EQ(place_refusal(true, false), "");
}

TEST(PlaceOutcome, ASuccessNamesTheWindowAndItsZoneAndRendersAfterRemember) {
    const std::string kept = "Keeping in zone 3.";
    const std::string opened = "Opened in zone 2.";
    struct Case {
        const char* what;
        RememberKeep checks;
        bool succeeded;
        std::string name;
        std::optional<int> zone;
        // A pointer, so that nullptr can stand for a controller that gave no status; the strings
        // it points to live until the test ends.
        const std::string* status;
        bool render;
        std::string text;
    };
    // On success the text is built from the name, zone and checks, and the controller's status is
    // not used, as "once" shows with opened set. On failure that status is shown if there is one,
    // else a fixed sentence. The page is rendered when the placing succeeded with Remember set, so
    // "remember refused" leaves it alone.
    const Case cases[] = {
        {"once", {false, false}, true, "Untitled - Notepad", 2, &opened, false,
         "Placed \u201cUntitled - Notepad\u201d in zone 2."},
        {"remember", {true, false}, true, "Inbox (12)", 1, &opened, true,
         "Placed \u201cInbox (12)\u201d in zone 1 and remembered its program."},
        {"keep, moved by priority", {true, true}, true, "Build log", 3, &kept, true,
         "Placed \u201cBuild log\u201d in zone 3 and will keep it there."},
        {"no title", {false, false}, true, "", 4, nullptr, false, "Placed the window in zone 4."},
        {"success without a record", {false, false}, true, "Notes", std::nullopt, nullptr, false, "Window placed."},
        {"refused with a status", {false, false}, false, "Notes", std::nullopt, &kept, false, "Keeping in zone 3."},
        {"refused silently", {false, false}, false, "Notes", std::nullopt, nullptr, false,
         "Placement was not completed."},
        {"remember refused", {true, false}, false, "Notes", 2, nullptr, false, "Placement was not completed."},
    };
    for (const Case& c : cases) {
        PlaceResult result;
        result.checks = c.checks;
        result.succeeded = c.succeeded;
        result.name = c.name;
        result.zone_number = c.zone;
        result.controller_status = c.status;
        PlaceOutcome o = place_outcome(result);
        EXPECT_EQ(o.render_page, c.render) << c.what;
        EXPECT_EQ(o.status, c.text) << c.what;
    }
}

TEST(PlacedNote, HoldsForItsWindowUntilTheControllerSaysSomethingNew) {
    const WindowHandle placed = 0x10, other = 0x20;
    std::unordered_map<WindowHandle, std::string> status{{placed, "Opened in zone 2."}};
    // The middle field is the controller's status at the time of placing. The note is shown while
    // the window's current status still equals it, and gives way as soon as the two differ.
    const std::optional<PlacedNote> note =
        PlacedNote{placed, std::string("Opened in zone 2."), "Placed \u201cA\u201d in zone 2."};
    EXPECT_EQ(status_for_selection(status, placed, note), "Placed \u201cA\u201d in zone 2.");
    EXPECT_EQ(status_for_selection(status, other, note), "Ready to place this window.");
    EXPECT_EQ(status_for_selection(status, std::nullopt, note), "Select a window, then click its destination.");
    EXPECT_EQ(status_for_selection(status, placed, std::nullopt), "Opened in zone 2.");
    status[placed] = "Released by you.";
    EXPECT_EQ(status_for_selection(status, placed, note), "Released by you.");
    // With the entry gone there is no status to equal the stored "Opened in zone 2.", so the note
    // does not come back.
    status.erase(placed);
    EXPECT_EQ(status_for_selection(status, placed, note), "Ready to place this window.");
    // A note made while the window had no status holds until it gets one.
    const std::optional<PlacedNote> silent = PlacedNote{placed, std::nullopt, "Placement was not completed."};
    // No stored status matches no current one, so the note holds here.
    EXPECT_EQ(status_for_selection(status, placed, silent), "Placement was not completed.");
}

}  // namespace
}  // namespace tessiva
