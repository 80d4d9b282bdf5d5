// The native input thread against real input: xdotool types and clicks on
// the Xvfb display, Wine turns that into low-level hook events, and a probe
// in this process watches what comes out of the thread and what gets past
// its hooks.

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/gestures/hook_decisions.h"
#include "core/gestures/input_records.h"
#include "core/common/errors.h"
#include "win/input/gesture_ports.h"
#include "win/input/menu_mask.h"
#include "win/input/native_input.h"
#include "helper_process.h"

namespace tessiva {
namespace {

using namespace std::chrono_literals;

// Runs xdotool on the X display Wine draws on and waits for it to finish.
// start.exe /unix starts a Unix program and, with /wait, hands back a
// process handle that ends with it.
void xdotool(const std::wstring& arguments) {
    std::wstring command = L"start.exe /wait /unix /usr/bin/xdotool " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    ASSERT_TRUE(CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                               nullptr, &startup, &process))
        << "error " << GetLastError();
    const DWORD waited = WaitForSingleObject(process.hProcess, 10000);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    ASSERT_EQ(waited, WAIT_OBJECT_0) << "xdotool did not finish";
}

// Each step its own xdotool run, with a pause after it. Within one run a
// "sleep" sometimes held back the following events (see README.md).
void xdotool_steps(const std::vector<std::wstring>& steps, std::chrono::milliseconds pause = 150ms) {
    for (const auto& step : steps) {
        xdotool(step);
        std::this_thread::sleep_for(pause);
    }
}

// A visible window that has the focus and, installed before the input
// thread's hook, a low-level keyboard hook of its own. Windows calls the
// most recent hook first, so this one sees exactly the key events that the
// input thread passed on, which is what an application would receive.
class KeyProbe {
public:
    KeyProbe() {
        thread_ = std::thread([this] { run(); });
        std::unique_lock lock(mutex_);
        started_.wait(lock, [&] { return window_ != nullptr || failed_; });
    }
    ~KeyProbe() {
        PostThreadMessageW(thread_id_, WM_QUIT, 0, 0);
        thread_.join();
    }
    bool ready() const { return window_ && !failed_; }
    HWND window() const { return window_; }

    std::vector<std::pair<int, bool>> seen() {
        std::lock_guard lock(mutex_);
        return seen_;
    }
    void forget() {
        std::lock_guard lock(mutex_);
        seen_.clear();
        all_marked_ = true;
    }
    bool saw(int key, bool down) {
        const auto s = seen();
        return std::find(s.begin(), s.end(), std::pair{key, down}) != s.end();
    }
    // The masking key pressed and released, marked as the input thread's,
    // before the modifier's release reached applications.
    bool masked_before_release_of(int modifier) {
        std::lock_guard lock(mutex_);
        const auto at = [&](int key, bool down) {
            return std::find(seen_.begin(), seen_.end(), std::pair{key, down}) - seen_.begin();
        };
        const auto end = static_cast<std::ptrdiff_t>(seen_.size());
        const auto press = at(MENU_MASK_KEY, true), release = at(MENU_MASK_KEY, false), up = at(modifier, false);
        return all_marked_ && press < release && release < up && up < end;
    }

private:
    static inline thread_local KeyProbe* self_ = nullptr;

    static LRESULT CALLBACK hook(int code, WPARAM message, LPARAM data) {
        if (code >= 0 && self_) {
            const auto* info = reinterpret_cast<const KBDLLHOOKSTRUCT*>(data);
            const bool down = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
            std::lock_guard lock(self_->mutex_);
            self_->seen_.emplace_back(static_cast<int>(info->vkCode), down);
            if (info->vkCode == MENU_MASK_KEY && !own_input(*info)) self_->all_marked_ = false;
        }
        return CallNextHookEx(nullptr, code, message, data);
    }

