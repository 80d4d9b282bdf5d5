/*
 * Keeps the source image next to the bitmap made from it: the bitmap is what gets painted and
 * gives the natural size, the image is there so that reuse() can tell whether a new picture
 * differs. Equal content skips the conversion and the repaint.
 */
#include "ui/controls/picture_widget.h"

#include <cstring>

#include "ui/controls/buffered_paint.h"

namespace tessiva {

PictureWidget::PictureWidget(UiContext& ui, HWND parent, const Image& image, std::string background)
    : Widget(ui), image_(image), picture_(image), background_(std::move(background)) {
    create_panel(parent, WS_CHILD | WS_VISIBLE);
}

bool PictureWidget::reuse(UiContext&, HWND parent, const Image& image, const std::string& background) {
    if (!owned_by(parent)) return false;
    // The order matters: memcmp reads as many bytes from both images as the new one has, so it may
    // run only after width and height have matched.
    const bool same = background == background_ && image.width() == image_.width() &&
                      image.height() == image_.height() &&
                      std::memcmp(image.pixels().data(), image_.pixels().data(), image.pixels().size() * sizeof(Rgba)) == 0;
    if (same) return true;
    // Its size is its picture's: the caller lays the page out after a build.
    image_ = image;
    picture_ = PictureBitmap(image_);
    background_ = background;
    InvalidateRect(hwnd(), nullptr, FALSE);
    return true;
}

LRESULT PictureWidget::handle(UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT: {
            BufferedPaint paint(hwnd(), ui().paint_buffer());
            fill_rect(paint.dc(), RECT{0, 0, paint.width(), paint.height()}, background_);
            // A picture larger than the window gets a negative offset and is cropped on both
            // sides: 40 wide in 30 starts at -5.
            picture_.draw(paint.dc(), (paint.width() - picture_.width()) / 2, (paint.height() - picture_.height()) / 2);
            return 0;
        }
        case WM_NCHITTEST:
            return HTTRANSPARENT;
        default:
            return call_default(message, wparam, lparam);
    }
}

}  // namespace tessiva
