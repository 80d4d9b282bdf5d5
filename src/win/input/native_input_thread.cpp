// The input thread: its message window, hooks, hot keys and message loop.
// Low-level hooks and out-of-context WinEvent hooks are called on the thread
// that installed them, while it pumps messages, and carry no user pointer;
// the thread's own object is therefore found through a thread_local.

#include <dwmapi.h>
#include <windows.h>
#include <wtsapi32.h>

#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "core/gestures/hook_decisions.h"
#include "win/input/menu_mask.h"
#include "win/input/native_input_shared.h"
#include "win/common/message_window.h"
#include "win/common/text_conversion.h"
#include "win/common/win_error.h"
#include "win/common/win_handles.h"

namespace tessiva {
namespace {

// Owns one hot key that is already registered and unregisters it when destroyed. RegisterHotKey
// itself is called in configure(), so that a refused chord never gets an owner.
class HotKey {
public:
    HotKey(HWND window, int id) : window_(window), id_(id) {}
    // The source gives up its window, so its destructor does nothing. Otherwise a growing vector
    // would unregister live hot keys as it moves them.
    HotKey(HotKey&& other) noexcept : window_(std::exchange(other.window_, nullptr)), id_(other.id_) {}
    HotKey& operator=(HotKey&&) = delete;
    HotKey(const HotKey&) = delete;
    ~HotKey() {
        if (window_) UnregisterHotKey(window_, id_);
    }

private:
    HWND window_;
    int id_;
};

// Turns edges into origin and size: left 100 and right 900 give x 100 and width 800. It is empty
// when the window has gone.
std::optional<Rect> outer_rect(HWND window) {
    RECT r{};
    if (!GetWindowRect(window, &r)) return std::nullopt;
    return Rect{double(r.left), double(r.top), double(r.right - r.left), double(r.bottom - r.top)};
}

// The frame as drawn, without the invisible resize borders that GetWindowRect includes. It is
// empty when DWM gives no answer.
std::optional<Rect> visible_bounds(HWND window) {
    RECT r{};
    if (DwmGetWindowAttribute(window, DWMWA_EXTENDED_FRAME_BOUNDS, &r, sizeof r) != S_OK) return std::nullopt;
    return Rect{double(r.left), double(r.top), double(r.right - r.left), double(r.bottom - r.top)};
}

std::string error_text(const std::exception& e) { return e.what(); }

// The high bit means the key is down now; the low bit, a press since some earlier call, is masked
// out. The state takes this function as its view of the live keyboard.
bool key_down_now(int key) { return (GetAsyncKeyState(key) & 0x8000) != 0; }

// Session lock and unlock notifications for a window, given up with it.
class SessionNotifications {
public:
    // A refused registration stores null, so the destructor doesn't undo what was never done.
    explicit SessionNotifications(HWND window)
        : window_(WTSRegisterSessionNotification(window, NOTIFY_FOR_THIS_SESSION) ? window : nullptr) {}
    SessionNotifications(const SessionNotifications&) = delete;
    SessionNotifications& operator=(const SessionNotifications&) = delete;
    ~SessionNotifications() {
        if (window_) WTSUnRegisterSessionNotification(window_);
    }

private:
    HWND window_;
};

class InputThread;
// Set for the length of run(), and null on other threads, where the static callbacks then do
// nothing of their own.
thread_local InputThread* current_thread = nullptr;

class InputThread {
public:
    explicit InputThread(NativeInput::Shared& shared) : shared_(shared), state_(shared.initial, &key_down_now) {}

    // The constructor of NativeInput waits on `ready`, so it has to be set once on each path:
    // after a good start, or after fail() has stored the reason. ready_set_ prevents a second
    // set_value(), which would throw.
    void run() {
        current_thread = this;
        try {
            start();
            shared_.ready.set_value();
            ready_set_ = true;
            // A constructor that timed out has set this flag, perhaps before there was a window to
            // post STOP to. Without the check, such a thread would loop on with nobody left to end
            // it.
            if (!shared_.stop_requested) loop();
        } catch (const OsError& e) {
            fail(e.code(), e.system_text());
        } catch (const std::exception& e) {
            fail(0, e.what());
        } catch (...) {
            fail(0, "Windows input monitoring failed.");
        }
        if (!ready_set_) shared_.ready.set_value();
        shutdown();
        // Cleared only after shutdown() has removed the hooks, since their callbacks look the
        // object up here.
        current_thread = nullptr;
    }