    void run() {
        self_ = this;
        thread_id_ = GetCurrentThreadId();
        HHOOK h = SetWindowsHookExW(WH_KEYBOARD_LL, &hook, GetModuleHandleW(nullptr), 0);
        HWND w = CreateWindowExW(0, L"STATIC", L"Input probe", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 800, 600,
                                 nullptr, nullptr, nullptr, nullptr);
        if (w) {
            SetForegroundWindow(w);
            SetFocus(w);
        }
        {
            std::lock_guard lock(mutex_);
            failed_ = !h || !w;
            window_ = w;
        }
        started_.notify_all();
        MSG msg;
        while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        if (w) DestroyWindow(w);
        if (h) UnhookWindowsHookEx(h);
    }

    std::thread thread_;
    DWORD thread_id_ = 0;
    std::mutex mutex_;
    std::condition_variable started_;
    HWND window_ = nullptr;
    bool failed_ = false;
    std::vector<std::pair<int, bool>> seen_;
    bool all_marked_ = true;
};

// A hot key owned by "another program", so the input thread cannot register it.
class ForeignHotKey {
public:
    ForeignHotKey(UINT modifiers, UINT key) {
        thread_ = std::thread([=, this] {
            thread_id_ = GetCurrentThreadId();
            MSG msg;
            PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);  // make the queue
            registered_ = RegisterHotKey(nullptr, 1, modifiers, key) != 0;
            ready_.set_value();
            while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
            }
            if (registered_) UnregisterHotKey(nullptr, 1);
        });
        ready_.get_future().wait();
    }
    ~ForeignHotKey() {
        PostThreadMessageW(thread_id_, WM_QUIT, 0, 0);
        thread_.join();
    }
    bool registered() const { return registered_; }

private:
    std::thread thread_;
    DWORD thread_id_ = 0;
    bool registered_ = false;
    std::promise<void> ready_;
};

class InputRecorder {
public:
    explicit InputRecorder(NativeInput& input) : input_(input) {}

    // Collects records until `done` holds for them, then a little longer so
    // that records which should not come have time to arrive.
    template <typename Done>
    bool collect_until(Done done, std::chrono::milliseconds timeout = 3000ms) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < deadline) {
            take();
            if (done(records_)) {
                std::this_thread::sleep_for(250ms);
                take();
                return true;
            }
            std::this_thread::sleep_for(10ms);
        }
        return false;
    }
    void settle() {
        std::this_thread::sleep_for(300ms);
        take();
    }
    void forget() {
        take();
        records_.clear();
    }

    template <typename T>
    std::vector<T> all() const {
        std::vector<T> out;
        for (const auto& r : records_) {
            if (auto* v = std::get_if<T>(&r.value)) out.push_back(*v);
        }
        return out;
    }
    std::vector<KeyChange> keys(int key) const {
        std::vector<KeyChange> out;
        for (const auto& k : all<KeyChange>()) {
            if (k.key == key) out.push_back(k);
        }
        return out;
    }
    const std::vector<InputRecord>& records() const { return records_; }

private:
    void take() {
        for (auto& r : input_.drain()) records_.push_back(std::move(r));
    }
    NativeInput& input_;
    std::vector<InputRecord> records_;
};

bool has_preset(const std::vector<InputRecord>& records, int slot) {
    return std::any_of(records.begin(), records.end(), [&](const InputRecord& r) {
        auto* p = std::get_if<PresetChoice>(&r.value);
        return p && p->slot == slot;
    });
}

std::size_t count_kind(const std::vector<InputRecord>& records, std::string_view kind) {
    return static_cast<std::size_t>(
        std::count_if(records.begin(), records.end(), [&](const InputRecord& r) { return r.kind() == kind; }));
}

class NativeInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(probe_.ready());
        // Start from a quiet keyboard and pointer over the probe.
        xdotool(L"keyup Shift_L Shift_R Alt_L Escape 2 mousemove 400 300");
        std::this_thread::sleep_for(100ms);
    }
    KeyProbe probe_;
};

