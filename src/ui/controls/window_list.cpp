/*
 * Shows a scrollable list of texts as a panel with two children: a list box whose rows are drawn
 * here, and a separate bar at its right. The list box keeps the texts, the selection and the
 * scroll position, and the code asks it each time. Its notifications reach the panel and are
 * reflected to Rows, which draws or passes a user's pick on to the callback. Scrolling runs both
 * ways: list messages end in sync_bar, while the bar calls scroll_to_row. New content goes through
 * fill, since the row count decides whether the bar shows.
 */
#include "ui/controls/window_list.h"

#include <algorithm>

#include "ui/controls/buffered_paint.h"
#include "win/common/text_conversion.h"
#include "win/common/win_handles.h"

namespace tessiva {

// The list box: owner-drawn fixed rows that keep their strings, so that
// type-ahead and accessibility tools read the texts.
class WindowList::Rows : public Widget {
public:
    Rows(UiContext& ui, WindowList& owner)
        : Widget(ui), owner_(owner), brush_(CreateSolidBrush(colorref(owner.style_.background))) {
        create_system(L"LISTBOX", owner.hwnd(),
                      WS_CHILD | WS_VISIBLE | WS_TABSTOP | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY |
                          LBS_NOINTEGRALHEIGHT,
                      0, L"", ui_.font(owner.style_.font));
        SendMessageW(hwnd(), LB_SETITEMHEIGHT, 0, owner.row_height_);
    }

    // A list named as its panel, each row an item, the selected row its value.
    std::optional<AccessibleInfo> accessible_info() const override {
        AccessibleInfo info;
        wchar_t title[128] = {};
        GetWindowTextW(owner_.hwnd(), title, 128);
        info.name = title;
        info.role = accessible_role::list;
        const std::vector<std::string> texts = owner_.texts();
        const auto chosen = owner_.selected();
        for (std::size_t i = 0; i < texts.size(); ++i) {
            AccessibleItem item{widen(texts[i]), chosen == i, std::nullopt};
            RECT r{};
            if (SendMessageW(hwnd(), LB_GETITEMRECT, i, reinterpret_cast<LPARAM>(&r)) != LB_ERR) item.bounds = r;
            if (item.selected) info.value = item.name;
            info.items.push_back(std::move(item));
        }
        return info;
    }

protected:
    LRESULT handle(UINT message, WPARAM wparam, LPARAM lparam) override {
        // The list box acts first, so that sync_bar reads the top row after the scroll and not
        // before it.
        LRESULT result = call_default(message, wparam, lparam);
        // Keys, clicks, drags and wheel turns all may scroll the rows.
        switch (message) {
            case WM_KEYDOWN:
            case WM_LBUTTONDOWN:
            case WM_MOUSEMOVE:
            case WM_LBUTTONUP:
            case WM_MOUSEWHEEL:
            case WM_VSCROLL:
            case WM_CHAR:
            case LB_SETTOPINDEX:
            case LB_SETCURSEL:
                owner_.sync_bar();
                break;
            case WM_SETFOCUS:
                owner_.set_focused(true);
                break;
            case WM_KILLFOCUS:
                owner_.set_focused(false);
                break;
            default:
                break;
        }
        return result;
    }

