/*
 * Carries a preset to editable texts and back. spacing_values fills gaps with defaults and turns
 * numbers into text; checked_spacing puts those texts into a copy of the stored preset and has it
 * validated. LinkedSides separately spreads one side's text to the other three through a callback.
 */
#include "shell/settings_views/spacing_draft.h"

#include <cmath>
#include <cstdio>

#include "core/layout/geometry.h"
#include "core/settings/settings_document.h"

namespace tessiva {

std::string general_number(double value) {
    // %g turns 12.50 into "12.5", but also 1234567 into "1.23457e+06"; 64 bytes hold any such
    // result.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%g", value);
    return buffer;
}

namespace {

std::string number_text(const Json& value) {
    if (value.is_number()) return general_number(value.get<double>());
    // Taken as it is, because dump() would put quotes around the text.
    if (value.is_string()) return value.get<std::string>();
    return value.dump();
}

bool flag(const Json& preset, const char* key, bool fallback) {
    // The fallback serves only a missing key; a stored value that is not truthy gives false.
    return preset.contains(key) ? truthy(preset.at(key)) : fallback;
}

}  // namespace

SpacingValues spacing_values(const Json& preset, const std::string& display_id) {
    SpacingValues v;
    v.monitor = display_id;
    const Json margins = preset.value("margins", Json::object());
    for (std::size_t i = 0; i < kMarginKeys.size(); ++i)
        v.margins[i] = margins.contains(kMarginKeys[i]) ? number_text(margins.at(kMarginKeys[i])) : "0";
    v.gap = preset.contains("gap") ? number_text(preset.at("gap")) : "0";
    v.protect = flag(preset, "protect", true);
    v.together = flag(preset, "together", false);
    v.expand_outer = flag(preset, "expand_outer", true);
    v.expand_inner = flag(preset, "expand_inner", false);
    return v;
}

std::array<std::string, 4> default_margin_texts() {
    const Json preset = defaults()["layouts"]["My workspace"];
    return spacing_values(preset, "").margins;
}

std::string default_gap_text() { return spacing_values(defaults()["layouts"]["My workspace"], "").gap; }

std::vector<std::string> display_choices(const std::vector<DisplayRecord>& displays) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < displays.size(); ++i) {
        const Rect& s = displays[i].screen;
        // Numbering starts at 1, and sizes lose their fraction without rounding: a width of 1919.6
        // shows as 1919.
        out.push_back("Display " + std::to_string(i + 1) + " \xE2\x80\x94 " +
                      std::to_string(static_cast<long long>(std::trunc(s.w))) + " \xC3\x97 " +
                      std::to_string(static_cast<long long>(std::trunc(s.h))));
    }
    return out;
}

Json checked_spacing(const Json& stored, const SpacingValues& values, const DisplayRecord& display) {
    Json candidate = stored;
    Json margins = Json::object();
    // The margins and the gap go in as typed texts; no number is parsed before validate_layout.
    for (std::size_t i = 0; i < kMarginKeys.size(); ++i) margins[kMarginKeys[i]] = values.margins[i];
    candidate["margins"] = std::move(margins);
    candidate["gap"] = values.gap;
    candidate["monitor"] = values.monitor;
    candidate["protect"] = values.protect;
    candidate["together"] = values.together;
    candidate["expand_outer"] = values.expand_outer;
    candidate["expand_inner"] = values.expand_inner;
    Json checked = validate_layout(candidate);
    // Called only for the exception it may throw; the targets are dropped. It takes the validated
    // preset, so validation has to come first.
    targets(display.work, checked, false, display.scale);
    return checked;
}

void LinkedSides::changed(int side, const std::string& text) {
    if (!linked_ || copying_) return;
    copying_ = true;
    // Clears the flag on every way out. If write_side_ threw and the flag stayed set, later
    // changes would no longer be copied.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{copying_};
    for (int other = 0; other < 4; ++other)
        if (other != side) write_side_(other, text);
}

}  // namespace tessiva
