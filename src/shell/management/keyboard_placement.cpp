// Moving the active window into a zone from the keyboard: the same drop as
// the mouse's, into the selected preset on the display the window is on.
#include <string>

#include "core/common/errors.h"
#include "core/layout/zone_order.h"
#include "core/settings/layout_record.h"
#include "shell/management/shell.h"

namespace tessiva {

namespace {

const char* const NO_WINDOW = "Activate a window first, then press the shortcut again.";
const char* const PAUSED = "Resume before placing windows from the keyboard.";

}  // namespace

std::optional<Shell::ActiveWindow> Shell::active_window_to_place() {
    if (!native) {
        tell("Preview mode: window control is available on Windows.");
        return std::nullopt;
    }
    if (paused_) {
        tell(PAUSED);
        return std::nullopt;
    }
    DesktopPort& d = *services.desktop;
    const WindowHandle hwnd = d.foreground_window();
    // The desktop, the taskbar and this program's own windows are not placed.
    if (hwnd == 0 || !d.eligible(hwnd, false)) {
        tell(NO_WINDOW);
        return std::nullopt;
    }
    Rect rect;
    try {
        rect = d.rect(hwnd, true);
    } catch (const OsError&) {
        tell(NO_WINDOW);
        return std::nullopt;
    }
    const std::optional<DisplayRecord> display = display_of(rect, displays);
    if (!display) return std::nullopt;
    return ActiveWindow{hwnd, rect, *display};
}

void Shell::place_active(const ActiveWindow& active, std::size_t index) {
    // A deliberate move, as a drag is: a Keep rule lets the window go and an
    // automatic placement still waiting for it is dropped.
    if (services.assignments) services.assignments->release(active.hwnd, std::nullopt);
    drop_window(active.hwnd, static_cast<int>(index), active.display, layout());
    if (services.assignments) services.assignments->end_manual(active.hwnd);
}

void Shell::place_active_in_zone(int index) {
    const std::optional<ActiveWindow> active = active_window_to_place();
    if (!active) return;
    if (index < 0 || static_cast<std::size_t>(index) >= zone_count(layout())) {
        tell("The selected preset has no zone " + std::to_string(index + 1) + ".");
        return;
    }
    place_active(*active, static_cast<std::size_t>(index));
}

void Shell::step_active_window(ZoneStep step) {
    const std::optional<ActiveWindow> active = active_window_to_place();
    if (!active) return;
    std::vector<Rect> zones;
    try {
        zones = targets(active->display.work, layout(), false, active->display.scale);
    } catch (const ValidationError& e) {
        tell(e.what());
        return;
    }
    // Where the window stands now: the zone it was placed in with this
    // preset's zones on this display, else a zone its bounds fill.
    std::optional<std::size_t> current;
    if (const PlacementRecord* record = placements_.find(active->hwnd);
        record && record->monitor.id == active->display.id && layout_zones(record->layout) == layout_zones(layout()))
        current = static_cast<std::size_t>(record->zone);
    for (std::size_t i = 0; !current && i < zones.size(); ++i)
        if (rect_matches(active->rect, zones[i])) current = i;
    const std::optional<std::size_t> index = stepped_zone(zones, current, active->rect, step);
    if (index) place_active(*active, *index);
}

}  // namespace tessiva
