#pragma once
// What the editor draws for its model: each zone's patch (rebuilt only when
// its box, radius, outline width or ink changes), its number, the selected
// zone's eight handles and the alignment guides, as scene content.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/editor/editor_model.h"
#include "core/editor/panel_placement.h"
#include "imaging/pictures/editor_scene.h"
#include "imaging/pictures/zone_overlay_pictures.h"

namespace tessiva {

inline constexpr Rgb INVALID_INK{0xe3, 0x4b, 0x4b};

// The patches of the zones by index, with the key each was built for.
class ZonePatches {
public:
    std::shared_ptr<const ZonePatch> get(std::size_t index, const ZonePatchKey& key);
    // Forgets the patches of indices from count on.
    void truncate(std::size_t count);
    void clear() { patches_.clear(); }
    std::size_t size() const { return patches_.size(); }
    // How many patches were built so far.
    std::size_t builds() const { return builds_; }

private:
    std::vector<std::shared_ptr<const ZonePatch>> patches_;
    std::size_t builds_ = 0;
};

// The coverage picture of a zone number's text.
using LabelSource = std::function<std::shared_ptr<const Mask>(const std::string& text)>;

// The scene for the model on a canvas of the screenshot's size; panels are
// passed through unchanged.
SceneContent draw_editor(const EditorModel& model, const OverlayStyle& style, int canvas_width, int canvas_height,
                         ZonePatches& patches, const LabelSource& labels, std::vector<ScenePanel> panels);

// The selected zone's handle centres in HANDLES order.
std::vector<SceneHandle> handle_centres(const Rect& zone);

// What draw_editor shows of every zone that a panel must not hide: its
// outline, its number and where its handles are drawn once it is selected.
PanelMarks panel_marks(const EditorModel& model, const LabelSource& labels);

}  // namespace tessiva
