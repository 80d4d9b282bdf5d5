#pragma once
// The zone editor's working state, free of any window system: a copy of the
// preset's zones, the selection, the zone drag under way and the alignment
// guides, with every edit the editor offers. Pointer positions are canvas
// pixels (relative to the display's top-left corner); zones are normalised
// to the preset's workspace on that display.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/desktop_types.h"
#include "core/common/json.h"
#include "core/editor/edit_history.h"
#include "core/editor/editor_geometry.h"
#include "core/editor/value_fields.h"
#include "core/layout/geometry.h"

namespace tessiva {

// The cursor names by handle; "arrow" where no zone is under the pointer.
std::string_view cursor_for(std::optional<std::string_view> handle);

struct ZoneDrag {
    double x = 0;          // pointer at the press, canvas pixels
    double y = 0;
    Rect rect;             // the zone at the press, normalised
    std::string handle;
};

struct ZoneHit {
    std::optional<std::size_t> index;
    std::optional<std::string_view> handle;
};

enum class ArrowKey { left, right, up, down };

class EditorModel {
public:
    // layout: the preset to edit (copied); snap_tolerance: the settings
    // document's value in pixels, absent for the default 10.
    EditorModel(std::string preset_name, Json layout, DisplayRecord monitor,
                std::optional<double> snap_tolerance = std::nullopt);

    const std::string& preset_name() const { return preset_name_; }
    // The edited preset with the current zones.
    const Json& layout() const { return layout_; }
    const DisplayRecord& monitor() const { return monitor_; }
    const Rect& screen() const { return monitor_.screen; }
    // The preset's workspace on the display, not expanded.
    const Rect& area() const { return area_; }
    double scale() const { return monitor_.scale; }
    editor_geometry::MinimumSize minimum() const { return minimum_; }

    const std::vector<Rect>& zones() const { return zones_; }
    std::size_t selected() const { return selected_; }
    const std::optional<ZoneDrag>& drag() const { return drag_; }
    const editor_geometry::Guides& guides() const { return guides_; }
    // Grows on every change of the zones, so drawings can tell what is stale.
    std::size_t revision() const { return revision_; }

    // A zone on the canvas without gaps.
    Rect zone_rect(std::size_t index) const;
    // Where windows would go (the zone targets on the canvas), or the
    // zone_rect of every zone when a target would be under 32 pixels.
    const std::vector<Rect>& display_rects() const;
    // False when the zone targets cannot be computed.
    bool targets_valid() const;
    // Pixels around a zone's edges that still grab them.
    int hit_tolerance() const;
    ZoneHit hit_at(double x, double y) const;
    // Zones drawn as invalid: overlapping another, or all of them when a
    // target would be too small.
    std::vector<bool> invalid() const;
    bool any_invalid() const;

    // --- pointer and keys ---
    // Selects the zone under the pointer and starts dragging it; false (and
    // nothing changes) outside every zone.
    bool press(double x, double y);
    // Moves or resizes the dragged zone; alt skips magnetic alignment.
    // False when no drag is under way.
    bool motion(double x, double y, bool alt);
    // Ends the zone drag, which is one step of the history when it changed
    // the zone; false when no drag was under way.
    bool release();
    // repeat: the key is held down (auto-repeat); a held key is one step.
    void keyboard(ArrowKey key, bool shift, bool repeat = false);
    void next_zone(int direction);

    // --- commands ---
    // Splits the selected zone along its longer side on screen and selects
    // the new half.
    void add();
    // False (and nothing changes) when only one zone is left.
    bool remove();
    void preset(int columns, int rows);
    // The four field texts (percent) become the selected zone when each is
    // within its field's bounds and the preset stays valid; throws
    // ValidationError (nothing changes) otherwise.
    void set_values(const std::array<std::string, 4>& texts);
    // The selected zone in percent with three decimals, field order.
    std::array<std::string, 4> values() const;
    // The preset as Save stores it: validated and normalised, with targets
    // that fit. Throws ValidationError or ConversionError.
    Json validated() const;

    // "Zone {n} · {note}" and whether it is the warning.
    std::string hint() const;

    // --- history of this session ---
    // Each change of the zones is one step; undo and redo restore the zones
    // and the selection of that step. False (nothing changes) when there is
    // nothing to undo or redo, or while a zone drag is under way.
    bool undo();
    bool redo();
    bool can_undo() const { return history_.can_undo(); }
    bool can_redo() const { return history_.can_redo(); }

private:
    EditorState state() const { return {zones_, selected_}; }
    void restore(const EditorState& state);
    // Records the change from before to now as one step, when the zones changed.
    void changed_from(EditorState before);
    void zones_changed();
    void check_targets(const Json& layout) const;

    std::string preset_name_;
    Json layout_;
    DisplayRecord monitor_;
    Rect area_;
    editor_geometry::MinimumSize minimum_;
    double snap_tolerance_;
    std::vector<Rect> zones_;
    std::size_t selected_ = 0;
    std::optional<ZoneDrag> drag_;
    editor_geometry::Guides guides_;
    std::size_t revision_ = 0;
    EditHistory history_;
    std::optional<EditorState> drag_before_;
    // The zone and mode (Shift) of the last nudge, while a held key may extend it.
    std::optional<std::pair<std::size_t, bool>> nudging_;
    // display_rects for the current revision
    mutable std::optional<std::size_t> rects_revision_;
    mutable std::vector<Rect> rects_;
    mutable bool rects_valid_ = true;
};

}  // namespace tessiva
