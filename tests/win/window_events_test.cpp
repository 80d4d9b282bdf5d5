// The window-event and shortcut receiver, fed by real WinEvents raised in the
// test window program and by keyboard input injected with SendInput.
#include <gtest/gtest.h>

#include <chrono>

#include "win/helper_process.h"
#include "win/desktop/window_events.h"

namespace tessiva {
namespace {

using namespace std::chrono_literals;
using test::HelperProcess;
using test::window_spec;

// Dispatches messages until none arrived for `quiet`.
void pump_until_quiet(std::chrono::milliseconds quiet = 400ms) {
    // Two clocks run: the quiet time starts again with each batch of messages, while the 20 s
    // deadline stays fixed, so a steady stream cannot keep the loop going for ever.
    auto last = std::chrono::steady_clock::now();
    auto deadline = last + 20s;
    while (std::chrono::steady_clock::now() - last < quiet && std::chrono::steady_clock::now() < deadline) {
        MSG msg;
        bool any = false;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            any = true;
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        // Without messages the loop sleeps up to 10 ms or until input arrives, so it neither spins
        // nor misses the end of the quiet time by much.
        if (any) last = std::chrono::steady_clock::now();
        else MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}

void key(WORD vk, bool down) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = vk;
    input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
    SendInput(1, &input, sizeof(input));
}

// Ctrl+Alt+key, with the key held for `repeats` auto-repeat presses.
void chord(WORD vk, int repeats = 1) {
    key(VK_CONTROL, true);
    key(VK_MENU, true);
    // Repeated presses without a release in between are what auto-repeat looks like to the system.
    // The modifiers are held around them and released last.
    for (int i = 0; i < repeats; ++i) key(vk, true);
    key(vk, false);
    key(VK_MENU, false);
    key(VK_CONTROL, false);
}

// True when this thread can register the combination itself (nobody holds it).
bool free_combination(UINT vk) {
    UniqueWindow probe(CreateWindowExW(0, L"STATIC", L"probe", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr,
                                       nullptr));
    // Registration fails while any other window holds the combination, which makes it a usable
    // probe. The id 77 matters only within the probe window.
    if (!RegisterHotKey(probe.get(), 77, MOD_CONTROL | MOD_ALT, vk)) return false;
    // Given back at once; otherwise the probe itself would block the combination for the code
    // under test.
    UnregisterHotKey(probe.get(), 77);
    return true;
}

// WM_NULL does nothing, but the call returns only once the window's thread handles messages, so
// the helper is known to be up. The wait ends after 5 s or if the window hangs.
void sync_with(HWND hwnd) {
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(hwnd, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &ignored);
}

TEST(Events, DisabledShortcutsLeaveNothingRegisteredAndReRegistrationIsClean) {
    Events events;
    EXPECT_TRUE(events.shortcuts(false).empty());
    // The casts give the list a single element type; VK_SPACE and a character literal would
    // otherwise differ and the list could not be deduced.
    for (UINT vk : {UINT(VK_SPACE), UINT('E'), UINT('P')}) EXPECT_TRUE(free_combination(vk));
    EXPECT_TRUE(events.shortcuts(true).empty());
    EXPECT_TRUE(events.shortcuts(true).empty());  // unregistered first, so no clash with itself
    for (UINT vk : {UINT(VK_SPACE), UINT('E'), UINT('P')}) EXPECT_FALSE(free_combination(vk));
    EXPECT_TRUE(events.shortcuts(false).empty());
    for (UINT vk : {UINT(VK_SPACE), UINT('E'), UINT('P')}) EXPECT_TRUE(free_combination(vk));
}

TEST(Events, TakenShortcutIsNamedAndTheOthersStillWork) {
    // 3 is Ctrl+Alt (2 + 1) and 69 is the key code of E, so another process holds one of the three
    // combinations before Events asks for it.
    HelperProcess holder({L"--hotkey", L"3,69", L"--window", window_spec(L"Holder")});
    sync_with(holder.find(L"Holder"));
    Events events;
    EXPECT_EQ(events.shortcuts(true), (std::vector<std::string>{"E"}));
    chord(VK_SPACE);
    chord('P');
    pump_until_quiet();
    auto drained = events.drain();
    // The ids come in the order pressed: 1 for Space and 3 for P. The id 2 is absent because E
    // could not be registered.
    EXPECT_EQ(drained.hot_keys, (std::vector<int>{1, 3}));
    EXPECT_TRUE(events.drain().hot_keys.empty());
    events.close();
}

// Holding the chord down: Windows drops the repeats (MOD_NOREPEAT), Wine 8
// delivers every repeat, so that case cannot be checked here.

TEST(Events, OnlyEventsAboutOtherProcessesWindowsThemselvesAreQueued) {
    HelperProcess helper({L"--window", window_spec(L"Source")});
    HWND source = helper.find(L"Source");
    Events events;
    pump_until_quiet();
    // Throws away what the helper's start-up may have queued, so that only the events raised below
    // are compared.
    events.drain();
    SendMessageW(source, WM_APP + 3, EVENT_OBJECT_LOCATIONCHANGE, OBJID_CLIENT);  // a control inside
    SendMessageW(source, WM_APP + 4, EVENT_OBJECT_LOCATIONCHANGE, 1);             // a child element
    // Creating this window raises events of its own, which have to be filtered out just like the
    // explicit one on the next line.
    UniqueWindow own(CreateWindowExW(0, L"STATIC", L"own", WS_POPUP, 0, 0, 5, 5, nullptr, nullptr, nullptr, nullptr));
    NotifyWinEvent(EVENT_OBJECT_LOCATIONCHANGE, own.get(), OBJID_WINDOW, CHILDID_SELF);  // this process
    // The one event that should pass. It also shows that the hooks were working, so the others
    // were filtered and not merely lost.
    SendMessageW(source, WM_APP + 2, 1, EVENT_SYSTEM_FOREGROUND);
    pump_until_quiet();
    auto drained = events.drain();
    std::vector<WindowEvent> expected{{EVENT_SYSTEM_FOREGROUND, reinterpret_cast<WindowHandle>(source)}};
    EXPECT_EQ(drained.window_events, expected);
    EXPECT_TRUE(drained.hot_keys.empty());
}

TEST(Events, FullQueueKeepsTheNewest4096InArrivalOrder) {
    HelperProcess helper({L"--window", window_spec(L"Chatty")});
    HWND chatty = helper.find(L"Chatty");
    Events events;
    pump_until_quiet();
    events.drain();
    // 904 + 4095 + 1 = 5000 events, 904 more than the queue holds. Exactly the create events have
    // to be dropped, leaving the 4095 location changes and the final one.
    SendMessageW(chatty, WM_APP + 2, 904, EVENT_OBJECT_CREATE);
    SendMessageW(chatty, WM_APP + 2, 4095, EVENT_OBJECT_LOCATIONCHANGE);
    SendMessageW(chatty, WM_APP + 2, 1, EVENT_SYSTEM_MOVESIZESTART);
    // A longer quiet time than usual, so a short gap in the flood is not taken for its end.
    pump_until_quiet(800ms);
    auto drained = events.drain();
    ASSERT_EQ(drained.window_events.size(), 4096u);
    // Stops one short of the end, since the last entry is the move-size event checked separately.
    for (size_t i = 0; i + 1 < drained.window_events.size(); ++i)
        ASSERT_EQ(drained.window_events[i].event, static_cast<std::uint32_t>(EVENT_OBJECT_LOCATIONCHANGE)) << i;
    EXPECT_EQ(drained.window_events.back().event, static_cast<std::uint32_t>(EVENT_SYSTEM_MOVESIZESTART));
    EXPECT_TRUE(events.drain().window_events.empty());
}

TEST(Events, CloseRemovesHooksShortcutsAndReceiver) {
    HelperProcess helper({L"--window", window_spec(L"After")});
    Events events;
    ASSERT_TRUE(events.shortcuts(true).empty());
    // Fetched before the close, so that the old handle can be tested afterwards.
    HWND receiver = events.receiver();
    ASSERT_TRUE(IsWindow(receiver));
    events.close();
    EXPECT_FALSE(IsWindow(receiver));
    EXPECT_TRUE(free_combination('E'));
    // The helper keeps raising events after the close; with the hooks removed, none of these three
    // may reach the queue.
    SendMessageW(helper.find(L"After"), WM_APP + 2, 3, EVENT_OBJECT_LOCATIONCHANGE);
    pump_until_quiet();
    EXPECT_TRUE(events.drain().window_events.empty());
    events.close();  // a second close does nothing
}

}  // namespace
}  // namespace tessiva
