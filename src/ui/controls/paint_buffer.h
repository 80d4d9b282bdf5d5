#pragma once
// One back buffer the controls of a window paint through in turn. Making a
// bitmap and selecting it into a fresh memory DC for every paint costs two
// round trips to the display system each under some systems; a kept buffer
// costs none. Large paints take a buffer of their own, so the kept one stays
// small.

#include <windows.h>

#include <optional>

#include "win/common/win_handles.h"

namespace tessiva {

class PaintBuffer {
public:
    // The most pixels the kept buffer grows to.
    static constexpr long long max_pixels = 1024 * 256;

    PaintBuffer() = default;
    PaintBuffer(const PaintBuffer&) = delete;
    PaintBuffer& operator=(const PaintBuffer&) = delete;

    // A memory DC with a bitmap of at least width x height selected, its state
    // saved; null when the buffer is in use (a paint inside a paint), the area
    // is too large, or the system refused. Each acquire that answered a DC is
    // followed by one release.
    HDC acquire(HDC like, int width, int height);
    void release();

private:
    // Declared in the order they are made: the bitmap is put back out of the
    // DC before either goes.
    UniqueMemoryDc dc_;
    UniqueBitmap bitmap_;
    std::optional<SelectedObject> selected_;
    int width_ = 0;
    int height_ = 0;
    int saved_ = 0;
    bool in_use_ = false;
};

// A back buffer for one drawing of width x height: the shared one when it is
// free and large enough, else one of its own. dc() is null when neither
// could be made.
class ScratchBuffer {
public:
    ScratchBuffer(PaintBuffer& shared, HDC like, int width, int height);
    ScratchBuffer(const ScratchBuffer&) = delete;
    ScratchBuffer& operator=(const ScratchBuffer&) = delete;
    ~ScratchBuffer();

    HDC dc() const { return dc_; }

private:
    PaintBuffer* shared_ = nullptr;
    HDC dc_ = nullptr;
    UniqueMemoryDc own_dc_;
    UniqueBitmap own_bitmap_;
    std::optional<SelectedObject> selected_;
};

}  // namespace tessiva
