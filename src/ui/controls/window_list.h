#pragma once
// The themed list of the Windows & rules view: a real list box (arrow keys,
// Home, End, Page Up and Down and type-ahead work as everywhere in Windows)
// with rows painted in the card's colours, the selected row inverted, no
// border and no focus rectangle on a row, and the themed scrollbar at its
// right when the rows do not fit. While the list has the keyboard focus a
// rounded ring goes round the rows and the bar, in the margin kept for it,
// so arrow keys are never used blind. Refilling keeps the scroll position
// where it can.

#include <windows.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/controls/focus_ring.h"
#include "ui/controls/scroll_bar.h"
#include "ui/controls/widget.h"

namespace tessiva {

struct WindowListStyle {
    std::string background;  // the card's surface
    std::string foreground;  // the text; the selected row's background
    FontSpec font;
    int rows = 7;            // rows shown without scrolling
    int row_padding = 6;     // device pixels added to the text height
    int text_inset = 8;      // device pixels left and right of the text
    int bar_width = 10;
    int bar_gap = 4;
    FocusRingStyle ring;     // shown while the list has the focus
    int ring_gap = 2;        // device pixels between the ring and the rows
};

class WindowList : public Widget {
public:
    // selection_changed runs when the user selects a row (not for select()).
    WindowList(UiContext& ui, HWND parent, WindowListStyle style, std::function<void()> selection_changed);
    ~WindowList() override;

    // Replaces every row and selects `row` (nothing when absent); the rows
    // that were at the top stay there when the list is still that long.
    void fill(const std::vector<std::string>& texts, std::optional<std::size_t> row);
    std::optional<std::size_t> selected() const;
    // From code: no notification.
    void select(std::optional<std::size_t> row);
    std::size_t count() const;
    std::vector<std::string> texts() const;
    int top_row() const;
    void scroll_to_row(int row);
    int row_height() const { return row_height_; }
    // The list box itself (takes the focus).
    HWND list_hwnd() const;
    bool bar_shown() const;
    int fills() const { return fills_; }
    // Where the focus ring is drawn (panel client coordinates); absent while
    // the list does not have the focus.
    std::optional<RECT> focus_ring() const;

    NaturalSize natural(int available_width) override;

protected:
    LRESULT handle(UINT message, WPARAM wparam, LPARAM lparam) override;

private:
    class Rows;
    friend class Rows;
    void arrange();
    void sync_bar();
    void user_selected();
    void set_focused(bool focused);
    int margin() const { return style_.ring.thickness + style_.ring_gap; }

    WindowListStyle style_;
    std::function<void()> selection_changed_;
    int row_height_ = 1;
    int fills_ = 0;
    bool focused_ = false;
    FocusRing ring_;
    std::unique_ptr<Rows> rows_;
    std::unique_ptr<ScrollBar> bar_;
};

}  // namespace tessiva
