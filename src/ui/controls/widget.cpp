#include "ui/controls/widget.h"

#include <commctrl.h>

#include <algorithm>

#include "core/common/errors.h"
#include "imaging/raster/color.h"
#include "win/common/text_conversion.h"
#include "win/common/win_handles.h"

namespace tessiva {

namespace {

constexpr const wchar_t* kWidgetProperty = L"TessivaWidget";

// Runs before each panel is created but registers once, since later calls find the class. A failed
// registration is not reported here; it shows as the window creation error in create_panel.
void register_panel_class(HINSTANCE instance, WNDPROC proc) {
    WNDCLASSEXW existing{sizeof(WNDCLASSEXW)};
    if (GetClassInfoExW(instance, kPanelClass, &existing)) return;
    WNDCLASSEXW wc{sizeof(WNDCLASSEXW)};
    // Double clicks arrive as their own messages only with this style. No background brush is set,
    // so default erasing draws nothing and panels must paint their own surface.
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = proc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = kPanelClass;
    RegisterClassExW(&wc);
}

}  // namespace

// COLORREF keeps red in the lowest byte: red 255, green 128, blue 0 becomes 0x0080FF.
COLORREF colorref(const std::string& hex) {
    Rgb c = parse_hex_color(hex);
    return RGB(c.r, c.g, c.b);
}

// The DC's own brush: a brush made for one fill is realised anew each time,
// which costs round trips to the display system under some systems.
void fill_rect(HDC dc, const RECT& rect, COLORREF colour) {
    const COLORREF previous = SetDCBrushColor(dc, colour);
    FillRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
    SetDCBrushColor(dc, previous);
}

void fill_rect(HDC dc, const RECT& rect, const std::string& hex) { fill_rect(dc, rect, colorref(hex)); }

void frame_rect(HDC dc, const RECT& rect, COLORREF colour) {
    const COLORREF previous = SetDCBrushColor(dc, colour);
    FrameRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
    SetDCBrushColor(dc, previous);
}

// Measures afresh on each call, without the memo of UiContext::measure. Empty text gets width 0
// but the height of a line.
SIZE text_extent(HFONT font, const std::wstring& text) {
    WindowDc dc(nullptr);
    SelectedObject selected(dc.get(), font);
    SIZE size{0, 0};
    RECT rc{0, 0, 0, 0};
    DrawTextW(dc.get(), text.empty() ? L" " : text.c_str(), -1, &rc, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    size.cx = text.empty() ? 0 : rc.right - rc.left;
    size.cy = rc.bottom - rc.top;
    return size;
}

bool Widget::owned_by(HWND parent) const { return hwnd_ && parent_ == parent; }

// Derived parts are already gone here, so detach comes first and the messages sent by
// DestroyWindow get default handling instead of reaching handle. The handle is copied because
// detach clears it. If Windows destroyed the window earlier, hwnd_ is null and nothing is left to
// do.
Widget::~Widget() {
    if (hwnd_) {
        HWND h = hwnd_;
        detach();
        DestroyWindow(h);
    }
}

Widget* Widget::from(HWND hwnd) {
    if (!hwnd) return nullptr;
    // Our own procedures keep the object in the user data, read without a
    // round trip; anything else is asked by its property.
    const auto proc = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(hwnd, GWLP_WNDPROC));
    if (proc == &Widget::panel_proc || proc == &Widget::system_proc)
        return reinterpret_cast<Widget*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    return static_cast<Widget*>(GetPropW(hwnd, kWidgetProperty));
}

NaturalSize Widget::natural(int available_width) { return {width(), height()}; }

void Widget::place(int x, int y, int w, int h) {
    if (!hwnd_) return;
    w = w < 0 ? 0 : w;
    h = h < 0 ? 0 : h;
    const bool child = (GetWindowLongW(hwnd_, GWL_STYLE) & WS_CHILD) != 0;
    if (child && placed_ && placed_->left == x && placed_->top == y && placed_->right == x + w &&
        placed_->bottom == y + h)
        return;
    HWND parent = child ? parent_ : nullptr;
    RECT old_rect{};
    GetWindowRect(hwnd_, &old_rect);
    if (parent) {
        MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&old_rect), 2);
        // Laying out again what did not move costs nothing.
        if (old_rect.left == x && old_rect.top == y && old_rect.right - old_rect.left == w &&
            old_rect.bottom - old_rect.top == h) {
            placed_ = RECT{x, y, x + w, y + h};
            return;
        }
    }
    RECT before{};
    GetClientRect(hwnd_, &before);
    placing_ = true;
    SetWindowPos(hwnd_, nullptr, x, y, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
    placing_ = false;
    if (child) placed_ = RECT{x, y, x + w, y + h};
    // Widgets draw content centred or aligned to their size: a new size
    // repaints them whole, not only the strip Windows exposed. (Class styles
    // that redraw on resize would drop the old pixels at once and show the
    // window blank until it paints.)
    RECT after{};
    GetClientRect(hwnd_, &after);
    if (after.right != before.right || after.bottom != before.bottom) InvalidateRect(hwnd_, nullptr, FALSE);
}

