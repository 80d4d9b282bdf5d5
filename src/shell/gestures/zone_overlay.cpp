/*
 * Draws a display's zones on layered surfaces and redraws as little as it can while the lit zones
 * change. A show first brings the base image in line with its arguments, then lights nothing, one
 * zone on the hover surface, or a span on a pool of small surfaces, falling back to the hover
 * surface when a span cannot be split. Signatures record what the surfaces hold; they are cleared
 * before a redraw and set after it, so an exception midway means a fresh draw next time. Hiding
 * keeps pixels, releasing drops base and span pictures, and closing is final.
 */
#include "shell/gestures/zone_overlay.h"

#include <algorithm>

#include "core/gestures/zone_span.h"
#include "imaging/pictures/zone_span_picture.h"

namespace tessiva {

namespace {

// A scale of zero or below counts as 1, so sizes are not multiplied by an unusable factor.
double display_scale(const DisplayRecord& monitor) { return monitor.scale > 0 ? monitor.scale : 1; }

// Span surfaces kept at most; past it the least recently used is drawn over.
constexpr std::size_t MAX_SPAN_SURFACES = 24;
// Spans whose pieces are kept for a swing back.
constexpr std::size_t SPAN_LAYOUTS_KEPT = 4;

// The width is widened before the multiplication, so the product is worked out in long long.
long long pixels_of(const RunLengthImage& picture) {
    return static_cast<long long>(picture.width()) * picture.height();
}

}  // namespace

// The factory is kept as well as used here, because place_span makes further surfaces later.
// Members are initialised in the order the class declares them, so that order decides which
// surface is made first.
ZoneOverlay::ZoneOverlay(const OverlaySurfaceFactory& make_surface)
    : surface_(make_surface(ZONES_SURFACE_TITLE)),
      hover_surface_(make_surface(TARGET_SURFACE_TITLE)),
      make_surface_(make_surface) {}

// An exception leaving a destructor would end the program, so errors from closing the surfaces are
// swallowed here. Call close directly to see them.
ZoneOverlay::~ZoneOverlay() {
    try {
        close();
    } catch (...) {
    }
}

// Indices outside the rectangles are dropped first, and fewer than two left go to the single-zone
// overload. With three zones, lit {0, 9} becomes {0} and is shown as a plain hovered zone.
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

    // At least two in-range indices remain here, which the unchecked dereference relies on.
    const Rect bounds = *span_bounds(rectangles, chosen);
    HoverSignature hover{bounds.w, bounds.h, style.fill, style.border, metrics.outline_width, metrics.radius, {}};
    for (int index : chosen) {
        // Zones are stored relative to the union, so a span of the same shape elsewhere has an
        // equal signature and its union picture only needs moving. With bounds.x at 100, zones at
        // x 100 and 500 become 0 and 400.
        Rect r = rectangles[static_cast<std::size_t>(index)];
        r.x -= bounds.x;
        r.y -= bounds.y;
        hover.lit.push_back(r);
    }
    // The key adds the position that the signature leaves out, since the pieces are laid out in
    // desktop coordinates. It takes a copy of hover, which is moved from further down.
    SpanKey key{bounds, hover};
    if (span_key_ != key) {
        // Cleared until the new span is fully placed; if a surface throws on the way, the next
        // show does not take the span for finished.
        span_key_.reset();
        // Each zone on its own surface with its hover image, the frame in
        // thin pieces: a hover change then draws no union-sized picture. The
        // pieces of the last few spans are kept, so a swing back only looks
        // them up.
        auto known = std::find_if(span_layouts_.begin(), span_layouts_.end(),
                                  [&](const SpanLayout& layout) { return layout.key == key; });
        if (known == span_layouts_.end()) {
            auto frame = overlay_span_frame(bounds, hover.lit, style, scale);
            // A span with no split frame, or with too many pieces, stays on the hover surface as
            // one picture. With 4 frame pieces, 20 zones make 24 and are split, while 21 make 25
            // and are not.
            if (frame && chosen.size() + frame->size() <= MAX_SPAN_SURFACES) {
                SpanLayout layout{key, {}};
                for (int index : chosen) {
                    const Rect& r = rectangles[static_cast<std::size_t>(index)];
                    // A zone's picture is identified by size and style, not position, so two zones
                    // of equal size can use each other's surface. Frame pieces have no zone
                    // signature and are compared by their runs.
                    layout.pieces.push_back({SpanPicture{HoverSignature{r.w, r.h, style.fill, style.border,
                                                                        metrics.outline_width, metrics.radius, {}},
                                                         RunLengthImage(0, 0)},
                                             r, r.x, r.y});
                }
                for (SpanFramePiece& piece : *frame)
                    layout.pieces.push_back({SpanPicture{std::nullopt, std::move(piece.picture)}, Rect{},
                                             bounds.x + piece.x, bounds.y + piece.y});
                // The list runs from latest to oldest, so the last entry is the one to drop.
                // Inserting invalidates iterators, which is why known is taken again afterwards.
                if (span_layouts_.size() >= SPAN_LAYOUTS_KEPT) span_layouts_.pop_back();
                span_layouts_.insert(span_layouts_.begin(), std::move(layout));
                known = span_layouts_.begin();
            }
        } else if (known != span_layouts_.begin()) {
            // Moves the found layout to the front and keeps the others in order: A, B, C with C
            // found becomes C, A, B.
            std::rotate(span_layouts_.begin(), known, known + 1);
            known = span_layouts_.begin();
        }
        if (known != span_layouts_.end()) {
            hover_surface_->hide();
            place_span(known->pieces, style, scale, monitor.screen);
            span_split_ = true;
        } else {
            hide_span();
            // This signature is shared with the single-zone show. A span's lit list is not empty
            // and a single zone's is, so one is not mistaken for the other.
            if (hover_signature_ != hover) {
                hover_signature_.reset();
                hover_surface_->set_runs(overlay_span_runs(bounds, hover.lit, style, scale));
                hover_signature_ = std::move(hover);
            }
            span_split_ = false;
        }
        span_key_ = std::move(key);
    }
    // Runs even when the span is unchanged, so a fade reaches the surfaces with its new opacity
    // without placing anything again.
    if (span_split_) {
        for (SpanSlot& slot : span_slots_)
            if (slot.showing) slot.surface->show(slot.at->first, slot.at->second, opacity);
    } else {
        hover_surface_->show(bounds.x, bounds.y, opacity);
    }
    visible_ = true;
}

