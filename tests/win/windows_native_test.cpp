// Window queries, the two window tests and placement, against real windows of
// the test window program running as another process.
#include <gtest/gtest.h>

#include <dwmapi.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>

#include "win/helper_process.h"
#include "core/common/errors.h"
#include "win/desktop/windows_native.h"

namespace tessiva {
namespace {

using test::HelperProcess;
using test::window_spec;

// Folds one UTF-16 unit at a time with towlower, which is enough for the plain ASCII program name
// it is used on. The string is taken by value, so the caller's copy keeps its case.
std::wstring lower(std::wstring s) {
    for (auto& c : s) c = static_cast<wchar_t>(towlower(c));
    return s;
}

// The system's calls, counting the image-name queries per process.
NativeCalls counting_image_queries(std::map<DWORD, int>& queries) {
    NativeCalls calls = NativeCalls::system();
    // The init-capture copies the system's call before the assignment replaces it, so the wrapper
    // forwards to the real query and not to itself. The map is held by reference and must outlive
    // the returned calls and whatever WindowsNative is built from them; the tests declare it first
    // for that reason.
    calls.image_name = [&queries, real = calls.image_name](DWORD process_id) {
        ++queries[process_id];
        return real(process_id);
    };
    return calls;
}

// Gives the bounds Windows reports, as the independent value that snapshot rectangles are compared
// with. The call's result is not looked at: for a dead window the zeroed RECT is what gets
// converted.
Rect outer_of(HWND hwnd) {
    RECT r{};
    GetWindowRect(hwnd, &r);
    return WindowsNative::from_native(r);
}

// A borderless popup of the given bounds.
std::wstring popup(int x, int y, int w, int h) {
    // The style is WS_POPUP alone, without caption or sizing border, so the bounds asked for are
    // the bounds of the whole window. popup(1, 1, 1918, 1078) gives
    // "style=0x80000000;x=1;y=1;w=1918;h=1078".
    return L"style=0x80000000;x=" + std::to_wstring(x) + L";y=" + std::to_wstring(y) + L";w=" + std::to_wstring(w) +
           L";h=" + std::to_wstring(h);
}

// One helper process with a window of each kind, started once and shared by the tests of the
// suite. The tests only look at these windows; one that moved, closed or restyled a window would
// change what the others see.
class WindowKinds : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The full-screen kinds are sized from the first display at run time, so the suite does
        // not depend on a resolution. They are placed at 0,0, so that display has to start at the
        // origin for "Full" to cover it.
        WindowsNative native;
        Rect screen = native.monitors().front().screen;
        int sw = static_cast<int>(screen.w), sh = static_cast<int>(screen.h);
        // The 13 at the end matches the number of --window pairs, so adding a kind means changing
        // both. 0x80 is WS_EX_TOOLWINDOW, 0x08000000 is WS_EX_NOACTIVATE, and the dialog's
        // 0x10C00000 is WS_VISIBLE with WS_CAPTION.
        helper = new HelperProcess(
            {L"--window", window_spec(L"Plain"),
             L"--window", window_spec(L"Tool", L"exstyle=0x80"),
             L"--window", window_spec(L"", L"class=TessivaUntitled"),
             L"--window", window_spec(L"Owned", L"owner=0"),
             L"--window", window_spec(L"Maximised", L"show=max"),
             L"--window", window_spec(L"Minimised", L"show=min"),
             L"--window", window_spec(L"NoActivate", L"exstyle=0x08000000"),
             L"--window", window_spec(L"Full", popup(0, 0, sw, sh)),
             L"--window", window_spec(L"AlmostFull", popup(1, 1, sw - 2, sh - 2)),
             L"--window", window_spec(L"AboveTaskBar", popup(0, 0, sw, sh - 40)),
             L"--window", window_spec(L"Hidden", L"show=hidden"),
             L"--window", window_spec(L"Dialog", L"class=#32770;style=0x10C00000"),
             L"--window", window_spec(L"Tiny", popup(300, 300, 1, 1))},
            13);
    }
    // Runs after the last test of the suite. The helper is a raw pointer so that its life ends
    // here and not during static destruction.
    static void TearDownTestSuite() {
        delete helper;
        helper = nullptr;
    }
    // Finds a window by title, or by its class when the title is empty, since an empty title
    // identifies nothing. The class search covers the whole desktop, so no other window may use
    // that class name.
    HWND kind(const std::wstring& title) {
        HWND hwnd = title.empty() ? FindWindowW(L"TessivaUntitled", nullptr) : helper->find(title);
        // EXPECT is used because googletest's ASSERT macros return without a value and cannot
        // stand in a function that returns one. A null handle therefore still reaches the caller,
        // with the failure already recorded.
        EXPECT_NE(hwnd, nullptr) << "no window titled " << std::string(title.begin(), title.end());
        return hwnd;
    }
    // Static because googletest builds a new fixture object for each test, while the helper has to
    // last for the whole suite.
    static HelperProcess* helper;
};
HelperProcess* WindowKinds::helper = nullptr;

