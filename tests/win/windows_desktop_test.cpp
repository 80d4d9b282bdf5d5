// The desktop port on real windows, and the scan-sized workload: 100 windows
// of 10 helper processes. The time per call is printed for the notes (under
// Wine, so only relative); the tests assert only what the lists must hold.
#include <gtest/gtest.h>

#include <dwmapi.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>

#include "win/helper_process.h"
#include "win/desktop/desktop_adapter.h"
#include "core/settings/settings_document.h"
#include "shell/management/shell.h"
#include "shell/placement/placement_controller.h"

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

// 100 windows of 10 helper processes, started once for the suite.
class WindowsDesktopLoad : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        helpers = new std::vector<std::unique_ptr<HelperProcess>>();
        for (int p = 0; p < 10; ++p) {
            std::vector<std::wstring> args;
            for (int w = 0; w < 10; ++w)
                args.insert(args.end(),
                            {L"--window", window_spec(L"Load " + std::to_wstring(p) + L"." + std::to_wstring(w),
                                                      L"x=" + std::to_wstring(40 + 10 * w) + L";y=" +
                                                          std::to_wstring(40 + 20 * p))});
            helpers->push_back(std::make_unique<HelperProcess>(args, 10));
        }
    }
    static void TearDownTestSuite() {
        delete helpers;
        helpers = nullptr;
    }
    static std::vector<HWND> all_windows() {
        std::vector<HWND> all;
        for (const auto& h : *helpers) all.insert(all.end(), h->windows().begin(), h->windows().end());
        return all;
    }
    static std::vector<std::unique_ptr<HelperProcess>>* helpers;
};
std::vector<std::unique_ptr<HelperProcess>>* WindowsDesktopLoad::helpers = nullptr;

TEST_F(WindowsDesktopLoad, HundredWindowsOfTenProcessesInOneScan) {
    std::map<DWORD, int> queries;
    std::map<HWND, int> bounds_reads, cloak_reads;
    NativeCalls calls = NativeCalls::system();
    auto real = calls.image_name;
    calls.image_name = [&queries, real](DWORD pid) {
        ++queries[pid];
        return real(pid);
    };
    auto real_dwm = calls.dwm_attribute;
    calls.dwm_attribute = [&, real_dwm](HWND hwnd, DWORD attribute, void* value, DWORD size) {
        if (attribute == DWMWA_EXTENDED_FRAME_BOUNDS) ++bounds_reads[hwnd];
        if (attribute == DWMWA_CLOAKED) ++cloak_reads[hwnd];
        return real_dwm(hwnd, attribute, value, size);
    };
    WindowsDesktop desktop(calls);
    DisplayList displays = desktop.monitors();
    using ms = std::chrono::duration<double, std::milli>;
    auto start = std::chrono::steady_clock::now();
    const auto first = desktop.window_snapshots(std::nullopt, displays, WindowFacts::may_be_kept);
    const ms first_time = std::chrono::steady_clock::now() - start;
    size_t helper_windows = 0;
    for (const auto& s : first)
        for (const auto& h : *helpers) helper_windows += s.pid == h->pid();
    EXPECT_EQ(helper_windows, 100u);

    // Whole rotations of the kept facts, so the figure carries their share.
    constexpr int rounds = 3 * WindowsNative::fact_rotation;
    start = std::chrono::steady_clock::now();
    for (int i = 0; i < rounds; ++i) desktop.window_snapshots(std::nullopt, displays, WindowFacts::may_be_kept);
    const ms unchanged = (std::chrono::steady_clock::now() - start) / rounds;
    for (const auto& h : *helpers) {
        EXPECT_EQ(queries[h->pid()], 1);  // once while the process keeps its windows
        for (HWND w : h->windows()) {
            // The rectangle and cloaking are read once in every list; the
            // bounds read for the window tests are the ones listed.
            EXPECT_EQ(bounds_reads[w], rounds + 1);
            EXPECT_EQ(cloak_reads[w], rounds + 1);
        }
    }
    std::printf("window_snapshots, 100 windows of 10 processes: first list %.2f ms, then %.2f ms per call "
                "while they stay unchanged (Wine)\n",
                first_time.count(), unchanged.count());
    RecordProperty("window_snapshots_first_ms", std::to_string(first_time.count()));
    RecordProperty("window_snapshots_ms", std::to_string(unchanged.count()));
}

