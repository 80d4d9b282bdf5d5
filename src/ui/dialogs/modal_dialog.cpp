#include "ui/dialogs/modal_dialog.h"

#include <algorithm>
#include <vector>

#include "ui/controls/buffered_paint.h"
#include "ui/controls/focus_return.h"
#include "win/common/optional_api.h"
#include "win/common/text_conversion.h"

namespace tessiva {

namespace {

constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD kExStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;

// Walks the child windows depth first. A hidden window drops out with everything in it, and an
// enabled tab stop is not searched further, so the inner parts of a control are not listed as
// stops of their own.
void tab_stops(HWND parent, std::vector<HWND>& out) {
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (!IsWindowVisible(child)) continue;
        if ((GetWindowLongW(child, GWL_STYLE) & WS_TABSTOP) && IsWindowEnabled(child)) {
            out.push_back(child);
            continue;
        }
        tab_stops(child, out);
    }
}

bool is_class(HWND hwnd, const wchar_t* name) {
    wchar_t cls[32] = {};
    GetClassNameW(hwnd, cls, 32);
    return lstrcmpiW(cls, name) == 0;
}

}  // namespace

ModalDialog::ModalDialog(UiContext& ui, HWND owner, const std::string& title, std::string background, int margin,
                         int content_width)
    : Widget(ui), owner_(owner), background_(std::move(background)), margin_(margin), content_width_(content_width) {
    create_panel(owner, kStyle, kExStyle, widen(title).c_str());
    ui_.apply_window_icons(hwnd());
}

ModalDialog::~ModalDialog() {
    if (running_) end(false);
    // The owner gets its input back before this window goes, so Windows
    // activates the owner rather than another program.
    if (owner_) EnableWindow(owner_, TRUE);
    // The child widgets are released here, before the base class is torn down.
    store_.clear();
}

std::string ModalDialog::title() const {
    wchar_t buffer[512] = {};
    GetWindowTextW(hwnd(), buffer, 512);
    return narrow(buffer);
}

// run() sets both fields when it starts, so only a call made after that ends the loop.
void ModalDialog::end(bool accepted) {
    accepted_ = accepted;
    running_ = false;
    // Wake the loop in case it is waiting.
    PostMessageW(hwnd(), WM_NULL, 0, 0);
}

void ModalDialog::focus_next(bool backwards) {
    std::vector<HWND> order;
    tab_stops(hwnd(), order);
    if (order.empty()) return;
    auto it = std::find(order.begin(), order.end(), GetFocus());
    size_t index = 0;
    if (it == order.end())
        index = backwards ? order.size() - 1 : 0;
    else {
        size_t at = static_cast<size_t>(it - order.begin());
        // The size is added before subtracting so the unsigned index cannot go below zero: with
        // three stops, backwards from 0 gives (0 + 3 - 1) % 3 = 2, and forwards from 2 gives 0.
        index = backwards ? (at + order.size() - 1) % order.size() : (at + 1) % order.size();
    }
    SetFocus(order[index]);
}

bool ModalDialog::pre_translate(MSG& message) {
    if (!message.hwnd || (message.hwnd != hwnd() && !IsChild(hwnd(), message.hwnd))) return false;
    if (message.message != WM_KEYDOWN) return false;
    // An open drop-down list uses Escape and Return itself, so both are let through to it below.
    bool dropped = is_class(message.hwnd, L"ComboBox") && SendMessageW(message.hwnd, CB_GETDROPPEDSTATE, 0, 0);
    switch (message.wParam) {
        case VK_TAB:
            focus_next((GetKeyState(VK_SHIFT) & 0x8000) != 0);
            return true;
        case VK_ESCAPE:
            if (dropped) return false;
            end(false);
            return true;
        case VK_RETURN:
            if (dropped || is_class(message.hwnd, L"Button")) return false;
            if (on_return) {
                // The copy keeps the callable alive even if it replaces on_return while it runs.
                auto action = on_return;
                ui_.guarded(action);
            }
            return true;
        default:
            return false;
    }
}

bool ModalDialog::run(HWND first, std::optional<POINT> offset) {
    // Before the dialog takes the focus: the control that opened it.
    FocusReturn back;
    // Lay out the content and size the window around it.
    int inner = content_width_;
    int height = column_.height_for(inner);
    column_.place(margin_, margin_, inner);
    RECT rc{0, 0, inner + 2 * margin_, height + 2 * margin_};
    adjust_window_rect_for_dpi(rc, kStyle, kExStyle, window_dpi(hwnd()));
    int w = rc.right - rc.left, h = rc.bottom - rc.top;
    RECT owner{};
    if (owner_) GetWindowRect(owner_, &owner);
    int x = owner.left + ((owner.right - owner.left) - w) / 2;
    int y = owner.top + ((owner.bottom - owner.top) - h) / 2;
    if (offset) {
        x = owner.left + offset->x;
        y = owner.top + offset->y;
    }
    SetWindowPos(hwnd(), HWND_TOP, x, y, w, h, SWP_SHOWWINDOW);
    if (owner_) EnableWindow(owner_, FALSE);
    SetForegroundWindow(hwnd());
    if (!first) {
        std::vector<HWND> order;
        tab_stops(hwnd(), order);
        if (!order.empty()) first = order.front();
    }
    if (first) SetFocus(first);

    running_ = true;
    accepted_ = false;
    MSG message;
    while (running_) {
        BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got <= 0) {
            // The program is ending: let the outer loop see it too.
            PostQuitMessage(got == 0 ? static_cast<int>(message.wParam) : 0);
            running_ = false;
            accepted_ = false;
            break;
        }
        if (message.hwnd && (message.hwnd == hwnd() || IsChild(hwnd(), message.hwnd)) && intercept(message)) continue;
        if (pre_translate(message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    if (owner_) EnableWindow(owner_, TRUE);
    ShowWindow(hwnd(), SW_HIDE);
    if (owner_) SetForegroundWindow(owner_);
    back.restore();
    return accepted_;
}

LRESULT ModalDialog::handle(UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_CLOSE:
            end(false);
            return 0;
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT: {
            BufferedPaint paint(hwnd(), ui().paint_buffer());
            fill_rect(paint.dc(), RECT{0, 0, paint.width(), paint.height()}, background_);
            return 0;
        }
        default:
            return call_default(message, wparam, lparam);
    }
}

}  // namespace tessiva