// Checks both window tests against one table. Being ordinary is the narrower test: each row that
// is ordinary is also eligible, while owned, minimised, full-screen, dialog and one-pixel windows
// are eligible without being ordinary.
TEST_F(WindowKinds, EligibilityAndOrdinarinessOfEachKind) {
    struct Case {
        std::wstring title;
        bool eligible;
        bool ordinary;
    };
    // Some rows mark a boundary. "Full" and "AboveTaskBar" differ by 40 pixels of height, and that
    // alone turns the second answer from false to true. A new row also needs a window of that
    // title in SetUpTestSuite.
    const Case cases[] = {
        {L"Plain", true, true},
        {L"Tool", false, false},
        {L"", false, false},
        {L"Owned", true, false},
        {L"Maximised", true, true},
        {L"Minimised", true, false},
        {L"NoActivate", true, false},
        {L"Full", true, false},
        {L"AlmostFull", true, false},
        {L"AboveTaskBar", true, true},
        {L"Hidden", false, false},
        {L"Dialog", true, false},
        {L"Tiny", true, false},
    };
    WindowsNative native;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.title.begin(), c.title.end()));
        HWND hwnd = kind(c.title);
        EXPECT_EQ(native.eligible(hwnd), c.eligible);
        EXPECT_EQ(native.ordinary_window(hwnd), c.ordinary);
    }
}

TEST_F(WindowKinds, FullScreenNeedsTheWholeDisplayAndNoMaximisedState) {
    WindowsNative native;
    // The three popups bracket the tolerance. One pixel missing at each edge still counts as full
    // screen, while 40 pixels missing at the bottom does not.
    EXPECT_TRUE(native.fullscreen(kind(L"Full")));
    EXPECT_TRUE(native.fullscreen(kind(L"AlmostFull")));
    EXPECT_FALSE(native.fullscreen(kind(L"AboveTaskBar")));
    HWND maximised = kind(L"Maximised");
    // Without this check the next expectation could pass merely because the window was never
    // maximised.
    ASSERT_TRUE(IsZoomed(maximised));
    // Covering the display is not enough when the window is maximised.
    Rect screen = native.monitors().front().screen;
    // The display's own rectangle is passed as the window's bounds, so the coverage condition is
    // met exactly and only the maximised state is left to make the answer false.
    EXPECT_FALSE(native.fullscreen(maximised, std::nullopt, screen));
    // The display list given is the one used.
    DisplayList elsewhere{DisplayRecord{"other", Rect{5000, 0, 800, 600}, Rect{5000, 0, 800, 600}, true, 1}};
    // The same window was full screen against the real displays above. Here the one display starts
    // at x 5000, away from the popup at the origin, so the changed answer comes from the list
    // passed in.
    EXPECT_FALSE(native.fullscreen(kind(L"Full"), elsewhere));
}

