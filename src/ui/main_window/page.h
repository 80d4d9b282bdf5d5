#pragma once
// One page of the main window: an outer surface filling the content host, a
// scrolling canvas with the themed scrollbar at its right, and the body
// inside the canvas that a view fills. A page is built hidden, out of sight,
// and shown whole when complete.

#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "ui/controls/container.h"
#include "ui/controls/panel.h"
#include "ui/controls/scroll_bar.h"
#include "ui/main_window/page_scroll.h"

namespace tessiva {

class Page {
public:
    // padding: the body's inner spacing on every side.
    Page(UiContext& ui, HWND host, std::string view, int padding);
    Page(const Page&) = delete;
    Page& operator=(const Page&) = delete;
    ~Page();

    const std::string& view() const { return view_; }
    int padding() const { return padding_; }
    Container body();
    HWND surface_hwnd() const { return surface_.hwnd(); }
    HWND canvas_hwnd() const { return canvas_.hwnd(); }
    HWND body_hwnd() const { return body_.hwnd(); }
    const WidgetStore& widgets() const { return store_; }

    // Fits the page to the host and lays out the body again.
    void layout();
    // Scroll position as the fraction of the body above the visible area.
    double fraction() const;
    void scroll_to_fraction(double fraction);
    int offset() const { return offset_; }
    void scroll_to(int offset);
    void wheel(int delta);
    // Keeps a control inside the body 8 pixels within view.
    void reveal(HWND control);
    int body_height() const { return body_height_; }
    int visible_height() const;

    // Shown or hidden without painting anything; the caller repaints.
    void show();
    void hide();

    // Builds the page again in place: the body's widgets are offered to the
    // view's next build (begin_refill, then the build, then end_refill), so
    // an unchanged structure keeps its windows and only what changed is
    // drawn again. Widgets the build did not take are hidden and kept until
    // drop_leftovers (the control that asked for the build may be one).
    void begin_refill();
    void end_refill();
    bool has_leftovers() const { return !leftovers_.empty(); }
    void drop_leftovers();
    // Whether a page made now would look the same (same scale and colours).
    bool matches(double ui_scale, const std::string& background) const {
        return ui_scale == scale_ && background == background_;
    }
    double scale() const { return scale_; }
    // Takes on the current palette: the page's own windows are drawn in its
    // colours (the view's widgets take them when it is built again).
    void restyle();

private:
    UiContext& ui_;
    std::string view_;
    int padding_;
    WidgetStore store_;
    Panel& surface_;
    Panel& canvas_;
    Panel& body_;
    ScrollBar& scrollbar_;
    Column column_;
    int offset_ = 0;
    WheelAccumulator wheel_;
    int body_height_ = 1;
    double scale_;
    std::string background_;
    std::vector<std::unique_ptr<Widget>> leftovers_;
};

}  // namespace tessiva
