#include "ui/editor/label_masks.h"

#include <algorithm>

#include "win/common/text_conversion.h"
#include "win/common/win_error.h"
#include "win/common/win_handles.h"

namespace tessiva {

std::shared_ptr<const Mask> LabelMasks::get(const std::string& text) {
    if (auto it = masks_.find(text); it != masks_.end()) return it->second;
    const std::wstring wide = widen(text);
    UniqueMemoryDc dc(CreateCompatibleDC(nullptr));
    if (!dc) throw last_os_error();
    SelectedObject font(dc.get(), font_);
    RECT extent{0, 0, 0, 0};
    DrawTextW(dc.get(), wide.c_str(), -1, &extent, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    const int w = std::max(1L, extent.right), h = std::max(1L, extent.bottom);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    UniqueBitmap bitmap(CreateDIBSection(dc.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!bitmap || !bits) throw last_os_error();
    auto mask = std::make_shared<Mask>(w, h);
    {
        SelectedObject selected(dc.get(), bitmap.get());
        std::fill_n(static_cast<std::uint32_t*>(bits), static_cast<std::size_t>(w) * h, 0u);
        SetBkMode(dc.get(), TRANSPARENT);
        SetTextColor(dc.get(), RGB(255, 255, 255));
        RECT box{0, 0, w, h};
        DrawTextW(dc.get(), wide.c_str(), -1, &box, DT_SINGLELINE | DT_NOPREFIX);
        GdiFlush();
        const auto* px = static_cast<const std::uint8_t*>(bits);
        for (int i = 0; i < w * h; ++i)
            mask->pixels()[i] = std::max({px[i * 4], px[i * 4 + 1], px[i * 4 + 2]});
    }
    masks_[text] = mask;
    return mask;
}

}  // namespace tessiva
