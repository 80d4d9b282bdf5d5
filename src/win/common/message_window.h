#pragma once
// A hidden window of the program's own ("STATIC", WS_EX_TOOLWINDOW) whose
// messages go to a handler first. The handler is bound through the window's
// user data and a replaced window procedure, both undone when it goes; what
// the handler leaves (nothing returned) gets the class's own handling. No
// exception a handler throws reaches Windows.

#include <windows.h>

#include <functional>
#include <optional>

#include "win/common/win_handles.h"

namespace tessiva {

class MessageWindow {
public:
    // The answer to a message, or nothing for the default handling.
    using Handler = std::function<std::optional<LRESULT>(UINT message, WPARAM wparam, LPARAM lparam)>;

    // title: the window's title ("" for none); message_only: a message-only
    // window (HWND_MESSAGE), else a hidden top-level one, which also hears
    // broadcasts. Throws OsError when Windows refuses.
    MessageWindow(const wchar_t* title, bool message_only, Handler handler);
    ~MessageWindow();
    MessageWindow(const MessageWindow&) = delete;
    MessageWindow& operator=(const MessageWindow&) = delete;

    HWND hwnd() const { return window_.get(); }

private:
    static LRESULT CALLBACK procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);

    Handler handler_;
    UniqueWindow window_;
    WNDPROC previous_ = nullptr;
};

// Replaces a window's procedure and puts the original back when it goes.
class WindowSubclass {
public:
    WindowSubclass(HWND window, WNDPROC procedure);
    ~WindowSubclass();
    WindowSubclass(const WindowSubclass&) = delete;
    WindowSubclass& operator=(const WindowSubclass&) = delete;
    WNDPROC previous() const { return previous_; }
    // The original procedure's answer (DefWindowProcW when there is none).
    LRESULT call_previous(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) const;

private:
    HWND window_ = nullptr;
    WNDPROC previous_ = nullptr;
};

}  // namespace tessiva