TEST_F(WindowKinds, WindowListHoldsOnlyOrdinaryWindowsInZOrder) {
    WindowsNative native;
    // The helper's windows may still be settling into their final z-order;
    // compare against EnumWindows only while the order stands still.
    std::vector<HWND> handles;
    // The helper's windows are enumerated before and after the list is taken; equal results mean
    // the order held still around the call. After 50 tries with 20 ms pauses, about a second, the
    // last list is used as it is and the comparison below decides.
    for (int attempt = 0; attempt < 50; ++attempt) {
        auto before = test::windows_of(helper->pid());
        handles = native.eligible_windows();
        if (test::windows_of(helper->pid()) == before) break;
        Sleep(20);
    }
    std::vector<std::wstring> titles;
    for (HWND hwnd : handles) {
        DWORD owner = 0;
        GetWindowThreadProcessId(hwnd, &owner);
        // The list covers the whole desktop, so windows of other programs are dropped before
        // titles are compared.
        if (owner != helper->pid()) continue;
        wchar_t text[64] = {};
        GetWindowTextW(hwnd, text, 64);
        titles.push_back(text);
    }
    // Sorted in a copy because this step checks which windows are listed; their order is checked
    // separately below. The three expected titles are the rows marked ordinary in the table of
    // EligibilityAndOrdinarinessOfEachKind.
    std::vector<std::wstring> sorted = titles;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<std::wstring>{L"AboveTaskBar", L"Maximised", L"Plain"}));

    // Same order as EnumWindows.
    std::vector<HWND> z;
    // The enumeration is reduced to windows that were listed, and the list is then reduced to
    // those same windows. Both sides hold the same set, so the comparison can fail only on order.
    for (HWND hwnd : test::windows_of(helper->pid()))
        if (std::find(handles.begin(), handles.end(), hwnd) != handles.end()) z.push_back(hwnd);
    std::vector<HWND> listed;
    for (HWND hwnd : handles)
        if (std::find(z.begin(), z.end(), hwnd) != z.end()) listed.push_back(hwnd);
    EXPECT_EQ(listed, z);
}

TEST_F(WindowKinds, IdentitiesCoverHiddenAndMinimisedWindowsButNotThisProcess) {
    WindowsNative native;
    // A visible window of the test process itself. Without it, the check that this process is left
    // out would have nothing to find.
    UniqueWindow own(CreateWindowExW(0, L"STATIC", L"Own", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr,
                                     nullptr, nullptr));
    auto identities = native.window_identities();
    // These titles include windows that fail the eligibility or ordinary test, which shows that
    // identities are collected without applying either.
    for (const wchar_t* title : {L"Hidden", L"Minimised", L"Tool", L"Full", L"Plain"}) {
        auto found = identities.find(reinterpret_cast<WindowHandle>(helper->find(title)));
        ASSERT_NE(found, identities.end());
        EXPECT_EQ(found->second, helper->pid());
    }
    EXPECT_EQ(identities.count(reinterpret_cast<WindowHandle>(own.get())), 0u);
    // The process id given replaces the default exclusion and does not add to it: the helper's
    // windows disappear and the test's own window, absent a moment ago, is now present.
    auto without_helper = native.window_identities(helper->pid());
    EXPECT_EQ(without_helper.count(reinterpret_cast<WindowHandle>(helper->find(L"Plain"))), 0u);
    EXPECT_EQ(without_helper.count(reinterpret_cast<WindowHandle>(own.get())), 1u);
}

// The same window is asked about with and without the permission, so the differing answers come
// from ownership and not from its style.
TEST(WindowsNativeOwn, OwnWindowsCountOnlyWhenAskedFor) {
    WindowsNative native;
    UniqueWindow own(CreateWindowExW(0, L"STATIC", L"Own window", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 300, 200,
                                     nullptr, nullptr, nullptr, nullptr));
    ASSERT_TRUE(own);
    EXPECT_FALSE(native.eligible(own.get()));
    EXPECT_TRUE(native.eligible(own.get(), true));
    EXPECT_FALSE(native.ordinary_window(own.get()));
    // Another process id to leave out: this process's windows are no longer excluded.
    EXPECT_TRUE(native.ordinary_window(own.get(), 1));
    // A null handle is refused even with own windows allowed, so callers may pass on the result of
    // a failed lookup.
    EXPECT_FALSE(native.eligible(nullptr, true));
}

