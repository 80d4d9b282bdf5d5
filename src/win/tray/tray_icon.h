#pragma once
// The notification-area icon, run on a thread of its own. Choosing a menu
// item (or clicking the icon, which runs the default item) only hands the
// item's action name to the sink: "show", "expand", "pause" or "quit".

#include <windows.h>
#include <shellapi.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "win/common/win_handles.h"

namespace tessiva {

class TrayIcon {
public:
    using Sink = std::function<void(const std::string&)>;        // must be thread-safe
    using Notify = std::function<BOOL(DWORD, NOTIFYICONDATAW*)>;  // Shell_NotifyIconW
    static constexpr UINT callback_message = WM_APP + 1;

    // Null when the icon cannot be created: the program runs without a tray.
    static std::unique_ptr<TrayIcon> start(HICON icon, Sink sink, Notify notify = {});
    ~TrayIcon();
    TrayIcon(const TrayIcon&) = delete;
    TrayIcon& operator=(const TrayIcon&) = delete;

    // The hidden window that receives the icon's messages.
    HWND window() const { return window_; }
    // False once the icon's thread ended by itself (it then queued "show").
    bool running() const { return running_; }

    // The four items, "Open Tessiva" the default; item ids are 1..4.
    static UniqueMenu menu();
    static const char* action_of(UINT item);

private:
    TrayIcon() = default;
    void run(HICON icon, std::function<void(bool)> started);
    static LRESULT CALLBACK window_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
    void on_icon_message(LPARAM event) noexcept;
    void emit(const char* action) noexcept;

    Sink sink_;
    Notify notify_;
    HWND window_ = nullptr;
    UINT taskbar_created_ = 0;
    NOTIFYICONDATAW data_{};
    std::atomic<bool> running_{false};
    std::thread thread_;
};

}  // namespace tessiva
