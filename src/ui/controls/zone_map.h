#pragma once
// A clickable miniature of a preset's zones on its display: takes the
// keyboard focus, chooses the first zone box under a click (edges included)
// and steps through the zones with the arrow keys, wrapping at both ends.
// The picture is made for the canvas's size whenever that changes and on
// redraw(); the zone numbers are written over it in the "label" font, and
// a rounded ring goes round the whole map while it has the keyboard focus.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/layout/zone_map_geometry.h"
#include "imaging/pictures/zone_overlay_pictures.h"
#include "ui/controls/focus_ring.h"
#include "ui/controls/picture_bitmap.h"
#include "ui/controls/widget.h"

namespace tessiva {

// What the map shows: the display's screen rectangle and the preset's zone
// targets on it, with the overlay's style.
struct ZoneMapScene {
    Rect screen;
    std::vector<Rect> targets;
    OverlayStyle style;
};

struct ZoneMapSource {
    // Asked on every drawing and every arrow key; may throw (a preset whose
    // zones would be too small), which the host reports.
    std::function<ZoneMapScene()> scene;
    // The chosen zone, if any.
    std::function<std::optional<std::size_t>()> selected;
    // The user picked a zone.
    std::function<void(std::size_t)> on_select;
};

class ZoneMap : public Widget {
public:
    // height in device pixels; background is the parent's.
    ZoneMap(UiContext& ui, HWND parent, std::string background, int height, ZoneMapSource source,
            FocusRingStyle ring);

    // Draws again for the current size; nothing when the smaller side is
    // below 16 pixels.
    void redraw();
    const std::vector<MapBox>& boxes() const { return boxes_; }
    int draws() const { return draws_; }
    // Where the focus ring is drawn; absent while the map does not have the focus.
    std::optional<RECT> focus_ring() const;

    NaturalSize natural(int available_width) override { return {available_width, height_}; }
    // A list of the zones, "Zone 1" onwards; the chosen one is its value.
    std::optional<AccessibleInfo> accessible_info() const override;

protected:
    LRESULT handle(UINT message, WPARAM wparam, LPARAM lparam) override;

private:
    void choose(std::size_t zone);
    void paint();

    std::string background_;
    int height_;
    ZoneMapSource source_;
    PictureBitmap picture_;
    std::vector<MapBox> boxes_;
    std::vector<std::pair<POINT, std::wstring>> labels_;
    int drawn_w_ = -1, drawn_h_ = -1;
    int draws_ = 0;
    bool focused_ = false;
    FocusRing ring_;
};

}  // namespace tessiva
