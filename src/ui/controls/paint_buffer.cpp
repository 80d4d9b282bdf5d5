/*
 * PaintBuffer lends one memory DC to one painter at a time and enlarges its bitmap on demand.
 * ScratchBuffer wraps that loan: it asks the shared buffer first, makes a private DC and bitmap
 * when refused, and releases the shared one in its destructor.
 */
#include "ui/controls/paint_buffer.h"

#include <algorithm>

namespace tessiva {

HDC PaintBuffer::acquire(HDC like, int width, int height) {
    if (in_use_ || width <= 0 || height <= 0 || static_cast<long long>(width) * height > max_pixels) return nullptr;
    if (width > width_ || height > height_) {
        // Neither side shrinks, so the combined area is checked again: a kept 1000 x 100 and a
        // request for 100 x 600 would need 1000 x 600, over the limit, and the request is refused
        // with the old bitmap intact.
        const int grown_width = std::max(width, width_), grown_height = std::max(height, height_);
        if (static_cast<long long>(grown_width) * grown_height > max_pixels) return nullptr;
        // A bitmap cannot be deleted while it is selected into a DC, so the selection is undone
        // first.
        selected_.reset();
        bitmap_.reset();
        if (!dc_) dc_.reset(CreateCompatibleDC(like));
        if (!dc_) return nullptr;
        bitmap_.reset(CreateCompatibleBitmap(like, grown_width, grown_height));
        if (!bitmap_) {
            width_ = height_ = 0;
            return nullptr;
        }
        selected_.emplace(dc_.get(), bitmap_.get());
        width_ = grown_width;
        height_ = grown_height;
    }
    // Whatever a painter selects or sets goes back when it is done.
    saved_ = SaveDC(dc_.get());
    if (!saved_) return nullptr;
    in_use_ = true;
    return dc_.get();
}

void PaintBuffer::release() {
    if (!in_use_) return;
    RestoreDC(dc_.get(), saved_);
    in_use_ = false;
}

ScratchBuffer::ScratchBuffer(PaintBuffer& shared, HDC like, int width, int height) {
    if ((dc_ = shared.acquire(like, width, height))) {
        shared_ = &shared;
        return;
    }
    if (width <= 0 || height <= 0) return;
    own_dc_.reset(CreateCompatibleDC(like));
    if (own_dc_) own_bitmap_.reset(CreateCompatibleBitmap(like, width, height));
    if (!own_bitmap_) return;
    selected_.emplace(own_dc_.get(), own_bitmap_.get());
    dc_ = own_dc_.get();
}

ScratchBuffer::~ScratchBuffer() {
    if (shared_) shared_->release();
}

}  // namespace tessiva