void ZoneOverlay::place_span(const std::vector<SpanPiece>& pieces, const OverlayStyle& style, double scale,
                             const Rect& screen) {
    // Serves as the clock for the least recently used choice: slots taken in this call are stamped
    // with this number below.
    ++span_changes_;
    // Minus one marks a piece without a slot yet; taken stops two pieces from sharing one slot.
    std::vector<int> slot_of(pieces.size(), -1);
    std::vector<char> taken(span_slots_.size(), 0);
    auto take = [&](std::size_t piece, std::size_t slot) {
        slot_of[piece] = static_cast<int>(slot);
        taken[slot] = 1;
    };
    // The same picture where it already is; else a surface holding nothing
    // or a new one, so that pictures stay where they were for the next
    // swing back; only with every surface made, the same picture moved or
    // the least recently used drawn over.
    for (std::size_t p = 0; p < pieces.size(); ++p)
        for (std::size_t s = 0; s < span_slots_.size(); ++s)
            if (!taken[s] && span_slots_[s].at == std::make_pair(pieces[p].x, pieces[p].y) &&
                span_slots_[s].picture == pieces[p].picture) {
                take(p, s);
                break;
            }
    // Slots matched in place stay on screen without being hidden in between. The showing flags are
    // all cleared here and set again below for the slots in use.
    for (std::size_t s = 0; s < span_slots_.size(); ++s) {
        if (!taken[s] && span_slots_[s].showing) span_slots_[s].surface->hide();
        span_slots_[s].showing = false;
    }
    for (std::size_t p = 0; p < pieces.size(); ++p) {
        if (slot_of[p] >= 0) continue;
        std::optional<std::size_t> free;
        for (std::size_t s = 0; s < span_slots_.size() && !free; ++s)
            if (!taken[s] && !span_slots_[s].picture) free = s;
        if (!free && span_slots_.size() < MAX_SPAN_SURFACES) {
            SpanSlot slot;
            slot.surface = make_surface_(std::string(SPAN_SURFACE_TITLE) + " " +
                                         std::to_string(span_slots_.size() + 1));
            span_slots_.push_back(std::move(slot));
            // taken must grow together with span_slots_, as both are indexed by slot number.
            taken.push_back(0);
            free = span_slots_.size() - 1;
        }
        for (std::size_t s = 0; s < span_slots_.size() && !free; ++s)
            if (!taken[s] && span_slots_[s].picture == pieces[p].picture) free = s;
        if (!free) {
            for (std::size_t s = 0; s < span_slots_.size(); ++s)
                if (!taken[s] && (!free || span_slots_[s].used < span_slots_[*free].used)) free = s;
        }
        if (free) take(p, *free);  // the show keeps pieces within MAX_SPAN_SURFACES
    }
    for (std::size_t p = 0; p < pieces.size(); ++p) {
        if (slot_of[p] < 0) continue;
        SpanSlot& slot = span_slots_[static_cast<std::size_t>(slot_of[p])];
        const SpanPiece& piece = pieces[p];
        // A slot that already holds the right picture is only moved, which costs no drawing.
        if (slot.picture != piece.picture) {
            // A failed image leaves the surface without pixels.
            slot.picture.reset();
            slot.at.reset();
            slot.surface->set_runs(piece.picture.zone ? overlay_hover_runs(piece.zone, style, scale)
                                                      : piece.picture.frame);
            slot.picture = piece.picture;
        }
        slot.at = std::make_pair(piece.x, piece.y);
        slot.used = span_changes_;
        slot.showing = true;
    }
    // Hidden pictures are kept up to a display's worth of pixels, the most
    // recently shown first.
    const long long budget = static_cast<long long>(screen.w) * static_cast<long long>(screen.h);
    std::vector<std::size_t> kept;
    for (std::size_t s = 0; s < span_slots_.size(); ++s)
        if (!span_slots_[s].showing && span_slots_[s].picture) kept.push_back(s);
    std::sort(kept.begin(), kept.end(),
              [&](std::size_t a, std::size_t b) { return span_slots_[a].used > span_slots_[b].used; });
    long long held = 0;
    // The sum keeps growing past the budget, so once one picture goes over, the older ones go too.
    // On a 1920 by 1080 screen the budget is 2073600 pixels: two hidden 960 by 1080 pictures fill
    // it exactly and stay, and a third is released.
    for (std::size_t s : kept) {
        SpanSlot& slot = span_slots_[s];
        const long long size = slot.picture->zone ? static_cast<long long>(slot.picture->zone->width) *
                                                        static_cast<long long>(slot.picture->zone->height)
                                                  : pixels_of(slot.picture->frame);
        held += size;
        if (held <= budget) continue;
        slot.picture.reset();
        slot.at.reset();
        slot.surface->release_image();
    }
}

