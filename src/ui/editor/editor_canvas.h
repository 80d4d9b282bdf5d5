#pragma once
// The editor's window: a borderless, always-on-top popup that covers one
// display and shows the scene from a pixel buffer of the display's size. It
// turns pointer, key and timer messages into calls on its listener.

#include <windows.h>

#include <cstdint>
#include <string>

#include "core/layout/geometry.h"
#include "imaging/raster/raster.h"
#include "ui/controls/widget.h"
#include "win/common/win_handles.h"

namespace tessiva {

class CanvasListener {
public:
    virtual ~CanvasListener() = default;
    // Pointer positions are canvas pixels.
    virtual void canvas_press(int x, int y) = 0;
    virtual void canvas_motion(int x, int y, bool button, bool alt) = 0;
    virtual void canvas_release(int x, int y) = 0;
    // True when the key was used.
    virtual bool canvas_key(HWND from, UINT key, bool shift) = 0;
    virtual void canvas_close_request() = 0;
    virtual void canvas_redraw_due() = 0;
};

// The 32-bit top-down DIB section the scene is composed into.
class SceneBitmap {
public:
    SceneBitmap(int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }
    std::uint32_t* pixels() const { return bits_; }
    HDC dc() const { return dc_.get(); }

private:
    int width_;
    int height_;
    std::uint32_t* bits_ = nullptr;
    UniqueMemoryDc dc_;
    UniqueBitmap bitmap_;
    HGDIOBJ previous_ = nullptr;

public:
    ~SceneBitmap();
    SceneBitmap(const SceneBitmap&) = delete;
    SceneBitmap& operator=(const SceneBitmap&) = delete;
};

class EditorCanvas : public Widget {
public:
    // Hidden at first, at the display's place and size.
    EditorCanvas(UiContext& ui, HWND owner, const Rect& screen, CanvasListener& listener);

    SceneBitmap& bitmap() { return bitmap_; }
    // Makes the window cover exactly the display and shows it.
    void show_on(const Rect& screen);
    // Marks a box of the bitmap for repainting.
    void invalidate(const PixelBox& box);
    // The cursor shown over the canvas, by name.
    void set_cursor(const std::string& name);
    const std::string& cursor() const { return cursor_; }
    void arm_redraw(int milliseconds);
    void cancel_redraw();
    int paints() const { return paints_; }

protected:
    LRESULT handle(UINT message, WPARAM wparam, LPARAM lparam) override;

private:
    CanvasListener& listener_;
    SceneBitmap bitmap_;
    std::string cursor_ = "arrow";
    int paints_ = 0;
};

// The Win32 cursor for a cursor name.
HCURSOR cursor_by_name(const std::string& name);

}  // namespace tessiva
