// The portable share of one quiet refresh of the Windows & rules list with
// 100 open windows: the row texts and handles from the snapshots, the
// comparison with what is shown and the selected window's status line. The
// refresh runs every 700 ms for as long as the page is open.

#include <benchmark/benchmark.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "shell/placement/window_rows.h"

namespace tessiva {
namespace {

std::vector<WindowSnapshot> open_windows(int count) {
    std::vector<WindowSnapshot> out;
    for (int i = 0; i < count; ++i) {
        WindowSnapshot w;
        w.hwnd = static_cast<WindowHandle>(0x10000 + 16 * i);
        w.pid = 4000 + static_cast<std::uint32_t>(i % 17);
        w.program_name = "program" + std::to_string(i % 17) + ".exe";
        w.program_path = "c:\\program files\\vendor\\" + w.program_name;
        w.title = "Document " + std::to_string(i) + " - a title of ordinary length for a window";
        w.rect = {10.0 * i, 20, 800, 600};
        out.push_back(std::move(w));
    }
    return out;
}

void BM_QuietListRefresh100Windows(benchmark::State& state) {
    const auto snapshots = open_windows(100);
    const WindowRows shown = window_rows(snapshots);
    std::unordered_map<WindowHandle, std::string> status;
    for (int i = 0; i < 100; i += 3) status[snapshots[static_cast<std::size_t>(i)].hwnd] = "Keeping in zone 2.";
    const std::optional<WindowHandle> selected = snapshots[42].hwnd;
    for (auto _ : state) {
        WindowRows fresh = window_rows(snapshots);
        ListRefresh plan = plan_refresh(shown, fresh, selected);
        std::string line = plan.refill ? std::string() : selection_status(status, selected);
        benchmark::DoNotOptimize(line.data());
        benchmark::DoNotOptimize(plan.refill);
    }
}
BENCHMARK(BM_QuietListRefresh100Windows)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tessiva
