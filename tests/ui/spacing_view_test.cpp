// The spacing view: working values stay in the controls until "Save
// spacing", which validates them and stores the preset or shows why not;
// "Link all sides" copies without looping; leaving discards changes.
#include <gtest/gtest.h>

#include "app_fixture.h"
#include "core/settings/settings_document.h"
#include "page_widgets.h"
#include "ui/views/spacing_view.h"

namespace tessiva::testing {
namespace {

// Drives the spacing page through a whole application fixture, the way a user would: a test opens
// the view, types into its controls, presses a button found by its caption, and then compares
// three places that can disagree: the text in the controls, the layout held by the app, and the
// config file on disk. Edits must show up in the first alone until the save button is pressed.
// Refusals are read from the fixture's recorded message boxes, and outcomes of a save from the
// notice label. Opening the view comes first in each test, since the other helpers search whatever
// page is current.
const WidgetStore& page(AppFixture& f) { return f.app->page()->widgets(); }

// Switches to the view on each call, so calling it again after showing another view tests a fresh
// visit. The reference is meant for use while that view is the current one.
SpacingView& spacing(AppFixture& f) {
    f.app->show_view("spacing");
    SpacingView* view = f.app->current_view<SpacingView>();
    EXPECT_NE(view, nullptr);
    return *view;
}

void save(AppFixture& f) { with_text<RoundedButton>(page(f), "Save spacing")->invoke(); }

TEST(SpacingView, ShowsThePresetsValuesInOrder) {
    AppFixture f("spacing-order");
    SpacingView& view = spacing(f);
    EXPECT_TRUE(in_order(texts_of(page(f)), {
        "Preset spacing", "My workspace",
        "Display and outer margins",
        "Reserve desktop space on any side. Saving changes future drop zones; existing windows stay in place.",
        "Left (%)", "Right (%)", "Top (%)", "Bottom (%)", "Link all sides", "Reset margins to defaults",
        "Gaps and resizing", "Minimum gap (px at 100% scale)", "Protect the gap when resizing placed windows",
        "Resize neighboring windows together",
        "By default, resizing stops at a neighbor. Dragging a window away always releases it.",
        "Reset gaps and resizing",
        "Expansion",
        "Use Expand placed windows on Home, or Ctrl + Alt + Space. A second activation restores the spacing used when those windows were placed.",
        "Expansion removes outer margins", "Expansion removes window gaps", "Reset expansion", "Save spacing"}));
    // The dash and the multiplication sign are written as UTF-8 bytes; the space after each also
    // ends the hex escape, which would otherwise swallow the digits that follow.
    EXPECT_EQ(view.display_choice()->value(), "Display 1 \xE2\x80\x94 1920 \xC3\x97 1080");
    EXPECT_EQ(view.margin(left_side)->text(), "7");
    EXPECT_EQ(view.margin(bottom_side)->text(), "10");
    EXPECT_EQ(view.gap()->text(), "10");
    EXPECT_FALSE(view.link_all_sides()->checked());
    EXPECT_EQ(with_text<Label>(page(f), "Reset defaults"), nullptr);
}

TEST(SpacingView, NothingIsStoredUntilSaveSpacing) {
    AppFixture f("spacing-save");
    SpacingView& view = spacing(f);
    view.margin(left_side)->set_text("5");
    view.gap()->set_text("4.5");
    with_text<CheckButton>(page(f), "Resize neighboring windows together")->toggle();
    with_text<CheckButton>(page(f), "Expansion removes window gaps")->toggle();
    // Both checks must come before the save: the layout in memory still has the old margin, and no
    // config file has been created yet.
    EXPECT_EQ(f.app->layout()["margins"]["left"], 7);
    EXPECT_FALSE(std::filesystem::exists(f.config));
    save(f);
    // Reads the file back from disk rather than asking the app, so a change kept only in memory
    // would fail here.
    Json stored = load_config(f.config)["layouts"]["My workspace"];
    EXPECT_EQ(stored["margins"]["left"], 5.0);
    EXPECT_EQ(stored["gap"], 4.5);
    EXPECT_EQ(stored["together"], true);
    EXPECT_EQ(stored["expand_inner"], true);
    // The preset stores the display under its own name, not under the "Display 1" caption that the
    // choice shows.
    EXPECT_EQ(stored["monitor"], "Preview display");
    ASSERT_NE(f.app->notice_label(), nullptr);
    EXPECT_EQ(f.app->notice_label()->text(), "Preset spacing saved. Existing windows stayed in place.");
}

TEST(SpacingView, RefusedValuesShowTheirMessageAndStoreNothing) {
    struct Case {
        const char* left;
        const char* right;
        const char* gap;
        std::string message;
    };
    // Each row is built to reach one particular check. 50 + 45 = 95 leaves exactly 5%, which is
    // already refused; 201 is one past the gap's upper limit; 47 + 47 = 94 leaves 6%, enough for
    // the margin rule, but about 115 of 1920 pixels are too few with a gap of 100.
    const Case cases[] = {
        {"abc", "7", "10", "Left margin must be a number, not the text \"abc\"."},
        {"50", "45", "10", "Leave at least 5% of the display available for windows."},
        {"7", "7", "201", "Window gap must be between 0 and 200."},
        {"47", "47", "100", "This layout leaves a window too small. Reduce margins/gaps or use fewer zones."},
    };
    AppFixture f("spacing-refused");
    SpacingView& view = spacing(f);
    // A copy, not a reference, so that it stays as it was if a refused save were to change the
    // layout.
    const Json before = f.app->layout();
    for (const auto& c : cases) {
        // The fixture collects boxes across saves; clearing them makes the count below belong to
        // this case alone.
        f.boxes.clear();
        view.margin(left_side)->set_text(c.left);
        view.margin(right_side)->set_text(c.right);
        view.gap()->set_text(c.gap);
        save(f);
        pump(50);
        // Stops the test when no box came, because the next line reads the first element.
        ASSERT_EQ(f.boxes.size(), 1u) << c.message;
        EXPECT_EQ(f.boxes[0].text, c.message);
        EXPECT_EQ(f.app->layout(), before);
    }
    EXPECT_FALSE(std::filesystem::exists(f.config));
}

TEST(SpacingView, LinkAllSidesCopiesEachChangeOnce) {
    AppFixture f("spacing-link");
    SpacingView& view = spacing(f);
    view.link_all_sides()->toggle();
    view.margin(top_side)->set_text("3");
    for (int side : {left_side, right_side, top_side, bottom_side}) EXPECT_EQ(view.margin(side)->text(), "3");
    // The reset gives each side its own default even while linked, and
    // linking goes on copying what is typed afterwards.
    const std::array<std::string, 4> defaults{"7", "7", "6", "10"};
    // Were the reset's own writes copied like typing, all four sides would end up with one value
    // instead of 7, 7, 6 and 10. The side constants index the defaults, so the array must keep
    // their order.
    with_text<RoundedButton>(page(f), "Reset margins to defaults")->invoke();
    for (int side : {left_side, right_side, top_side, bottom_side})
        EXPECT_EQ(view.margin(side)->text(), defaults[static_cast<std::size_t>(side)]) << "linked, side " << side;
    view.margin(bottom_side)->set_text("4");
    for (int side : {left_side, right_side, top_side, bottom_side}) EXPECT_EQ(view.margin(side)->text(), "4");
    view.link_all_sides()->toggle();
    view.margin(left_side)->set_text("2");
    // The right side keeps the 4 from the last linked change while the left one goes to 2, which
    // shows that unlinking stops the copying.
    EXPECT_EQ(view.margin(right_side)->text(), "4");
    with_text<RoundedButton>(page(f), "Reset margins to defaults")->invoke();
    for (int side : {left_side, right_side, top_side, bottom_side})
        EXPECT_EQ(view.margin(side)->text(), defaults[static_cast<std::size_t>(side)]) << "unlinked, side " << side;
}

TEST(SpacingView, ResetButtonsChangeOnlyTheWorkingValues) {
    // The gap and all four switches are seeded with values other than their defaults, so a reset
    // that skipped one of them would be noticed.
    AppFixture f("spacing-resets",
                 R"({"schema": 3, "layouts": {"My workspace": {"zones": [{"x":0,"y":0,"w":1,"h":1}],
                     "margins": {"left":1,"right":2,"top":3,"bottom":4}, "gap": 0, "protect": false, "together": true,
                     "expand_outer": false, "expand_inner": true}}})");
    SpacingView& view = spacing(f);
    EXPECT_EQ(view.gap()->text(), "0");
    with_text<RoundedButton>(page(f), "Reset gaps and resizing")->invoke();
    with_text<RoundedButton>(page(f), "Reset expansion")->invoke();
    EXPECT_EQ(view.gap()->text(), "10");
    SpacingValues v = view.working_values();
    EXPECT_TRUE(v.protect);
    EXPECT_FALSE(v.together);
    EXPECT_TRUE(v.expand_outer);
    EXPECT_FALSE(v.expand_inner);
    // The stored gap is still the seeded 0 although the control now says 10: a reset needs a save
    // like any other edit.
    EXPECT_EQ(f.app->layout()["gap"], 0.0);
}

