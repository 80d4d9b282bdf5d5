#pragma once
// A top-level window with the program's control context, for testing one
// control on its own: the interface description from the resource folder,
// the palette of one theme and a host that records escaped errors.

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "core/common/json.h"
#include "ui/controls/palette.h"
#include "ui/controls/ui_context.h"

namespace tessiva::testing {

class RecordingHost : public UiHost {
public:
    void report_error(const std::exception& error) noexcept override { errors.push_back(error.what()); }
    void control_focused(HWND control) noexcept override { focused.push_back(control); }
    std::vector<std::string> errors;
    std::vector<HWND> focused;
};

inline Json read_interface() {
    std::ifstream in(std::string(TESSIVA_RESOURCES) + "/family-interface.json", std::ios::binary);
    return Json::parse(in);
}

class ControlHost {
public:
    explicit ControlHost(const std::string& theme = "light", double scale = 1)
        : interface_(read_interface()), ui(GetModuleHandleW(nullptr), interface_, host) {
        ui.palette = palette_of(interface_, theme);
        ui.ui_scale = scale;
        window = CreateWindowExW(0, L"STATIC", L"Control host", WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN,
                                 40, 40, 640, 480, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    }
    ~ControlHost() { DestroyWindow(window); }
    ControlHost(const ControlHost&) = delete;
    ControlHost& operator=(const ControlHost&) = delete;

private:
    Json interface_;

public:
    RecordingHost host;
    UiContext ui;
    HWND window = nullptr;
};

// Runs the messages that are waiting.
inline void pump_messages() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

// The colour of a client pixel of a window, read from its own painting.
inline COLORREF client_pixel(HWND hwnd, int x, int y) {
    RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    HDC dc = GetDC(hwnd);
    COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(hwnd, dc);
    return c;
}

// The distance between two colours: the sum of the channel differences.
inline int colour_distance(COLORREF a, COLORREF b) {
    return std::abs(GetRValue(a) - GetRValue(b)) + std::abs(GetGValue(a) - GetGValue(b)) +
           std::abs(GetBValue(a) - GetBValue(b));
}

// How many of the pixels lie within `tolerance` of the colour (anti-aliased
// edges come within a few steps of it).
inline int pixels_near(const std::vector<COLORREF>& pixels, COLORREF colour, int tolerance = 24) {
    int n = 0;
    for (COLORREF p : pixels) n += colour_distance(p, colour) <= tolerance ? 1 : 0;
    return n;
}

// The pixels as hexadecimal RGB, for failure messages.
inline std::string colours_text(const std::vector<COLORREF>& pixels) {
    std::string out;
    char buffer[16];
    for (COLORREF p : pixels) {
        std::snprintf(buffer, sizeof buffer, " #%02x%02x%02x", GetRValue(p), GetGValue(p), GetBValue(p));
        out += buffer;
    }
    return out;
}

}  // namespace tessiva::testing
