#include "ui/controls/rounded_field.h"

#include <algorithm>
#include <cmath>

#include <commctrl.h>

#include "core/layout/geometry.h"
#include "imaging/raster/color.h"
#include "imaging/pictures/rounded_surface.h"
#include "ui/controls/buffered_paint.h"
#include "win/common/text_conversion.h"
#include "win/common/win_handles.h"

namespace tessiva {

namespace {

// The buffer has one place more than the text for the terminator, which the resize cuts off again:
// "abc" is read into four characters and returned as three.
std::wstring text_of(HWND hwnd) {
    int n = GetWindowTextLengthW(hwnd);
    std::wstring s(static_cast<size_t>(n) + 1, L'\0');
    GetWindowTextW(hwnd, s.data(), n + 1);
    s.resize(static_cast<size_t>(n));
    return s;
}

// The width of `chars` average characters of the font.
int character_width(UiContext& ui, const FontSpec& font, int chars) {
    // The digit 0 stands for an average character: 10 characters at 8 pixels give 80. Zero or
    // negative counts are treated as one.
    SIZE s = ui.measure(font, L"0");
    return std::max(1, chars) * std::max(1, static_cast<int>(s.cx));
}

class EntryControl : public FieldControl {
public:
    EntryControl(UiContext& ui, RoundedEntry& entry, const std::string& text, RECT bounds)
        : FieldControl(ui, entry), entry_(entry) {
        create_system(L"EDIT", entry.hwnd(), WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL | ES_LEFT, 0,
                      widen(text), ui_.font(entry.style().font), bounds);
        // Both inner margins are zero because the shell's inset already supplies the space beside
        // the text.
        SendMessageW(hwnd(), EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, 0);
    }

protected:
    bool reflected(UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result) override {
        if (message == WM_COMMAND && HIWORD(wparam) == EN_CHANGE) {
            if (entry_.on_change) {
                // The copy keeps the running function alive if the action replaces on_change, as
                // RoundedEntry::reuse does.
                auto action = entry_.on_change;
                ui_.guarded(action);
            }
            result = 0;
            return true;
        }
        return false;
    }

public:
    std::optional<AccessibleInfo> accessible_info() const override {
        AccessibleInfo info;
        info.name = field_.caption();
        info.role = accessible_role::text;
        info.value = text_of(hwnd());
        if (GetWindowLongW(hwnd(), GWL_STYLE) & ES_READONLY) info.state |= accessible_state::read_only;
        return info;
    }

protected:
    LRESULT handle(UINT message, WPARAM wparam, LPARAM lparam) override {
        // Return is consumed here even with no handler set; the WM_CHAR that follows it is dropped
        // below.
        if (message == WM_KEYDOWN && wparam == VK_RETURN) {
            if (entry_.on_return) {
                auto action = entry_.on_return;
                ui_.guarded(action);
            }
            return 0;
        }
        // No beep for the Return the input does not use.
        if (message == WM_CHAR && (wparam == L'\r' || wparam == L'\n')) return 0;
        return FieldControl::handle(message, wparam, lparam);
    }

private:
    RoundedEntry& entry_;
};

constexpr UINT_PTR kListAlignId = 0x7E56;

// The open list of a combo box takes the left edge and width of the whole
// rounded field, not of the inner control that sits inset in it, and opens
// from the field's edge (below it, or above it where the screen has no room
// below). Whenever Windows places the list, the field's edges win.
LRESULT CALLBACK align_list(HWND list, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR id, DWORD_PTR field) {
    if (message == WM_WINDOWPOSCHANGING) {
        auto* pos = reinterpret_cast<WINDOWPOS*>(lparam);
        RECT edges{};
        if (IsWindow(reinterpret_cast<HWND>(field)) && GetWindowRect(reinterpret_cast<HWND>(field), &edges)) {
            if (!(pos->flags & SWP_NOSIZE)) pos->cx = edges.right - edges.left;
            if (!(pos->flags & SWP_NOMOVE)) {
                pos->x = edges.left;
                RECT now{};
                GetWindowRect(list, &now);
                const int height = (pos->flags & SWP_NOSIZE) ? now.bottom - now.top : pos->cy;
                const bool below = pos->y >= (edges.top + edges.bottom) / 2;
                pos->y = below ? edges.bottom : edges.top - height;
            }
        }
    } else if (message == WM_NCDESTROY) {
        RemoveWindowSubclass(list, &align_list, id);
    }
    return DefSubclassProc(list, message, wparam, lparam);
}

class ComboControl : public FieldControl {
public:
    ComboControl(UiContext& ui, RoundedCombobox& box, int list_height) : FieldControl(ui, box), box_(box) {
        create_system(L"COMBOBOX", box.hwnd(),
                      WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED |
                          CBS_HASSTRINGS,
                      0, L"", ui_.font(box.style().font));
        COMBOBOXINFO info{sizeof(COMBOBOXINFO)};
        if (GetComboBoxInfo(hwnd(), &info) && info.hwndList)
            SetWindowSubclass(info.hwndList, &align_list, kListAlignId, reinterpret_cast<DWORD_PTR>(box.hwnd()));
        list_height_ = list_height;
        int line = ui_.measure(box.style().font, L"Ag").cy;
        SendMessageW(hwnd(), CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), line);
        SendMessageW(hwnd(), CB_SETITEMHEIGHT, 0, line + ui_.px(8));
    }
    int list_height() const { return list_height_; }

