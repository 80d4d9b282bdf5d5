// Entry points looked up at run time, and what stands in where they are
// missing (an empty table plays the older Windows 10 build).
#include <gtest/gtest.h>

#include "win/common/optional_api.h"
#include "win/common/win_handles.h"

namespace tessiva {
namespace {

// Exercises a table of user32 entry points that are looked up at run time, together with the
// helpers that take the table as an argument. Because the table is passed in, a test can hand over
// the real one, an empty one or one filled with fakes. The helpers' results are then compared with
// plain system calls or with numbers the fakes produce. The screen's own DPI is the yardstick when
// no per-window DPI is to be had.
UINT screen_dpi() {
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    return static_cast<UINT>(dpi);
}

TEST(OptionalApi, IsResolvedOnceFromUser32) {
    const OptionalApi& api = optional_api();
    EXPECT_EQ(&api, &optional_api());
    // Where user32 has the entry point, the table holds exactly it.
    HMODULE user32 = GetModuleHandleW(L"user32.dll");
    // On a system without the export, GetProcAddress gives null and the table has to hold null as
    // well, so the comparison holds on old and new systems alike.
    EXPECT_EQ(reinterpret_cast<void*>(api.get_dpi_for_window),
              reinterpret_cast<void*>(GetProcAddress(user32, "GetDpiForWindow")));
    EXPECT_EQ(reinterpret_cast<void*>(api.adjust_window_rect_ex_for_dpi),
              reinterpret_cast<void*>(GetProcAddress(user32, "AdjustWindowRectExForDpi")));
    EXPECT_EQ(reinterpret_cast<void*>(api.set_process_dpi_awareness_context),
              reinterpret_cast<void*>(GetProcAddress(user32, "SetProcessDpiAwarenessContext")));
}

TEST(OptionalApi, WithoutTheEntryPointsTheSystemDpiCallsStandIn) {
    const OptionalApi missing;
    UniqueWindow window(CreateWindowExW(0, L"STATIC", L"Probe", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                                        nullptr));
    ASSERT_TRUE(window);
    EXPECT_EQ(window_dpi(missing, window.get()), screen_dpi());

    const DWORD style = WS_OVERLAPPEDWINDOW, ex_style = WS_EX_CONTROLPARENT;
    RECT expected{0, 0, 400, 300};
    AdjustWindowRectEx(&expected, style, FALSE, ex_style);
    RECT adjusted{0, 0, 400, 300};
    // The 144 has no effect here: the expected rectangle comes from the call that takes no DPI.
    adjust_window_rect_for_dpi(missing, adjusted, style, ex_style, 144);
    EXPECT_TRUE(EqualRect(&adjusted, &expected));

    EXPECT_EQ(system_metric_for_dpi(missing, SM_CXSMICON, 144), GetSystemMetrics(SM_CXSMICON));
}

TEST(OptionalApi, ThePerMonitorCallsAreUsedWhereTheyExist) {
    OptionalApi api;
    api.get_dpi_for_window = [](HWND) -> UINT { return 144; };
    api.adjust_window_rect_ex_for_dpi = [](LPRECT r, DWORD, BOOL, DWORD, UINT dpi) -> BOOL {
        // At 144 DPI each side grows by 144 / 24 = 6, which turns 0..100 into -6..106 below.
        InflateRect(r, static_cast<int>(dpi) / 24, static_cast<int>(dpi) / 24);
        return TRUE;
    };
    api.get_system_metrics_for_dpi = [](int, UINT dpi) { return static_cast<int>(dpi) / 6; };
    EXPECT_EQ(window_dpi(api, nullptr), 144u);
    RECT r{0, 0, 100, 100};
    adjust_window_rect_for_dpi(api, r, WS_OVERLAPPEDWINDOW, 0, 144);
    EXPECT_EQ(r.left, -6);
    EXPECT_EQ(r.right, 106);
    EXPECT_EQ(system_metric_for_dpi(api, SM_CXSMICON, 144), 24);

    // A window that reports no DPI gets the screen's.
    api.get_dpi_for_window = [](HWND) -> UINT { return 0; };
    EXPECT_EQ(window_dpi(api, nullptr), screen_dpi());
}

}  // namespace
}  // namespace tessiva
