#pragma once
// The home view's preset preview: a picture made for the canvas's size, and
// the zone numbers written over it in GDI.

#include <functional>
#include <string>
#include <vector>

#include "imaging/raster/raster.h"
#include "ui/controls/picture_bitmap.h"
#include "ui/controls/widget.h"

namespace tessiva {

struct PreviewLabel {
    double x = 0, y = 0;  // centre, canvas pixels
    std::string text;
};

struct PreviewPicture {
    Image image;  // canvas-sized
    std::vector<PreviewLabel> labels;
};

class PreviewCanvas : public Widget {
public:
    // draw makes the picture for a canvas size; it is called on every resize
    // and by redraw().
    PreviewCanvas(UiContext& ui, HWND parent, int height, std::function<PreviewPicture(int, int)> draw);
    // A canvas of the same height under the same parent takes the new way
    // of drawing and draws with it.
    bool reuse(UiContext& ui, HWND parent, int height, const std::function<PreviewPicture(int, int)>& draw);

    // Draws again when the canvas is on screen and at least 20 x 20.
    void redraw();
    int draws() const { return draws_; }
    const std::vector<PreviewLabel>& labels() const { return labels_; }

    NaturalSize natural(int available_width) override { return {available_width, height_}; }

protected:
    LRESULT handle(UINT message, WPARAM wparam, LPARAM lparam) override;

private:
    int height_;
    std::function<PreviewPicture(int, int)> draw_;
    PictureBitmap picture_;
    std::vector<PreviewLabel> labels_;
    int drawn_w_ = -1, drawn_h_ = -1;
    int draws_ = 0;
};

}  // namespace tessiva
