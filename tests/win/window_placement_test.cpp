// Minimum sizes and placement by visible bounds on real windows of another
// process; the compositor's frame comes from a seam because Wine has none.
#include <gtest/gtest.h>

#include <dwmapi.h>

#include "core/common/errors.h"
#include "win/helper_process.h"
#include "win/desktop/desktop_adapter.h"
#include "win/desktop/windows_native.h"

namespace tessiva {
namespace {

using test::HelperProcess;
using test::pump_until;
using test::window_spec;

Rect outer_of(HWND hwnd) {
    RECT r{};
    GetWindowRect(hwnd, &r);
    return WindowsNative::from_native(r);
}

MinimumSize system_minimum() {
    return MinimumSize{double(std::max(32, GetSystemMetrics(SM_CXMINTRACK))),
                       double(std::max(32, GetSystemMetrics(SM_CYMINTRACK)))};
}

// A compositor that draws the window 7 pixels inside its left, right and
// bottom edges, as Windows 10 does for a resizable window.
NativeCalls with_invisible_frame(HWND target) {
    NativeCalls calls = NativeCalls::system();
    auto real = calls.dwm_attribute;
    calls.dwm_attribute = [target, real](HWND hwnd, DWORD attribute, void* value, DWORD size) -> HRESULT {
        if (hwnd == target && attribute == DWMWA_EXTENDED_FRAME_BOUNDS) {
            RECT r{};
            GetWindowRect(hwnd, &r);
            *static_cast<RECT*>(value) = RECT{r.left + 7, r.top, r.right - 7, r.bottom - 7};
            return S_OK;
        }
        return real(hwnd, attribute, value, size);
    };
    return calls;
}

TEST(WindowsNativeMinimum, WindowsAnswerIsConvertedAndNeverBelow32) {
    HelperProcess helper({L"--window", window_spec(L"Big", L"min=260x180"), L"--window",
                          window_spec(L"Small", L"min=10x12")},
                         2);
    WindowsNative native;
    EXPECT_EQ(native.minimum(helper.find(L"Big")), (MinimumSize{260, 180}));
    EXPECT_EQ(native.minimum(helper.find(L"Small")), (MinimumSize{32, 32}));
    // With an invisible frame the minimum shrinks by the frame (14 x 7).
    WindowsNative framed(with_invisible_frame(helper.find(L"Big")));
    EXPECT_EQ(framed.minimum(helper.find(L"Big")), (MinimumSize{246, 173}));
}

TEST(WindowsNativeMinimum, HungWindowLeavesTheSystemMinimum) {
    HelperProcess helper({L"--window", window_spec(L"Hung", L"min=400x300")});
    HWND hwnd = helper.find(L"Hung");
    WindowsNative native;
    ASSERT_EQ(native.minimum(hwnd), (MinimumSize{400, 300}));
    PostMessageW(hwnd, WM_APP + 1, 3000, 0);  // stops answering for 3 s
    Sleep(100);
    // The window's own answer (400 x 300) would only come after 3 s.
    EXPECT_EQ(native.minimum(hwnd), system_minimum());
}

TEST(WindowsNativePlace, WithoutCompositorBoundsNoFrameCorrection) {
    HelperProcess helper({L"--window", window_spec(L"Mover")});
    HWND hwnd = helper.find(L"Mover");
    WindowsNative native;
    EXPECT_EQ(native.rect(hwnd), native.rect(hwnd, false));  // Wine: DWM bounds unavailable
    Rect after = native.place(hwnd, Rect{200.5, 150.4, 500.2, 350.6});
    // Edges rounded (ties to even): 200.5 -> 200, right 700.7 -> 701.
    EXPECT_EQ(after, (Rect{200, 150, 501, 351}));
    EXPECT_EQ(outer_of(hwnd), after);
}

TEST(WindowsNativePlace, InvisibleFrameIsAddedAroundTheTarget) {
    HelperProcess helper({L"--window", window_spec(L"Framed")});
    HWND hwnd = helper.find(L"Framed");
    WindowsNative native(with_invisible_frame(hwnd));
    Rect target{300, 200, 640, 480};
    EXPECT_EQ(native.place(hwnd, target), target);
    EXPECT_EQ(outer_of(hwnd), (Rect{293, 200, 654, 487}));
}

TEST(WindowsNativePlace, RefusedSizeIsReportedNotHidden) {
    HelperProcess helper({L"--window", window_spec(L"Stubborn", L"max=300x200")});
    HWND hwnd = helper.find(L"Stubborn");
    WindowsNative native;
    Rect after = native.place(hwnd, Rect{100, 100, 600, 400});
    EXPECT_EQ(after, (Rect{100, 100, 300, 200}));
}

TEST(WindowsNativePlace, RestoreUnminimisesFirstOtherwiseMaximisedStays) {
    HelperProcess helper({L"--window", window_spec(L"Iconic", L"show=min"), L"--window",
                          window_spec(L"Zoomed", L"show=max")},
                         2);
    HWND iconic = helper.find(L"Iconic");
    HWND zoomed = helper.find(L"Zoomed");
    ASSERT_TRUE(IsIconic(iconic));
    ASSERT_TRUE(IsZoomed(zoomed));
    WindowsNative native;
    Rect target{120, 140, 420, 300};
    EXPECT_EQ(native.place(iconic, target, true), target);
    EXPECT_FALSE(IsIconic(iconic));
    // Not restored first: still maximised, and moved. (Wine may resize a
    // maximised window back to its normal size meanwhile, so the size is
    // not compared.)
    Rect moved = native.place(zoomed, target, false);
    EXPECT_TRUE(IsZoomed(zoomed));
    EXPECT_EQ(moved.x, target.x);
    EXPECT_EQ(moved.y, target.y);
}

TEST(WindowsNativePlace, AWindowThatStoppedAnsweringIsRefusedBeforeAnythingIsSent) {
    HelperProcess helper({L"--window", window_spec(L"Busy")});
    HWND hwnd = helper.find(L"Busy");
    WindowsNative native;
    EXPECT_FALSE(native.not_responding(hwnd));
    const Rect before = outer_of(hwnd);
    PostMessageW(hwnd, WM_APP + 1, 2000, 0);  // stops answering for 2 s
    Sleep(100);
    EXPECT_TRUE(native.not_responding(hwnd));
    try {
        native.place(hwnd, Rect{400, 300, 500, 350}, true);
        ADD_FAILURE() << "a window that does not answer was moved";
    } catch (const OsError& e) {
        EXPECT_EQ(e.code(), static_cast<std::uint32_t>(ERROR_TIMEOUT));
    }
    // Nothing was queued for later either: once it answers it is where it was.
    Sleep(2100);
    EXPECT_FALSE(native.not_responding(hwnd));
    EXPECT_EQ(outer_of(hwnd), before);
}

TEST(WindowsNativePlace, WindowsReportsHungAndTheDesktopLeavesItAlone) {
    // IsHungAppWindow needs five silent seconds on Windows; the seam stands in.
    HelperProcess helper({L"--window", window_spec(L"Hung")});
    HWND hwnd = helper.find(L"Hung");
    NativeCalls calls = NativeCalls::system();
    calls.hung_app = [hwnd](HWND asked) { return asked == hwnd; };
    WindowsDesktop desktop(calls);
    const auto handle = reinterpret_cast<WindowHandle>(hwnd);
    EXPECT_TRUE(desktop.hung(handle));
    EXPECT_THROW(desktop.place(handle, Rect{400, 300, 500, 350}, true), OsError);
    desktop.show_window(handle, ShowCommand::minimize);
    EXPECT_FALSE(IsIconic(hwnd));
    // This process's own windows are never asked.
    UniqueWindow own(CreateWindowExW(0, L"STATIC", L"Own", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr));
    calls.hung_app = [](HWND) { return true; };
    EXPECT_FALSE(WindowsNative(calls).not_responding(own.get()));
}

// The test window sleeps 1.5 s whenever another program moves it, as a
// program busy in WM_WINDOWPOSCHANGING does; SetWindowPos waits for that.
TEST(WindowsNativePlace, AMoveTheWindowSleepsThroughIsLeftUnderWayAndArrivesOnceItWakes) {
    HelperProcess helper({L"--window", window_spec(L"Sleeper", L"stall=1500")});
    HWND hwnd = helper.find(L"Sleeper");
    const auto handle = reinterpret_cast<WindowHandle>(hwnd);
    WindowsDesktop desktop;
    const Rect before = outer_of(hwnd);
    const Rect target{400, 300, 500, 350};
    try {
        desktop.place(handle, target, true);
        ADD_FAILURE() << "the move was waited for until the window had taken it";
    } catch (const OsError& e) {
        EXPECT_EQ(e.code(), static_cast<std::uint32_t>(ERROR_TIMEOUT));
    }
    // Back while the window still sleeps: the move has not arrived yet.
    EXPECT_TRUE(desktop.moving(handle));
    EXPECT_EQ(outer_of(hwnd), before);
    // Busy meanwhile: everything else is refused at once and nothing queues
    // behind the move.
    EXPECT_TRUE(desktop.hung(handle));
    EXPECT_THROW(desktop.place(handle, Rect{600, 500, 300, 200}, true), OsError);
    desktop.show_window(handle, ShowCommand::minimize);
    ASSERT_TRUE(pump_until([&] { return !desktop.moving(handle); }));
    EXPECT_EQ(outer_of(hwnd), target);
    EXPECT_FALSE(IsIconic(hwnd));
    EXPECT_FALSE(desktop.hung(handle));
}

TEST(WindowsNativeMinimum, AWindowThatSleepsOnTheQuestionGetsTheSystemMinimumAndNothingElseUntilItAnswers) {
    HelperProcess helper({L"--window", window_spec(L"Ponderer", L"min=400x300;stall_minmax=1500")});
    HWND hwnd = helper.find(L"Ponderer");
    WindowsNative native;
    const Rect before = outer_of(hwnd);
    EXPECT_EQ(native.minimum(hwnd), system_minimum());
    EXPECT_TRUE(native.not_responding(hwnd));
    EXPECT_FALSE(native.moving(hwnd));
    EXPECT_THROW(native.place(hwnd, Rect{400, 300, 500, 350}, false), OsError);
    ASSERT_TRUE(pump_until([&] { return !native.not_responding(hwnd); }));
    EXPECT_EQ(outer_of(hwnd), before);
}

// Counts the windows this thread creates.
class WindowCreations {
public:
    WindowCreations() {
        counter_ = &count_;
        hook_ = SetWindowsHookExW(WH_CBT, &WindowCreations::hook, nullptr, GetCurrentThreadId());
    }
    ~WindowCreations() {
        UnhookWindowsHookEx(hook_);
        counter_ = nullptr;
    }
    // Every window this thread made (input-method windows included).
    int count() const { return count_; }
    bool installed() const { return hook_ != nullptr; }

private:
    static LRESULT CALLBACK hook(int code, WPARAM w, LPARAM l) {
        if (code == HCBT_CREATEWND && counter_) ++*counter_;
        return CallNextHookEx(nullptr, code, w, l);
    }
    static inline int* counter_ = nullptr;  // one counter per test, on the test thread
    int count_ = 0;
    HHOOK hook_ = nullptr;
};

TEST(WindowsNativeMonitors, SingleDisplayIsPrimaryAndSteadyStateCreatesNoWindow) {
    WindowsNative native;
    WindowCreations creations;
    ASSERT_TRUE(creations.installed());
    DisplayList first = native.monitors();
    ASSERT_EQ(first.size(), 1u);
    EXPECT_TRUE(first[0].primary);
    EXPECT_FALSE(first[0].id.empty());
    EXPECT_EQ(first[0].scale, 1.0);
    EXPECT_EQ(first[0].screen, (Rect{0, 0, 1920, 1080}));
    EXPECT_TRUE(first[0].screen.contains(first[0].work));
    int after_first = creations.count();
    EXPECT_GE(after_first, 1);  // the DPI probe (and perhaps the thread's input-method window)
    HWND probe = native.dpi_probe(first[0].id);
    ASSERT_NE(probe, nullptr);
    EXPECT_FALSE(IsWindowVisible(probe));
    for (int i = 0; i < 20; ++i) EXPECT_EQ(native.monitors(), first);
    EXPECT_EQ(creations.count(), after_first);
    native.close_dpi_probes();
    EXPECT_FALSE(IsWindow(probe));
}

MONITORINFOEXW display(const wchar_t* device, RECT screen, RECT work, bool primary) {
    MONITORINFOEXW info{};
    info.cbSize = sizeof(info);
    info.rcMonitor = screen;
    info.rcWork = work;
    info.dwFlags = primary ? MONITORINFOF_PRIMARY : 0;
    wcsncpy(info.szDevice, device, CCHDEVICENAME - 1);
    return info;
}

// Several displays and DPIs come from a seam: Wine shows one display at 96 DPI.
struct FakeDisplays {
    std::vector<MONITORINFOEXW> list;
    std::map<HWND, UINT> dpi;  // per probe, by the display it was made for
    UINT dpi_at(POINT p) const { return p.x >= 1920 ? 144 : p.x < 0 ? 0 : 96; }

