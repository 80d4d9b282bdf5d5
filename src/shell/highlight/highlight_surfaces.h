#pragma once
// The active-window highlight kept in step with a window: eight click-through
// surfaces, four corners and four strips, cut from one small template.
// Moving the window only moves the surfaces; a new width rebuilds the top
// and bottom strips, a new height the left and right ones; the template and
// the corners are rebuilt only when the style, the scale or a window small
// enough to shrink them changes. UI thread only.

#include <array>
#include <memory>
#include <optional>
#include <utility>

#include "core/layout/geometry.h"
#include "imaging/pictures/highlight_layout.h"
#include "imaging/raster/raster.h"
#include "shell/gestures/zone_overlay.h"

namespace tessiva {

inline constexpr const char* HIGHLIGHT_SURFACE_TITLE = "Tessiva focus";

class HighlightSurfaces {
public:
    // Creates the eight surfaces in piece order; an error from any of them
    // propagates.
    explicit HighlightSurfaces(const OverlaySurfaceFactory& make_surface);
    ~HighlightSurfaces();
    HighlightSurfaces(const HighlightSurfaces&) = delete;
    HighlightSurfaces& operator=(const HighlightSurfaces&) = delete;

    // Frames a window's visible bounds (desktop pixels). Surface errors
    // propagate; a piece whose image could not be set is rebuilt next time.
    void show(const Rect& window, const HighlightStyle& style, double scale = 1);
    // Keeps every image, so showing the same frame again draws nothing.
    void hide();
    void close();

    bool closed() const { return closed_; }
    // The template's signature, absent before the first one is drawn.
    const std::optional<HighlightTemplateSignature>& signature() const { return signature_; }

private:
    // What a surface's image shows: the template it was cut from and its size.
    struct ImageSignature {
        HighlightTemplateSignature from;
        int width = 0, height = 0;
        friend bool operator==(const ImageSignature&, const ImageSignature&) = default;
    };

    std::array<std::unique_ptr<OverlaySurfacePort>, HIGHLIGHT_PIECES> surfaces_;
    std::optional<HighlightTemplateSignature> signature_;
    Image template_;
    std::array<std::optional<ImageSignature>, HIGHLIGHT_PIECES> image_signatures_;
    bool closed_ = false;
};

}  // namespace tessiva
