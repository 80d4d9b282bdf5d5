/*
 * Edits a preset's zones in memory and turns pointer, key and command input into undoable steps.
 * zones_ is the working copy: after a change zones_changed writes it back into layout_ and raises
 * revision_, which makes the cached display rectangles stale. An edit copies state(), changes
 * zones_, calls zones_changed and then gives the copy to changed_from, which records a step. A
 * drag spreads that sequence over press, motion and release, so its intermediate positions never
 * reach the history.
 */
#include "core/editor/editor_model.h"

#include <algorithm>
#include <span>

#include "core/common/errors.h"
#include "core/settings/layout_record.h"
#include "core/settings/setting_table.h"
#include "core/settings/settings_document.h"

namespace tessiva {

namespace eg = editor_geometry;

namespace {

std::vector<Rect> all_but(const std::vector<Rect>& zones, std::size_t skipped) {
    std::vector<Rect> others;
    others.reserve(zones.size());
    for (std::size_t i = 0; i < zones.size(); ++i)
        if (i != skipped) others.push_back(zones[i]);
    return others;
}

}  // namespace

std::string_view cursor_for(std::optional<std::string_view> handle) {
    if (!handle) return "arrow";
    if (*handle == "move") return "fleur";
    if (*handle == "n" || *handle == "s") return "sb_v_double_arrow";
    if (*handle == "w" || *handle == "e") return "sb_h_double_arrow";
    if (*handle == "nw") return "top_left_corner";
    if (*handle == "ne") return "top_right_corner";
    if (*handle == "sw") return "bottom_left_corner";
    if (*handle == "se") return "bottom_right_corner";
    return "arrow";
}

EditorModel::EditorModel(std::string preset_name, Json layout, DisplayRecord monitor,
                         std::optional<double> snap_tolerance)
    : preset_name_(std::move(preset_name)),
      layout_(std::move(layout)),
      monitor_(std::move(monitor)),
      snap_tolerance_(snap_tolerance.value_or(default_value(Setting::snap_tolerance).get<double>())) {
    // area_ must be set first, since the minimum below is a share of it.
    area_ = workspace(monitor_.work, layout_);
    const double gap = layout_gap(layout_);
    // The smallest side is 32 pixels plus one scaled gap. With a gap of 8 and a scale of 1.5 that
    // is 44 pixels, or 0.025 of a workspace 1760 pixels wide.
    const double smallest = 32 + gap * monitor_.scale;
    minimum_ = {smallest / area_.w, smallest / area_.h};
    for (const Json& zone : layout_zones(layout_)) zones_.push_back(zone_fractions(zone));
}

void EditorModel::restore(const EditorState& state) {
    zones_ = state.zones;
    // The clamp keeps the index inside the restored list; the empty case is separate because
    // size() - 1 would wrap around.
    selected_ = std::min(state.selected, zones_.empty() ? 0 : zones_.size() - 1);
    guides_ = {};
    zones_changed();
}

// Ends any held-key run even when nothing is recorded, so keyboard has to set nudging_ after this
// call. A change of selection alone makes no step.
void EditorModel::changed_from(EditorState before) {
    nudging_.reset();
    if (before.zones == zones_) return;
    history_.record(std::move(before), state());
}

bool EditorModel::undo() {
    // A drag holds the zone as it was at the press and the state before it; replacing zones_
    // underneath would leave both out of date.
    if (drag_) return false;
    auto before = history_.undo();
    if (!before) return false;
    nudging_.reset();
    restore(*before);
    return true;
}

bool EditorModel::redo() {
    if (drag_) return false;
    auto after = history_.redo();
    if (!after) return false;
    nudging_.reset();
    restore(*after);
    return true;
}

// Has to follow each write to zones_: targets are computed from layout_, and display_rects notices
// a change only through revision_.
void EditorModel::zones_changed() {
    Json records = Json::array();
    for (const Rect& z : zones_) records.push_back(zone_record(z));
    set_layout_zones(layout_, std::move(records));
    ++revision_;
}

Rect EditorModel::zone_rect(std::size_t index) const {
    const Rect& z = zones_.at(index);
    // Subtracting the screen origin turns desktop coordinates into canvas ones. With screen and
    // workspace both starting at x 1920 and a workspace 1920 wide, a zone at 0.5 lands at 960.
    const Rect& s = screen();
    return {area_.x - s.x + z.x * area_.w, area_.y - s.y + z.y * area_.h, z.w * area_.w, z.h * area_.h};
}

const std::vector<Rect>& EditorModel::display_rects() const {
    // rects_revision_ starts empty, so the first call computes even at revision 0.
    if (rects_revision_ == revision_) return rects_;
    rects_.clear();
    try {
        for (const Rect& t : targets(monitor_.work, layout_, false, scale()))
            rects_.push_back({t.x - screen().x, t.y - screen().y, t.w, t.h});
        rects_valid_ = true;
    } catch (const ValidationError&) {
        rects_.clear();
        for (std::size_t i = 0; i < zones_.size(); ++i) rects_.push_back(zone_rect(i));
        rects_valid_ = false;
    }
    // Stamped last, so an exception other than ValidationError leaves the cache stale and the next
    // call tries again.
    rects_revision_ = revision_;
    return rects_;
}

bool EditorModel::targets_valid() const {
    // Called for its side effect: it brings rects_valid_ up to the current revision.
    display_rects();
    return rects_valid_;
}

int EditorModel::hit_tolerance() const {
    // Scale 2 gives 18 pixels; scale 0.5 gives 4.5, which the floor raises to 7.
    return std::max(7, static_cast<int>(round_half_even(9 * scale())));
}

ZoneHit EditorModel::hit_at(double x, double y) const {
    const std::vector<Rect>& rects = display_rects();
    const double tolerance = hit_tolerance();
    auto attempt = [&](std::size_t i) -> std::optional<ZoneHit> {
        if (auto handle = eg::hit_handle(rects[i], x, y, tolerance)) return ZoneHit{i, handle};
        return std::nullopt;
    };
    // The selected zone is tried first, so on an edge shared with a neighbour its own handle is
    // the one grabbed.
    if (selected_ < rects.size())
        if (auto hit = attempt(selected_)) return *hit;
    // The rest go from last to first, so where zones overlap the later one in the list wins.
    for (std::size_t i = rects.size(); i-- > 0;) {
        if (i == selected_) continue;
        if (auto hit = attempt(i)) return *hit;
    }
    return {};
}

std::vector<bool> EditorModel::invalid() const {
    std::vector<bool> result(zones_.size(), false);
    // The failure is not tied to one zone, so all are marked.
    if (!targets_valid()) {
        result.assign(zones_.size(), true);
        return result;
    }
    for (std::size_t i = 0; i < zones_.size(); ++i) result[i] = eg::overlaps(zones_[i], all_but(zones_, i));
    return result;
}

bool EditorModel::any_invalid() const {
    for (bool bad : invalid())
        if (bad) return true;
    return false;
}

bool EditorModel::press(double x, double y) {
    const ZoneHit hit = hit_at(x, y);
    if (!hit.index) return false;
    selected_ = *hit.index;
    drag_ = ZoneDrag{x, y, zones_[selected_], std::string(*hit.handle)};
    // Taken after the selection changed, so undoing the drag leaves the dragged zone selected.
    drag_before_ = state();
    nudging_.reset();
    return true;
}

bool EditorModel::motion(double x, double y, bool alt) {
    if (!drag_) return false;
    const ZoneDrag& d = *drag_;
    // Works from the zone and pointer at the press, not from the previous motion, so rounding and
    // snapping do not build up. A pointer 192 pixels from the press on a 1920 pixel wide workspace
    // gives dx 0.1.
    Rect proposed = eg::transform(d.rect, (x - d.x) / area_.w, (y - d.y) / area_.h, d.handle, minimum_);
    guides_ = {};
    if (!alt) {
        // The tolerance is in pixels and is divided by each side separately, so snapping reaches
        // equally far on both axes. 10 at scale 1.5 is 15 pixels.
        const double tolerance = snap_tolerance_ * scale();
        const std::vector<Rect> others = all_but(zones_, selected_);
        eg::Snapped snapped = eg::magnetic(proposed, others, {tolerance / area_.w, tolerance / area_.h}, d.handle,
                                           minimum_);
        proposed = snapped.zone;
        guides_ = snapped.guides;
    }
    // An unchanged zone keeps the revision, and with it the cached rectangles.
    if (proposed != zones_[selected_]) {
        zones_[selected_] = proposed;
        zones_changed();
    }
    return true;
}

bool EditorModel::release() {
    if (!drag_) return false;
    drag_.reset();
    // A click without movement leaves the zones equal, so changed_from records nothing.
    if (drag_before_) changed_from(std::move(*drag_before_));
    drag_before_.reset();
    return true;
}

void EditorModel::keyboard(ArrowKey key, bool shift, bool repeat) {
    // One press moves by one workspace pixel, for example 1/1920 across.
    double dx = 0, dy = 0;
    switch (key) {
        case ArrowKey::left: dx = -1 / area_.w; break;
        case ArrowKey::right: dx = 1 / area_.w; break;
        case ArrowKey::up: dy = -1 / area_.h; break;
        case ArrowKey::down: dy = 1 / area_.h; break;
    }
    guides_ = {};
    // With Shift only the right and bottom edges move; the top-left corner stays.
    const Rect moved = eg::transform(zones_[selected_], dx, dy, shift ? "se" : eg::move_handle, minimum_);
    if (moved == zones_[selected_]) return;
    EditorState before = state();
    zones_[selected_] = moved;
    zones_changed();
    const std::pair<std::size_t, bool> nudge{selected_, shift};
    // A repeat extends the last step only for the same zone and mode; the direction is not
    // compared. If amend_last declines, the nudge becomes a step of its own.
    if (repeat && nudging_ == nudge && history_.amend_last(state())) return;
    changed_from(std::move(before));
    nudging_ = nudge;
}

void EditorModel::next_zone(int direction) {
    const auto n = static_cast<long long>(zones_.size());
    // Signed arithmetic with a second modulo wraps backwards too: from zone 0 of 3 with direction
    // -1, (-1 + 3) % 3 gives 2. Needs at least one zone.
    selected_ = static_cast<std::size_t>(((static_cast<long long>(selected_) + direction) % n + n) % n);
    guides_ = {};
    nudging_.reset();
}

void EditorModel::add() {
    EditorState before = state();
    // A copy, because the element is overwritten and push_back may move the list while z is still
    // read.
    const Rect z = zones_[selected_];
    // Compares pixels, not fractions: 0.5 of 1920 is 960 and 0.6 of 1000 is 600, so that zone
    // splits side by side. Equal sides do too.
    if (z.w * area_.w >= z.h * area_.h) {
        zones_[selected_] = {z.x, z.y, z.w / 2, z.h};
        zones_.push_back({z.x + z.w / 2, z.y, z.w / 2, z.h});
    } else {
        zones_[selected_] = {z.x, z.y, z.w, z.h / 2};
        zones_.push_back({z.x, z.y + z.h / 2, z.w, z.h / 2});
    }
    selected_ = zones_.size() - 1;
    guides_ = {};
    zones_changed();
    changed_from(std::move(before));
}

bool EditorModel::remove() {
    if (zones_.size() <= 1) return false;
    EditorState before = state();
    zones_.erase(zones_.begin() + static_cast<std::ptrdiff_t>(selected_));
    // The selection passes to the zone that moved into the gap, or to the new last one when the
    // end was removed.
    if (selected_ >= zones_.size()) selected_ = zones_.size() - 1;
    guides_ = {};
    zones_changed();
    changed_from(std::move(before));
    return true;
}

void EditorModel::preset(int columns, int rows) {
    EditorState before = state();
    zones_.clear();
    for (const Json& zone : grid(columns, rows)) zones_.push_back(zone_fractions(zone));
    selected_ = 0;
    guides_ = {};
    zones_changed();
    // Choosing the grid the zones already form adds no step, though the selection still returns to
    // the first zone.
    changed_from(std::move(before));
}

// The rectangles are discarded; the call matters for the exception it throws when the targets do
// not fit.
void EditorModel::check_targets(const Json& layout) const { targets(monitor_.work, layout, false, scale()); }

void EditorModel::set_values(const std::array<std::string, 4>& texts) {
    std::array<double, 4> v{};
    for (std::size_t i = 0; i < 4; ++i) v[i] = field_percent(i, texts[i]) / 100;
    // The new values are tried on a copy, and the checks that may throw come before zones_ is
    // touched, so a rejected entry leaves the model as it was.
    Json candidate = layout_;
    Json zones = layout_zones(layout_);
    zones.at(selected_) = zone_record({v[0], v[1], v[2], v[3]});
    set_layout_zones(candidate, std::move(zones));
    check_targets(validate_layout(candidate));
    EditorState before = state();
    zones_[selected_] = {v[0], v[1], v[2], v[3]};
    guides_ = {};
    zones_changed();
    changed_from(std::move(before));
}

std::array<std::string, 4> EditorModel::values() const {
    const Rect& z = zones_[selected_];
    return {field_text(z.x), field_text(z.y), field_text(z.w), field_text(z.h)};
}

Json EditorModel::validated() const {
    Json checked = validate_layout(layout_);
    // Checks the normalised copy rather than layout_, because that copy is what the caller
    // receives.
    check_targets(checked);
    return checked;
}

std::string EditorModel::hint() const {
    const std::string note = any_invalid()
                                 ? "Zones overlap or are too small. Adjust them before saving."
                                 : "Drag inside or any edge. Alt bypasses alignment; arrows move; Shift + arrows "
                                   "resize. Drag Move to reposition controls.";
    // Zones are counted from 1 for the reader; the escaped bytes are a middle dot in UTF-8.
    return "Zone " + std::to_string(selected_ + 1) + " \xC2\xB7 " + note;
}

}  // namespace tessiva
