#pragma once
// The main window: a top-level window whose messages go to a handler. An
// error escaping the handler goes to the UI host, never to Windows.

#include <windows.h>

#include <functional>

#include "ui/controls/ui_context.h"

namespace tessiva {

class MainWindow {
public:
    using Handler = std::function<LRESULT(HWND, UINT, WPARAM, LPARAM)>;
    // A second launch finds the running instance's window by these.
    static constexpr const wchar_t* class_name = L"TessivaMain";
    static constexpr const wchar_t* title = L"Tessiva";
    MainWindow(HINSTANCE instance, Handler handler, UiHost& host);
    ~MainWindow();
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    HWND hwnd() const { return hwnd_; }

private:
    static LRESULT CALLBACK proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);

    Handler handler_;
    UiHost& host_;
    HWND hwnd_ = nullptr;
};

}  // namespace tessiva