TEST(WindowsNativeSeams, CloakedWindowIsNotEligible) {
    HelperProcess helper({L"--window", window_spec(L"Cloaked")});
    HWND target = helper.find(L"Cloaked");
    NativeCalls calls = NativeCalls::system();
    auto real = calls.dwm_attribute;
    // Answers the cloaking question for the one target without asking the system; other windows
    // and attributes go through to the real call. The value is written as a DWORD, the type DWM
    // uses for this attribute.
    calls.dwm_attribute = [target, real](HWND hwnd, DWORD attribute, void* value, DWORD size) -> HRESULT {
        if (hwnd == target && attribute == DWMWA_CLOAKED) {
            *static_cast<DWORD*>(value) = 2;  // DWM_CLOAKED_SHELL
            return S_OK;
        }
        return real(hwnd, attribute, value, size);
    };
    // Two objects judge the same window, one with the altered call and one without. The plain one
    // shows that the window would pass but for the cloaking answer.
    WindowsNative cloaking(calls);
    WindowsNative plain;
    EXPECT_TRUE(plain.eligible(target));
    EXPECT_FALSE(cloaking.eligible(target));
    EXPECT_FALSE(cloaking.ordinary_window(target));
}

TEST(WindowsNativeSnapshots, ThreeWindowsOfOneProcessNeedOneImageQuery) {
    HelperProcess helper({L"--window", window_spec(L"One", L"x=10"), L"--window", window_spec(L"Two", L"x=20"),
                          L"--window", window_spec(L"Three", L"x=30")},
                         3);
    std::map<DWORD, int> queries;
    // The counting map is declared before this object, so it is destroyed after it and the
    // reference inside the wrapper stays valid.
    WindowsNative native(counting_image_queries(queries));
    auto snapshots = native.window_snapshots();
    std::vector<WindowSnapshot> mine;
    for (const auto& s : snapshots)
        if (s.pid == helper.pid()) mine.push_back(s);
    ASSERT_EQ(mine.size(), 3u);
    EXPECT_EQ(queries[helper.pid()], 1);
    // The rule is checked for each process queried during the scan, not just the helper: several
    // windows of one process share one query.
    for (const auto& [pid, count] : queries) EXPECT_EQ(count, 1) << "process " << pid;
    for (const auto& s : mine) {
        // The name is compared in lower case because the image path may carry a different case
        // from the expected text. The extension is already gone from the name, while the path
        // keeps it.
        EXPECT_EQ(lower(std::wstring(s.program_name.begin(), s.program_name.end())), L"test_window_program");
        EXPECT_NE(s.program_path.find("test_window_program"), std::string::npos);
        HWND hwnd = reinterpret_cast<HWND>(s.hwnd);
        EXPECT_EQ(s.rect, outer_of(hwnd));
        EXPECT_EQ(s.title, native.title(hwnd));
    }
}

TEST(WindowsNativeSnapshots, AProgramIsAskedForOnceWhileItsWindowsStay) {
    HelperProcess first({L"--window", window_spec(L"First A", L"x=10"), L"--window", window_spec(L"First B", L"x=20")},
                        2);
    std::map<DWORD, int> queries;
    WindowsNative native(counting_image_queries(queries));
    // Each call takes a new scan of the whole desktop and then picks out one helper's windows.
    // Asking for the second helper therefore also passes over the windows of the first.
    auto listed = [&native](const HelperProcess& helper) {
        std::vector<WindowSnapshot> mine;
        for (const auto& s : native.window_snapshots())
            if (s.pid == helper.pid()) mine.push_back(s);
        return mine;
    };
    for (int scan = 0; scan < 3; ++scan) {
        auto mine = listed(first);
        ASSERT_EQ(mine.size(), 2u) << "scan " << scan;
        for (const auto& s : mine) EXPECT_NE(s.program_path.find("test_window_program"), std::string::npos);
    }
    EXPECT_EQ(queries[first.pid()], 1);

    HelperProcess second({L"--window", window_spec(L"Second", L"x=30")});
    auto mine = listed(second);
    ASSERT_EQ(mine.size(), 1u);
    EXPECT_NE(mine[0].program_path.find("test_window_program"), std::string::npos);
    EXPECT_EQ(queries[second.pid()], 1);
    // The first helper's windows were scanned a fourth time when the second was listed, and its
    // count is still 1: a new process does not discard what is known about the others.
    EXPECT_EQ(queries[first.pid()], 1);
}

