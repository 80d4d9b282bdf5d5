#pragma once
// A top-down 32-bit DIB section selected into a memory device context of
// its own: GDI draws into it through dc() while the program reads and
// writes the same pixels through pixels(), one 0xAARRGGBB word each, rows
// of width() words, top row first.

#include <windows.h>

#include <cstdint>

#include "win/common/win_handles.h"

namespace tessiva {

class DibSection {
public:
    // Throws OsError when the device context or the bitmap cannot be made.
    // Sizes below one pixel become one pixel. The pixels start undefined.
    DibSection(int width, int height);
    ~DibSection();
    DibSection(DibSection&& other) noexcept;
    DibSection& operator=(DibSection&& other) noexcept;
    DibSection(const DibSection&) = delete;
    DibSection& operator=(const DibSection&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    std::uint32_t* pixels() const { return bits_; }
    HDC dc() const { return dc_.get(); }

private:
    void deselect() noexcept;

    int width_ = 0;
    int height_ = 0;
    std::uint32_t* bits_ = nullptr;
    UniqueMemoryDc dc_;
    UniqueBitmap bitmap_;
    HGDIOBJ previous_ = nullptr;  // what the device context held before the bitmap
};

}  // namespace tessiva
