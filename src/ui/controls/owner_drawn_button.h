#pragma once
// A BUTTON control whose face the program paints: the parent reflects
// WM_DRAWITEM and BN_CLICKED back to it, and a subclass says how to paint
// and what a click does.
#include <windows.h>

#include "ui/controls/widget.h"

namespace tessiva {

class OwnerDrawnButton : public Widget {
public:
    using Widget::Widget;

protected:
    virtual void draw(const DRAWITEMSTRUCT& item) = 0;
    virtual void clicked() = 0;

    bool reflected(UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result) final {
        if (message == WM_DRAWITEM) {
            draw(*reinterpret_cast<const DRAWITEMSTRUCT*>(lparam));
            result = TRUE;
            return true;
        }
        if (message == WM_COMMAND && HIWORD(wparam) == BN_CLICKED) {
            clicked();
            result = 0;
            return true;
        }
        return false;
    }
};

}  // namespace tessiva