TEST(WindowsNativeSnapshots, ARefusedProgramIsAskedForAgainAtTheNextScan) {
    HelperProcess helper({L"--window", window_spec(L"Shy")});
    int queries = 0;
    NativeCalls calls = NativeCalls::system();
    auto real = calls.image_name;
    calls.image_name = [&, real](DWORD process_id) -> std::optional<std::wstring> {
        if (process_id != helper.pid()) return real(process_id);
        // Counts the helper's queries and refuses the first one, so the refusal falls in the first
        // scan and the second scan gets a real answer.
        if (++queries == 1) return std::nullopt;  // refused once
        return real(process_id);
    };
    WindowsNative native(calls);
    auto path_of_helper = [&] {
        for (const auto& s : native.window_snapshots())
            if (s.pid == helper.pid()) return s.program_path;
        // Tells a window missing from the list apart from one listed with an empty path, which is
        // the result expected after the refusal.
        return std::string("<not listed>");
    };
    EXPECT_EQ(path_of_helper(), "");
    EXPECT_NE(path_of_helper().find("test_window_program"), std::string::npos);
    EXPECT_NE(path_of_helper().find("test_window_program"), std::string::npos);
    // Three scans make two queries. The refused answer is not kept, so scan two asks again; the
    // path found then is kept, so scan three does not ask.
    EXPECT_EQ(queries, 2);
}

TEST(WindowsNativeSnapshots, TheOwnersOfListedWindowsAreKnownHiddenOnesToo) {
    HelperProcess helper({L"--window", window_spec(L"Shown", L"x=10"), L"--window",
                          window_spec(L"Hidden", L"x=20;show=hidden"), L"--window",
                          window_spec(L"Tool", L"x=30;exstyle=0x80")},
                         3);
    const HWND shown = helper.find(L"Shown"), hidden = helper.find(L"Hidden"), tool = helper.find(L"Tool");
    WindowsNative native;
    EXPECT_EQ(native.listed_owner(shown), std::nullopt);  // nothing listed yet
    native.window_snapshots();
    // The hidden and the tool window fail the window tests and do not appear in the snapshots, yet
    // their owner is recorded. The scan is repeated to show that the record survives a second
    // list.
    for (HWND w : {shown, hidden, tool}) EXPECT_EQ(native.listed_owner(w), helper.pid());
    native.window_snapshots();
    for (HWND w : {shown, hidden, tool}) EXPECT_EQ(native.listed_owner(w), helper.pid());
    helper.close_window(hidden);
    native.window_snapshots();
    // The record follows the latest scan, so a closed window is forgotten while its neighbour from
    // the same process stays known.
    EXPECT_EQ(native.listed_owner(hidden), std::nullopt);
    EXPECT_EQ(native.listed_owner(shown), helper.pid());
}

TEST(WindowsNativeSnapshots, TheBoundWindowListIsEnumWindowsList) {
    HelperProcess helper({L"--window", window_spec(L"Listed A", L"x=10"), L"--window", window_spec(L"Listed B", L"x=20")},
                         2);
    auto direct_list = [] {
        std::vector<HWND> direct;
        EnumWindows(
            [](HWND hwnd, LPARAM list) {
                reinterpret_cast<std::vector<HWND>*>(list)->push_back(hwnd);
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&direct));
        return direct;
    };
    // The helper's windows may still be trading places in the z-order as they
    // are activated; compare only a list read while the order held still.
    std::vector<HWND> bound, before, after;
    for (int attempt = 0; attempt < 50; ++attempt) {
        before = direct_list();
        bound = NativeCalls::system().enum_windows();
        after = direct_list();
        if (before == after) break;
        Sleep(20);
    }
    ASSERT_EQ(before, after) << "the z-order never held still";
    EXPECT_EQ(bound, before);
    for (HWND w : helper.windows()) EXPECT_NE(std::find(bound.begin(), bound.end(), w), bound.end());
}

