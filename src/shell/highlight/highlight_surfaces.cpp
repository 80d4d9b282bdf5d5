/*
 * Caches in two stages: the layout's signature decides whether the shared template is drawn again,
 * then each surface's own signature decides whether its image is cut again. Hiding touches neither
 * cache. Closing is final and turns later show and hide calls into no-ops.
 */
#include "shell/highlight/highlight_surfaces.h"

namespace tessiva {

HighlightSurfaces::HighlightSurfaces(const OverlaySurfaceFactory& make_surface) {
    for (auto& surface : surfaces_) surface = make_surface(HIGHLIGHT_SURFACE_TITLE);
}

HighlightSurfaces::~HighlightSurfaces() {
    try {
        // An exception must not leave a destructor, so an error from closing is dropped here.
        close();
    } catch (...) {
    }
}

void HighlightSurfaces::show(const Rect& window, const HighlightStyle& style, double scale) {
    if (closed_) return;
    const std::optional<HighlightLayout> layout = highlight_layout(window, style, scale);
    if (!layout) {
        hide();
        return;
    }
    // The signature is stored after the template, so a drawing that throws is tried again on the
    // next call.
    if (signature_ != layout->signature) {
        template_ = highlight_template_for(layout->signature);
        signature_ = layout->signature;
    }
    for (int i = 0; i < HIGHLIGHT_PIECES; ++i) {
        const HighlightPiecePlace& place = layout->pieces[i];
        OverlaySurfacePort& surface = *surfaces_[i];
        if (!place.shown()) {
            surface.hide();
            continue;
        }
        const ImageSignature wanted{*signature_, place.width, place.height};
        if (image_signatures_[i] != wanted) {
            image_signatures_[i].reset();  // a failed set_image leaves no image we can vouch for
            surface.set_image(highlight_piece(template_, place));
            image_signatures_[i] = wanted;
        }
        surface.show(place.x, place.y, 255);
    }
}

void HighlightSurfaces::hide() {
    if (closed_) return;
    for (auto& surface : surfaces_) surface->hide();
}

void HighlightSurfaces::close() {
    if (closed_) return;
    closed_ = true;
    for (auto& surface : surfaces_) surface->close();
}

}  // namespace tessiva
