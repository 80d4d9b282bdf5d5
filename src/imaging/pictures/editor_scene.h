#pragma once
// The editor's canvas as layers over the frozen desktop, composed into a
// 32-bit pixel buffer region by region: the shade, the zone patches in zone
// order, the zone numbers, the selected zone's handles, the alignment guides
// and the panels' rounded surfaces. Replacing the content reports only the
// boxes whose pixels can have changed, so a drag step recomposes a few thin
// strips instead of the display.

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "imaging/pictures/editor_pictures.h"
#include "imaging/raster/raster.h"

namespace tessiva {

struct SceneLabel {
    int x = 0;  // top-left corner on the canvas
    int y = 0;
    Rgb ink;
    std::shared_ptr<const Mask> coverage;  // the text's coverage, 0-255
    friend bool operator==(const SceneLabel&, const SceneLabel&) = default;
};

struct SceneHandle {
    int x = 0;  // centre pixel
    int y = 0;
    friend bool operator==(const SceneHandle&, const SceneHandle&) = default;
};

struct SceneGuide {
    bool vertical = true;
    int position = 0;  // x of a vertical line, y of a horizontal one
    friend bool operator==(const SceneGuide&, const SceneGuide&) = default;
};

struct ScenePanel {
    int x = 0;
    int y = 0;
    std::shared_ptr<const Image> surface;  // straight alpha
    friend bool operator==(const ScenePanel&, const ScenePanel&) = default;
};

struct SceneContent {
    std::vector<std::shared_ptr<const ZonePatch>> zones;  // zone order; null: not shown
    std::vector<SceneLabel> labels;
    std::vector<SceneHandle> handles;
    int handle_radius = 3;
    Rgb handle_fill;
    std::vector<SceneGuide> guides;
    Rgb guide_ink;
    std::vector<ScenePanel> panels;
};

class EditorScene {
public:
    // shade and tint: the blended desktop, both of the display's size.
    EditorScene(std::shared_ptr<const ScenePixels> shade, std::shared_ptr<const ScenePixels> tint);

    int width() const { return shade_->width; }
    int height() const { return shade_->height; }
    const ScenePixels& tint() const { return *tint_; }
    const SceneContent& content() const { return content_; }

    // Takes the new content; returns the boxes (clipped to the canvas) whose
    // pixels may differ from the previous content's.
    std::vector<PixelBox> update(SceneContent next);
    // Composes the region into target, a width() x height() buffer with
    // `stride` pixels per row (top row first).
    void render(PixelBox region, std::uint32_t* target, int stride) const;

private:
    PixelBox clip(PixelBox box) const;
    void shape_handles();

    std::shared_ptr<const ScenePixels> shade_;
    std::shared_ptr<const ScenePixels> tint_;
    SceneContent content_;
    // A handle's rows from the top of its box: how far its black ring and
    // its filled disc reach either side of the centre (-1: not at all).
    std::vector<std::pair<int, int>> handle_rows_;
};

// Boxes that hold every pixel that differs between two patches of one zone
// (shown or not, tint or ink), found band by band of rows: a moved edge
// gives a strip as wide as the move and the outline, and a box per corner.
std::vector<PixelBox> patch_change(const ZonePatch& before, const ZonePatch& after);

}  // namespace tessiva