TEST(WindowsNativeSnapshots, WindowClosingDuringTheScanIsLeftOut) {
    HelperProcess closing({L"--window", window_spec(L"Closing")});
    HelperProcess staying({L"--window", window_spec(L"Staying")});
    HWND doomed = closing.find(L"Closing");
    NativeCalls calls = NativeCalls::system();
    auto real = calls.image_name;
    // The window closes after it passed the window tests, before it is read.
    calls.image_name = [&, real](DWORD process_id) {
        // The image-name query serves as a hook into the middle of a scan: by closing the window
        // there, the test gets the same timing on each run without threads or sleeps.
        if (process_id == closing.pid()) closing.close_window(doomed);
        return real(process_id);
    };
    WindowsNative native(calls);
    auto snapshots = native.window_snapshots();
    bool saw_staying = false;
    for (const auto& s : snapshots) {
        EXPECT_NE(s.hwnd, reinterpret_cast<WindowHandle>(doomed));
        saw_staying = saw_staying || s.hwnd == reinterpret_cast<WindowHandle>(staying.find(L"Staying"));
    }
    // One window vanishing must not end the scan or cost the others their entries. The check after
    // this one confirms that the hook ran and the window is really gone.
    EXPECT_TRUE(saw_staying);
    EXPECT_FALSE(IsWindow(doomed));
}

TEST(WindowsNativeSnapshots, UnreadableImageGivesUnknownProgram) {
    HelperProcess helper({L"--window", window_spec(L"Anonymous")});
    NativeCalls calls = NativeCalls::system();
    // Refuses the query for all processes, so both the direct lookup and the snapshot have to cope
    // without a path.
    calls.image_name = [](DWORD) { return std::optional<std::wstring>(); };
    WindowsNative native(calls);
    HWND hwnd = helper.find(L"Anonymous");
    EXPECT_EQ(native.program_path(hwnd), "");
    bool found = false;
    for (const auto& s : native.window_snapshots())
        if (s.hwnd == reinterpret_cast<WindowHandle>(hwnd)) {
            found = true;
            EXPECT_EQ(s.program_path, "");
            EXPECT_EQ(s.program_name, "Unknown program");
        }
    EXPECT_TRUE(found);
    // A window that no longer exists has no process.
    helper.close_window(hwnd);
    // A new object with the system's own calls is needed here. With the refusing one, the empty
    // path would show nothing about the missing process.
    WindowsNative real;
    EXPECT_EQ(real.pid(hwnd), 0u);
    EXPECT_EQ(real.program_path(hwnd), "");
}

// What the test window program does to its own window when asked.
constexpr UINT set_ex_style = WM_APP + 6;
// Both numbers must agree with the messages the test window program handles. The new style or
// owner travels in wParam, with 0 clearing it. SendMessageW returns after the message is handled,
// so the change is in place before the next scan.
constexpr UINT set_owner = WM_APP + 7;

// Returns a copy of the entry, so it stays usable after the list is gone, and nothing when the
// window was not listed.
std::optional<WindowSnapshot> entry_of(const std::vector<WindowSnapshot>& list, HWND hwnd) {
    for (const auto& s : list)
        if (s.hwnd == reinterpret_cast<WindowHandle>(hwnd)) return s;
    return std::nullopt;
}

// The window's entry in a new list (one scan).
std::optional<WindowSnapshot> listed(WindowsNative& native, HWND hwnd) {
    return entry_of(native.window_snapshots(), hwnd);
}

