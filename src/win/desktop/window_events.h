#pragma once
// The receiver of window events (WinEvents of other processes), of the
// three Ctrl+Alt action shortcuts and of the keyboard placement's hot keys.
// UI thread only: the hooks and hot keys deliver on the thread that made
// them while it pumps messages.

#include <windows.h>

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/common/desktop_types.h"
#include "core/gestures/placement_keys.h"
#include "win/common/message_window.h"
#include "win/common/win_handles.h"

namespace tessiva {

struct WindowEvent {
    std::uint32_t event = 0;
    WindowHandle hwnd = 0;
    friend bool operator==(const WindowEvent&, const WindowEvent&) = default;
};

struct EventBatch {
    std::vector<int> hot_keys;
    std::vector<WindowEvent> window_events;
};

class Events {
public:
    static constexpr std::size_t capacity = 4096;

    // Throws OsError when the receiver or a hook cannot be made.
    Events();
    ~Events();
    Events(const Events&) = delete;
    Events& operator=(const Events&) = delete;

    // Registers the shortcuts afresh (or only unregisters them when disabled)
    // and returns the names of those another program already owns.
    std::vector<std::string> shortcuts(bool enabled);
    // The same for the keyboard placement's hot keys: the given ones
    // replace those registered before (none unregisters them all).
    std::vector<std::string> placement_shortcuts(const std::vector<PlacementHotKey>& keys);
    EventBatch drain();
    void close();

    HWND receiver() const { return receiver_ ? receiver_->hwnd() : nullptr; }

private:
    static void CALLBACK on_win_event(HWINEVENTHOOK hook, DWORD event, HWND hwnd, LONG object, LONG child, DWORD,
                                      DWORD);
    void unregister_shortcuts();
    void unregister_placement_shortcuts();
    void push(WindowEvent e) noexcept;

    std::deque<WindowEvent> queue_;
    std::vector<int> hot_queue_;
    std::vector<UniqueWinEventHook> hooks_;
    std::vector<int> hotkeys_;
    std::vector<int> placement_hotkeys_;
    std::optional<MessageWindow> receiver_;
};

}  // namespace tessiva