int Widget::width() const {
    RECT rc{};
    if (hwnd_) GetWindowRect(hwnd_, &rc);
    return rc.right - rc.left;
}

int Widget::height() const {
    RECT rc{};
    if (hwnd_) GetWindowRect(hwnd_, &rc);
    return rc.bottom - rc.top;
}

void Widget::create_panel(HWND parent, DWORD style, DWORD ex_style, const wchar_t* title) {
    register_panel_class(ui_.instance(), &Widget::panel_proc);
    parent_ = parent;
    HWND h = CreateWindowExW(ex_style, kPanelClass, title, style, 0, 0, 0, 0, parent, nullptr, ui_.instance(), this);
    if (!h) throw OsError(GetLastError(), "A window could not be created.");
}

void Widget::create_system(const wchar_t* class_name, HWND parent, DWORD style, DWORD ex_style,
                           const std::wstring& text, HFONT font, RECT bounds) {
    HWND h = CreateWindowExW(ex_style, class_name, text.c_str(), style, bounds.left, bounds.top,
                             std::max(0L, bounds.right - bounds.left), std::max(0L, bounds.bottom - bounds.top), parent,
                             nullptr, ui_.instance(), nullptr);
    if (!h) throw OsError(GetLastError(), "A control could not be created.");
    hwnd_ = h;
    parent_ = parent;
    SetPropW(h, kWidgetProperty, this);
    // Subclassed by replacing the procedure, not with SetWindowSubclass:
    // that looks its data up as a window property on every message, which
    // is a request to the window system under some systems. The system
    // classes leave the user data to the program.
    SetWindowLongPtrW(h, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    original_proc_ =
        reinterpret_cast<WNDPROC>(SetWindowLongPtrW(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Widget::system_proc)));
    subclassed_ = true;
    SendMessageW(h, WM_SETFONT, reinterpret_cast<WPARAM>(font ? font : ui_.font("label")), FALSE);
}

void Widget::set_accessible_name(const std::string& name) { accessible_name_ = widen(name); }

std::wstring Widget::caption() const {
    if (!accessible_name_.empty() || !hwnd_) return accessible_name_;
    // Windows' own controls are named the same way by their dialog label.
    for (HWND before = GetWindow(hwnd_, GW_HWNDPREV); before; before = GetWindow(before, GW_HWNDPREV)) {
        if (!IsWindowVisible(before)) continue;
        const Widget* widget = from(before);
        const auto info = widget ? widget->accessible_info() : std::nullopt;
        if (info && info->role == accessible_role::static_text) return info->name;
        if (info || (GetWindowLongW(before, GWL_STYLE) & WS_TABSTOP)) break;
    }
    return {};
}

void Widget::detach() {
    if (!hwnd_) return;
    accessible_.disconnect();
    // Another subclass on top of ours keeps calling system_proc, which then
    // finds no object and passes on to the class procedure.
    if (subclassed_ && reinterpret_cast<WNDPROC>(GetWindowLongPtrW(hwnd_, GWLP_WNDPROC)) == &Widget::system_proc)
        SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original_proc_));
    if (subclassed_) RemovePropW(hwnd_, kWidgetProperty);
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
    hwnd_ = nullptr;
}