    NativeCalls calls() {
        NativeCalls c = NativeCalls::system();
        c.enum_monitors = [this] { return list; };
        c.dpi_for_window = [this](HWND probe) {
            RECT r{};
            GetWindowRect(probe, &r);
            return dpi_at(POINT{r.left, r.top});
        };
        return c;
    }
};

TEST(WindowsNativeMonitors, PrimaryFirstScalesAndDetachedProbes) {
    FakeDisplays fake;
    fake.list = {display(L"\\\\.\\DISPLAY2", {1920, 0, 3840, 1080}, {1920, 0, 3840, 1040}, false),
                 display(L"\\\\.\\DISPLAY1", {0, 0, 1920, 1080}, {0, 0, 1920, 1040}, true),
                 display(L"\\\\.\\DISPLAY3", {-1280, 0, 0, 1024}, {-1280, 0, 0, 1024}, false)};
    WindowsNative native(fake.calls());
    DisplayList list = native.monitors();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].id, "\\\\.\\DISPLAY1");
    EXPECT_TRUE(list[0].primary);
    EXPECT_EQ(list[1].id, "\\\\.\\DISPLAY2");
    EXPECT_EQ(list[2].id, "\\\\.\\DISPLAY3");
    EXPECT_EQ(list[0].scale, 1.0);
    EXPECT_EQ(list[1].scale, 1.5);   // 144 DPI
    EXPECT_EQ(list[2].scale, 1.0);   // a probe that reports 0 counts as 96
    EXPECT_EQ(list[1].work, (Rect{1920, 0, 1920, 1040}));
    EXPECT_EQ(list[2].screen, (Rect{-1280, 0, 1280, 1024}));
    HWND probe2 = native.dpi_probe("\\\\.\\DISPLAY2");
    ASSERT_NE(probe2, nullptr);
    RECT at{};
    GetWindowRect(probe2, &at);
    EXPECT_EQ(at.left, 1921);
    EXPECT_EQ(at.top, 1);