    std::optional<AccessibleInfo> accessible_info() const override {
        AccessibleInfo info;
        info.name = box_.caption();
        info.role = accessible_role::combo_box;
        info.value = widen(box_.value());
        info.state = accessible_state::has_popup |
                     (SendMessageW(hwnd(), CB_GETDROPPEDSTATE, 0, 0) ? accessible_state::expanded : accessible_state::collapsed);
        return info;
    }

protected:
    bool reflected(UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result) override {
        if (message == WM_COMMAND && HIWORD(wparam) == CBN_SELCHANGE) {
            InvalidateRect(hwnd(), nullptr, FALSE);
            // The list also reports moves of its highlight while open; a
            // value is picked when it closes (or by a key on the closed box).
            if (!SendMessageW(hwnd(), CB_GETDROPPEDSTATE, 0, 0)) box_.picked();
            result = 0;
            return true;
        }
        if (message == WM_COMMAND && HIWORD(wparam) == CBN_CLOSEUP) {
            InvalidateRect(hwnd(), nullptr, FALSE);
            int index = static_cast<int>(SendMessageW(hwnd(), CB_GETCURSEL, 0, 0));
            // Opening on index 1 and closing on 3 is a pick; closing on 1 again is not, however
            // far the highlight moved in between.
            if (index != shown_at_drop_) box_.picked();
            result = 0;
            return true;
        }
        if (message == WM_COMMAND && HIWORD(wparam) == CBN_DROPDOWN) {
            // Remembered so that the close can tell a new choice from an unchanged one.
            shown_at_drop_ = static_cast<int>(SendMessageW(hwnd(), CB_GETCURSEL, 0, 0));
            result = 0;
            return true;
        }
        if (message == WM_DRAWITEM) {
            draw_item(*reinterpret_cast<const DRAWITEMSTRUCT*>(lparam));
            result = TRUE;
            return true;
        }
        if (message == WM_CTLCOLORLISTBOX) {
            HDC dc = reinterpret_cast<HDC>(wparam);
            SetBkColor(dc, colorref(box_.style().surface));
            SetTextColor(dc, colorref(box_.style().foreground));
            // The brush belongs to the shell and must outlive this call, because the system fills
            // the list's background with it after the return.
            result = reinterpret_cast<LRESULT>(box_.surface_brush());
            return true;
        }
        return false;
    }

    LRESULT handle(UINT message, WPARAM wparam, LPARAM lparam) override {
        switch (message) {
            case WM_ERASEBKGND:
                return 1;
            case WM_PAINT: {
                BufferedPaint paint(hwnd(), ui().paint_buffer());
                paint_closed(paint.dc(), paint.width(), paint.height());
                return 0;
            }
            default:
                return FieldControl::handle(message, wparam, lparam);
        }
    }

private:
    // The background mode is transparent so the fill beneath shows between the letters; text too
    // long for the box ends in an ellipsis.
    void draw_text(HDC dc, RECT rc, const std::wstring& text, const std::string& colour) {
        SelectedObject font(dc, ui_.font(box_.style().font));
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, colorref(colour));
        DrawTextW(dc, text.c_str(), -1, &rc, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    }

