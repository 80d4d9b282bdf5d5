#include "ui/controls/rounded_card.h"

#include <algorithm>
#include <cmath>

#include "imaging/raster/color.h"
#include "imaging/pictures/rounded_surface.h"
#include "ui/controls/buffered_paint.h"

namespace tessiva {

// Radius 12.5 gives 13 + 5 = 18; a negative radius counts as zero and gives 5.
int card_corner(double radius) { return static_cast<int>(std::ceil(std::max(0.0, radius))) + 5; }

RoundedCard::RoundedCard(UiContext& ui, HWND parent, std::string backdrop, std::string surface, std::string edge,
                         double radius, int inset)
    : Widget(ui),
      backdrop_(std::move(backdrop)),
      surface_(std::move(surface)),
      edge_(std::move(edge)),
      radius_(radius),
      inset_(inset) {
    create_panel(parent, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, WS_EX_CONTROLPARENT);
}

bool RoundedCard::reuse(UiContext&, HWND parent, const std::string& backdrop, const std::string& surface,
                        const std::string& edge, double radius, int inset) {
    if (!owned_by(parent)) return false;
    if (backdrop != backdrop_ || surface != surface_ || edge != edge_ || radius != radius_ || inset != inset_) {
        backdrop_ = backdrop;
        surface_ = surface;
        edge_ = edge;
        radius_ = radius;
        inset_ = inset;
        drawn_w_ = drawn_h_ = -1;  // the surface picture is made again at the next paint
        InvalidateRect(hwnd(), nullptr, FALSE);
    }
    content_.clear();
    return true;
}

NaturalSize RoundedCard::natural(int available_width) {
    // At width 300 with inset 12 the content gets 276, and the card is 24 taller than it.
    // arrange() uses the same inner width, so the height found here fits the column placed there.
    int inner = std::max(1, available_width - 2 * inset_);
    return {available_width, content_.height_for(inner) + 2 * inset_};
}

void RoundedCard::arrange(int x, int y, int width) {
    int w = std::max(1, width);
    int h = natural(w).height;
    place(x, y, w, h);
    // The column's position is relative to the card, not to the card's parent.
    content_.place(inset_, inset_, std::max(1, w - 2 * inset_));
}

LRESULT RoundedCard::handle(UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT: {
            BufferedPaint paint(hwnd(), ui().paint_buffer());
            int w = std::max(1, paint.width()), h = std::max(1, paint.height());
            if (w != drawn_w_ || h != drawn_h_) {
                // A card is drawn from a small surface of the same radius and
                // colours: its corners are copied and its straight middle,
                // uniform along each edge, is stretched. That surface is
                // control-sized, so the shared cache keeps it across pages.
                int corner = card_corner(radius_);
                int sw = std::min(w, 2 * corner + 2), sh = std::min(h, 2 * corner + 2);
                auto image = rounded_surface(ui_.surfaces(), sw, sh, radius_, parse_hex_color(surface_),
                                             parse_hex_color(backdrop_), parse_hex_color(edge_));
                if (image.get() != source_image_) {
                    picture_ = PictureBitmap(*image);
                    source_image_ = image.get();
                    source_ = image;
                }
                drawn_w_ = w;
                drawn_h_ = h;
                ++redraws_;
            }
            fill_rect(paint.dc(), RECT{0, 0, w, h}, backdrop_);
            picture_.draw_nine_slice(paint.dc(), 0, 0, w, h, card_corner(radius_));
            return 0;
        }
        default:
            return call_default(message, wparam, lparam);
    }
}

}  // namespace tessiva
