#pragma once
// The focus ring a control lays over its own painting while it has the
// keyboard focus: the picture is made once per size and reused.

#include <windows.h>

#include <optional>
#include <string>

#include "ui/controls/picture_bitmap.h"

namespace tessiva {

struct FocusRingStyle {
    std::string colour;  // the theme's text colour
    int thickness = 2;   // device pixels
    double radius = 8;   // device pixels
    friend bool operator==(const FocusRingStyle&, const FocusRingStyle&) = default;
};

class FocusRing {
public:
    FocusRing() = default;
    explicit FocusRing(FocusRingStyle style) : style_(std::move(style)) {}

    const FocusRingStyle& style() const { return style_; }
    // Draws the ring into box (client coordinates of dc's window).
    void draw(HDC dc, const RECT& box);

private:
    FocusRingStyle style_;
    PictureBitmap picture_;
    int width_ = -1, height_ = -1;
};

}  // namespace tessiva
