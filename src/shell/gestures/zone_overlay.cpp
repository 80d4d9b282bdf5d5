#include "shell/gestures/zone_overlay.h"

#include "core/gestures/zone_span.h"
#include "imaging/pictures/zone_span_picture.h"

namespace tessiva {

namespace {

double display_scale(const DisplayRecord& monitor) { return monitor.scale > 0 ? monitor.scale : 1; }

}  // namespace

ZoneOverlay::ZoneOverlay(const OverlaySurfaceFactory& make_surface)
    : surface_(make_surface(ZONES_SURFACE_TITLE)), hover_surface_(make_surface(TARGET_SURFACE_TITLE)) {}

ZoneOverlay::~ZoneOverlay() {
    try {
        close();
    } catch (...) {
    }
}

void ZoneOverlay::show(const DisplayRecord& monitor, const std::vector<Rect>& rectangles, const OverlayStyle& style,
                       const std::vector<std::size_t>& lit, double opacity) {
    std::vector<int> chosen;
    for (std::size_t index : lit)
        if (index < rectangles.size()) chosen.push_back(static_cast<int>(index));
    if (chosen.size() < 2) {
        show(monitor, rectangles, style,
             chosen.empty() ? std::nullopt : std::optional<std::size_t>(static_cast<std::size_t>(chosen.front())),
             opacity);
        return;
    }
    if (closed_) return;
    const double scale = display_scale(monitor);
    const OverlayMetrics metrics = overlay_metrics(style, scale);
    ensure_base_image(monitor, rectangles, style, metrics, scale);
    surface_->show(monitor.screen.x, monitor.screen.y, opacity);

    const Rect bounds = *span_bounds(rectangles, chosen);
    HoverSignature hover{bounds.w, bounds.h, style.fill, style.border, metrics.outline_width, metrics.radius, {}};
    for (int index : chosen) {
        Rect r = rectangles[static_cast<std::size_t>(index)];
        r.x -= bounds.x;
        r.y -= bounds.y;
        hover.lit.push_back(r);
    }
    if (hover_signature_ != hover) {
        hover_signature_.reset();
        hover_surface_->set_runs(overlay_span_runs(bounds, hover.lit, style, scale));
        hover_signature_ = std::move(hover);
    }
    hover_surface_->show(bounds.x, bounds.y, opacity);
    visible_ = true;
}

void ZoneOverlay::show(const DisplayRecord& monitor, const std::vector<Rect>& rectangles, const OverlayStyle& style,
                       std::optional<std::size_t> hovered, double opacity) {
    if (closed_) return;
    const double scale = display_scale(monitor);
    const OverlayMetrics metrics = overlay_metrics(style, scale);

    ensure_base_image(monitor, rectangles, style, metrics, scale);
    surface_->show(monitor.screen.x, monitor.screen.y, opacity);

    if (hovered && *hovered < rectangles.size()) {
        const Rect& r = rectangles[*hovered];
        HoverSignature hover{r.w, r.h, style.fill, style.border, metrics.outline_width, metrics.radius, {}};
        if (hover_signature_ != hover) {
            hover_signature_.reset();
            hover_surface_->set_runs(overlay_hover_runs(r, style, scale));
            hover_signature_ = hover;
        }
        hover_surface_->show(r.x, r.y, opacity);
    } else {
        hover_surface_->hide();
    }
    visible_ = true;
}

bool ZoneOverlay::prepare(const DisplayRecord& monitor, const std::vector<Rect>& rectangles,
                          const OverlayStyle& style) {
    if (closed_) return false;
    const double scale = display_scale(monitor);
    return ensure_base_image(monitor, rectangles, style, overlay_metrics(style, scale), scale);
}

bool ZoneOverlay::ensure_base_image(const DisplayRecord& monitor, const std::vector<Rect>& rectangles,
                                    const OverlayStyle& style, const OverlayMetrics& metrics, double scale) {
    if (signature_ && signature_->screen == monitor.screen && signature_->zones == rectangles &&
        signature_->style == style && signature_->outline_width == metrics.outline_width &&
        signature_->radius == metrics.radius)
        return false;  // compared in place: an idle check copies nothing
    // A failed set_image leaves the surface without pixels, so the old
    // signature must not survive it.
    signature_.reset();
    surface_->set_runs(overlay_base_runs(monitor, rectangles, style, scale));
    signature_ = BaseSignature{monitor.screen, rectangles, style, metrics.outline_width, metrics.radius};
    return true;
}

void ZoneOverlay::hide() {
    if (closed_) return;
    surface_->hide();
    hover_surface_->hide();
    visible_ = false;
}

bool ZoneOverlay::release_base_image() {
    if (closed_ || visible_ || !signature_) return false;
    signature_.reset();
    surface_->release_image();
    return true;
}

void ZoneOverlay::close() {
    if (closed_) return;
    closed_ = true;
    visible_ = false;
    surface_->close();
    hover_surface_->close();
}

}  // namespace tessiva
