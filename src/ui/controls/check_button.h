#pragma once
// A check button: a real push button that toggles, showing the unchecked or
// checked box picture left of its text, with a one-pixel focus ring.

#include <functional>
#include <memory>
#include <string>

#include "imaging/pictures/control_pictures.h"
#include "ui/controls/picture_bitmap.h"
#include "ui/controls/owner_drawn_button.h"

namespace tessiva {

struct CheckStyle {
    std::string background;
    std::string foreground;
    FontSpec font;
    int padding = 8;
    int minimum_wrap = 100;
    int wrap_margin = 48;
    friend bool operator==(const CheckStyle&, const CheckStyle&) = default;
};

// The two box pictures as bitmaps, shared by every check on one background.
struct CheckBitmaps {
    PictureBitmap unchecked;
    PictureBitmap checked;
};

class CheckButton : public OwnerDrawnButton {
public:
    // command runs after each toggle with the new value.
    CheckButton(UiContext& ui, HWND parent, const std::string& text, bool checked, CheckStyle style,
                std::shared_ptr<const CheckBitmaps> pictures, std::function<void(bool)> command);
    // Takes on what a new check under the same parent would show and do.
    bool reuse(UiContext& ui, HWND parent, const std::string& text, bool checked, const CheckStyle& style,
               const std::shared_ptr<const CheckBitmaps>& pictures, const std::function<void(bool)>& command);

    bool checked() const { return checked_; }
    // From code: no action.
    void set_checked(bool checked);
    // Toggles as a click or Space does.
    void toggle();
    std::string text() const;
    bool focused() const { return focused_; }
    // max(minimum wrap, width - wrap margin).
    int wrap_for(int width) const;

    NaturalSize natural(int available_width) override;
    std::optional<AccessibleInfo> accessible_info() const override;

protected:
    LRESULT handle(UINT message, WPARAM wparam, LPARAM lparam) override;

private:
    void draw(const DRAWITEMSTRUCT& item) override;
    void clicked() override { toggle(); }

    std::wstring text_;
    bool checked_;
    CheckStyle style_;
    std::shared_ptr<const CheckBitmaps> pictures_;
    std::function<void(bool)> command_;
    bool focused_ = false;
};

}  // namespace tessiva
