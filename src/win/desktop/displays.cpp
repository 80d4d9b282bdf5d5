// The displays with their DPI, asked through one hidden 1x1 probe window per
// display that is kept between calls.
#include <algorithm>
#include <set>

#include "win/common/text_conversion.h"
#include "win/desktop/windows_native.h"

namespace tessiva {

// Brings probes_ in line with the displays found now: creates or moves a probe, asks it for the
// DPI, then drops those whose display is gone. Windows belong to their creating thread, so keep
// these calls on one thread.
DisplayList WindowsNative::monitors() {
    DisplayList result;
    std::set<std::string> seen;
    for (const MONITORINFOEXW& info : calls_.enum_monitors()) {
        // The bounded length keeps the read inside szDevice even if no terminator is found.
        std::string device = narrow(std::wstring(info.szDevice, wcsnlen(info.szDevice, CCHDEVICENAME)));
        seen.insert(device);
        unsigned dpi = 96;
        if (calls_.dpi_for_window) {
            // One pixel in from the corner, so the 1x1 probe lies on this display: a display
            // starting at (1920, 0) gets its probe at (1921, 1).
            POINT at{info.rcMonitor.left + 1, info.rcMonitor.top + 1};
            auto found = probes_.find(device);
            if (found == probes_.end() || !IsWindow(found->second.window.get())) {
                HWND probe = CreateWindowExW(WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW, L"STATIC", L"Tessiva DPI", WS_POPUP,
                                             at.x, at.y, 1, 1, nullptr, nullptr, nullptr, nullptr);
                if (probe) {
                    // Giving up the handle first stops the assignment below from calling
                    // DestroyWindow on a value that Windows may have reused for another window.
                    if (found != probes_.end()) found->second.window.release();  // already gone
                    probes_[device] = Probe{UniqueWindow(probe), at};
                    found = probes_.find(device);
                } else if (found != probes_.end()) {
                    // The same holds for erase, whose destructor would close the stale handle.
                    found->second.window.release();
                    probes_.erase(found);
                    found = probes_.end();
                }
            } else if (found->second.position.x != at.x || found->second.position.y != at.y) {
                SetWindowPos(found->second.window.get(), nullptr, at.x, at.y, 1, 1, SWP_NOZORDER | SWP_NOACTIVATE);
                found->second.position = at;
            }
            if (found != probes_.end()) {
                unsigned reported = calls_.dpi_for_window(found->second.window.get());
                dpi = reported ? reported : 96;
            }
        }
        // The last field is a scale relative to 96 DPI: 144 gives 1.5, and the default 96 gives
        // 1.0.
        result.push_back(DisplayRecord{device, from_native(info.rcWork), from_native(info.rcMonitor),
                                       (info.dwFlags & MONITORINFOF_PRIMARY) != 0, dpi / 96.0});
    }
    for (auto it = probes_.begin(); it != probes_.end();) {
        if (seen.count(it->first)) {
            ++it;
        } else {
            it = probes_.erase(it);
        }
    }
    // The primary display moves to the front; the stable sort leaves the others in enumeration
    // order.
    std::stable_sort(result.begin(), result.end(),
                     [](const DisplayRecord& a, const DisplayRecord& b) { return a.primary && !b.primary; });
    return result;
}

void WindowsNative::close_dpi_probes() { probes_.clear(); }

// Only looks up: it returns null for an unknown device or a dead window and never creates a probe.
HWND WindowsNative::dpi_probe(const std::string& device) const {
    auto found = probes_.find(device);
    if (found == probes_.end() || !IsWindow(found->second.window.get())) return nullptr;
    return found->second.window.get();
}

}  // namespace tessiva