    static LRESULT CALLBACK keyboard_proc(int code, WPARAM message, LPARAM data) {
        // A nonzero result swallows the keystroke for the rest of the system. Negative codes must
        // be passed on untouched.
        if (code >= 0 && current_thread && current_thread->keyboard(message, data)) return 1;
        return CallNextHookEx(nullptr, code, message, data);
    }

    static LRESULT CALLBACK mouse_proc(int code, WPARAM message, LPARAM data) {
        // The mouse is only observed: whatever happens here, the event goes on to the next hook.
        if (code >= 0 && current_thread) current_thread->mouse(message, data);
        return CallNextHookEx(nullptr, code, message, data);
    }

    static void CALLBACK event_proc(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD,
                                    DWORD time) {
        // Destroy, show and hide events also arrive for carets, list items and other parts of a
        // window; only those about the window itself pass.
        if (current_thread && window && object == OBJID_WINDOW && child == CHILDID_SELF)
            current_thread->window_event(event, window, time);
    }

    static LRESULT CALLBACK window_proc(HWND window, UINT message, WPARAM w, LPARAM l) {
        InputThread* self = current_thread;
        if (!self) return DefWindowProcW(window, message, w, l);
        return self->handle_message(window, message, w, l);
    }

private:
    // Acquires everything in order and throws at the first required piece that fails. run() then
    // calls shutdown(), which copes with a half-finished start because resetting an empty handle
    // does nothing.
    void start() {
        HMODULE module = GetModuleHandleW(nullptr);
        if (!module) throw last_os_error();
        window_.reset(CreateWindowExW(WS_EX_TOOLWINDOW, L"STATIC", L"Tessiva gesture messages", 0, 0, 0, 0, 0,
                                      nullptr, nullptr, nullptr, nullptr));
        if (!window_) throw last_os_error();
        // Published before the hooks are installed, so a constructor that gives up can already
        // post STOP; the message waits in the queue until the loop reads it.
        shared_.hwnd = window_.get();
        subclass_.emplace(window_.get(), &window_proc);

        keyboard_hook_.reset(SetWindowsHookExW(WH_KEYBOARD_LL, &keyboard_proc, module, 0));
        if (!keyboard_hook_) throw last_os_error();
        mouse_hook_.reset(SetWindowsHookExW(WH_MOUSE_LL, &mouse_proc, module, 0));
        if (!mouse_hook_) throw last_os_error();

        // Out-of-context events come through this thread's message queue, and events from the
        // program's own windows are left out.
        const DWORD flags = WINEVENT_OUTOFCONTEXT | WINEVENT_SKIPOWNPROCESS;
        move_events_.reset(SetWinEventHook(EVENT_SYSTEM_MOVESIZESTART, EVENT_SYSTEM_MOVESIZEEND, nullptr,
                                           &event_proc, 0, 0, flags));
        if (!move_events_) throw last_os_error();
        // The range takes in EVENT_OBJECT_SHOW too, which lies between destroy and hide.
        window_events_.reset(
            SetWinEventHook(EVENT_OBJECT_DESTROY, EVENT_OBJECT_HIDE, nullptr, &event_proc, 0, 0, flags));
        if (!window_events_) throw last_os_error();
        // Keys released while another window (perhaps an elevated one) had
        // the keyboard are read again when the foreground changes.
        foreground_events_.reset(
            SetWinEventHook(EVENT_SYSTEM_FOREGROUND, EVENT_SYSTEM_FOREGROUND, nullptr, &event_proc, 0, 0, flags));
        if (!foreground_events_) throw last_os_error();
        // Without it only the other resyncs remain; nothing else depends on it.
        sessions_.emplace(window_.get());

        POINT p{};
        // Gives pointer() a real position before the first mouse event; if the call fails it stays
        // at (0, 0).
        if (GetCursorPos(&p)) shared_.set_pointer(p.x, p.y);
        const bool swapped = GetSystemMetrics(SM_SWAPBUTTON) != 0;
        // A button already held at start-up had its press before the hook existed, so it is read
        // directly.
        state_.primary_down = (GetAsyncKeyState(swapped ? VK_RBUTTON : VK_LBUTTON) & 0x8000) != 0;

        // With no command queued, this still picks the primary button's messages and registers the
        // hot keys.
        configure({});
    }

