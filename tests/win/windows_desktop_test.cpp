// The desktop port on real windows, and the scan-sized workload: 100 windows
// of 10 helper processes. The time per call is printed for the notes (under
// Wine, so only relative); the test asserts only what the list must hold.
#include <gtest/gtest.h>

#include <dwmapi.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>

#include "win/helper_process.h"
#include "win/desktop/desktop_adapter.h"

namespace tessiva {
namespace {

using test::HelperProcess;
using test::window_spec;

TEST(WindowsDesktop, PortAnswersForARealWindow) {
    HelperProcess helper({L"--window", window_spec(L"Ported", L"x=150;y=160;w=420;h=310")});
    WindowsDesktop desktop;
    DesktopPort& port = desktop;
    WindowHandle h = reinterpret_cast<WindowHandle>(helper.find(L"Ported"));
    EXPECT_EQ(port.pid(h), helper.pid());
    EXPECT_EQ(port.title(h), "Ported");
    EXPECT_EQ(port.class_name(h), "TessivaTestWindow");
    EXPECT_EQ(port.rect(h, false), (Rect{150, 160, 420, 310}));
    EXPECT_TRUE(port.eligible(h, false));
    EXPECT_TRUE(port.ordinary_window(h, std::nullopt, std::nullopt));
    EXPECT_TRUE(port.is_window(h));
    EXPECT_EQ(port.place(h, Rect{10, 20, 300, 200}, false), (Rect{10, 20, 300, 200}));
    port.show_window(h, ShowCommand::minimize);
    EXPECT_TRUE(port.is_iconic(h));
    port.show_window(h, ShowCommand::restore);
    EXPECT_FALSE(port.is_iconic(h));
    port.show_window(h, ShowCommand::maximize);
    EXPECT_TRUE(port.is_zoomed(h));
    EXPECT_EQ(port.monitors().size(), 1u);
    EXPECT_EQ(port.dpi_for_window(h), 96u);
    auto identities = port.window_identities(std::nullopt);
    EXPECT_EQ(identities.at(h), helper.pid());
    port.close_dpi_probes();
}

TEST(WindowsDesktopLoad, HundredWindowsOfTenProcessesInOneScan) {
    std::vector<std::unique_ptr<HelperProcess>> helpers;
    for (int p = 0; p < 10; ++p) {
        std::vector<std::wstring> args;
        for (int w = 0; w < 10; ++w)
            args.insert(args.end(), {L"--window", window_spec(L"Load " + std::to_wstring(p) + L"." + std::to_wstring(w),
                                                            L"x=" + std::to_wstring(40 + 10 * w) + L";y=" +
                                                                std::to_wstring(40 + 20 * p))});
        helpers.push_back(std::make_unique<HelperProcess>(args, 10));
    }
    std::map<DWORD, int> queries;
    std::map<HWND, int> bounds_reads;
    NativeCalls calls = NativeCalls::system();
    auto real = calls.image_name;
    calls.image_name = [&queries, real](DWORD pid) {
        ++queries[pid];
        return real(pid);
    };
    auto real_dwm = calls.dwm_attribute;
    calls.dwm_attribute = [&bounds_reads, real_dwm](HWND hwnd, DWORD attribute, void* value, DWORD size) {
        if (attribute == DWMWA_EXTENDED_FRAME_BOUNDS) ++bounds_reads[hwnd];
        return real_dwm(hwnd, attribute, value, size);
    };
    WindowsDesktop desktop(calls);
    DisplayList displays = desktop.monitors();
    constexpr int rounds = 20;
    size_t helper_windows = 0;
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < rounds; ++i) {
        auto list = desktop.window_snapshots(std::nullopt, displays);
        if (i == 0)
            for (const auto& s : list)
                for (const auto& h : helpers) helper_windows += s.pid == h->pid();
    }
    auto elapsed = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start) / rounds;
    EXPECT_EQ(helper_windows, 100u);
    for (const auto& h : helpers) {
        EXPECT_EQ(queries[h->pid()], 1);  // once while the process keeps its windows
        // The bounds read for the window tests are the ones listed, not read again.
        for (HWND w : h->windows()) EXPECT_EQ(bounds_reads[w], rounds);
    }
    std::printf("window_snapshots, 100 windows of 10 processes: %.2f ms per call (Wine)\n", elapsed.count());
    RecordProperty("window_snapshots_ms", std::to_string(elapsed.count()));
}

}  // namespace
}  // namespace tessiva