    bool reflected(UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result) override {
        switch (message) {
            case WM_CTLCOLORLISTBOX:
                // Windows fills the area below the last row with this brush, so it must live as
                // long as the window.
                result = reinterpret_cast<LRESULT>(brush_.get());
                return true;
            case WM_DRAWITEM:
                draw(*reinterpret_cast<const DRAWITEMSTRUCT*>(lparam));
                result = TRUE;
                return true;
            case WM_COMMAND:
                // Windows sends LBN_SELCHANGE for the user's picks and not for LB_SETCURSEL, so
                // select and fill don't run the callback.
                if (HIWORD(wparam) == LBN_SELCHANGE) owner_.user_selected();
                result = 0;
                return true;
            default:
                return false;
        }
    }

private:
    void draw(const DRAWITEMSTRUCT& item) {
        const WindowListStyle& style = owner_.style_;
        RECT rc = item.rcItem;
        if (item.itemID == static_cast<UINT>(-1)) {
            // Focus on an empty list: no focus rectangle, just the surface.
            fill_rect(item.hDC, rc, style.background);
            return;
        }
        const bool selected = (item.itemState & ODS_SELECTED) != 0;
        fill_rect(item.hDC, rc, selected ? style.foreground : style.background);
        int length = static_cast<int>(SendMessageW(hwnd(), LB_GETTEXTLEN, item.itemID, 0));
        // LB_GETTEXT also writes a terminating null: a text of 5 characters needs 6, and the
        // resize below drops the extra one. An LB_ERR length of -1 counts as 0.
        std::wstring text(static_cast<std::size_t>(std::max(0, length)) + 1, L'\0');
        if (length > 0) SendMessageW(hwnd(), LB_GETTEXT, item.itemID, reinterpret_cast<LPARAM>(text.data()));
        text.resize(static_cast<std::size_t>(std::max(0, length)));
        SelectedObject font(item.hDC, ui_.font(style.font));
        SetBkMode(item.hDC, TRANSPARENT);
        SetTextColor(item.hDC, colorref(selected ? style.background : style.foreground));
        RECT text_rc{rc.left + style.text_inset, rc.top, rc.right - style.text_inset, rc.bottom};
        DrawTextW(item.hDC, text.c_str(), -1, &text_rc,
                  DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    }

    WindowList& owner_;
    UniqueBrush brush_;
};

WindowList::WindowList(UiContext& ui, HWND parent, WindowListStyle style, std::function<void()> selection_changed)
    : Widget(ui), style_(std::move(style)), selection_changed_(std::move(selection_changed)), ring_(style_.ring) {
    // Set before the list box is made, because its WM_MEASUREITEM asks for the height during
    // creation. A 16-pixel line with a padding of 6 gives rows of 22.
    row_height_ = std::max(1, static_cast<int>(ui_.measure(style_.font, L"Ag").cy) + style_.row_padding);
    create_panel(parent, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, WS_EX_CONTROLPARENT, L"Visible windows");
    rows_ = std::make_unique<Rows>(ui_, *this);
    bar_ = std::make_unique<ScrollBar>(
        ui_, hwnd(), [this](int offset) { scroll_to_row(offset); }, style_.background);
    ShowWindow(bar_->hwnd(), SW_HIDE);
}

WindowList::~WindowList() {
    // The children go before the panel that holds them.
    bar_.reset();
    rows_.reset();
}

HWND WindowList::list_hwnd() const { return rows_->hwnd(); }

// Takes the whole width offered. The height follows the style and not the number of texts: 5 rows
// of 22 pixels with a margin of 3 ask for 5 * 22 + 6 = 116.
NaturalSize WindowList::natural(int available_width) {
    return {available_width, style_.rows * row_height_ + 2 * margin()};
}

std::size_t WindowList::count() const {
    LRESULT n = SendMessageW(list_hwnd(), LB_GETCOUNT, 0, 0);
    return n > 0 ? static_cast<std::size_t>(n) : 0;
}

std::vector<std::string> WindowList::texts() const {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < count(); ++i) {
        int length = static_cast<int>(SendMessageW(list_hwnd(), LB_GETTEXTLEN, i, 0));
        std::wstring text(static_cast<std::size_t>(std::max(0, length)) + 1, L'\0');
        SendMessageW(list_hwnd(), LB_GETTEXT, i, reinterpret_cast<LPARAM>(text.data()));
        text.resize(static_cast<std::size_t>(std::max(0, length)));
        out.push_back(narrow(text));
    }
    return out;
}

// Replaces the whole content but keeps the scroll position where it can. Redrawing is off in
// between, so the emptied list isn't painted, and the repaint is then asked for explicitly.
void WindowList::fill(const std::vector<std::string>& texts, std::optional<std::size_t> row) {
    HWND list = list_hwnd();
    const int top = top_row();
    SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
    for (const std::string& text : texts) {
        std::wstring wide = widen(text);
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide.c_str()));
    }
    // A shorter list clamps the old position: top row 7 with 4 new texts becomes row 3.
    if (!texts.empty()) SendMessageW(list, LB_SETTOPINDEX, std::min<std::size_t>(top, texts.size() - 1), 0);
    // Done after the scroll position is restored, because selecting a row scrolls it into view if
    // needed.
    select(row);
    SendMessageW(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, TRUE);
    ++fills_;
    arrange();
}