    void loop() {
        MSG msg;
        for (;;) {
            const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
            if (got == 0) return;
            // GetMessageW returns -1 on error. Taken as a plain true, that would dispatch a
            // message that was never filled in.
            if (got < 0) throw last_os_error();
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }

    void fail(std::uint32_t code, const std::string& text) {
        // After start-up the constructor no longer looks; the record is all.
        if (!ready_set_) shared_.failure = NativeInput::Shared::Failure{code, text};
        shared_.append(InputError{text});
    }

    // Hooks go first so that no callback meets a half-released object. The hot keys and session
    // notifications need the window to unregister, so it goes last, and its handle is withdrawn
    // from Shared just before, so that later calls find null and don't post to it.
    void shutdown() {
        keyboard_hook_.reset();
        mouse_hook_.reset();
        move_events_.reset();
        window_events_.reset();
        foreground_events_.reset();
        sessions_.reset();
        hotkeys_.clear();
        subclass_.reset();
        shared_.hwnd = nullptr;
        window_.reset();
    }

    // The configuration step: the last queued command wins and the key state
    // is read again from the live keyboard.
    void configure(std::vector<InputConfig> commands) {
        state_.configure(commands, &key_down_now);
        // The swap setting is read at each configuration and kept until the next one; the mouse
        // hook compares against these cached messages.
        if (GetSystemMetrics(SM_SWAPBUTTON)) {
            primary_down_message_ = WM_RBUTTONDOWN;
            primary_up_message_ = WM_RBUTTONUP;
            state_.primary_button = VK_RBUTTON;
        } else {
            primary_down_message_ = WM_LBUTTONDOWN;
            primary_up_message_ = WM_LBUTTONUP;
            state_.primary_button = VK_LBUTTON;
        }
        // The old hot keys must go before new ones take the same ids: destroying an old owner
        // later would unregister the new key.
        hotkeys_.clear();
        for (const auto& request : state_.hotkey_requests()) {
            // A chord another program owns is left to the keyboard hook.
            if (RegisterHotKey(window_.get(), request.id, request.modifiers, static_cast<UINT>(request.key))) {
                hotkeys_.emplace_back(window_.get(), request.id);
                // The state hears only of chords Windows accepted, so it can tell them from those
                // left to the keyboard hook.
                state_.hotkey_registered(request);
            }
        }
    }

    // The state reports through this. Each value is queued with its time and wakes the drainer,
    // all inside the hook callback.
    InputHookState::Sink sink() {
        return [this](InputValue v) { shared_.append(std::move(v)); };
    }

    // Turns a failure inside a callback into a record for the UI thread. With no exception object
    // the text names the place, as in "Unexpected failure in the mouse hook."
    void report(const char* where, const std::exception* e) noexcept {
        try {
            shared_.append(InputError{e ? error_text(*e) : std::string("Unexpected failure in the ") + where + "."});
        } catch (...) {
            // Nothing more can be done without letting it reach Windows.
        }
    }

    bool keyboard(WPARAM message, LPARAM data) noexcept {
        try {
            if (message != WM_KEYDOWN && message != WM_KEYUP && message != WM_SYSKEYDOWN && message != WM_SYSKEYUP)
                return false;
            const bool down = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
            const auto* info = reinterpret_cast<const KBDLLHOOKSTRUCT*>(data);
            if (own_input(*info)) return false;
            if (shared_.closing) state_.enabled = false;
            state_.input_time(info->time, sink());
            const int key = static_cast<int>(info->vkCode);
            const bool fresh = down && !state_.bindings.pressed.count(key);
            const bool swallow = state_.keyboard(key, down, sink());
            // Sent from inside the hook while this event waits on it: the
            // hook runs again for the masking key at once, so it lands before
            // the modifier's release however quickly that follows (a message
            // posted to this thread would come after the release's hook call).
            // A refusal only leaves the tap; there is nothing better to do.
            if (needs_menu_mask(state_, key, fresh, swallow)) send_menu_mask();
            return swallow;
        } catch (const std::exception& e) {
            report("keyboard hook", &e);
        } catch (...) {
            report("keyboard hook", nullptr);
        }
        return false;
    }

    void mouse(WPARAM message, LPARAM data) noexcept {
        try {
            const auto* info = reinterpret_cast<const MSLLHOOKSTRUCT*>(data);
            // Done for each mouse event, moves included, and before anything that might throw.
            shared_.set_pointer(info->pt.x, info->pt.y);
            state_.input_time(info->time, sink());
            const DesktopPoint point{double(info->pt.x), double(info->pt.y)};
            if (message == primary_down_message_) {
                PressRecord press;
                press.point = point;
                press.time = info->time;
                HWND under = WindowFromPoint(info->pt);
                // WindowFromPoint can return a child such as a button; the gesture concerns the
                // top-level window around it.
                HWND top = under ? GetAncestor(under, GA_ROOT) : nullptr;
                if (top) {
                    press.hwnd = reinterpret_cast<WindowHandle>(top);
                    // The geometry is taken at the moment of the press. By the time the UI thread
                    // drains the record, the window may have moved or gone.
                    press.rect = outer_rect(top);
                    press.visible = visible_bounds(top);
                    // Without DWM bounds the outer rectangle stands in; both are empty if that
                    // failed too.
                    if (!press.visible) press.visible = press.rect;
                    press.zoomed = IsZoomed(top) != 0;
                    press.minimized = IsIconic(top) != 0;
                }
                // A press over no window is passed on as well, without handle or geometry.
                state_.press(press, sink());
            } else if (message == primary_up_message_) {
                state_.release(point, info->time, sink());
            }
        } catch (const std::exception& e) {
            report("mouse hook", &e);
        } catch (...) {
            report("mouse hook", nullptr);
        }
    }

    void window_event(DWORD event, HWND window, DWORD time) noexcept {
        try {
            state_.window_event(event, reinterpret_cast<WindowHandle>(window), time, sink());
        } catch (const std::exception& e) {
            report("window event hook", &e);
        } catch (...) {
            report("window event hook", nullptr);
        }
    }

    LRESULT handle_message(HWND window, UINT message, WPARAM w, LPARAM l) noexcept {
        try {
            if (message == NativeInput::CONFIGURE) {
                // Takes the whole queue. After two quick calls the first message gets both
                // commands, and the second runs configure() with an empty list.
                configure(shared_.take_commands());
                return 0;
            }
            if (message == NativeInput::STOP) {
                // Makes GetMessageW return 0, which ends loop() and leads to shutdown().
                PostQuitMessage(0);
                return 0;
            }
            // Lock, unlock, a console or remote connection: keys released on
            // the other side were never seen here.
            if (message == WM_WTSSESSION_CHANGE) {
                state_.resync(sink());
                return 0;
            }
            if (message == WM_HOTKEY && !shared_.closing) {
                // An id without a slot, or a hot key arriving while closing, falls through to the
                // window's original procedure.
                if (auto slot = state_.hotkey_slot(static_cast<int>(w))) {
                    shared_.append(PresetChoice{*slot});
                    return 0;
                }
            }
        } catch (const std::exception& e) {
            report("input window", &e);
            return 0;
        } catch (...) {
            report("input window", nullptr);
            return 0;
        }
        // subclass_ is empty until its constructor has finished, so a message arriving in between
        // gets the default handling.
        WNDPROC previous = subclass_ ? subclass_->previous() : nullptr;
        return previous ? CallWindowProcW(previous, window, message, w, l) : DefWindowProcW(window, message, w, l);
    }

    NativeInput::Shared& shared_;
    InputHookState state_;
    bool ready_set_ = false;
    UINT primary_down_message_ = WM_LBUTTONDOWN;
    UINT primary_up_message_ = WM_LBUTTONUP;

    // Released in reverse: hooks first, then hot keys, the subclass and the window.
    UniqueWindow window_;
    std::optional<WindowSubclass> subclass_;
    std::optional<SessionNotifications> sessions_;
    std::vector<HotKey> hotkeys_;
    UniqueWinEventHook window_events_;
    UniqueWinEventHook foreground_events_;
    UniqueWinEventHook move_events_;
    UniqueWindowsHook mouse_hook_;
    UniqueWindowsHook keyboard_hook_;
};

void name_this_thread() {
    using SetDescription = HRESULT(WINAPI*)(HANDLE, PCWSTR);
    if (HMODULE kernel = GetModuleHandleW(L"kernel32.dll")) {
        // Looked up at run time, so the program still starts where Windows lacks the function; the
        // thread then simply stays unnamed.
        if (auto set = reinterpret_cast<SetDescription>(
                reinterpret_cast<void*>(GetProcAddress(kernel, "SetThreadDescription"))))
            set(GetCurrentThread(), L"Tessiva input");
    }
}

}  // namespace

// The outermost frame of the thread: an exception leaving it would end the process, so failures
// outside the handlers of run() stop here.
void run_input_thread(NativeInput::Shared& shared) noexcept {
    name_this_thread();
    try {
        InputThread thread(shared);
        thread.run();
    } catch (...) {
        // Construction of the state can only fail on memory; start-up then never completes.
        try {
            shared.failure = NativeInput::Shared::Failure{ERROR_OUTOFMEMORY, "Not enough memory."};
            // Releases the waiting constructor, which finds the failure and throws it. If `ready`
            // was already set, this throws and the inner handler drops it.
            shared.ready.set_value();
        } catch (...) {
        }
    }
}

}  // namespace tessiva