LRESULT Widget::call_default(UINT message, WPARAM wparam, LPARAM lparam) {
    if (subclassed_) return CallWindowProcW(original_proc_, hwnd_, message, wparam, lparam);
    return DefWindowProcW(hwnd_, message, wparam, lparam);
}

LRESULT Widget::handle(UINT message, WPARAM wparam, LPARAM lparam) { return call_default(message, wparam, lparam); }

// Returning false lets the message go on to the parent's own handle. This happens for a WM_COMMAND
// from a menu, whose lparam is 0, and for a child that has no Widget.
bool Widget::reflect_to_child(UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result) {
    HWND child = nullptr;
    switch (message) {
        case WM_COMMAND:
            child = reinterpret_cast<HWND>(lparam);
            break;
        case WM_DRAWITEM:
            child = reinterpret_cast<const DRAWITEMSTRUCT*>(lparam)->hwndItem;
            break;
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLORBTN:
            child = reinterpret_cast<HWND>(lparam);
            break;
        default:
            return false;
    }
    Widget* w = from(child);
    return w && w->reflected(message, wparam, lparam, result);
}

LRESULT Widget::dispatch(UINT message, WPARAM wparam, LPARAM lparam) {
    LRESULT reflected_result = 0;
    if (reflect_to_child(message, wparam, lparam, reflected_result)) return reflected_result;
    if (message == WM_SETFOCUS) ui_.host().control_focused(hwnd_);
    if (message == WM_WINDOWPOSCHANGED && !placing_) placed_.reset();
    if (message == WM_GETOBJECT)
        if (auto answer = accessible_.answer(hwnd_, wparam, lparam, *this)) return *answer;
    return handle(message, wparam, lparam);
}

LRESULT CALLBACK Widget::panel_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    Widget* self = reinterpret_cast<Widget*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (message == WM_NCCREATE) {
        auto* cs = reinterpret_cast<CREATESTRUCTW*>(lparam);
        self = static_cast<Widget*>(cs->lpCreateParams);
        if (self) {
            // The user data alone: a panel is always found by its procedure
            // (a property would be two more requests to the window system).
            self->hwnd_ = hwnd;
            SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        }
    }
    if (!self) return DefWindowProcW(hwnd, message, wparam, lparam);
    if (message == WM_NCDESTROY) {
        self->detach();
        return DefWindowProcW(hwnd, message, wparam, lparam);
    }
    if (auto result = self->dispatch_reporting(message, wparam, lparam)) return *result;
    return DefWindowProcW(hwnd, message, wparam, lparam);
}

LRESULT CALLBACK Widget::system_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    auto* self = reinterpret_cast<Widget*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!self || self->hwnd_ != hwnd)
        return CallWindowProcW(reinterpret_cast<WNDPROC>(GetClassLongPtrW(hwnd, GCLP_WNDPROC)), hwnd, message, wparam,
                               lparam);
    const WNDPROC original = self->original_proc_;
    if (message == WM_NCDESTROY) {
        self->detach();
        return CallWindowProcW(original, hwnd, message, wparam, lparam);
    }
    if (auto result = self->dispatch_reporting(message, wparam, lparam)) return *result;
    return CallWindowProcW(original, hwnd, message, wparam, lparam);
}

// The outer try catches a failure to build the runtime_error itself, such as running out of
// memory. An absent result is not the same as 0, which is a valid answer to many messages.
std::optional<LRESULT> Widget::dispatch_reporting(UINT message, WPARAM wparam, LPARAM lparam) noexcept {
    try {
        try {
            return dispatch(message, wparam, lparam);
        } catch (const std::exception& e) {
            ui_.host().report_error(e);
        } catch (...) {
            ui_.host().report_error(std::runtime_error("Unexpected error."));
        }
    } catch (...) {
        // Reporting failed too; Windows must still not see it.
    }
    return std::nullopt;
}

}  // namespace tessiva
