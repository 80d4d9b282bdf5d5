#include "win/desktop/layered_surface.h"

#include <algorithm>
#include <cstring>

#include "core/layout/geometry.h"
#include "win/common/text_conversion.h"
#include "win/common/win_error.h"

namespace tessiva {

Reblend system_reblend() {
    static const Reblend found = [] {
        const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
        return ntdll && GetProcAddress(ntdll, "wine_get_version") ? Reblend::with_pixels : Reblend::blend_only;
    }();
    return found;
}

LayeredSurface::LayeredSurface(const std::string& title, LayeredPush push, Reblend reblend)
    : push_(std::move(push)), reblend_(reblend) {
    if (!push_) push_ = [](HWND w, HDC dst, POINT* at, SIZE* size, HDC src, POINT* from, COLORREF key,
                           BLENDFUNCTION* blend, DWORD flags) {
        return UpdateLayeredWindow(w, dst, at, size, src, from, key, blend, flags);
    };
    hwnd_.reset(CreateWindowExW(WS_EX_NOACTIVATE | WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_TRANSPARENT, L"STATIC",
                                widen(title).c_str(), WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr));
    if (!hwnd_) throw last_os_error();
}

LayeredSurface::~LayeredSurface() { close(); }

void LayeredSurface::set_image(const std::uint8_t* pixels, int width, int height) {
    const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    set_image(width, height, [pixels, bytes](std::uint8_t* bits) { std::memcpy(bits, pixels, bytes); });
}

void LayeredSurface::set_image(int width, int height, const std::function<void(std::uint8_t* bits)>& write) {
    if (dc_ && bits_ && width == width_ && height == height_) {
        // The same size again (another preset's zones on the display): the
        // bitmap is written over, without a new one of megabytes to fault in.
        last_.reset();  // the next show pushes the new pixels
        try {
            write(bits_);
        } catch (...) {
            release_bitmap();
            throw;
        }
        return;
    }
    release_bitmap();
    width_ = width;
    height_ = height;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // rows run top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    info.bmiHeader.biSizeImage = static_cast<DWORD>(width) * static_cast<DWORD>(height) * 4;
    UniqueMemoryDc dc(CreateCompatibleDC(nullptr));
    if (!dc) throw last_os_error();
    void* bits = nullptr;
    UniqueBitmap bitmap(CreateDIBSection(dc.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!bitmap || !bits) throw last_os_error();
    previous_ = SelectObject(dc.get(), bitmap.get());
    try {
        write(static_cast<std::uint8_t*>(bits));
    } catch (...) {
        SelectObject(dc.get(), previous_);  // a selected bitmap cannot be deleted
        previous_ = nullptr;
        throw;
    }
    dc_ = std::move(dc);
    bitmap_ = std::move(bitmap);
    bits_ = static_cast<std::uint8_t*>(bits);
    last_.reset();  // the next show pushes the new pixels
}

void LayeredSurface::show(double x, double y, double opacity) {
    if (!dc_ || !hwnd_) return;
    int ix = static_cast<int>(round_half_even(x));
    int iy = static_cast<int>(round_half_even(y));
    int alpha = static_cast<int>(std::clamp(round_half_even(opacity), 0.0, 255.0));
    auto wanted = std::make_tuple(ix, iy, alpha);
    if (last_ != wanted) {
        POINT at{ix, iy};
        SIZE size{width_, height_};
        POINT from{0, 0};
        BLENDFUNCTION blend{AC_SRC_OVER, 0, static_cast<BYTE>(alpha), AC_SRC_ALPHA};
        // The window keeps the pixels last pushed, so a step that changes only
        // the opacity (a fade) hands Windows the blend alone: no source, and
        // no copy of a display-sized image per step.
        const bool opacity_only = reblend_ == Reblend::blend_only && last_ && std::get<0>(*last_) == ix &&
                                  std::get<1>(*last_) == iy;
        const BOOL pushed = opacity_only
                                ? push_(hwnd_.get(), nullptr, nullptr, nullptr, nullptr, nullptr, 0, &blend, ULW_ALPHA)
                                : push_(hwnd_.get(), nullptr, &at, &size, dc_.get(), &from, 0, &blend, ULW_ALPHA);
        if (!pushed) throw last_os_error();
        last_ = wanted;
    }
    if (!visible_) {
        SetWindowPos(hwnd_.get(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        visible_ = true;
    }
}

void LayeredSurface::hide() {
    if (visible_ && hwnd_) ShowWindow(hwnd_.get(), SW_HIDE);
    visible_ = false;
}

void LayeredSurface::release_bitmap() {
    if (dc_) {
        SelectObject(dc_.get(), previous_);
        bitmap_.reset();
        dc_.reset();
    }
    bits_ = nullptr;
    previous_ = nullptr;
    last_.reset();
}

void LayeredSurface::close() {
    release_bitmap();
    hwnd_.reset();
    visible_ = false;
}

}  // namespace tessiva
