#pragma once
// The zone overlay: a surface as large as a display that shades it and shows
// every zone, and a small surface laid over the zone under the pointer. Both
// images are cached under a signature of what they show, so moving between
// zones of one size or fading only moves or re-blends pixels already made.
// UI thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>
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
    // Keeps both images, so showing the same zones again draws nothing.
    void hide();
    // Frees the base image while the overlay is hidden; the next show or
    // prepare builds it again. False when there was none to free or the
    // overlay is showing.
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

private:
    bool ensure_base_image(const DisplayRecord& monitor, const std::vector<Rect>& rectangles, const OverlayStyle& style,
                           const OverlayMetrics& metrics, double scale);

    std::unique_ptr<OverlaySurfacePort> surface_;
    std::unique_ptr<OverlaySurfacePort> hover_surface_;
    bool visible_ = false;
    bool closed_ = false;
    std::optional<BaseSignature> signature_;
    std::optional<HoverSignature> hover_signature_;
};

}  // namespace tessiva