// Title, tool style and owner may lag behind, because a window whose style and rectangle are
// unchanged has these facts re-read only in its turn. The test sets the limit of that lag at
// fact_rotation scans.
TEST(WindowsNativeFacts, ChangesThatKeepStyleAndRectangleShowWithinOneRotation) {
    HelperProcess helper({L"--window", window_spec(L"Owner", L"x=10"), L"--window", window_spec(L"Retitled", L"x=20"),
                          L"--window", window_spec(L"Turns tool", L"x=30"), L"--window",
                          window_spec(L"Gets owner", L"x=40")},
                         4);
    const HWND owner = helper.find(L"Owner"), retitled = helper.find(L"Retitled"),
               tool = helper.find(L"Turns tool"), owned = helper.find(L"Gets owner");
    WindowsNative native;
    const auto before = native.window_snapshots();
    for (HWND w : {retitled, tool, owned}) ASSERT_TRUE(entry_of(before, w));
    // seen receives the window's entry or nothing. A new title is recognised by its text, while
    // the other two changes make the window stop being ordinary and are recognised by its absence.
    struct Change {
        const char* what;
        HWND window;
        std::function<void()> make;
        std::function<bool(const std::optional<WindowSnapshot>&)> seen;
    };
    const Change changes[] = {
        {"title", retitled, [&] { SetWindowTextW(retitled, L"New title"); },
         [](const auto& s) { return s && s->title == "New title"; }},
        {"tool window", tool, [&] { SendMessageW(tool, set_ex_style, WS_EX_TOOLWINDOW, 0); },
         [](const auto& s) { return !s; }},
        {"owner", owned, [&] { SendMessageW(owned, set_owner, reinterpret_cast<WPARAM>(owner), 0); },
         [](const auto& s) { return !s; }},
    };
    // All changes are made before the next scan, so one pass through the rotation has to reveal
    // the three of them, whichever turn each window has.
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        const LONG_PTR style = GetWindowLongPtrW(c.window, GWL_STYLE);
        const Rect outer = outer_of(c.window);
        c.make();
        // Only the kept facts changed, so only their rotation can tell.
        ASSERT_EQ(GetWindowLongPtrW(c.window, GWL_STYLE), style);
        ASSERT_EQ(outer_of(c.window), outer);
    }
    std::map<std::string, unsigned> seen_in;
    for (unsigned scan = 1; scan <= WindowsNative::fact_rotation; ++scan) {
        const auto list = native.window_snapshots();
        // Stores the first scan that shows the change; the contains check keeps later scans from
        // overwriting it.
        for (const Change& c : changes)
            if (!seen_in.contains(c.what) && c.seen(entry_of(list, c.window))) seen_in[c.what] = scan;
    }
    const auto after = native.window_snapshots();
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(seen_in.contains(c.what)) << "not seen within " << WindowsNative::fact_rotation << " scans";
        EXPECT_TRUE(c.seen(entry_of(after, c.window)));  // and it stays seen
    }
}

// The opposite direction has no lag: a window that was left out has to appear in the very next
// list, so its earlier failure must not be kept until its turn in the rotation.
TEST(WindowsNativeFacts, AWindowThatBecomesOrdinaryIsListedOnTheNextScan) {
    HelperProcess helper({L"--window", window_spec(L"Owner", L"x=10"), L"--window",
                          window_spec(L"", L"class=TessivaTitledLater;x=20"), L"--window",
                          window_spec(L"Tool at first", L"x=30;exstyle=0x80"), L"--window",
                          window_spec(L"Owned at first", L"x=40;owner=0"), L"--window",
                          window_spec(L"Hidden at first", L"x=50;show=hidden"), L"--window",
                          window_spec(L"Minimised at first", L"x=60;show=min")},
                         6);
    const HWND untitled = FindWindowW(L"TessivaTitledLater", nullptr);
    ASSERT_NE(untitled, nullptr);
    struct Change {
        const char* what;
        HWND window;
        std::function<void(HWND)> make;
    };
    const Change changes[] = {
        {"title set", untitled, [](HWND w) { SetWindowTextW(w, L"Titled now"); }},
        {"no longer a tool window", helper.find(L"Tool at first"), [](HWND w) { SendMessageW(w, set_ex_style, 0, 0); }},
        {"owner gone", helper.find(L"Owned at first"), [](HWND w) { SendMessageW(w, set_owner, 0, 0); }},
        {"shown", helper.find(L"Hidden at first"), [](HWND w) { ShowWindow(w, SW_SHOWNOACTIVATE); }},
        {"restored", helper.find(L"Minimised at first"), [](HWND w) { ShowWindow(w, SW_SHOWNOACTIVATE); }},
    };
    WindowsNative native;
    // Seen, and not listed, by more than one scan before anything changes.
    for (int scan = 0; scan < 2; ++scan) {
        const auto list = native.window_snapshots();
        for (const Change& c : changes) {
            ASSERT_NE(c.window, nullptr) << c.what;
            EXPECT_FALSE(entry_of(list, c.window)) << c.what;
        }
    }
    // The changes are made together and followed by a single scan, which leaves no second chance
    // for a late one.
    for (const Change& c : changes) c.make(c.window);
    const auto list = native.window_snapshots();
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        const auto found = entry_of(list, c.window);
        ASSERT_TRUE(found);
        EXPECT_EQ(found->title, native.title(c.window));
        EXPECT_EQ(found->rect, outer_of(c.window));
    }
}

