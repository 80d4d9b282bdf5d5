#pragma once
// The arithmetic of page scrolling, kept apart from the windows so that it
// can be checked on its own.

#include <optional>

namespace tessiva {

// Units a wheel delta scrolls: -(delta / 120) truncated toward zero, so a
// notch of 120 is one unit up and 60 is nothing.
int wheel_units(int delta);

// Precision touchpads send many small deltas: they add up here and scroll a
// unit each time a whole notch (120) has gathered. Turning back drops what
// had gathered the other way.
class WheelAccumulator {
public:
    // The units to scroll now, as wheel_units counts them.
    int add(int delta);

private:
    int gathered_ = 0;
};

// One unit is a tenth of the visible height.
int unit_pixels(int visible_height);

// The offset clamped to what the body allows.
int clamp_offset(int offset, int body_height, int visible_height);

// Focus reveal: the new top offset that keeps a control (top and bottom
// relative to the body) 8 pixels inside the visible part, or absent when it
// is already in view.
std::optional<int> reveal_offset(int top, int bottom, int offset, int visible_height, int body_height);

}  // namespace tessiva
