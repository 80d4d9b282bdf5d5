#pragma once
// A real push button (keyboard focus, Space and Return, BN_CLICKED) whose
// surface is a rounded picture with the text drawn over it in GDI. A button
// marked selected (the home view's chosen preset slot) is filled in the text
// colour with its text in the surface colour; focused, it shows a ring of
// the surface colour just inside its edge instead of the outline.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <tuple>

#include "ui/controls/focus_ring.h"
#include "ui/controls/picture_bitmap.h"
#include "ui/controls/owner_drawn_button.h"

namespace tessiva {

struct ButtonStyle {
    std::string surface;
    std::string backdrop;
    std::string edge;
    std::string foreground;
    std::string hover;
    std::string disabled_foreground;  // text of a disabled button
    double radius = 0;
    int height = 36;
    int horizontal_padding = 24;
    int minimum_width = 40;
    FontSpec font;
    friend bool operator==(const ButtonStyle&, const ButtonStyle&) = default;
};

class RoundedButton : public OwnerDrawnButton {
public:
    RoundedButton(UiContext& ui, HWND parent, const std::string& text, std::function<void()> command,
                  ButtonStyle style);
    // Takes on what a new button under the same parent would show and do
    // (enabled, like a new one).
    bool reuse(UiContext& ui, HWND parent, const std::string& text, const std::function<void()>& command,
               const ButtonStyle& style);

    std::string text() const;
    // Setting the text it already shows neither repaints nor resizes; true
    // when the text changed.
    bool set_text(const std::string& text);
    bool enabled() const;
    void set_enabled(bool enabled);
    // Runs the action as a click would.
    void invoke();

    bool focused() const { return focused_; }
    bool hovered() const { return hovered_; }
    bool selected() const { return selected_; }
    void set_selected(bool selected);
    // How many times a new surface picture was put on screen.
    int paints() const { return paints_; }
    int natural_width() const;

    NaturalSize natural(int available_width) override;
    std::optional<AccessibleInfo> accessible_info() const override;

protected:
    LRESULT handle(UINT message, WPARAM wparam, LPARAM lparam) override;

private:
    using Signature = std::tuple<int, int, bool, bool, bool, bool>;  // w, h, focused, hovered, enabled, selected
    const PictureBitmap& picture_for(const Signature& signature);
    void draw(const DRAWITEMSTRUCT& item) override;
    void clicked() override { invoke(); }
    void set_state(std::optional<bool> focused, std::optional<bool> hovered);

    ButtonStyle style_;
    std::function<void()> command_;
    bool focused_ = false;
    bool hovered_ = false;
    bool selected_ = false;
    bool tracking_ = false;
    FocusRing selected_ring_;
    std::optional<Signature> last_size_;
    std::pair<int, int> painted_geometry_{-1, -1};
    std::map<Signature, PictureBitmap> pictures_;
    int paints_ = 0;
    std::wstring text_;
};

}  // namespace tessiva
