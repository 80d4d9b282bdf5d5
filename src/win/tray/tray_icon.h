#pragma once
// The notification-area icon, run on a thread of its own. Choosing a menu
// item (or clicking the icon, which runs the default item) only hands the
// item's action name to the sink: "show", "expand", "pause" or "quit".
//
// The icon outlives the taskbar: it is added again when Explorer restarts
// (the "TaskbarCreated" broadcast), and an add that fails because the
// taskbar is not there yet (at log-on) is retried. Only when every retry
// failed does the thread end; it then queues "show" so the user keeps a way
// to reach the program, and running() turns false.

#include <windows.h>
#include <shellapi.h>

#include <functional>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "win/common/win_handles.h"

namespace tessiva {

// How a failed add is retried: at log-on the taskbar may take a minute.
struct TrayRetry {
    unsigned interval_ms = 2000;
    unsigned attempts = 60;
};

// What the menu shows beside its four items: the pause, and the presets.
struct TrayMenuState {
    bool paused = false;
    std::vector<std::wstring> presets;  // by slot, "" for an empty one
    int selected = -1;
};

class TrayIcon {
public:
    using Sink = std::function<void(const std::string&)>;        // must be thread-safe
    using Notify = std::function<BOOL(DWORD, NOTIFYICONDATAW*)>;  // Shell_NotifyIconW
    // The private messages of the icon's window.
    enum Message : UINT {
        callback_message = WM_APP + 1,  // from the notification area
        tooltip_message,                // a new tooltip waits in the state
    };

    using Retry = TrayRetry;
    // How long stopping waits for the thread (a hung Explorer can hold
    // Shell_NotifyIconW); after that the thread is left to finish alone.
    static constexpr unsigned stop_timeout_ms = 2000;

    // Null when the icon's window cannot be created: the program runs
    // without a tray.
    static std::unique_ptr<TrayIcon> start(HICON icon, Sink sink, Notify notify = {}, Retry retry = {});
    ~TrayIcon();
    TrayIcon(const TrayIcon&) = delete;
    TrayIcon& operator=(const TrayIcon&) = delete;

    // The hidden window that receives the icon's messages; null once the
    // thread ended.
    HWND window() const;
    // False once the icon's thread ended by itself (it then queued "show").
    bool running() const;
    // The icon is in the notification area now (false while an add is
    // being retried).
    bool shown() const;

    // Replaces the icon's tooltip (cut to what the notification area holds);
    // any thread.
    void set_tooltip(const std::wstring& text);

    // The menu's state from now on; any thread.
    void set_menu_state(TrayMenuState state);

    // The four items, "Open Tessiva" the default, item ids 1..4 ("Pause /
    // resume" checked while paused); after the first, between separators,
    // the filled preset slots as "{n} · {name}", ids 11..19, the selected
    // one marked.
    static UniqueMenu menu(const TrayMenuState& state = {});
    static const char* action_of(UINT item);

private:
    struct State;
    explicit TrayIcon(std::shared_ptr<State> state) : state_(std::move(state)) {}

    std::shared_ptr<State> state_;
    std::thread thread_;
    std::future<void> finished_;
};

}  // namespace tessiva