// The placement controller's scan of the same 100 windows on the UI thread
// beside the window list alone, measured in alternation so both see the same
// load. Nothing new to place: the scan's own share is its checks.
TEST_F(WindowsDesktopLoad, ControllerScanBesideTheWindowListAlone) {
    WindowsDesktop desktop;
    ShellServices services;
    services.desktop = &desktop;
    Shell shell(true, defaults(), desktop.monitors(), services);
    double now = 100;
    PlacementController controller(shell, [&now] { return now; });
    controller.baseline();
    const DisplayList displays = desktop.monitors();
    using ms = std::chrono::duration<double, std::milli>;
    ms scans{}, lists{};
    constexpr int rounds = 3 * WindowsNative::fact_rotation;
    // The list alone from a desktop of its own, so each keeps its own facts.
    WindowsDesktop alone;
    alone.window_snapshots(std::nullopt, displays, WindowFacts::may_be_kept);
    for (int i = 0; i < rounds; ++i) {
        now += PlacementController::interval + 0.05;
        auto start = std::chrono::steady_clock::now();
        alone.window_snapshots(std::nullopt, displays, WindowFacts::may_be_kept);
        lists += std::chrono::steady_clock::now() - start;
        start = std::chrono::steady_clock::now();
        controller.scan();
        scans += std::chrono::steady_clock::now() - start;
    }
    EXPECT_EQ(controller.last_scan, now);  // every round scanned
    for (HWND w : all_windows()) EXPECT_TRUE(controller.seen.contains(reinterpret_cast<WindowHandle>(w)));
    EXPECT_TRUE(controller.pending.empty());
    std::printf("controller scan of 100 windows of 10 processes: %.2f ms per scan, the window list alone %.2f ms "
                "(%.2fx, Wine)\n",
                scans.count() / rounds, lists.count() / rounds, scans / lists);
    RecordProperty("controller_scan_ms", std::to_string(scans.count() / rounds));
}

// Titles set by the programs while style and rectangle stay: each list
// re-reads the titles of only a share of the windows, and after one
// rotation every window shows its new title.
TEST_F(WindowsDesktopLoad, KeptTitlesAreReadAgainInAStaggeredRotation) {
    WindowsDesktop desktop;
    DisplayList displays = desktop.monitors();
    auto titles = [&](WindowFacts facts) {
        std::map<HWND, std::string> by_window;
        for (const auto& s : desktop.window_snapshots(std::nullopt, displays, facts))
            by_window[reinterpret_cast<HWND>(s.hwnd)] = s.title;
        return by_window;
    };
    const std::vector<HWND> windows = all_windows();
    ASSERT_EQ(windows.size(), 100u);
    titles(WindowFacts::may_be_kept);
    titles(WindowFacts::may_be_kept);
    for (HWND w : windows) SetWindowTextW(w, (L"Renamed " + std::to_wstring(reinterpret_cast<UINT_PTR>(w))).c_str());
    int renamed_before = 0;
    for (unsigned scan = 1; scan <= WindowsNative::fact_rotation; ++scan) {
        const auto seen = titles(WindowFacts::may_be_kept);
        int renamed = 0;
        for (HWND w : windows) {
            auto found = seen.find(w);
            ASSERT_NE(found, seen.end()) << "a window left the list in scan " << scan;
            renamed += found->second.rfind("Renamed ", 0) == 0;
        }
        // Windows listed together are spread evenly over the rotation.
        constexpr int share = (100 + WindowsNative::fact_rotation - 1) / WindowsNative::fact_rotation;
        EXPECT_GE(renamed, renamed_before) << "scan " << scan;
        EXPECT_LE(renamed - renamed_before, share) << "scan " << scan;
        renamed_before = renamed;
    }
    EXPECT_EQ(renamed_before, 100);
    // A list that reads every fact shows them all at once.
    for (HWND w : windows) SetWindowTextW(w, L"Final");
    const auto now = titles(WindowFacts::read_now);
    for (HWND w : windows) {
        auto found = now.find(w);
        ASSERT_NE(found, now.end());
        EXPECT_EQ(found->second, "Final");
    }
}

}  // namespace
}  // namespace tessiva
