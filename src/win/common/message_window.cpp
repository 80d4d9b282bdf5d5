#include "win/common/message_window.h"

#include "win/common/win_error.h"

namespace tessiva {

WindowSubclass::WindowSubclass(HWND window, WNDPROC procedure) : window_(window) {
    SetLastError(0);
    previous_ =
        reinterpret_cast<WNDPROC>(SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(procedure)));
    if (!previous_ && GetLastError() != 0) throw last_os_error();
}

WindowSubclass::~WindowSubclass() {
    if (window_ && previous_) SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous_));
}

LRESULT WindowSubclass::call_previous(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) const {
    return previous_ ? CallWindowProcW(previous_, hwnd, message, wparam, lparam)
                     : DefWindowProcW(hwnd, message, wparam, lparam);
}

MessageWindow::MessageWindow(const wchar_t* title, bool message_only, Handler handler)
    : handler_(std::move(handler)) {
    window_.reset(CreateWindowExW(WS_EX_TOOLWINDOW, L"STATIC", title ? title : L"", 0, 0, 0, 0, 0,
                                  message_only ? HWND_MESSAGE : nullptr, nullptr, nullptr, nullptr));
    if (!window_) throw last_os_error();
    SetWindowLongPtrW(window_.get(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetLastError(0);
    previous_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(window_.get(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&MessageWindow::procedure)));
    if (!previous_ && GetLastError() != 0) {
        const OsError error = last_os_error();
        SetWindowLongPtrW(window_.get(), GWLP_USERDATA, 0);
        throw error;
    }
}

MessageWindow::~MessageWindow() {
    if (!window_) return;
    if (previous_) SetWindowLongPtrW(window_.get(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous_));
    SetWindowLongPtrW(window_.get(), GWLP_USERDATA, 0);
}

LRESULT CALLBACK MessageWindow::procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    auto* self = reinterpret_cast<MessageWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!self) return DefWindowProcW(hwnd, message, wparam, lparam);
    try {
        if (self->handler_)
            if (const std::optional<LRESULT> answer = self->handler_(message, wparam, lparam)) return *answer;
    } catch (...) {
        // A handler reports its own errors; nothing may reach Windows.
    }
    return self->previous_ ? CallWindowProcW(self->previous_, hwnd, message, wparam, lparam)
                           : DefWindowProcW(hwnd, message, wparam, lparam);
}

}  // namespace tessiva
