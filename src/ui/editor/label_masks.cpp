/*
 * Turns a text into an 8-bit coverage mask by drawing it white on black with GDI and reading the
 * pixels back. The text is measured first to size the bitmap, and the finished mask is stored
 * under its string, so a repeated request returns the same shared mask without drawing.
 */
#include "ui/editor/label_masks.h"

#include <algorithm>

#include "win/common/dib_section.h"
#include "win/common/text_conversion.h"
#include "win/common/win_error.h"
#include "win/common/win_handles.h"

namespace tessiva {

std::shared_ptr<const Mask> LabelMasks::get(const std::string& text) {
    if (auto it = masks_.find(text); it != masks_.end()) return it->second;
    const std::wstring wide = widen(text);
    RECT extent{0, 0, 0, 0};
    {
        UniqueMemoryDc measuring(CreateCompatibleDC(nullptr));
        if (!measuring) throw last_os_error();
        SelectedObject font(measuring.get(), font_);
        DrawTextW(measuring.get(), wide.c_str(), -1, &extent, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    }
    // An empty text can measure zero, and a bitmap needs at least one pixel each way.
    const int w = std::max(1L, extent.right), h = std::max(1L, extent.bottom);
    DibSection bitmap(w, h);
    std::fill_n(bitmap.pixels(), static_cast<std::size_t>(w) * h, 0u);
    {
        SelectedObject font(bitmap.dc(), font_);
        SetBkMode(bitmap.dc(), TRANSPARENT);
        SetTextColor(bitmap.dc(), RGB(255, 255, 255));
        RECT box{0, 0, w, h};
        DrawTextW(bitmap.dc(), wide.c_str(), -1, &box, DT_SINGLELINE | DT_NOPREFIX);
        // GDI may batch drawing calls, so they must be finished before the pixels are read
        // directly.
        GdiFlush();
    }
    auto mask = std::make_shared<Mask>(w, h);
    const std::uint32_t* px = bitmap.pixels();
    for (int i = 0; i < w * h; ++i) {
        const std::uint32_t p = px[i];
        // The brightest channel becomes the coverage: 0x0040FF80 gives 255, plain grey 0x00808080
        // gives 128.
        mask->pixels()[i] = static_cast<std::uint8_t>(std::max({p & 0xFFu, (p >> 8) & 0xFFu, (p >> 16) & 0xFFu}));
    }
    masks_[text] = mask;
    return mask;
}

}  // namespace tessiva
