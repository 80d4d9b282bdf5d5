#pragma once
// A fixed picture on a background colour (the title icon).

#include <string>

#include "imaging/raster/raster.h"
#include "ui/controls/picture_bitmap.h"
#include "ui/controls/widget.h"

namespace tessiva {

class PictureWidget : public Widget {
public:
    PictureWidget(UiContext& ui, HWND parent, const Image& image, std::string background);
    // A picture under the same parent; it takes on the picture and background.
    bool reuse(UiContext& ui, HWND parent, const Image& image, const std::string& background);
    NaturalSize natural(int) override { return {picture_.width(), picture_.height()}; }

protected:
    LRESULT handle(UINT message, WPARAM wparam, LPARAM lparam) override;

private:
    Image image_;
    PictureBitmap picture_;
    std::string background_;
};

}  // namespace tessiva
