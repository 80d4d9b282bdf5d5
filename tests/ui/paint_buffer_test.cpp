// The shared back buffer the controls paint through, and a widget's memory
// of where it was placed.
#include <gtest/gtest.h>

#include "control_host.h"
#include "ui/controls/paint_buffer.h"
#include "ui/controls/label.h"
#include "ui/controls/panel.h"

namespace tessiva::testing {
namespace {

TEST(PaintBuffer, OneDrawingAtATimeAndOnlySmallOnes) {
    ControlHost host;
    PaintBuffer buffer;
    WindowDc screen(host.window);
    HDC first = buffer.acquire(screen.get(), 200, 40);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(buffer.acquire(screen.get(), 10, 10), nullptr) << "a paint inside a paint takes a buffer of its own";
    buffer.release();
    EXPECT_EQ(buffer.acquire(screen.get(), 1024, 1024), nullptr) << "a large paint takes a buffer of its own";
    EXPECT_EQ(buffer.acquire(screen.get(), 0, 10), nullptr);
    // Grown to the largest asked for, and the same DC again.
    HDC again = buffer.acquire(screen.get(), 300, 60);
    EXPECT_EQ(again, first);
    BITMAP size{};
    GetObjectW(GetCurrentObject(again, OBJ_BITMAP), sizeof size, &size);
    EXPECT_GE(size.bmWidth, 300);
    EXPECT_GE(size.bmHeight, 60);
    buffer.release();
}

TEST(PaintBuffer, WhatAPainterSetsIsGoneForTheNext) {
    ControlHost host;
    PaintBuffer buffer;
    WindowDc screen(host.window);
    HDC dc = buffer.acquire(screen.get(), 50, 20);
    ASSERT_NE(dc, nullptr);
    const HGDIOBJ font_before = GetCurrentObject(dc, OBJ_FONT);
    const HGDIOBJ bitmap_before = GetCurrentObject(dc, OBJ_BITMAP);
    const COLORREF text_before = GetTextColor(dc);
    SelectObject(dc, host.ui.font("caption"));
    SetTextColor(dc, RGB(1, 2, 3));
    SetViewportOrgEx(dc, 7, 9, nullptr);
    buffer.release();
    dc = buffer.acquire(screen.get(), 50, 20);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), font_before);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_BITMAP), bitmap_before);
    EXPECT_EQ(GetTextColor(dc), text_before);
    POINT origin{};
    GetViewportOrgEx(dc, &origin);
    EXPECT_EQ(origin.x, 0);
    EXPECT_EQ(origin.y, 0);
    buffer.release();
}

// Labels paint through the one buffer in turn; each shows its own colours,
// none a leftover of the one before (the bordered one's frame is its own).
TEST(PaintBuffer, ControlsPaintingInTurnShowTheirOwnPixels) {
    ControlHost host;
    const FontSpec font = host.ui.font_spec("caption");
    Label red(host.ui, host.window, "A", LabelStyle{"#000000", "#ff0000", font, 0, Anchor::right, 0, 0, "#00ff00"});
    Label blue(host.ui, host.window, "B", LabelStyle{"#000000", "#0000ff", font});
    red.place(0, 0, 60, 30);
    blue.place(60, 0, 40, 20);
    RedrawWindow(host.window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    WindowDc red_dc(red.hwnd()), blue_dc(blue.hwnd());
    EXPECT_EQ(GetPixel(red_dc.get(), 0, 0), RGB(0, 255, 0));
    EXPECT_EQ(GetPixel(red_dc.get(), 3, 3), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(blue_dc.get(), 0, 0), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(blue_dc.get(), 39, 19), RGB(0, 0, 255));
    RedrawWindow(blue.hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_EQ(GetPixel(blue_dc.get(), 0, 0), RGB(0, 0, 255));
}

RECT placed_rect(HWND window) {
    RECT rc{};
    GetWindowRect(window, &rc);
    MapWindowPoints(HWND_DESKTOP, GetParent(window), reinterpret_cast<POINT*>(&rc), 2);
    return rc;
}

// Placing again where it was placed asks nothing; moved by anything else, it
// is moved back.
TEST(WidgetPlace, AWindowMovedByAnotherHandIsPlacedAgain) {
    ControlHost host;
    Panel panel(host.ui, host.window, "#ffffff");
    panel.place(10, 20, 100, 50);
    panel.place(10, 20, 100, 50);
    EXPECT_EQ(placed_rect(panel.hwnd()).left, 10);
    SetWindowPos(panel.hwnd(), nullptr, 200, 100, 30, 30, SWP_NOZORDER | SWP_NOACTIVATE);
    panel.place(10, 20, 100, 50);
    const RECT back = placed_rect(panel.hwnd());
    EXPECT_EQ(back.left, 10);
    EXPECT_EQ(back.top, 20);
    EXPECT_EQ(back.right - back.left, 100);
    EXPECT_EQ(back.bottom - back.top, 50);
    EXPECT_TRUE(panel.owned_by(host.window));
    EXPECT_FALSE(panel.owned_by(nullptr));
}

}  // namespace
}  // namespace tessiva::testing
