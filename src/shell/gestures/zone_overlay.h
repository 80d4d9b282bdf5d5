#pragma once
// The zone overlay: a surface as large as a display that shades it and shows
// every zone, and a small surface laid over the zone under the pointer. Both
// images are cached under a signature of what they show, so moving between
// zones of one size or fading only moves or re-blends pixels already made.
// A span lights each of its zones and the union's frame on surfaces of their
// own, made when first needed and kept with their pictures, so a hover
// change mostly hides and shows pictures already made. UI thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/common/desktop_types.h"
#include "core/layout/geometry.h"
#include "imaging/pictures/zone_overlay_pictures.h"
#include "imaging/raster/raster.h"
#include "imaging/raster/run_length_image.h"

namespace tessiva {

// One click-through surface showing one image. Implementations push pixels
// to the screen only when the image, the position or the opacity changed.
class OverlaySurfacePort {
public:
    virtual ~OverlaySurfacePort() = default;
    virtual void set_image(const Image& image) = 0;
    // The same for a picture of runs. A surface that can write them straight
    // into its own pixels skips the display-sized image in between.
    virtual void set_runs(const RunLengthImage& picture) { set_image(picture.expand()); }
    virtual void show(double x, double y, double opacity) = 0;
    virtual void hide() = 0;
    // Gives up the pixels (a display-sized image is megabytes); the next
    // set_image brings them back. Nothing shows until then.
    virtual void release_image() = 0;
    virtual void close() = 0;
};

// Makes a surface with the given window title; throws OsError when it cannot.
using OverlaySurfaceFactory = std::function<std::unique_ptr<OverlaySurfacePort>(const std::string& title)>;

inline constexpr const char* ZONES_SURFACE_TITLE = "Tessiva zones";
inline constexpr const char* TARGET_SURFACE_TITLE = "Tessiva target";
// The span's surfaces are numbered after this: "Tessiva span 1", ...
inline constexpr const char* SPAN_SURFACE_TITLE = "Tessiva span";

class ZoneOverlay {
public:
    // Creates the base surface, then the hover surface.
    explicit ZoneOverlay(const OverlaySurfaceFactory& make_surface);
    ~ZoneOverlay();
    ZoneOverlay(const ZoneOverlay&) = delete;
    ZoneOverlay& operator=(const ZoneOverlay&) = delete;

    // rectangles: the zones on that display in desktop pixels, in zone order.
    // An index outside them counts as no hovered zone.
    void show(const DisplayRecord& monitor, const std::vector<Rect>& rectangles, const OverlayStyle& style,
              std::optional<std::size_t> hovered = std::nullopt, double opacity = 255);
    // The same with several zones lit (a span): the hover surface then covers
    // their union. One index is the hovered zone; none lights nothing.
    void show(const DisplayRecord& monitor, const std::vector<Rect>& rectangles, const OverlayStyle& style,
              const std::vector<std::size_t>& lit, double opacity = 255);
    // Builds the base image show would need for these arguments and hands it
    // to the hidden surface, so the first show of a drag draws nothing. True
    // when an image was built.
    bool prepare(const DisplayRecord& monitor, const std::vector<Rect>& rectangles, const OverlayStyle& style);
    // Keeps every image, so showing the same zones again draws nothing.
    void hide();
    // Frees the base image while the overlay is hidden, and the span's
    // pictures with it; the next show or prepare builds it again. False when
    // there was none to free or the overlay is showing.
    bool release_base_image();
    bool holds_base_image() const { return signature_.has_value(); }
    void close();

    bool visible() const { return visible_; }
    bool closed() const { return closed_; }

    // What an image shows; equal signatures mean the cached image is right.
    struct BaseSignature {
        Rect screen;
        std::vector<Rect> zones;
        OverlayStyle style;
        int outline_width = 0;
        int radius = 0;
        friend bool operator==(const BaseSignature&, const BaseSignature&) = default;
    };
    struct HoverSignature {
        double width = 0, height = 0;
        Rgb fill, border;
        int outline_width = 0;
        int radius = 0;
        std::vector<Rect> lit;  // a span's zones relative to its union; empty for one zone
        friend bool operator==(const HoverSignature&, const HoverSignature&) = default;
    };

    // Span surfaces made so far (for tests and benchmarks).
    std::size_t span_surfaces() const { return span_slots_.size(); }

private:
    // What a span surface holds: a lit zone's hover image or a piece of the
    // union's frame.
    struct SpanPicture {
        std::optional<HoverSignature> zone;
        RunLengthImage frame{0, 0};
        friend bool operator==(const SpanPicture&, const SpanPicture&) = default;
    };
    struct SpanPiece {
        SpanPicture picture;
        Rect zone;  // the lit zone, for drawing its image
        double x = 0, y = 0;
    };
    struct SpanSlot {
        std::unique_ptr<OverlaySurfacePort> surface;
        std::optional<SpanPicture> picture;  // none while it holds no pixels
        std::optional<std::pair<double, double>> at;  // where it was last shown
        std::uint64_t used = 0;  // the span change that last took it
        bool showing = false;
    };
    struct SpanKey {
        Rect bounds;
        HoverSignature hover;
        friend bool operator==(const SpanKey&, const SpanKey&) = default;
    };
    struct SpanLayout {
        SpanKey key;
        std::vector<SpanPiece> pieces;
    };

    // Puts the pieces on span surfaces, keeping each picture where it is
    // when it can, and hides the surfaces left over.
    void place_span(const std::vector<SpanPiece>& pieces, const OverlayStyle& style, double scale,
                    const Rect& screen);
    void hide_span();
    bool ensure_base_image(const DisplayRecord& monitor, const std::vector<Rect>& rectangles, const OverlayStyle& style,
                           const OverlayMetrics& metrics, double scale);

    std::unique_ptr<OverlaySurfacePort> surface_;
    std::unique_ptr<OverlaySurfacePort> hover_surface_;
    bool visible_ = false;
    bool closed_ = false;
    std::optional<BaseSignature> signature_;
    std::optional<HoverSignature> hover_signature_;
    const OverlaySurfaceFactory make_surface_;
    std::vector<SpanSlot> span_slots_;
    std::optional<SpanKey> span_key_;  // the span the slots show
    std::vector<SpanLayout> span_layouts_;  // the last spans split, the latest first
    bool span_split_ = false;          // shown on span surfaces, not the hover surface
    std::uint64_t span_changes_ = 0;
};

}  // namespace tessiva