// Visibility, minimising and position must be current in each list even for windows whose other
// facts are kept. Each call of listed() is one scan, so each expectation allows exactly one scan
// after the change.
TEST(WindowsNativeFacts, ShowingHidingMinimisingMovingAndClosingAreSeenOnTheNextScan) {
    HelperProcess helper({L"--window", window_spec(L"Subject", L"x=100;y=120;w=400;h=300")});
    const HWND w = helper.find(L"Subject");
    WindowsNative native;
    ASSERT_TRUE(listed(native, w));
    ASSERT_TRUE(listed(native, w));  // its facts are kept from here on
    ShowWindow(w, SW_HIDE);
    EXPECT_FALSE(listed(native, w)) << "hidden";
    ShowWindow(w, SW_SHOWNOACTIVATE);
    EXPECT_TRUE(listed(native, w)) << "shown";
    ShowWindow(w, SW_SHOWMINNOACTIVE);
    EXPECT_FALSE(listed(native, w)) << "minimised";
    ShowWindow(w, SW_SHOWNOACTIVATE);
    EXPECT_TRUE(listed(native, w)) << "restored";
    // Lists the window once more after it was restored, so that the move below meets a window with
    // kept facts again.
    ASSERT_TRUE(listed(native, w));
    SetWindowPos(w, nullptr, 230, 240, 410, 320, SWP_NOZORDER | SWP_NOACTIVATE);
    auto moved = listed(native, w);
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->rect, (Rect{230, 240, 410, 320}));
    // SWP_NOSIZE makes Windows ignore the two zeros, so only x changes, from 230 to 250. This
    // covers a move without a resize, after the line above covered both at once.
    SetWindowPos(w, nullptr, 250, 240, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    moved = listed(native, w);
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->rect, (Rect{250, 240, 410, 320}));
    helper.close_window(w);
    EXPECT_FALSE(listed(native, w)) << "closed";
}

// The name is what follows the last slash of either kind, without its last extension:
// "archive.tar.gz" loses ".gz" alone. A leading dot starts a name and not an extension, and an
// empty path gives the fixed text.
TEST(WindowsNativeNames, ProgramNameFollowsWindowsPathRules) {
    const std::pair<const char*, const char*> cases[] = {
        {"c:\\tools\\editor.exe", "editor"},
        {"c:/tools/archive.tar.gz", "archive.tar"},
        {"c:\\tools\\.profile", ".profile"},
        {"c:\\tools\\noext", "noext"},
        {"plain.exe", "plain"},
        {"", "Unknown program"},
    };
    for (const auto& [path, name] : cases) EXPECT_EQ(WindowsNative::program_name(path), name) << path;
}

TEST(WindowsNativeTitle, LongTitlesAreCutAt8191Characters) {
    // Longer than the limit, so the cut shows. The letters are ASCII, so the length of the
    // returned narrow string equals the number of characters read.
    std::wstring long_title(10000, L'x');
    UniqueWindow own(CreateWindowExW(0, L"STATIC", long_title.c_str(), WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                     nullptr, nullptr));
    WindowsNative native;
    EXPECT_EQ(native.title(own.get()).size(), 8191u);
    // The window was created with "STATIC", but Windows matches class names without regard to case
    // and reports the spelling under which the class was registered.
    EXPECT_EQ(native.class_name(own.get()), "Static");
}

TEST(WindowsNativeRect, DeadWindowRaisesTheWindowsError) {
    WindowsNative native;
    HWND gone = CreateWindowExW(0, L"STATIC", L"gone", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    // Destroying the window leaves a handle that was valid once, which tests a different path from
    // a null handle.
    DestroyWindow(gone);
    try {
        native.rect(gone);
        // Reached only if rect() returned normally. FAIL also leaves the test function, so the
        // check of place() below is then skipped.
        FAIL() << "no error";
    } catch (const OsError& e) {
        EXPECT_EQ(e.code(), static_cast<std::uint32_t>(ERROR_INVALID_WINDOW_HANDLE));
        EXPECT_FALSE(e.system_text().empty());
    }
    // Placing a dead window has to raise an error as well, so a caller cannot take a rectangle
    // from it for a successful move.
    EXPECT_THROW(native.place(gone, Rect{0, 0, 100, 100}), OsError);
}

}  // namespace
}  // namespace tessiva
