#pragma once
// Rounding as the drawing rules use it: nearest integer, exact halves to the
// even neighbour (the floating-point default rounding mode).

#include <cmath>

namespace tessiva {

inline double round_even(double v) { return std::nearbyint(v); }
inline int round_even_int(double v) { return static_cast<int>(std::nearbyint(v)); }

// Filter results to 8 bits: clamped to 0-255 and rounded to nearest (halves
// up). Inline arithmetic instead of a library call, as it runs per pixel.
inline unsigned char to_byte(float v) {
    v = v < 0.0f ? 0.0f : (v > 255.0f ? 255.0f : v);
    return static_cast<unsigned char>(static_cast<int>(v + 0.5f));
}

}  // namespace tessiva
