#pragma once
// A horizontal slider: the track picture stretched across (its three-pixel
// ends kept), the thumb picture at the position. Takes keyboard focus; the
// arrow keys move it by one, Home and End to its ends; the pointer drags it.

#include <functional>
#include <memory>
#include <string>

#include "ui/controls/picture_bitmap.h"
#include "ui/controls/widget.h"

namespace tessiva {

// The registered look of sliders on one background: the three pictures.
struct SliderLook {
    std::string name;  // "Family" + its number + ".Horizontal.TScale"
    PictureBitmap thumb;
    PictureBitmap thumb_focused;
    PictureBitmap track;
};

class Slider : public Widget {
public:
    // moved runs with the new position on every move made by the user.
    Slider(UiContext& ui, HWND parent, double value, double low, double high, std::string background,
           std::shared_ptr<const SliderLook> look, std::function<void(double)> moved);
    // Takes on what a new slider under the same parent would show and do.
    bool reuse(UiContext& ui, HWND parent, double value, double low, double high, const std::string& background,
               const std::shared_ptr<const SliderLook>& look, const std::function<void(double)>& moved);

    double value() const { return value_; }
    // From code: no action.
    void set_value(double value);
    double low() const { return low_; }
    double high() const { return high_; }
    bool focused() const { return focused_; }
    const SliderLook& look() const { return *look_; }

    NaturalSize natural(int available_width) override;
    // Read with its caption's name and the value as the page shows it.
    std::optional<AccessibleInfo> accessible_info() const override;
    // How the value is read out; "%g" of the position until set.
    void set_value_text(std::function<std::string(double)> text) { value_text_ = std::move(text); }

protected:
    LRESULT handle(UINT message, WPARAM wparam, LPARAM lparam) override;

private:
    void move_to(double value);
    double value_at(int x) const;
    int thumb_left() const;

    double value_, low_, high_;
    std::string background_;
    std::shared_ptr<const SliderLook> look_;
    std::function<void(double)> moved_;
    std::function<std::string(double)> value_text_;
    bool focused_ = false;
    bool hovered_ = false;
    bool dragging_ = false;
    bool tracking_ = false;
};

}  // namespace tessiva
