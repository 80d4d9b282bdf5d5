#pragma once
// The extended boxes behind the blur from deviation 5 up, shared with the
// tests that check the blur's shortcuts against plain passes.

namespace tessiva {

inline constexpr int kBoxPasses = 4;

// One extended box: weight 1 on [-radius, radius], `edge` on +-(radius + 1),
// all scaled by `norm`. kBoxPasses of them per axis make up the deviation.
struct ExtendedBox {
    int radius = 0;
    double edge = 0;
    double norm = 1;
};

ExtendedBox box_for(double deviation);

}  // namespace tessiva
