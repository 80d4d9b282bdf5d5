// The window list's rows, its refresh decision and the status line.
#include <gtest/gtest.h>

#include "shell/placement/window_rows.h"

namespace tessiva {
namespace {

WindowSnapshot window(WindowHandle hwnd, std::string name, std::string title) {
    WindowSnapshot w;
    w.hwnd = hwnd;
    w.pid = 7;
    w.program_name = std::move(name);
    w.title = std::move(title);
    // Built from w.program_name because name has been moved from by now.
    w.program_path = "c:\\apps\\" + w.program_name;
    return w;
}

TEST(WindowRows, ShowProgramNameMiddleDotAndTitleInSnapshotOrder) {
    // Handle 30 comes before 10 to show that rows keep the snapshot order and are not sorted. The
    // empty title still leaves the separator with its trailing space, and \xC2\xB7 is the middle
    // dot in UTF-8.
    auto rows = window_rows({window(30, "notepad.exe", "Untitled - Notepad"), window(10, "app.exe", "")});
    EXPECT_EQ(rows.texts, (std::vector<std::string>{"notepad.exe \xC2\xB7 Untitled - Notepad", "app.exe \xC2\xB7 "}));
    EXPECT_EQ(rows.handles, (std::vector<WindowHandle>{30, 10}));
    EXPECT_TRUE(window_rows({}).empty());
}

TEST(PlanRefresh, RefillsOnlyWhenTextsOrHandlesChanged) {
    const WindowRows shown = window_rows({window(1, "a.exe", "A"), window(2, "b.exe", "B"), window(3, "c.exe", "C")});
    struct Case {
        const char* what;
        WindowRows fresh;
        std::optional<WindowHandle> selected;
        ListRefresh expected;
    };
    // Rows count from 0, and the window selected before is handle 2 in all cases but one. When it
    // moves to third place the plan selects row 2; when it is gone the plan falls back to row 0.
    // In the reuse case the texts are identical and only handle 2 became 9, so comparing texts
    // alone would miss the change.
    const Case cases[] = {
        {"same rows: quiet", shown, 2, {false, std::nullopt}},
        {"a title changed: the selection stays on its window",
         window_rows({window(1, "a.exe", "A"), window(2, "b.exe", "B*"), window(3, "c.exe", "C")}), 2, {true, 1}},
        {"the selected window moved down the list",
         window_rows({window(3, "c.exe", "C"), window(1, "a.exe", "A"), window(2, "b.exe", "B")}), 2, {true, 2}},
        {"the selected window closed: the first row",
         window_rows({window(1, "a.exe", "A"), window(3, "c.exe", "C")}), 2, {true, 0}},
        {"a handle reused under the same text", window_rows({window(1, "a.exe", "A"), window(9, "b.exe", "B"),
                                                             window(3, "c.exe", "C")}), 2, {true, 0}},
        {"nothing selected before: the first row", window_rows({window(1, "a.exe", "A")}), std::nullopt, {true, 0}},
        {"every window closed: no row", WindowRows{}, 2, {true, std::nullopt}},
    };
    for (const Case& c : cases) {
        ListRefresh plan = plan_refresh(shown, c.fresh, c.selected);
        // For a quiet refresh the expected row is empty, although a window is selected: the list
        // is left as it is.
        EXPECT_EQ(plan.refill, c.expected.refill) << c.what;
        EXPECT_EQ(plan.select_row, c.expected.select_row) << c.what;
    }
    // An empty list that stays empty is quiet.
    EXPECT_FALSE(plan_refresh({}, {}, std::nullopt).refill);
}

TEST(SelectionStatus, ControllerStatusElseReadyElseAskForAWindow) {
    // Only handle 5 has a controller status. Handle 6 shows the fallback for a selected window,
    // and no selection gives the prompt.
    const std::unordered_map<WindowHandle, std::string> status{{5, "Keeping in zone 2."}};
    EXPECT_EQ(selection_status(status, 5), "Keeping in zone 2.");
    EXPECT_EQ(selection_status(status, 6), "Ready to place this window.");
    EXPECT_EQ(selection_status(status, std::nullopt), "Select a window, then click its destination.");
}

}  // namespace
}  // namespace tessiva
