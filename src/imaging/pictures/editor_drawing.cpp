/*
 * Turns the editor's model into scene content, converting zone rectangles to whole canvas pixels.
 * Patches come from a per-index cache that the caller keeps between calls, so an unchanged zone
 * hands back the same patch object. The space a panel must leave free is worked out with the same
 * offsets and rounding as the drawing, so the two must change together.
 */
#include "imaging/pictures/editor_drawing.h"

#include <algorithm>

#include "imaging/raster/rounding.h"

namespace tessiva {

// The slot is replaced rather than altered, so a scene still holding the old patch keeps it
// intact. The counter rises for stretched patches as well as for newly drawn ones.
std::shared_ptr<const ZonePatch> ZonePatches::get(std::size_t index, const ZonePatchKey& key) {
    if (index >= patches_.size()) patches_.resize(index + 1);
    auto& slot = patches_[index];
    if (!slot || !(slot->key == key)) {
        // A drag changes a box, not its rounding: the patch it had gives the
        // new one without drawing the corners again.
        std::shared_ptr<const ZonePatch> next = slot ? stretched_patch(*slot, key) : nullptr;
        slot = next ? std::move(next) : zone_patch(key);
        ++builds_;
    }
    return slot;
}

void ZonePatches::truncate(std::size_t count) {
    if (patches_.size() > count) patches_.resize(count);
}

// Clockwise from the top-left corner. The right and bottom centres lie on the exclusive edge, one
// pixel past the zone's last column or row.
std::vector<SceneHandle> handle_centres(const Rect& r) {
    const int left = round_even_int(r.x), right = round_even_int(r.right());
    const int top = round_even_int(r.y), bottom = round_even_int(r.bottom());
    const int cx = round_even_int(r.x + r.w / 2), cy = round_even_int(r.y + r.h / 2);
    return {{left, top}, {cx, top}, {right, top}, {right, cy}, {right, bottom}, {cx, bottom}, {left, bottom},
            {left, cy}};
}

namespace {

// The floor of 3 keeps handles visible at small scales: 0.5 gives 2, raised to 3, while 1.5 gives
// 6.
int handle_radius(double scale) { return std::max(3, round_even_int(4 * scale)); }

}  // namespace

PanelMarks panel_marks(const EditorModel& model, const LabelSource& labels) {
    const double scale = model.scale();
    PanelMarks marks;
    marks.zones = model.display_rects();
    for (std::size_t i = 0; i < marks.zones.size(); ++i) {
        const Rect& r = marks.zones[i];
        // Without a coverage picture the label has size 0 but is still added, so labels and zones
        // share indices.
        const auto coverage = labels ? labels(std::to_string(i + 1)) : nullptr;
        const double w = coverage ? coverage->width() : 0, h = coverage ? coverage->height() : 0;
        marks.labels.push_back({static_cast<double>(round_even_int(r.x + 12 * scale)),
                                static_cast<double>(round_even_int(r.y + 10 * scale)), w, h});
    }
    marks.handle_radius = handle_radius(scale);
    marks.clearance = std::max(1, round_even_int(2 * scale));
    return marks;
}

SceneContent draw_editor(const EditorModel& model, const OverlayStyle& style, int canvas_width, int canvas_height,
                         ZonePatches& patches, const LabelSource& labels, std::vector<ScenePanel> panels) {
    const double scale = model.scale();
    const std::vector<Rect>& rects = model.display_rects();
    const std::vector<bool> invalid = model.invalid();
    patches.truncate(rects.size());

    SceneContent scene;
    const double radius = style.corner_radius * scale;
    const int border = std::max(1, round_even_int(style.border_width * scale));
    for (std::size_t i = 0; i < rects.size(); ++i) {
        const Rect& r = rects[i];
        // Clipped to the canvas. On a canvas 1920 wide, a zone from 1930 to 2100 becomes 1930 to
        // 1920, a negative width, and gets a null entry below; that keeps later zones at their own
        // index, by which scenes are compared.
        const PixelBox box{std::max(0, round_even_int(r.x)), std::max(0, round_even_int(r.y)),
                           std::min(canvas_width, round_even_int(r.right())),
                           std::min(canvas_height, round_even_int(r.bottom()))};
        // The ink is part of the key, so a zone turning invalid gets a new patch even if its box
        // stays put.
        const Rgb ink = invalid[i] ? INVALID_INK : style.border;
        scene.zones.push_back(box.width() > 0 && box.height() > 0 ? patches.get(i, {box, radius, border, ink})
                                                                   : nullptr);
        if (labels)
            scene.labels.push_back({round_even_int(r.x + 12 * scale), round_even_int(r.y + 10 * scale), ink,
                                    labels(std::to_string(i + 1))});
    }
    // A selected index past the last zone means no selection, which leaves the handles empty.
    if (model.selected() < rects.size()) scene.handles = handle_centres(rects[model.selected()]);
    scene.handle_radius = handle_radius(scale);
    scene.handle_fill = style.border;
    const Rect& area = model.area();
    const Rect& screen = model.screen();
    // Guides are fractions of the area, moved to the canvas by subtracting the screen's origin.
    // With an area 1920 wide starting at the screen's left, 1.0 gives 1920, clamped to 1919 so the
    // line stays on the canvas.
    if (auto gx = model.guides().vertical)
        scene.guides.push_back({true, std::clamp(round_even_int(area.x - screen.x + *gx * area.w), 0, canvas_width - 1)});
    if (auto gy = model.guides().horizontal)
        scene.guides.push_back(
            {false, std::clamp(round_even_int(area.y - screen.y + *gy * area.h), 0, canvas_height - 1)});
    scene.guide_ink = style.border;
    scene.panels = std::move(panels);
    return scene;
}

}  // namespace tessiva
