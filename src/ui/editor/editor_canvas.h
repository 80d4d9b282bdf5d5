#pragma once
// The editor's window: a borderless, always-on-top popup that covers one
// display and shows the scene from a pixel buffer of the display's size. It
// turns pointer, key and timer messages into calls on its listener.

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>

#include "core/layout/geometry.h"
#include "imaging/raster/raster.h"
#include "ui/controls/widget.h"
#include "ui/editor/editor_keys.h"
#include "win/common/dib_section.h"

namespace tessiva {

class CanvasListener {
public:
    virtual ~CanvasListener() = default;
    // Pointer positions are canvas pixels.
    virtual void canvas_press(int x, int y) = 0;
    virtual void canvas_motion(int x, int y, bool button, bool alt) = 0;
    virtual void canvas_release(int x, int y) = 0;
    // True when the key was used.
    virtual bool canvas_key(HWND from, const EditorKey& key) = 0;
    virtual void canvas_close_request() = 0;
    virtual void canvas_redraw_due() = 0;
};

class EditorCanvas : public Widget {
public:
    // Hidden at first, at the display's place and size; black until it is
    // given the bitmap to show.
    EditorCanvas(UiContext& ui, HWND owner, const Rect& screen, CanvasListener& listener);

    // The bitmap the scene is composed into, which may still hold the
    // screenshot it was captured into.
    void adopt(DibSection bitmap) { bitmap_ = std::move(bitmap); }
    // Only once adopted.
    DibSection& bitmap() { return *bitmap_; }
    const DibSection& bitmap() const { return *bitmap_; }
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
    std::optional<DibSection> bitmap_;
    std::string cursor_ = "arrow";
    int paints_ = 0;
    // Where the focus was inside the editor when it was last deactivated.
    HWND last_focus_ = nullptr;
};

// The Win32 cursor for a cursor name.
HCURSOR cursor_by_name(const std::string& name);

}  // namespace tessiva