    // The closed box: the value on the surface and the arrow at the right;
    // the value never looks selected.
    void paint_closed(HDC dc, int w, int h) {
        const FieldStyle& s = box_.style();
        fill_rect(dc, RECT{0, 0, w, h}, s.surface);
        int arrow = combo_arrow_size(box_.style().height);
        draw_text(dc, RECT{0, 0, std::max(0, w - arrow - ui_.px(4)), h}, widen(box_.value()), s.foreground);
        int cx = w - arrow / 2 - 1, cy = h / 2;
        int half = std::max(3, arrow / 3);
        POINT tri[3] = {{cx - half, cy - half / 2}, {cx + half, cy - half / 2}, {cx, cy + half / 2 + 1}};
        // The DC's own brush and pen: nothing made and realised per paint.
        SelectedObject b(dc, GetStockObject(DC_BRUSH));
        SelectedObject p(dc, GetStockObject(DC_PEN));
        const COLORREF brush_colour = SetDCBrushColor(dc, colorref(s.foreground));
        const COLORREF pen_colour = SetDCPenColor(dc, colorref(s.foreground));
        Polygon(dc, tri, 3);
        SetDCBrushColor(dc, brush_colour);
        SetDCPenColor(dc, pen_colour);
    }

    // Rows of the open list; the chosen row is inverted.
    void draw_item(const DRAWITEMSTRUCT& item) {
        const FieldStyle& s = box_.style();
        // This flag marks the closed box's field, which is drawn without inversion or the row
        // indent.
        bool field = (item.itemState & ODS_COMBOBOXEDIT) != 0;
        bool selected = !field && (item.itemState & ODS_SELECTED) != 0;
        const std::string& bg = selected ? s.foreground : s.surface;
        const std::string& fg = selected ? s.surface : s.foreground;
        fill_rect(item.hDC, item.rcItem, bg);
        // An item id of -1 means there is no item, so only the background is filled.
        if (item.itemID == static_cast<UINT>(-1)) return;
        int n = static_cast<int>(SendMessageW(item.hwndItem, CB_GETLBTEXTLEN, item.itemID, 0));
        // The length query returns a negative value on failure; that is treated as empty text,
        // with room left for the terminator.
        std::wstring text(static_cast<size_t>(std::max(0, n)) + 1, L'\0');
        SendMessageW(item.hwndItem, CB_GETLBTEXT, item.itemID, reinterpret_cast<LPARAM>(text.data()));
        text.resize(static_cast<size_t>(std::max(0, n)));
        RECT rc = item.rcItem;
        rc.left += field ? 0 : ui_.px(8);
        draw_text(item.hDC, rc, text, fg);
    }

    RoundedCombobox& box_;
    int list_height_ = 0;
    int shown_at_drop_ = -1;
};

}  // namespace

// Scales with the height, 12 at 46, and does not fall below 8: height 36 gives 9, and height 20
// would give 5 and is raised to 8.
int field_inset(int height) { return std::max(8, static_cast<int>(round_half_even(height * 12.0 / 46.0))); }
// Height 46 gives 14; height 36 would give 11 and is raised to 12.
int combo_arrow_size(int height) { return std::max(12, static_cast<int>(round_half_even(height * 14.0 / 46.0))); }

// Passes focus changes on to the shell, whose outline shows them. The default handling still runs,
// since the system control needs these messages for its own caret and focus drawing.
LRESULT FieldControl::handle(UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_SETFOCUS) field_.set_focused(true);
    if (message == WM_KILLFOCUS) field_.set_focused(false);
    return call_default(message, wparam, lparam);
}

RoundedField::RoundedField(UiContext& ui, HWND parent, FieldStyle style)
    : Widget(ui), style_(std::move(style)), inset_(field_inset(style_.height)) {
    // The brush is made before the window, so it is ready for the first colour request. It is read
    // from style_ because the parameter has been moved from.
    surface_brush_.reset(CreateSolidBrush(colorref(style_.surface)));
    create_panel(parent, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, WS_EX_CONTROLPARENT);
}

// Sizes the shell and returns the place its control will have, so the control can be created there
// and arrange_control() need not move it. With height 46, inset 12, natural width 120 and control
// height 20, the shell is 144 x 46 and the control runs from (12, 13) to (132, 33).
RECT RoundedField::reserve(int natural_width, int control_height) {
    natural_width_ = natural_width;
    control_height_ = control_height;
    place(0, 0, natural_width_ + 2 * inset_, style_.height);
    const int w = natural_width_ + 2 * inset_, h = style_.height;
    const int top = (h - control_height) / 2;
    return RECT{inset_, top, inset_ + std::max(10, w - 2 * inset_), top + control_height};
}

