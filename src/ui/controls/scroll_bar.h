#pragma once
// The page's vertical scrollbar in the theme's colours: the thumb in the
// muted colour on a trough of the page colour. It does not take focus; the
// page scrolls with the wheel, the keyboard's focus reveal and this bar.

#include <functional>
#include <string>

#include "ui/controls/widget.h"

namespace tessiva {

class ScrollBar : public Widget {
public:
    // moved is called with the new top offset when the user drags or clicks.
    ScrollBar(UiContext& ui, HWND parent, std::function<void(int)> moved);
    // The same on another trough colour (a list on a card).
    ScrollBar(UiContext& ui, HWND parent, std::function<void(int)> moved, std::string trough);

    // Body height, visible height and current offset.
    void set_range(int content, int visible, int offset);
    // Its position as a percentage of the way down.
    std::optional<AccessibleInfo> accessible_info() const override;
    // New trough and thumb colours (the palette changed).
    void set_colours(const std::string& trough, const std::string& thumb);

protected:
    LRESULT handle(UINT message, WPARAM wparam, LPARAM lparam) override;

private:
    RECT thumb() const;

    std::string trough_, thumb_colour_;
    std::function<void(int)> moved_;
    int content_ = 0, visible_ = 0, offset_ = 0;
    bool dragging_ = false;
    int drag_start_y_ = 0, drag_start_offset_ = 0;
};

}  // namespace tessiva