TEST_F(NativeInputTest, StartsItsMessageWindowAndStops) {
    NativeInput input;
    HWND w = input.hwnd();
    ASSERT_NE(w, nullptr);
    wchar_t text[64]{};
    GetWindowTextW(w, text, 64);
    EXPECT_STREQ(text, L"Tessiva gesture messages");
    wchar_t cls[64]{};
    GetClassNameW(w, cls, 64);
    EXPECT_EQ(_wcsicmp(cls, L"STATIC"), 0);
    EXPECT_NE(GetWindowLongPtrW(w, GWL_EXSTYLE) & WS_EX_TOOLWINDOW, 0);
    EXPECT_FALSE(IsWindowVisible(w));
    input.close();
    EXPECT_EQ(input.hwnd(), nullptr);
    EXPECT_FALSE(IsWindow(w));
    input.close();  // a second close is harmless
}

TEST_F(NativeInputTest, ShiftAppendsOneKeyRecordPerPress) {
    NativeInput input;
    InputRecorder recorder(input);
    // Held long enough for the keyboard to repeat it.
    xdotool_steps({L"keydown Shift_L", L"keyup Shift_L", L"keydown Shift_L", L"keyup Shift_L"}, 700ms);
    recorder.settle();
    const auto shift = recorder.keys(160);
    const std::vector<KeyChange> expected{{160, true}, {160, false}, {160, true}, {160, false}};
    EXPECT_EQ(shift, expected);
    // The activation key itself reaches applications, with no masking key.
    EXPECT_TRUE(probe_.saw(160, true));
    EXPECT_TRUE(probe_.saw(160, false));
    EXPECT_FALSE(probe_.saw(MENU_MASK_KEY, true));
}