std::optional<std::size_t> WindowList::selected() const {
    LRESULT row = SendMessageW(list_hwnd(), LB_GETCURSEL, 0, 0);
    if (row == LB_ERR) return std::nullopt;
    return static_cast<std::size_t>(row);
}

void WindowList::select(std::optional<std::size_t> row) {
    // No row, or one past the end, clears the selection: with 4 texts, row 4 becomes -1.
    WPARAM index = row && *row < count() ? static_cast<WPARAM>(*row) : static_cast<WPARAM>(-1);
    SendMessageW(list_hwnd(), LB_SETCURSEL, index, 0);
}

int WindowList::top_row() const {
    LRESULT top = SendMessageW(list_hwnd(), LB_GETTOPINDEX, 0, 0);
    return top == LB_ERR ? 0 : static_cast<int>(top);
}

void WindowList::scroll_to_row(int row) {
    // The last top row that still fills the view: 12 rows with 5 visible stop at 7, so a request
    // for 9 gives 7. A list that fits stays at 0.
    const int last = std::max(0, static_cast<int>(count()) - style_.rows);
    SendMessageW(list_hwnd(), LB_SETTOPINDEX, std::clamp(row, 0, last), 0);
    sync_bar();
}

bool WindowList::bar_shown() const { return IsWindowVisible(bar_->hwnd()) != FALSE; }

void WindowList::arrange() {
    RECT rc{};
    GetClientRect(hwnd(), &rc);
    // Rows and bar sit inside the ring's margin, focused or not, so nothing
    // moves when the focus comes or goes.
    const int m = margin();
    const int w = std::max(1, static_cast<int>(rc.right - rc.left) - 2 * m);
    const int h = std::max(1, static_cast<int>(rc.bottom - rc.top) - 2 * m);
    const bool bar = static_cast<int>(count()) > style_.rows;
    // In a 200-pixel panel with a margin of 3, a bar of 10 and a gap of 4, w is 194, the rows take
    // 180 (from 3 to 183) and the bar runs from 187 to 197.
    const int list_w = bar ? std::max(1, w - style_.bar_width - style_.bar_gap) : w;
    SetWindowPos(list_hwnd(), nullptr, m, m, list_w, h, SWP_NOZORDER | SWP_NOACTIVATE);
    if (bar)
        SetWindowPos(bar_->hwnd(), nullptr, m + w - style_.bar_width, m, style_.bar_width, h,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(bar_->hwnd(), bar ? SW_SHOWNA : SW_HIDE);
    sync_bar();
}

void WindowList::sync_bar() {
    // The constructor makes the bar last and the destructor drops it first, so list messages at
    // either end can arrive without one.
    if (!bar_) return;
    // Rows are the bar's units: content, visible part and offset.
    bar_->set_range(static_cast<int>(count()), style_.rows, top_row());
}

void WindowList::set_focused(bool focused) {
    if (focused == focused_) return;
    focused_ = focused;
    // Redrawing the panel is enough: the ring lies in its margin, and the rows look the same with
    // or without the focus.
    InvalidateRect(hwnd(), nullptr, FALSE);
}

std::optional<RECT> WindowList::focus_ring() const {
    if (!focused_) return std::nullopt;
    RECT rc{};
    GetClientRect(hwnd(), &rc);
    return rc;
}

void WindowList::user_selected() {
    if (!selection_changed_) return;
    // Run from a copy, which stays alive even if the callback leads to the member being replaced
    // or destroyed.
    auto changed = selection_changed_;
    ui_.guarded(changed);
}

LRESULT WindowList::handle(UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        // Sent while the list box is being created, before Rows can be found from its window, so
        // the panel answers itself.
        case WM_MEASUREITEM: {
            auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lparam);
            measure->itemHeight = static_cast<UINT>(row_height_);
            return TRUE;
        }
        case WM_SIZE:
            // A size message during create_panel comes before the rows exist.
            if (rows_) arrange();
            return 0;
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT: {
            // The margin round the rows (the children are clipped out).
            BufferedPaint paint(hwnd(), ui().paint_buffer());
            const RECT all{0, 0, paint.width(), paint.height()};
            fill_rect(paint.dc(), all, style_.background);
            if (auto ring = focus_ring()) ring_.draw(paint.dc(), *ring);
            return 0;
        }
        default:
            return call_default(message, wparam, lparam);
    }
}

}  // namespace tessiva