// Clearing the key makes the next span show run place_span, which sets the showing flags again;
// with the key left in place no slot would be shown. Pictures and positions stay, so the same span
// can be matched without drawing.
void ZoneOverlay::hide_span() {
    span_key_.reset();
    for (SpanSlot& slot : span_slots_) {
        if (slot.showing) slot.surface->hide();
        slot.showing = false;
    }
}

void ZoneOverlay::show(const DisplayRecord& monitor, const std::vector<Rect>& rectangles, const OverlayStyle& style,
                       std::optional<std::size_t> hovered, double opacity) {
    if (closed_) return;
    const double scale = display_scale(monitor);
    const OverlayMetrics metrics = overlay_metrics(style, scale);

    ensure_base_image(monitor, rectangles, style, metrics, scale);
    surface_->show(monitor.screen.x, monitor.screen.y, opacity);
    hide_span();

    if (hovered && *hovered < rectangles.size()) {
        const Rect& r = rectangles[*hovered];
        HoverSignature hover{r.w, r.h, style.fill, style.border, metrics.outline_width, metrics.radius, {}};
        // The position is not part of the signature, so going to another zone of the same size and
        // style skips the drawing and only moves the surface.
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

// Goes through the same check as show, so a later show with equal arguments finds the signature
// matching. visible_ is left alone, so release_base_image can still free an image that was
// prepared but not shown.
bool ZoneOverlay::prepare(const DisplayRecord& monitor, const std::vector<Rect>& rectangles,
                          const OverlayStyle& style) {
    if (closed_) return false;
    const double scale = display_scale(monitor);
    return ensure_base_image(monitor, rectangles, style, overlay_metrics(style, scale), scale);
}

// Returns true only when a new image was handed to the surface. The scale enters the comparison
// through the outline width and radius worked out from it.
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
    hide_span();
    visible_ = false;
}

// Works only after hide or before the first show. The hover surface keeps its image and signature;
// the base and span pictures are what is freed.
bool ZoneOverlay::release_base_image() {
    if (closed_ || visible_ || !signature_) return false;
    signature_.reset();
    surface_->release_image();
    for (SpanSlot& slot : span_slots_)
        if (slot.picture) {
            slot.picture.reset();
            slot.at.reset();
            slot.surface->release_image();
        }
    return true;
}

void ZoneOverlay::close() {
    if (closed_) return;
    // Set before the surfaces are closed, so a second call, such as the destructor's after an
    // explicit close, returns at once.
    closed_ = true;
    visible_ = false;
    surface_->close();
    hover_surface_->close();
    for (SpanSlot& slot : span_slots_) slot.surface->close();
}

}  // namespace tessiva
