#pragma once
// The editor's two floating panels. Each is a rounded surface drawn on the
// canvas with a frame window inside it: a "Move" grip on the left and the
// panel's controls beside it; texts without controls of their own (captions,
// the hint) the frame paints itself, and so the ring around the control that
// has the keyboard focus. Pressing the grip, the frame or the surface and
// dragging moves the panel; arrow keys move it while the grip has the focus.
// The panel never leaves the display.

#include <windows.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <tuple>
#include <string>
#include <vector>

#include "core/editor/panel_placement.h"
#include "imaging/pictures/editor_scene.h"
#include "ui/controls/picture_bitmap.h"
#include "ui/controls/container.h"
#include "ui/controls/control_factory.h"
#include "ui/controls/layout.h"
#include "ui/editor/editor_keys.h"

namespace tessiva {

class PanelListener {
public:
    virtual ~PanelListener() = default;
    // Screen coordinates of the pointer.
    virtual void panel_press(PanelSide side, POINT pointer) = 0;
    virtual void panel_motion(PanelSide side, POINT pointer) = 0;
    virtual void panel_release(PanelSide side) = 0;
    virtual void panel_key(PanelSide side, int dx, int dy) = 0;
    // The editor's keys on the grip (Escape, Tab, F6, Ctrl+S...).
    virtual bool panel_other_key(HWND from, const EditorKey& key) = 0;
};

class PanelText;

// How the focus ring looks: `gap` pixels outside the control, `thickness`
// pixels wide, in `ink`.
struct PanelFocusRing {
    int gap = 1;
    int thickness = 2;
    std::string ink;
    int margin() const { return gap + thickness; }
};

// The frame inside the surface; a press on its background drags the panel.
// Made hidden: FloatingPanel::show() shows it.
class PanelFrame : public Widget {
public:
    PanelFrame(UiContext& ui, HWND canvas, std::string background, const std::vector<std::unique_ptr<PanelText>>& texts,
               PanelSide side, PanelListener& listener, PanelFocusRing ring);
    // The ring around a control (frame client coordinates) with corners of
    // that radius, or no ring.
    void set_ring(std::optional<RECT> control, double radius);
    const std::optional<RECT>& ring() const { return ring_; }
    const PanelFocusRing& ring_style() const { return ring_style_; }

protected:
    LRESULT handle(UINT message, WPARAM wparam, LPARAM lparam) override;

private:
    RECT ring_box() const;

    std::string background_;
    const std::vector<std::unique_ptr<PanelText>>& texts_;
    PanelSide side_;
    PanelListener& listener_;
    PanelFocusRing ring_style_;
    std::optional<RECT> ring_;
    double ring_radius_ = 0;
    PictureBitmap ring_picture_;
    std::tuple<int, int, double> ring_key_{-1, -1, -1};
};

// The "Move" grip: takes the keyboard focus; its text is brighter while it
// has it (the frame draws the ring).
class PanelGrip : public Widget {
public:
    struct Colors {
        std::string background, text, secondary, border;
    };
    PanelGrip(UiContext& ui, HWND parent, Colors colors, FontSpec font, int padding, PanelSide side,
              PanelListener& listener);
    NaturalSize natural(int available_width) override;
    bool focused() const { return focused_; }
    std::string text_color() const { return focused_ ? colors_.text : colors_.secondary; }

protected:
    LRESULT handle(UINT message, WPARAM wparam, LPARAM lparam) override;

private:
    Colors colors_;
    FontSpec font_;
    int padding_;
    PanelSide side_;
    PanelListener& listener_;
    bool focused_ = false;
};

// Text the panel's frame paints itself where the layout put it, so the value
// captions and the hint need no windows of their own. Wrapped at the
// smaller of `wrap` and the width it is given; a change of text or colour
// repaints only its own box.
class PanelText {
public:
    PanelText(UiContext& ui, HWND frame, FontSpec font, int wrap, std::string text, std::string color);
    void set(const std::string& text, const std::string& color);
    const std::string& text() const { return text_; }
    const std::string& color() const { return color_; }
    NaturalSize natural(int available_width) const;
    // Frame client coordinates.
    void place(RECT bounds);
    const RECT& bounds() const { return bounds_; }
    bool contains(POINT p) const { return PtInRect(&bounds_, p) != FALSE; }
    void paint(HDC dc) const;

private:
    int wrap_for(int width) const { return std::max(1, std::min(wrap_, width)); }

    UiContext& ui_;
    HWND frame_;
    FontSpec font_;
    int wrap_;
    std::string text_;
    std::string color_;
    std::wstring wide_;
    RECT bounds_{0, 0, 0, 0};
};

// A panel text in a layout, at its natural width (left) or the whole width
// it is given (fill).
class PanelTextNode : public LayoutNode {
public:
    PanelTextNode(PanelText& text, Align align) : text_(text), align_(align) {}
    int height_for(int width) override { return text_.natural(width).height; }
    int natural_width(int available_width) override {
        return std::min(available_width, text_.natural(available_width).width);
    }
    void place(int x, int y, int width) override;

private:
    PanelText& text_;
    Align align_;
};

using PanelTexts = std::vector<std::unique_ptr<PanelText>>;

class FloatingPanel {
public:
    FloatingPanel(FamilyControls& controls, HWND canvas, PanelSide side, int width, PanelListener& listener);

    PanelSide side() const { return side_; }
    // Where the panel's controls go (children of the frame).
    Container content() { return Container{frame_->hwnd(), surface_color_, content_, store_}; }
    WidgetStore& store() { return store_; }
    // A text painted by the frame, lasting as long as the panel.
    PanelText& text(FontSpec font, int wrap, const std::string& text, const std::string& color);
    const PanelTexts& texts() const { return texts_; }
    PanelGrip& grip() { return *grip_; }
    HWND frame() const { return frame_->hwnd(); }
    const PanelFrame& frame_widget() const { return *frame_; }
    // Rings the control of this panel that holds `focus` (the control or a
    // window inside it); no ring when it holds none.
    void show_focus(HWND focus);

    PanelPlacement placement;
    // Lays the panel out on a display of this size; rebuilds the surface
    // only when the panel's size changed.
    void position(int screen_width, int screen_height);
    // The frame is made hidden; this shows it once it is laid out.
    void show();
    // The surface picture for the scene, at the panel's place.
    ScenePanel scene_item() const;
    RECT bounds() const;
    bool contains(int x, int y) const;
    int surface_builds() const { return surface_builds_; }
    int inset() const { return inset_; }
    // Room around the controls for the focus ring: the frame reaches this
    // far beyond them into the surface's margin.
    int ring_margin() const { return frame_->ring_style().margin(); }

private:
    FamilyControls& controls_;
    PanelSide side_;
    int inset_;
    std::string surface_color_;
    PanelTexts texts_;  // outlives the frame that paints them
    WidgetStore store_;
    Column content_;
    Row frame_row_;
    PanelFrame* frame_ = nullptr;
    PanelGrip* grip_ = nullptr;
    std::shared_ptr<const Image> surface_;
    std::pair<int, int> surface_size_{-1, -1};
    std::pair<int, int> laid_out_{-1, -1};  // the frame size its content was placed for
    int surface_builds_ = 0;
};

}  // namespace tessiva