TEST_F(NativeInputTest, PointerFollowsTheMouse) {
    NativeInput input;
    xdotool(L"mousemove 123 234");
    const auto deadline = std::chrono::steady_clock::now() + 2s;
    while (!(input.pointer() == DesktopPoint{123, 234}) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(10ms);
    EXPECT_EQ(input.pointer(), (DesktopPoint{123, 234}));
}

TEST_F(NativeInputTest, AltTwoSelectsThroughTheHotKeyAndPassesTheDigit) {
    NativeInput input;
    InputRecorder recorder(input);
    probe_.forget();
    xdotool(L"keydown Alt_L key 2 keyup Alt_L");
    ASSERT_TRUE(recorder.collect_until([](auto& r) { return has_preset(r, 1); }));
    EXPECT_EQ(count_kind(recorder.records(), "preset"), 1u);
    // Served by WM_HOTKEY: the hook let the digit through.
    EXPECT_TRUE(probe_.saw('2', true));
    EXPECT_TRUE(probe_.saw(164, true));
    // Windows takes the digit for the hot key, so the Alt release is masked.
    EXPECT_TRUE(probe_.masked_before_release_of(164)) << "masking key missing or late";
}

TEST_F(NativeInputTest, WithoutTheHotKeyTheHookSwallowsTheDigit) {
    ForeignHotKey taken(MOD_ALT | MOD_NOREPEAT, '2');
    ASSERT_TRUE(taken.registered());
    NativeInput input;
    InputRecorder recorder(input);
    probe_.forget();
    xdotool(L"keydown Alt_L key 2 keyup Alt_L");
    ASSERT_TRUE(recorder.collect_until([](auto& r) { return has_preset(r, 1); }));
    EXPECT_EQ(count_kind(recorder.records(), "preset"), 1u);
    EXPECT_FALSE(probe_.saw('2', true));
    EXPECT_FALSE(probe_.saw('2', false));
    EXPECT_TRUE(probe_.saw(164, true));  // the modifier itself is never swallowed
    EXPECT_TRUE(probe_.saw(164, false));
    EXPECT_TRUE(probe_.masked_before_release_of(164)) << "masking key missing or late";

    // A "2" on its own afterwards is an ordinary key.
    probe_.forget();
    recorder.forget();
    xdotool(L"key 2");
    recorder.settle();
    EXPECT_TRUE(probe_.saw('2', true));
    EXPECT_EQ(count_kind(recorder.records(), "preset"), 0u);
    EXPECT_FALSE(probe_.saw(MENU_MASK_KEY, true));
}

TEST_F(NativeInputTest, AltShiftTwoTakesTheHookPathDespiteTheHotKey) {
    NativeInput input;
    InputRecorder recorder(input);
    probe_.forget();
    xdotool(L"keydown Alt_L keydown Shift_L key 2 keyup Shift_L keyup Alt_L");
    ASSERT_TRUE(recorder.collect_until([](auto& r) { return has_preset(r, 1); }));
    EXPECT_EQ(count_kind(recorder.records(), "preset"), 1u);
    EXPECT_FALSE(probe_.saw('2', true));
    EXPECT_FALSE(probe_.saw('2', false));
    EXPECT_TRUE(probe_.masked_before_release_of(164)) << "masking key missing or late";
}

TEST_F(NativeInputTest, KeypadDigitSelectsItsSlot) {
    ForeignHotKey taken(MOD_ALT | MOD_NOREPEAT, VK_NUMPAD5);
    NativeInput input;
    InputRecorder recorder(input);
    xdotool(L"keydown Alt_L key KP_5 keyup Alt_L");
    // Whether through the hook (the hot key is taken) or not, slot 4 comes.
    EXPECT_TRUE(recorder.collect_until([](auto& r) { return has_preset(r, 4); }));
}

TEST_F(NativeInputTest, DisablingUnregistersAndPassesDigits) {
    NativeInput input;
    InputRecorder recorder(input);
    input.configure({VK_SHIFT_KEY}, VK_ALT_KEY, false);
    std::this_thread::sleep_for(200ms);
    probe_.forget();
    xdotool(L"keydown Alt_L key 2 keyup Alt_L");
    recorder.settle();
    EXPECT_EQ(count_kind(recorder.records(), "preset"), 0u);
    EXPECT_TRUE(probe_.saw('2', true));
    EXPECT_FALSE(probe_.saw(MENU_MASK_KEY, true));

    // And back on.
    input.configure({VK_SHIFT_KEY}, VK_ALT_KEY, true);
    std::this_thread::sleep_for(200ms);
    xdotool(L"keydown Alt_L key 3 keyup Alt_L");
    EXPECT_TRUE(recorder.collect_until([](auto& r) { return has_preset(r, 2); }));
}

TEST_F(NativeInputTest, EscapeIsSwallowedDuringADragOnlyAsAnActivationKey) {
    NativeInput input({VK_ESCAPE_KEY}, VK_ALT_KEY);
    InputRecorder recorder(input);

    // Without a button down Escape reaches applications.
    probe_.forget();
    xdotool(L"key Escape");
    recorder.settle();
    EXPECT_TRUE(probe_.saw(27, true));

    // With the primary button down it is swallowed, down and up.
    probe_.forget();
    recorder.forget();
    xdotool_steps({L"mousemove 400 300 mousedown 1", L"key Escape", L"mouseup 1"});
    ASSERT_TRUE(recorder.collect_until([](auto& r) { return count_kind(r, "up") > 0; }));
    EXPECT_FALSE(probe_.saw(27, true));
    EXPECT_FALSE(probe_.saw(27, false));
    const std::vector<KeyChange> escape{{27, true}, {27, false}};
    EXPECT_EQ(recorder.keys(27), escape);
    ASSERT_EQ(count_kind(recorder.records(), "down"), 1u);
    const auto press = recorder.all<PressRecord>().front();
    EXPECT_EQ(press.point, (DesktopPoint{400, 300}));
    EXPECT_EQ(press.hwnd, reinterpret_cast<WindowHandle>(probe_.window()));
    EXPECT_TRUE(press.rect.has_value());
    EXPECT_EQ(press.visible, press.rect);  // no compositor bounds under Wine
    const auto release = recorder.all<ReleaseRecord>().front();
    EXPECT_EQ(release.point, (DesktopPoint{400, 300}));
    EXPECT_TRUE(release.keys.empty());

    // Once Escape is no longer an activation key it passes during a drag.
    input.configure({VK_SHIFT_KEY}, VK_ALT_KEY, true);
    std::this_thread::sleep_for(200ms);
    probe_.forget();
    recorder.forget();
    xdotool_steps({L"mousedown 1", L"key Escape", L"mouseup 1"});
    ASSERT_TRUE(recorder.collect_until([](auto& r) { return count_kind(r, "up") > 0; }));
    EXPECT_TRUE(probe_.saw(27, true));
    EXPECT_TRUE(probe_.saw(27, false));
}

TEST_F(NativeInputTest, ReleaseCarriesTheKeysHeldAtThatMoment) {
    NativeInput input;
    InputRecorder recorder(input);
    xdotool_steps({L"mousedown 1 keydown Shift_L", L"mouseup 1 keyup Shift_L"});
    ASSERT_TRUE(recorder.collect_until([](auto& r) { return count_kind(r, "up") > 0; }));
    const auto release = recorder.all<ReleaseRecord>().front();
    EXPECT_EQ(release.keys, KeySet{160});
}

// A span key that is no modifier is watched only while it is the span key:
// the release freezes it, so a drop knows it was held.
TEST_F(NativeInputTest, TheReleaseCarriesTheSpanKeyWhileItIsOne) {
    NativeInput input({VK_SHIFT_KEY}, VK_ALT_KEY, 'Z');
    InputRecorder recorder(input);
    xdotool_steps({L"mousedown 1 keydown Shift_L keydown z", L"mouseup 1 keyup z keyup Shift_L"});
    ASSERT_TRUE(recorder.collect_until([](auto& r) { return count_kind(r, "up") > 0; }));
    EXPECT_EQ(recorder.all<ReleaseRecord>().front().keys, (KeySet{160, 'Z'}));
    EXPECT_TRUE(recorder.keys('Z').empty());  // no key record: it is no activation key

    input.configure({VK_SHIFT_KEY}, VK_ALT_KEY, true, 0, VK_CONTROL_KEY);
    std::this_thread::sleep_for(200ms);
    xdotool_steps({L"mousedown 1 keydown Shift_L keydown z", L"mouseup 1 keyup z keyup Shift_L"});
    ASSERT_TRUE(recorder.collect_until([](auto& r) { return count_kind(r, "up") > 1; }));
    EXPECT_EQ(recorder.all<ReleaseRecord>().back().keys, KeySet{160});
}

TEST_F(NativeInputTest, StartUpReadsTheKeysAlreadyHeld) {
    xdotool(L"keydown Shift_L");
    std::this_thread::sleep_for(100ms);
    NativeInput input;
    InputRecorder recorder(input);
    xdotool(L"mousedown 1 mouseup 1 keyup Shift_L");
    ASSERT_TRUE(recorder.collect_until([](auto& r) { return count_kind(r, "up") > 0; }));
    EXPECT_EQ(recorder.all<ReleaseRecord>().front().keys, KeySet{160});
    // Its key-up is a real change of state, not a stray one.
    const std::vector<KeyChange> up_only{{160, false}};
    EXPECT_EQ(recorder.keys(160), up_only);
}

TEST_F(NativeInputTest, ReconfiguringChangesTheReportedActivationKeys) {
    NativeInput input;
    InputRecorder recorder(input);
    input.configure({VK_CONTROL_KEY}, VK_ALT_KEY, true);
    std::this_thread::sleep_for(200ms);
    xdotool_steps({L"keydown Control_L", L"mousedown 1", L"mouseup 1", L"keyup Control_L", L"keydown Shift_L",
                   L"keyup Shift_L"});
    ASSERT_TRUE(recorder.collect_until([](auto& r) { return count_kind(r, "up") > 0; }));
    recorder.settle();
    EXPECT_EQ(recorder.keys(162), (std::vector<KeyChange>{{162, true}, {162, false}}));
    EXPECT_TRUE(recorder.keys(160).empty());
    EXPECT_EQ(recorder.all<ReleaseRecord>().front().keys, KeySet{162});
}

// Move/size events come from a window of another process: the test window
// program raises them on request (Wine's own move loop raises none).
constexpr UINT RAISE_EVENT = WM_APP + 2;        // wParam count, lParam event
constexpr UINT RAISE_CHILD_EVENT = WM_APP + 3;  // wParam event, lParam object

class NativeInputEventsTest : public NativeInputTest {
protected:
    void SetUp() override {
        NativeInputTest::SetUp();
        helper_ = std::make_unique<test::HelperProcess>(std::vector<std::wstring>{
            L"--window", test::window_spec(L"Moved", L"x=900;y=100;w=400;h=300;show=normal")});
        window_ = helper_->find(L"Moved");
        ASSERT_NE(window_, nullptr);
        // The first cross-process message to a new process is slow; get it done.
        DWORD_PTR ignored = 0;
        SendMessageTimeoutW(window_, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 2000, &ignored);
    }
    void raise(DWORD event) {
        DWORD_PTR ignored = 0;
        ASSERT_TRUE(SendMessageTimeoutW(window_, RAISE_EVENT, 1, event, SMTO_ABORTIFHUNG, 2000, &ignored));
    }
    WindowHandle handle() const { return reinterpret_cast<WindowHandle>(window_); }

    std::unique_ptr<test::HelperProcess> helper_;
    HWND window_ = nullptr;
};

TEST_F(NativeInputEventsTest, StartAndEndCarryThePressAndReleaseOfTheLoop) {
    NativeInput input;
    InputRecorder recorder(input);
    xdotool_steps({L"mousemove 1100 200 keydown Shift_L", L"mousedown 1"});
    raise(EVENT_SYSTEM_MOVESIZESTART);
    ASSERT_TRUE(recorder.collect_until([](auto& r) { return count_kind(r, "start") > 0; }));
    const auto start = recorder.all<MoveStartRecord>().front();
    EXPECT_EQ(start.hwnd, handle());
    ASSERT_TRUE(start.down.has_value());
    EXPECT_EQ(start.down->hwnd, handle());
    EXPECT_EQ(start.down->point, (DesktopPoint{1100, 200}));
    EXPECT_EQ(start.down->rect, (Rect{900, 100, 400, 300}));
    EXPECT_TRUE(start.primary);
    EXPECT_EQ(start.keys, KeySet{160});

    xdotool_steps({L"mouseup 1", L"keyup Shift_L"});
    raise(EVENT_SYSTEM_MOVESIZEEND);
    ASSERT_TRUE(recorder.collect_until([](auto& r) { return count_kind(r, "end") > 0; }));
    const auto end = recorder.all<MoveEndRecord>().front();
    EXPECT_EQ(end.hwnd, handle());
    ASSERT_TRUE(end.up.has_value());
    EXPECT_EQ(end.up->point, (DesktopPoint{1100, 200}));
    EXPECT_EQ(end.up->keys, KeySet{160});
    EXPECT_FALSE(stamp_before(end.stamp, start.stamp));

    // No loop is under way any more: a second end is ignored.
    recorder.forget();
    raise(EVENT_SYSTEM_MOVESIZEEND);
    recorder.settle();
    EXPECT_EQ(count_kind(recorder.records(), "end"), 0u);
}

TEST_F(NativeInputEventsTest, StartWithTheButtonUpIsNotPrimary) {
    NativeInput input;
    InputRecorder recorder(input);
    xdotool_steps({L"mousemove 1100 200 mousedown 1", L"mouseup 1"});
    raise(EVENT_SYSTEM_MOVESIZESTART);  // as if moved from the keyboard
    ASSERT_TRUE(recorder.collect_until([](auto& r) { return count_kind(r, "start") > 0; }));
    EXPECT_FALSE(recorder.all<MoveStartRecord>().front().primary);
}

TEST_F(NativeInputEventsTest, ShowAndChildEventsAreIgnoredDestroyIsGone) {
    NativeInput input;
    InputRecorder recorder(input);
    raise(EVENT_SYSTEM_MOVESIZESTART);
    ASSERT_TRUE(recorder.collect_until([](auto& r) { return count_kind(r, "start") > 0; }));
    recorder.forget();
    raise(EVENT_OBJECT_SHOW);
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(window_, RAISE_CHILD_EVENT, EVENT_OBJECT_DESTROY, 3, SMTO_ABORTIFHUNG, 2000, &ignored);
    recorder.settle();
    EXPECT_TRUE(recorder.records().empty());
    raise(EVENT_OBJECT_DESTROY);
    ASSERT_TRUE(recorder.collect_until([](auto& r) { return count_kind(r, "gone") > 0; }));
    EXPECT_EQ(recorder.all<WindowGone>().front(), WindowGone{handle()});
}

// The input thread posts to a window of the draining thread when it queues
// records, one message until that one is taken, so the drainer need not poll.
TEST_F(NativeInputTest, QueuedRecordsWakeTheDrainingThread) {
    NativeGestureInput input(InputConfig{});
    int wakes = 0;
    std::vector<InputRecord> drained;
    input.set_wake([&] {
        ++wakes;
        for (auto& r : input.drain()) drained.push_back(std::move(r));
    });
    xdotool(L"keydown Shift_L keyup Shift_L");
    const auto deadline = std::chrono::steady_clock::now() + 3s;
    MSG msg;
    while (count_kind(drained, "key") < 2 && std::chrono::steady_clock::now() < deadline) {
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
        std::this_thread::sleep_for(5ms);
    }
    EXPECT_EQ(count_kind(drained, "key"), 2u);
    EXPECT_GE(wakes, 1);
    EXPECT_LE(wakes, 2);  // never more than one per record
    input.set_wake({});
    xdotool(L"keydown Shift_L keyup Shift_L");
    std::this_thread::sleep_for(300ms);
    const int before = wakes;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    EXPECT_EQ(wakes, before);
    EXPECT_EQ(count_kind(input.drain(), "key"), 2u);
}

// A session change or a new foreground window reads the keys again; with
// the keyboard as the hook saw it nothing changes and nothing is lost.
TEST_F(NativeInputTest, SessionChangeAndForegroundResyncKeepKeysReallyHeld) {
    NativeInput input;
    InputRecorder recorder(input);
    xdotool(L"keydown Shift_L");
    ASSERT_TRUE(recorder.collect_until([](auto& r) { return count_kind(r, "key") > 0; }));
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(input.hwnd(), WM_WTSSESSION_CHANGE, 8 /* WTS_SESSION_UNLOCK */, 0, SMTO_ABORTIFHUNG, 2000,
                        &ignored);
    SetForegroundWindow(GetDesktopWindow());
    recorder.settle();
    EXPECT_EQ(count_kind(recorder.records(), "key"), 1u);  // Shift is still held
    xdotool(L"keyup Shift_L");
    ASSERT_TRUE(recorder.collect_until([](auto& r) { return count_kind(r, "key") > 1; }));
    EXPECT_EQ(recorder.keys(160), (std::vector<KeyChange>{{160, true}, {160, false}}));
    EXPECT_EQ(count_kind(recorder.records(), "error"), 0u);
}

}  // namespace
}  // namespace tessiva
