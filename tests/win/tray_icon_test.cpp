// The tray icon's thread, menu and action hand-off. Clicks are delivered as
// the icon's callback messages; Wine's tray has no way to click it here.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "win/tray/tray_icon.h"

namespace tessiva {
namespace {

// Collects the action names the tray hands to its sink. The sink captures this object by address,
// so each test declares its Actions before the tray, and the tray is destroyed first. The lock is
// there because the sink can be called on the tray's thread while the test thread is reading.
struct Actions {
    std::mutex lock;
    std::vector<std::string> names;
    TrayIcon::Sink sink() {
        return [this](const std::string& a) {
            std::lock_guard g(lock);
            names.push_back(a);
        };
    }
    // Polls for at least n names, 500 times with 10 ms between, so about 5 s at most. On a
    // time-out it returns what did arrive, and the caller's comparison then fails showing those
    // names instead of hanging.
    std::vector<std::string> wait_for(size_t n) {
        for (int i = 0; i < 500; ++i) {
            {
                // The guard ends with this inner block, before the sleep, so the sink can add
                // names between polls.
                std::lock_guard g(lock);
                if (names.size() >= n) return names;
            }
            Sleep(10);
        }
        std::lock_guard g(lock);
        return names;
    }
};

std::wstring item_text(HMENU menu, UINT position) {
    // Zero-filled, so a position without text yields an empty string. Text beyond 63 characters
    // would be cut.
    wchar_t text[64] = {};
    GetMenuStringW(menu, position, text, 64, MF_BYPOSITION);
    return text;
}

TEST(TrayMenu, FourItemsInOrderWithOpenAsDefault) {
    UniqueMenu menu = TrayIcon::menu();
    ASSERT_TRUE(menu);
    ASSERT_EQ(GetMenuItemCount(menu.get()), 4);
    EXPECT_EQ(item_text(menu.get(), 0), L"Open Tessiva");
    EXPECT_EQ(item_text(menu.get(), 1), L"Expand / restore spacing");
    EXPECT_EQ(item_text(menu.get(), 2), L"Pause / resume");
    EXPECT_EQ(item_text(menu.get(), 3), L"Quit");
    // TRUE asks for the default item's position, so 0 is the first item.
    EXPECT_EQ(GetMenuDefaultItem(menu.get(), TRUE, 0), 0u);
    const char* expected[] = {"show", "expand", "pause", "quit"};
    for (UINT i = 0; i < 4; ++i) EXPECT_STREQ(TrayIcon::action_of(GetMenuItemID(menu.get(), i)), expected[i]);
    EXPECT_EQ(TrayIcon::action_of(99), nullptr);
}

TEST(TrayMenu, ShowsThePauseAndListsThePresetsToSwitchTo) {
    TrayMenuState state;
    state.paused = true;
    // Nine slots, of which the empty ones get no item. The label and action keep the slot's number
    // counted from one: "Work" at index 2 becomes item "3" and "preset 3", although it is the
    // second preset listed.
    state.presets = {L"My workspace", L"", L"Work", L"", L"", L"", L"", L"", L""};
    // Counted from zero, so this is "Work", whose item must carry the check mark.
    state.selected = 2;
    UniqueMenu menu = TrayIcon::menu(state);
    ASSERT_TRUE(menu);
    // Open, a separator, two presets, a separator, the other three with Quit last.
    ASSERT_EQ(GetMenuItemCount(menu.get()), 8);
    EXPECT_EQ(item_text(menu.get(), 0), L"Open Tessiva");
    EXPECT_EQ(item_text(menu.get(), 2), L"1 \u00b7 My workspace");
    EXPECT_EQ(item_text(menu.get(), 3), L"3 \u00b7 Work");
    EXPECT_EQ(item_text(menu.get(), 5), L"Expand / restore spacing");
    EXPECT_EQ(item_text(menu.get(), 6), L"Pause / resume");
    EXPECT_EQ(item_text(menu.get(), 7), L"Quit");
    EXPECT_EQ(GetMenuState(menu.get(), 6, MF_BYPOSITION) & MF_CHECKED, static_cast<UINT>(MF_CHECKED));
    EXPECT_EQ(GetMenuState(menu.get(), 0, MF_BYPOSITION) & MF_CHECKED, 0u);
    EXPECT_EQ(GetMenuState(menu.get(), 2, MF_BYPOSITION) & MF_CHECKED, 0u);
    EXPECT_EQ(GetMenuState(menu.get(), 3, MF_BYPOSITION) & MF_CHECKED, static_cast<UINT>(MF_CHECKED));
    EXPECT_STREQ(TrayIcon::action_of(GetMenuItemID(menu.get(), 2)), "preset 1");
    EXPECT_STREQ(TrayIcon::action_of(GetMenuItemID(menu.get(), 3)), "preset 3");
    // FALSE asks for the item's identifier instead of its position, hence 1 and not 0.
    EXPECT_EQ(GetMenuDefaultItem(menu.get(), FALSE, 0), 1u);
    // Without presets there is no separator.
    EXPECT_EQ(GetMenuItemCount(TrayIcon::menu(TrayMenuState{}).get()), 4);
}

TEST(TrayIcon, IconRunsOnItsOwnThreadAndOnlyQueuesActions) {
    Actions actions;
    std::vector<DWORD> notify_threads;
    std::vector<std::wstring> tips;
    // Passes each call on to the real shell, noting the calling thread and, for adds, the tooltip.
    auto notify = [&](DWORD message, NOTIFYICONDATAW* data) {
        notify_threads.push_back(GetCurrentThreadId());
        if (message == NIM_ADD) tips.push_back(data->szTip);
        return Shell_NotifyIconW(message, data);
    };
    auto tray = TrayIcon::start(nullptr, actions.sink(), notify);
    ASSERT_TRUE(tray);
    if (!tray->shown()) GTEST_SKIP() << "this display has no notification area";
    ASSERT_TRUE(tray->running());
    // Yields the thread that created the window, which is the tray's own.
    DWORD tray_thread = GetWindowThreadProcessId(tray->window(), nullptr);
    EXPECT_NE(tray_thread, GetCurrentThreadId());
    ASSERT_EQ(tips, std::vector<std::wstring>{L"Tessiva"});
    EXPECT_EQ(notify_threads.front(), tray_thread);

    // The mouse message travels in lParam, as the shell delivers it. All three messages are posted
    // to one window and so are taken in this order, which the expected list relies on.
    PostMessageW(tray->window(), TrayIcon::callback_message, 1, WM_LBUTTONUP);  // click: the default item
    PostMessageW(tray->window(), WM_COMMAND, 3, 0);                          // "Pause / resume" chosen
    PostMessageW(tray->window(), WM_COMMAND, 4, 0);                          // "Quit" chosen
    EXPECT_EQ(actions.wait_for(3), (std::vector<std::string>{"show", "pause", "quit"}));
    // Kept because the tray pointer is null after the reset.
    HWND window = tray->window();
    tray.reset();
    EXPECT_FALSE(IsWindow(window));
}

// Stands in for the shell: refuses the first `refusals` adds (a taskbar that
// is not there yet), refuses an add of an icon it already has and a change of
// one it has not, and records every call.
struct FakeShell {
    std::mutex lock;
    int refusals = 0;
    bool present = false;
    std::vector<DWORD> calls;
    TrayIcon::Notify notify() {
        return [this](DWORD message, NOTIFYICONDATAW*) -> BOOL {
            std::lock_guard g(lock);
            calls.push_back(message);
            if (message == NIM_ADD) {
                // Each failed add uses up one refusal. With refusals = 3, three adds fail and
                // leave 2, 1 and 0, and the fourth sets present.
                if (present || refusals > 0) {
                    refusals = std::max(0, refusals - 1);
                    return FALSE;
                }
                return present = true;
            }
            if (message == NIM_MODIFY) return present;
            if (message == NIM_DELETE) present = false;
            return TRUE;
        };
    }
    // Drops the icon without a delete call, as a restarted taskbar does. The recorded calls stay,
    // so later counts include those from before the restart.
    void restart(int starting_refusals) {
        std::lock_guard g(lock);
        present = false;
        refusals = starting_refusals;
    }
    int count(DWORD message) {
        std::lock_guard g(lock);
        return static_cast<int>(std::count(calls.begin(), calls.end(), message));
    }
};

// Checks about every 10 ms for some 10 s, then once more after the last sleep. The condition must
// be fit to call repeatedly.
bool eventually(const std::function<bool()>& condition) {
    for (int i = 0; i < 1000; ++i) {
        if (condition()) return true;
        Sleep(10);
    }
    return condition();
}

TEST(TrayIcon, AnAddRefusedAtLogOnIsRetriedUntilTheTaskbarIsThere) {
    Actions actions;
    FakeShell shell;
    shell.refusals = 3;
    auto tray = TrayIcon::start(nullptr, actions.sink(), shell.notify(), TrayIcon::Retry{20, 10});
    ASSERT_TRUE(tray);
    EXPECT_TRUE(tray->running());
    EXPECT_TRUE(eventually([&] { return tray->shown(); }));
    // Three refused adds and the one that succeeded.
    EXPECT_EQ(shell.count(NIM_ADD), 4);
    EXPECT_TRUE(tray->running());
    // A late but successful add must not queue "show"; that is for an icon that never appears.
    EXPECT_TRUE(actions.names.empty());
}

TEST(TrayIcon, ExplorerRestartingAddsTheIconAgain) {
    Actions actions;
    FakeShell shell;
    auto tray = TrayIcon::start(nullptr, actions.sink(), shell.notify(), TrayIcon::Retry{20, 10});
    ASSERT_TRUE(tray && tray->shown());
    // Registering the same string gives the same message number throughout the session, so this
    // matches the number Explorer broadcasts.
    const UINT taskbar_created = RegisterWindowMessageW(L"TaskbarCreated");
    shell.restart(2);  // the new taskbar is still starting
    SendMessageW(tray->window(), taskbar_created, 0, 0);
    EXPECT_TRUE(eventually([&] { return tray->shown(); }));
    EXPECT_EQ(shell.count(NIM_ADD), 4);  // the first add, the refused two and the one that took
    // A broadcast while the icon still exists refreshes it instead.
    const int modified = shell.count(NIM_MODIFY);
    // SendMessageW returns only once the tray's window has handled the message, so the count can
    // be checked without polling.
    SendMessageW(tray->window(), taskbar_created, 0, 0);
    EXPECT_EQ(shell.count(NIM_MODIFY), modified + 1);
    EXPECT_TRUE(tray->shown());
}

TEST(TrayIcon, AnIconThatNeverAppearsEndsTheTrayAndShowsTheWindow) {
    Actions actions;
    auto tray = TrayIcon::start(nullptr, actions.sink(), [](DWORD, NOTIFYICONDATAW*) { return FALSE; },
                                TrayIcon::Retry{10, 3});
    ASSERT_TRUE(tray);
    // The test posts no click, so this "show" comes from the tray itself after its adds have
    // failed.
    EXPECT_EQ(actions.wait_for(1), std::vector<std::string>{"show"});
    EXPECT_TRUE(eventually([&] { return !tray->running(); }));
    EXPECT_FALSE(tray->shown());
    EXPECT_EQ(tray->window(), nullptr);
}

TEST(TrayIcon, AThrowingShellEndsTheThreadQuietlyAndShowsTheWindow) {
    Actions actions;
    // Called on the tray's thread, where an escaping exception would end the whole test process.
    auto tray = TrayIcon::start(nullptr, actions.sink(), [](DWORD, NOTIFYICONDATAW*) -> BOOL {
        throw std::runtime_error("the shell broke");
    }, TrayIcon::Retry{10, 2});
    ASSERT_TRUE(tray);
    EXPECT_EQ(actions.wait_for(1), std::vector<std::string>{"show"});
    EXPECT_TRUE(eventually([&] { return !tray->running(); }));
}

TEST(TrayIcon, StoppingDoesNotWaitForAShellThatHangs) {
    Actions actions;
    // A manual-reset event, initially unset, that holds the fake shell inside its delete call.
    UniqueHandle release(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    std::atomic<bool> deleting{false}, deleted{false};
    HANDLE event = release.get();
    auto notify = [&, event](DWORD message, NOTIFYICONDATAW*) -> BOOL {
        if (message == NIM_DELETE) {
            deleting = true;
            WaitForSingleObject(event, 30000);  // Explorer not answering
            deleted = true;
        }
        return TRUE;
    };
    auto tray = TrayIcon::start(nullptr, actions.sink(), notify);
    ASSERT_TRUE(tray && tray->shown());
    tray.reset();  // returns after its time-out, with the shell still stuck
    // Together these two show that the reset returned while the delete call was still in progress.
    EXPECT_TRUE(deleting);
    EXPECT_FALSE(deleted);
    SetEvent(event);
    // The callback still refers to this test's locals, so the test must see it get past the wait
    // before they go out of scope.
    EXPECT_TRUE(eventually([&] { return deleted.load(); }));
}

}  // namespace
}  // namespace tessiva
