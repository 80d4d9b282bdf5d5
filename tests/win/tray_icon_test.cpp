// The tray icon's thread, menu and action hand-off. Clicks are delivered as
// the icon's callback messages; Wine's tray has no way to click it here.
#include <gtest/gtest.h>

#include <mutex>
#include <vector>

#include "win/tray/tray_icon.h"

namespace tessiva {
namespace {

struct Actions {
    std::mutex lock;
    std::vector<std::string> names;
    TrayIcon::Sink sink() {
        return [this](const std::string& a) {
            std::lock_guard g(lock);
            names.push_back(a);
        };
    }
    std::vector<std::string> wait_for(size_t n) {
        for (int i = 0; i < 500; ++i) {
            {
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
    EXPECT_EQ(GetMenuDefaultItem(menu.get(), TRUE, 0), 0u);
    const char* expected[] = {"show", "expand", "pause", "quit"};
    for (UINT i = 0; i < 4; ++i) EXPECT_STREQ(TrayIcon::action_of(GetMenuItemID(menu.get(), i)), expected[i]);
    EXPECT_EQ(TrayIcon::action_of(99), nullptr);
}

TEST(TrayIcon, IconRunsOnItsOwnThreadAndOnlyQueuesActions) {
    Actions actions;
    std::vector<DWORD> notify_threads;
    std::vector<std::wstring> tips;
    auto notify = [&](DWORD message, NOTIFYICONDATAW* data) {
        notify_threads.push_back(GetCurrentThreadId());
        if (message == NIM_ADD) tips.push_back(data->szTip);
        return Shell_NotifyIconW(message, data);
    };
    auto tray = TrayIcon::start(nullptr, actions.sink(), notify);
    if (!tray) GTEST_SKIP() << "this display has no notification area";
    ASSERT_TRUE(tray->running());
    DWORD tray_thread = GetWindowThreadProcessId(tray->window(), nullptr);
    EXPECT_NE(tray_thread, GetCurrentThreadId());
    ASSERT_EQ(tips, std::vector<std::wstring>{L"Tessiva"});
    EXPECT_EQ(notify_threads.front(), tray_thread);

    PostMessageW(tray->window(), TrayIcon::callback_message, 1, WM_LBUTTONUP);  // click: the default item
    PostMessageW(tray->window(), WM_COMMAND, 3, 0);                          // "Pause / resume" chosen
    PostMessageW(tray->window(), WM_COMMAND, 4, 0);                          // "Quit" chosen
    EXPECT_EQ(actions.wait_for(3), (std::vector<std::string>{"show", "pause", "quit"}));
    HWND window = tray->window();
    tray.reset();
    EXPECT_FALSE(IsWindow(window));
}

TEST(TrayIcon, FailingIconMeansNoTray) {
    Actions actions;
    auto tray = TrayIcon::start(nullptr, actions.sink(), [](DWORD, NOTIFYICONDATAW*) { return FALSE; });
    EXPECT_EQ(tray, nullptr);
    EXPECT_TRUE(actions.names.empty());
}

}  // namespace
}  // namespace tessiva
