/*
 * Shows drop zones on two surfaces, one with the zones of a display and one laid over the hovered
 * zone. show() redraws a surface only when its signature differs from what was last drawn, then
 * positions and shows it. hide() keeps images and signatures for reuse, while close() is final.
 */
#include "shell/desktop_gestures_overlay.h"

namespace tessiva {

namespace {

double display_scale(const DisplayRecord& monitor) { return monitor.scale > 0 ? monitor.scale : 1; }

}  // namespace

ZoneOverlay::ZoneOverlay(const OverlaySurfaceFactory& make_surface)
    : surface_(make_surface(ZONES_SURFACE_TITLE)), hover_surface_(make_surface(TARGET_SURFACE_TITLE)) {}

ZoneOverlay::~ZoneOverlay() {
    try {
        // An exception leaving a destructor would end the program.
        close();
    } catch (...) {
    }
}

void ZoneOverlay::show(const DisplayRecord& monitor, const std::vector<Rect>& rectangles, const OverlayStyle& style,
                       std::optional<std::size_t> hovered, double opacity) {
    if (closed_) return;
    const double scale = display_scale(monitor);
    const OverlayMetrics metrics = overlay_metrics(style, scale);

    BaseSignature wanted{monitor.screen, rectangles, style, metrics.outline_width, metrics.radius};
    if (signature_ != wanted) {
        // A failed set_image leaves the surface without pixels, so the old
        // signature must not survive it.
        signature_.reset();
        surface_->set_image(overlay_base_image(monitor, rectangles, style, scale));
        signature_ = std::move(wanted);
    }
    surface_->show(monitor.screen.x, monitor.screen.y, opacity);

    // An index beyond the list counts as no hover.
    if (hovered && *hovered < rectangles.size()) {
        const Rect& r = rectangles[*hovered];
        // Holds the size but not the position, so moving between two equally large zones only
        // moves the surface.
        HoverSignature hover{r.w, r.h, style.fill, style.border, metrics.outline_width, metrics.radius};
        if (hover_signature_ != hover) {
            hover_signature_.reset();
            hover_surface_->set_image(overlay_hover_image(r, style, scale));
            hover_signature_ = hover;
        }
        hover_surface_->show(r.x, r.y, opacity);
    } else {
        hover_surface_->hide();
    }
    visible_ = true;
}

void ZoneOverlay::hide() {
    if (closed_) return;
    surface_->hide();
    hover_surface_->hide();
    visible_ = false;
}

void ZoneOverlay::close() {
    if (closed_) return;
    // Set first, so later calls to show(), hide() or close() return at once.
    closed_ = true;
    visible_ = false;
    surface_->close();
    hover_surface_->close();
}

}  // namespace tessiva