TEST(SpacingView, LeavingTheViewDiscardsUnsavedChanges) {
    AppFixture f("spacing-leave");
    spacing(f).margin(left_side)->set_text("33");
    f.app->show_view("home");
    // Showing the view again reads the stored 7; the 33 typed before leaving is gone.
    EXPECT_EQ(spacing(f).margin(left_side)->text(), "7");
    EXPECT_EQ(f.app->layout()["margins"]["left"], 7);
}

TEST(SpacingView, APresetGoneSinceBuildingIsNotRecreated) {
    AppFixture f("spacing-gone");
    SpacingView& view = spacing(f);
    // Renamed elsewhere meanwhile.
    const Json kept = f.app->layout();
    // Imitates a rename behind the open view's back: the layout is added under the new name, the
    // slot and the selection move to it, and only then is the old name erased, so neither is left
    // pointing at a missing preset.
    edit_settings(f.app->shell(), [&](Json& config) {
        config["layouts"]["Other"] = kept;
        config["slots"][0] = "Other";
        config["selected"] = "Other";
        config["layouts"].erase("My workspace");
    });
    save(f);
    ASSERT_NE(f.app->notice_label(), nullptr);
    EXPECT_EQ(f.app->notice_label()->text(), "This preset no longer exists.");
    EXPECT_FALSE(f.app->config()["layouts"].contains("My workspace"));
    // The view goes on holding the name it was built with, which is how the save can notice that
    // the preset has disappeared.
    EXPECT_EQ(view.preset_name(), "My workspace");
}

}  // namespace
}  // namespace tessiva::testing
