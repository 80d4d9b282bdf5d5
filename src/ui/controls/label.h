#pragma once
// Text drawn with GDI in the interface font: lines justified left, the text
// block anchored at the left or the centre of the label.

#include <optional>
#include <string>

#include "ui/controls/widget.h"

namespace tessiva {

enum class Anchor { left, center, right };

struct LabelStyle {
    std::string foreground;
    std::string background;
    FontSpec font;
    int wrap = 0;  // wrap length in device pixels; 0 wraps at the available width
    Anchor anchor = Anchor::left;
    int pad_x = 0;
    int pad_y = 0;
    std::optional<std::string> border;  // one-pixel outline colour
    friend bool operator==(const LabelStyle&, const LabelStyle&) = default;
};

class Label : public Widget {
public:
    Label(UiContext& ui, HWND parent, const std::string& text, LabelStyle style);
    // Takes on the text and style of a new label under the same parent.
    bool reuse(UiContext& ui, HWND parent, const std::string& text, const LabelStyle& style);

    std::string text() const;
    // True when the text changed: its size may have changed too, so the
    // caller lays the page out again.
    bool set_text(const std::string& text);
    const LabelStyle& style() const { return style_; }

    NaturalSize natural(int available_width) override;
    std::optional<AccessibleInfo> accessible_info() const override;

protected:
    LRESULT handle(UINT message, WPARAM wparam, LPARAM lparam) override;

private:
    // The text block for a given wrap width (without padding).
    SIZE measure(int wrap_width) const;
    int wrap_width(int outer_width) const;

    LabelStyle style_;
    std::wstring text_;  // what the window shows, kept to measure without a round trip
};

}  // namespace tessiva