    // The second display moves: its probe follows. The third is detached.
    fake.list = {display(L"\\\\.\\DISPLAY2", {1920, 100, 3840, 1180}, {1920, 100, 3840, 1180}, false),
                 display(L"\\\\.\\DISPLAY1", {0, 0, 1920, 1080}, {0, 0, 1920, 1040}, true)};
    HWND probe3 = native.dpi_probe("\\\\.\\DISPLAY3");
    ASSERT_NE(probe3, nullptr);
    list = native.monitors();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(native.dpi_probe("\\\\.\\DISPLAY2"), probe2);
    GetWindowRect(probe2, &at);
    EXPECT_EQ(at.top, 101);
    EXPECT_FALSE(IsWindow(probe3));
    EXPECT_EQ(native.dpi_probe("\\\\.\\DISPLAY3"), nullptr);
}

TEST(WindowsNativeMonitors, MissingDpiEntryPointGivesScaleOneWithoutProbes) {
    FakeDisplays fake;
    fake.list = {display(L"\\\\.\\DISPLAY9", {1920, 0, 3840, 1080}, {1920, 0, 3840, 1080}, true)};
    NativeCalls calls = fake.calls();
    calls.dpi_for_window = nullptr;
    WindowsNative native(calls);
    WindowCreations creations;
    DisplayList list = native.monitors();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].scale, 1.0);
    EXPECT_EQ(creations.count(), 0);
}

}  // namespace
}  // namespace tessiva
