#pragma once
// Value types that describe the desktop: shared by the portable layers, the
// Win32 adapters and the simulated desktop of the tests.

#include <cstdint>
#include <string>

#include "core/layout/geometry.h"

namespace tessiva {

// A top-level window handle as an integer, so portable code can key maps by it.
using WindowHandle = std::uintptr_t;

// One display: its id (the device name on Windows), work area and full bounds
// in physical desktop pixels, and DPI / 96.
struct DisplayRecord {
    std::string id;
    Rect work;
    Rect screen;
    bool primary = false;
    double scale = 1;

    friend bool operator==(const DisplayRecord&, const DisplayRecord&) = default;
};

// One entry of the ordinary-window list.
struct WindowSnapshot {
    WindowHandle hwnd = 0;
    std::uint32_t pid = 0;
    std::string title;
    std::string program_path;  // program key of the owner's executable, "" when unknown
    std::string program_name;  // file name of the executable
    Rect rect;                 // visible bounds

    friend bool operator==(const WindowSnapshot&, const WindowSnapshot&) = default;
};

// How a window list may take the facts that rarely change (extended style,
// owner, title): kept from an earlier list while a window's style and
// rectangle stay the same and re-read in a slow rotation, or all read now.
enum class WindowFacts { may_be_kept, read_now };

}  // namespace tessiva