// Takes ownership of the control before placing the shell, so any WM_SIZE that placing causes
// already finds it. The explicit arrange_control() covers the case where the size does not change
// and no such message comes.
void RoundedField::mount(std::unique_ptr<FieldControl> control, int natural_width, int control_height) {
    control_ = std::move(control);
    natural_width_ = natural_width;
    control_height_ = control_height;
    place(0, 0, natural_width_ + 2 * inset_, style_.height);
    arrange_control();
}

NaturalSize RoundedField::natural(int) { return {natural_width_ + 2 * inset_, style_.height}; }

bool RoundedField::take_colours(const FieldStyle& style) {
    if (style == style_) return true;
    if (style.radius != style_.radius || style.height != style_.height || !(style.font == style_.font)) return false;
    style_ = style;
    surface_brush_.reset(CreateSolidBrush(colorref(style_.surface)));
    last_size_.reset();
    InvalidateRect(hwnd(), nullptr, FALSE);
    if (control_) RedrawWindow(control_->hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    return true;
}

void RoundedField::set_focused(bool focused) {
    if (focused == focused_) return;
    focused_ = focused;
    InvalidateRect(hwnd(), nullptr, FALSE);
}

void RoundedField::arrange_control() {
    // The shell can receive WM_SIZE before mount() has given it a control.
    if (!control_) return;
    RECT rc{};
    GetClientRect(hwnd(), &rc);
    int w = rc.right - rc.left, h = rc.bottom - rc.top;
    int cw = std::max(10, w - 2 * inset_);
    int extra = 0;
    // Only a drop-down has a list height, and it is always above zero, so extra == 0 below means a
    // plain entry.
    if (auto* combo = dynamic_cast<ComboControl*>(control_.get())) extra = combo->list_height();
    int ch = control_height_;
    // Where it already is, it is not moved again (each move of a system
    // control costs several messages).
    RECT now{};
    GetWindowRect(control_->hwnd(), &now);
    // Brings both corners of the screen rectangle into the shell's client coordinates, in which
    // the target position is worked out.
    MapWindowPoints(HWND_DESKTOP, hwnd(), reinterpret_cast<POINT*>(&now), 2);
    const int now_h = now.bottom - now.top;
    const bool across = now.left == inset_ && now.right - now.left == cw;
    // An entry must match the wanted height exactly. A drop-down settles its own closed height, so
    // only its centring is checked, using the height it has now.
    if (extra == 0 ? across && now_h == ch && now.top == (h - ch) / 2 : across && now.top == (h - now_h) / 2) return;
    if (extra > 0) {
        // A combo box's own height is its closed height; the rest is its list.
        SetWindowPos(control_->hwnd(), nullptr, 0, 0, cw, ch + extra, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        RECT closed{};
        GetWindowRect(control_->hwnd(), &closed);
        // Centring needs the height the control really took, which can differ from the one asked
        // for: in a shell 46 high, a closed height of 22 gives top 12.
        ch = closed.bottom - closed.top;
    }
    SetWindowPos(control_->hwnd(), nullptr, inset_, (h - ch) / 2, cw, ch + extra, SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT RoundedField::handle(UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_ERASEBKGND:
            return 1;
        case WM_SIZE:
            arrange_control();
            return 0;
        case WM_LBUTTONDOWN:
            // A click on the shell around the input focuses the input.
            if (control_) SetFocus(control_->hwnd());
            return 0;
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORSTATIC: {
            HDC dc = reinterpret_cast<HDC>(wparam);
            SetBkColor(dc, colorref(style_.surface));
            SetTextColor(dc, colorref(style_.foreground));
            return reinterpret_cast<LRESULT>(surface_brush());
        }
        case WM_PAINT: {
            BufferedPaint paint(hwnd(), ui().paint_buffer());
            int w = paint.width(), h = paint.height();
            fill_rect(paint.dc(), RECT{0, 0, w, h}, style_.backdrop);
            if (w < 2 || h < 2) return 0;
            std::tuple<int, int, bool> signature{w, h, focused_};
            if (last_size_ != signature) {
                last_size_ = signature;
                auto image = rounded_surface(ui_.surfaces(), w, h, style_.radius, parse_hex_color(style_.surface),
                                             parse_hex_color(style_.backdrop),
                                             parse_hex_color(focused_ ? style_.foreground : style_.edge), focused_);
                picture_ = PictureBitmap(*image);
                ++redraws_;
            }
            picture_.draw(paint.dc(), 0, 0);
            return 0;
        }
        default:
            return call_default(message, wparam, lparam);
    }
}

RoundedEntry::RoundedEntry(UiContext& ui, HWND parent, const std::string& text, FieldStyle style, int width)
    : RoundedField(ui, parent, std::move(style)), chars_(width) {
    // The two extra pixels leave the text line a little air inside the edit control.
    const int line = ui.measure(this->style().font, L"Ag").cy + 2;
    const int natural_width = character_width(ui, this->style().font, width);
    // The input is made where the shell puts it.
    auto control = std::make_unique<EntryControl>(ui, *this, text, reserve(natural_width, line));
    mount(std::move(control), natural_width, line);
}

bool RoundedEntry::reuse(UiContext&, HWND parent, const std::string& text, const FieldStyle& style, int width) {
    if (!owned_by(parent) || width != chars_ || !take_colours(style)) return false;
    on_return = nullptr;
    on_change = nullptr;
    if (this->text() != text) set_text(text);
    return true;
}

std::string RoundedEntry::text() const { return narrow(text_of(entry())); }

// With on_change set, this counts as a change just like typing, because the control sends
// EN_CHANGE for it.
void RoundedEntry::set_text(const std::string& text) { SetWindowTextW(entry(), widen(text).c_str()); }

RoundedCombobox::RoundedCombobox(UiContext& ui, HWND parent, const std::string& value,
                                 std::vector<std::string> values, FieldStyle style, int width,
                                 std::function<void()> command)
    : RoundedField(ui, parent, std::move(style)),
      values_(std::move(values)),
      command_(std::move(command)),
      chars_(width) {
    // The list is sized for one to eight rows: with rows of 24 pixels, 3 values give 74 and 20
    // values give 194, with the rest reached by scrolling.
    int rows = std::clamp(static_cast<int>(values_.size()), 1, 8);
    int row = ui.measure(this->style().font, L"Ag").cy + ui.px(8);
    auto control = std::make_unique<ComboControl>(ui, *this, rows * row + 2);
    HWND combo = control->hwnd();
    // The control is created without sorting, so its indexes match those of values_; value() and
    // set_value() depend on that.
    for (const auto& v : values_) SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(widen(v).c_str()));
    int arrow = combo_arrow_size(this->style().height);
    // The arrow's width is added so that it does not take room from the requested characters.
    mount(std::move(control), character_width(ui, this->style().font, width) + arrow,
          ui.measure(this->style().font, L"Ag").cy);
    set_value(value);
}

bool RoundedCombobox::reuse(UiContext&, HWND parent, const std::string& value,
                            const std::vector<std::string>& values, const FieldStyle& style, int width,
                            const std::function<void()>& command) {
    if (!owned_by(parent) || width != chars_ || values != values_ || !take_colours(style)) return false;
    if (SendMessageW(combo(), CB_GETDROPPEDSTATE, 0, 0)) SendMessageW(combo(), CB_SHOWDROPDOWN, FALSE, 0);
    command_ = command;
    if (std::find(values_.begin(), values_.end(), value) == values_.end()) {
        // As a new box: nothing chosen.
        SendMessageW(combo(), CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
        InvalidateRect(combo(), nullptr, FALSE);
    } else if (this->value() != value) {
        set_value(value);
    }
    return true;
}

HWND RoundedCombobox::list() const {
    COMBOBOXINFO info{sizeof(COMBOBOXINFO)};
    return GetComboBoxInfo(combo(), &info) ? info.hwndList : nullptr;
}

std::string RoundedCombobox::value() const {
    int index = static_cast<int>(SendMessageW(combo(), CB_GETCURSEL, 0, 0));
    // The index is -1 when nothing is chosen; the result is then the empty string, the same as for
    // a chosen empty value.
    if (index < 0 || index >= static_cast<int>(values_.size())) return "";
    return values_[static_cast<size_t>(index)];
}

// Chooses the first entry equal to the value and leaves the selection unchanged if there is none.
// CB_SETCURSEL sends no CBN_SELCHANGE, so the command does not run and the repaint has to be
// requested here.
void RoundedCombobox::set_value(const std::string& value) {
    auto it = std::find(values_.begin(), values_.end(), value);
    if (it == values_.end()) return;
    SendMessageW(combo(), CB_SETCURSEL, static_cast<WPARAM>(it - values_.begin()), 0);
    InvalidateRect(combo(), nullptr, FALSE);
}

void RoundedCombobox::picked() {
    if (!command_) return;
    // The command may lead to reuse() and replace command_, so a copy is run.
    auto command = command_;
    ui_.guarded(command);
}

}  // namespace tessiva
