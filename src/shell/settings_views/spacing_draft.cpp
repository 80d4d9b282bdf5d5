/*
 * Carries a preset's spacing into editable texts and back. spacing_values() formats the stored
 * numbers, the view edits the texts, and checked_spacing() writes them into a copy that is
 * returned only after validation and a trial on the chosen display. LinkedSides works beside this,
 * passing one side's text on to the others through the callback it was given.
 */
#include "shell/settings_views/spacing_draft.h"

#include <cmath>
#include <cstdio>

#include "core/layout/geometry.h"
#include "core/settings/layout_record.h"
#include "core/settings/settings_document.h"

namespace tessiva {

// 8.0 becomes 8 and 12.50 becomes 12.5, but 1234567 becomes 1.23457e+06.
std::string general_number(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%g", value);
    return buffer;
}

SpacingValues spacing_values(const Json& preset, const std::string& display_id) {
    SpacingValues v;
    v.monitor = display_id;
    const LayoutMargins m = layout_margins(preset);
    v.margins = {general_number(m.left), general_number(m.right), general_number(m.top), general_number(m.bottom)};
    v.gap = general_number(layout_gap(preset));
    v.protect = layout_flag(preset, LayoutFlag::protect);
    v.together = layout_flag(preset, LayoutFlag::together);
    v.expand_outer = layout_flag(preset, LayoutFlag::expand_outer);
    v.expand_inner = layout_flag(preset, LayoutFlag::expand_inner);
    return v;
}

std::array<std::string, 4> default_margin_texts() { return spacing_values(default_layout(), "").margins; }

std::string default_gap_text() { return spacing_values(default_layout(), "").gap; }

std::vector<std::string> display_choices(const std::vector<DisplayRecord>& displays) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < displays.size(); ++i) {
        const Rect& s = displays[i].screen;
        // Cut to whole numbers, so 1919.6 shows as 1919; std::to_string on the double itself would
        // print six decimals.
        out.push_back("Display " + std::to_string(i + 1) + " \xE2\x80\x94 " +
                      std::to_string(static_cast<long long>(std::trunc(s.w))) + " \xC3\x97 " +
                      std::to_string(static_cast<long long>(std::trunc(s.h))));
    }
    return out;
}

Json checked_spacing(const Json& stored, const SpacingValues& values, const DisplayRecord& display) {
    Json candidate = stored;
    set_layout_margins(candidate, values.margins[left_side], values.margins[right_side], values.margins[top_side],
                       values.margins[bottom_side]);
    set_layout_gap(candidate, values.gap);
    set_layout_monitor(candidate, values.monitor);
    set_layout_flag(candidate, LayoutFlag::protect, values.protect);
    set_layout_flag(candidate, LayoutFlag::together, values.together);
    set_layout_flag(candidate, LayoutFlag::expand_outer, values.expand_outer);
    set_layout_flag(candidate, LayoutFlag::expand_inner, values.expand_inner);
    Json checked = validate_layout(candidate);
    // The targets are thrown away: the call is made for the exception it raises when the spacing
    // does not work on this display.
    targets(display.work, checked, false, display.scale);
    return checked;
}

namespace {

// Sets a flag for the life of a scope, however it ends.
struct Raised {
    explicit Raised(bool& flag) : flag(flag) { flag = true; }
    // Lowered even when a write throws; a flag left up would turn changed() and write_all() into
    // no-ops from then on.
    ~Raised() { flag = false; }
    bool& flag;
};

}  // namespace

void LinkedSides::changed(int side, const std::string& text) {
    // A write can come back here as a change of the written side. Without the copying_ test, side
    // 0 would write side 1, which would write side 0 again, without end.
    if (!linked_ || copying_) return;
    Raised copying(copying_);
    for (int other = 0; other < 4; ++other)
        if (other != side) write_side_(other, text);
}

// Raises the same flag as changed(); otherwise, while linked, each write would be copied over the
// others and the last text would end up on all four sides.
void LinkedSides::write_all(const std::array<std::string, 4>& texts) {
    if (copying_) return;
    Raised copying(copying_);
    for (int side = 0; side < 4; ++side) write_side_(side, texts[static_cast<std::size_t>(side)]);
}

}  // namespace tessiva
