#pragma once
// Text drawn with GDI in the interface font: lines justified left, the text
// block anchored at the left or the centre of the label. On a container that
// paints its labels (a panel, a card) the label has no window of its own and
// the container draws it; elsewhere it is a window.

#include <optional>
#include <string>

#include "ui/controls/painted_labels.h"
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
    ~Label() override;
    // Takes on the text and style of a new label under the same parent.
    bool reuse(UiContext& ui, HWND parent, const std::string& text, const LabelStyle& style);

    std::string text() const;
    // True when the text changed: its size may have changed too, so the
    // caller lays the page out again.
    bool set_text(const std::string& text);
    const LabelStyle& style() const { return style_; }

    NaturalSize natural(int available_width) override;
    std::optional<AccessibleInfo> accessible_info() const override;
    void place(int x, int y, int width, int height) override;
    int width() const override;
    int height() const override;
    // True when the container draws the label (it has no window then).
    bool painted() const { return host_ != nullptr; }
    // Where a painted label stands, in its host's client coordinates.
    RECT bounds() const { return rect_; }
    const std::wstring& shown_text() const { return text_; }
    // A painted label taken off its container: it is no longer drawn.
    void withdraw();

    // For PaintedLabels: draws the label at its place in the host's dc; the
    // host is gone.
    void paint_on_host(HDC dc) const;
    void host_gone() { host_ = nullptr; }

protected:
    LRESULT handle(UINT message, WPARAM wparam, LPARAM lparam) override;

private:
    // The text block for a given wrap width (without padding).
    SIZE measure(int wrap_width) const;
    int wrap_width(int outer_width) const;
    void draw(HDC dc, const RECT& bounds) const;
    // Asks the host to paint the label's rectangle again.
    void invalidate() const;

    LabelStyle style_;
    PaintedLabels* host_ = nullptr;
    HWND parent_ = nullptr;
    RECT rect_{};
    std::wstring text_;  // what the window shows, kept to measure without a round trip
};

}  // namespace tessiva
