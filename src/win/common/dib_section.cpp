/*
 * Creates a bitmap with directly accessible pixels and keeps it selected into its own memory
 * device context. The constructor saves the object it displaces, and deselect puts that object
 * back before the handles are released or replaced.
 */
#include "win/common/dib_section.h"

#include <algorithm>
#include <utility>

#include "win/common/win_error.h"

namespace tessiva {

// Clamping comes first, so a request for 0 by -5 gives a 1 by 1 bitmap.
DibSection::DibSection(int width, int height) : width_(std::max(1, width)), height_(std::max(1, height)) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width_;
    info.bmiHeader.biHeight = -height_;  // negative: top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    dc_.reset(CreateCompatibleDC(nullptr));
    if (!dc_) throw last_os_error();
    void* bits = nullptr;
    bitmap_.reset(CreateDIBSection(dc_.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!bitmap_ || !bits) throw last_os_error();
    bits_ = static_cast<std::uint32_t*>(bits);
    previous_ = SelectObject(dc_.get(), bitmap_.get());
}

// Members are destroyed in reverse order, bitmap_ before dc_, so the bitmap must leave the context
// here.
DibSection::~DibSection() { deselect(); }

// Emptying previous_ and the handles makes the source's later deselect do nothing.
DibSection::DibSection(DibSection&& other) noexcept
    : width_(std::exchange(other.width_, 0)),
      height_(std::exchange(other.height_, 0)),
      bits_(std::exchange(other.bits_, nullptr)),
      dc_(std::move(other.dc_)),
      bitmap_(std::move(other.bitmap_)),
      previous_(std::exchange(other.previous_, nullptr)) {}

DibSection& DibSection::operator=(DibSection&& other) noexcept {
    if (this != &other) {
        // Must run while dc_ and previous_ still describe the old bitmap.
        deselect();
        width_ = std::exchange(other.width_, 0);
        height_ = std::exchange(other.height_, 0);
        bits_ = std::exchange(other.bits_, nullptr);
        dc_ = std::move(other.dc_);
        bitmap_ = std::move(other.bitmap_);
        previous_ = std::exchange(other.previous_, nullptr);
    }
    return *this;
}

void DibSection::deselect() noexcept {
    // A bitmap still selected into a device context cannot be deleted.
    if (dc_ && previous_ && previous_ != HGDI_ERROR) SelectObject(dc_.get(), previous_);
    previous_ = nullptr;
}

}  // namespace tessiva
