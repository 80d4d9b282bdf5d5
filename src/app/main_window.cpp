/*
 * Creates the main window and routes its messages to the handler. The object's pointer travels
 * through CreateWindowExW into the window's user data, where proc finds it for each later message.
 * A message whose handler throws is reported to the host and then gets the default processing.
 */
#include "app/main_window.h"

#include <stdexcept>

#include "core/common/errors.h"

namespace tessiva {

MainWindow::MainWindow(HINSTANCE instance, Handler handler, UiHost& host)
    : handler_(std::move(handler)), host_(host) {
    WNDCLASSEXW wc{sizeof(WNDCLASSEXW)};
    // A later window finds the class already registered. After a failed lookup the structure is
    // filled from scratch.
    if (!GetClassInfoExW(instance, class_name, &wc)) {
        wc = WNDCLASSEXW{sizeof(WNDCLASSEXW)};
        wc.lpfnWndProc = &MainWindow::proc;
        wc.hInstance = instance;
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.lpszClassName = class_name;
        RegisterClassExW(&wc);
    }
    hwnd_ = CreateWindowExW(WS_EX_CONTROLPARENT, class_name, title, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                            CW_USEDEFAULT, CW_USEDEFAULT, 720, 810, nullptr, nullptr, instance, this);
    if (!hwnd_) throw OsError(GetLastError(), "The main window could not be created.");
}

MainWindow::~MainWindow() {
    if (hwnd_) {
        HWND h = hwnd_;
        hwnd_ = nullptr;
        // DestroyWindow sends its last messages before it returns. With the pointer cleared they
        // get default processing and do not reach a handler whose owner is going away.
        SetWindowLongPtrW(h, GWLP_USERDATA, 0);
        DestroyWindow(h);
    }
}

LRESULT CALLBACK MainWindow::proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    auto* self = reinterpret_cast<MainWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (message == WM_NCCREATE) {
        self = static_cast<MainWindow*>(reinterpret_cast<CREATESTRUCTW*>(lparam)->lpCreateParams);
        // CreateWindowExW sends messages before it returns, so the handle is stored here for a
        // handler that already needs it.
        self->hwnd_ = hwnd;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    if (!self || !self->hwnd_) return DefWindowProcW(hwnd, message, wparam, lparam);
    try {
        return self->handler_(hwnd, message, wparam, lparam);
    } catch (const std::exception& e) {
        self->host_.report_error(e);
    } catch (...) {
        self->host_.report_error(std::runtime_error("Unexpected error."));
    }
    return DefWindowProcW(hwnd, message, wparam, lparam);
}

}  // namespace tessiva
