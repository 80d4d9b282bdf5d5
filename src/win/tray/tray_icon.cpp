#include "win/tray/tray_icon.h"

#include <atomic>
#include <chrono>
#include <algorithm>
#include <iterator>
#include <mutex>

#include "shell/management/action_queue.h"

namespace tessiva {
namespace {

constexpr const wchar_t* tray_class = L"TessivaTray";
constexpr UINT_PTR retry_timer = 1;

struct Item {
    UINT id;
    const wchar_t* label;
    const char* action;
};
constexpr Item items[] = {{1, L"Open Tessiva", actions::show},
                          {2, L"Expand / restore spacing", actions::expand},
                          {3, L"Pause / resume", actions::pause},
                          {4, L"Quit", actions::quit}};

}  // namespace

constexpr UINT first_preset_item = 11;
constexpr UINT pause_item = 3;

UniqueMenu TrayIcon::menu(const TrayMenuState& state) {
    UniqueMenu m(CreatePopupMenu());
    if (!m) return m;
    auto append = [&](const Item& item) {
        AppendMenuW(m.get(), MF_STRING | (item.id == pause_item && state.paused ? MF_CHECKED : 0), item.id,
                    item.label);
    };
    append(items[0]);
    // The presets between "Open Tessiva" and the rest, so that "Quit" stays last.
    bool listed = false;
    for (std::size_t slot = 0; slot < state.presets.size() && slot < std::size(actions::preset); ++slot) {
        if (state.presets[slot].empty()) continue;
        if (!listed) AppendMenuW(m.get(), MF_SEPARATOR, 0, nullptr);
        listed = true;
        const UINT id = first_preset_item + static_cast<UINT>(slot);
        const std::wstring label = std::to_wstring(slot + 1) + L" \u00b7 " + state.presets[slot];
        AppendMenuW(m.get(), MF_STRING, id, label.c_str());
        if (static_cast<int>(slot) == state.selected) CheckMenuRadioItem(m.get(), id, id, id, MF_BYCOMMAND);
    }
    if (listed) AppendMenuW(m.get(), MF_SEPARATOR, 0, nullptr);
    for (std::size_t i = 1; i < std::size(items); ++i) append(items[i]);
    SetMenuDefaultItem(m.get(), 1, FALSE);
    return m;
}

const char* TrayIcon::action_of(UINT item) {
    for (const Item& i : items)
        if (i.id == item) return i.action;
    if (item >= first_preset_item && item < first_preset_item + std::size(actions::preset))
        return actions::preset[item - first_preset_item];
    return nullptr;
}

// Shared by the owner and the icon's thread, so that an owner that stops
// waiting for a stuck thread leaves it nothing dangling.
struct TrayIcon::State {
    Notify notify;
    Retry retry;
    std::mutex sink_lock;
    Sink sink;  // cleared when the owner stops waiting
    std::atomic<HWND> window{nullptr};
    std::atomic<bool> running{false};
    std::atomic<bool> shown{false};
    std::mutex tooltip_lock;
    std::wstring tooltip = L"Tessiva";  // the owner's latest
    TrayMenuState menu_state;           // under tooltip_lock too

    // The icon's thread only.
    UINT taskbar_created = 0;
    NOTIFYICONDATAW data{};
    unsigned attempts_left = 0;
    // Set before the window is destroyed, so that run() can tell giving up from an ordinary close
    // once its loop ends.
    bool gave_up = false;

    void run(HICON icon, const std::function<void(bool)>& started);
    static LRESULT CALLBACK window_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
    LRESULT on_message(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
    void on_icon_message(LPARAM event);
    // Adds the icon, or refreshes it when the shell still has it.
    bool add() noexcept;
    void retry_later(HWND hwnd);
    void retry_now(HWND hwnd);
    void emit(const char* action) noexcept;
    void take_tooltip();
};

void TrayIcon::State::take_tooltip() {
    std::lock_guard guard(tooltip_lock);
    std::fill(std::begin(data.szTip), std::end(data.szTip), L'\0');
    wcsncpy(data.szTip, tooltip.c_str(), ARRAYSIZE(data.szTip) - 1);
}

void TrayIcon::set_menu_state(TrayMenuState state) {
    std::lock_guard guard(state_->tooltip_lock);
    state_->menu_state = std::move(state);
}

void TrayIcon::set_tooltip(const std::wstring& text) {
    {
        std::lock_guard guard(state_->tooltip_lock);
        state_->tooltip = text;
    }
    if (HWND w = state_->window.load()) PostMessageW(w, tooltip_message, 0, 0);
}

std::unique_ptr<TrayIcon> TrayIcon::start(HICON icon, Sink sink, Notify notify, Retry retry) {
    auto state = std::make_shared<State>();
    state->sink = std::move(sink);
    state->notify =
        notify ? std::move(notify) : Notify([](DWORD m, NOTIFYICONDATAW* d) { return Shell_NotifyIconW(m, d); });
    state->retry = retry;
    std::unique_ptr<TrayIcon> tray(new TrayIcon(state));
    auto created = std::make_shared<std::promise<bool>>();
    auto finished = std::make_shared<std::promise<void>>();
    std::future<bool> result = created->get_future();
    tray->finished_ = finished->get_future();
    tray->thread_ = std::thread([state, icon, created, finished] {
        bool reported = false;
        auto started = [&](bool ok) {
            if (reported) return;
            reported = true;
            created->set_value(ok);
        };
        try {
            state->run(icon, started);
        } catch (...) {
            state->window = nullptr;
            state->running = false;
            if (reported) state->emit(actions::show);  // keep a way to reach the program
        }
        started(false);
        finished->set_value();
    });
    if (!result.get()) {
        tray->thread_.join();
        return nullptr;
    }
    return tray;
}

// The sink runs on the icon's thread with sink_lock held, so the tray must not be destroyed from
// inside it. If the icon had given up earlier, the window is null and the finished thread is
// simply joined.
TrayIcon::~TrayIcon() {
    if (!thread_.joinable()) return;
    if (HWND w = state_->window.load()) PostMessageW(w, WM_CLOSE, 0, 0);
    if (finished_.wait_for(std::chrono::milliseconds(stop_timeout_ms)) == std::future_status::ready) {
        thread_.join();
        return;
    }
    // Stuck in the shell: the thread keeps its own state and may report nothing more.
    {
        // Taking the lock waits for a sink call in progress; later calls to emit() find the sink
        // empty.
        std::lock_guard guard(state_->sink_lock);
        state_->sink = nullptr;
    }
    thread_.detach();
}

HWND TrayIcon::window() const { return state_->window.load(); }
bool TrayIcon::running() const { return state_->running.load(); }
bool TrayIcon::shown() const { return state_->shown.load(); }

void TrayIcon::State::run(HICON icon, const std::function<void(bool)>& started) {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    if (!GetClassInfoExW(instance, tray_class, &wc)) {
        wc = WNDCLASSEXW{};
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = &State::window_proc;
        wc.hInstance = instance;
        wc.lpszClassName = tray_class;
        RegisterClassExW(&wc);
    }
    UniqueWindow owner(CreateWindowExW(WS_EX_TOOLWINDOW, tray_class, L"Tessiva tray", WS_POPUP, 0, 0, 0, 0, nullptr,
                                       nullptr, instance, this));
    if (!owner) {
        started(false);
        return;
    }
    window = owner.get();
    taskbar_created = RegisterWindowMessageW(L"TaskbarCreated");
    // An elevated instance would otherwise never hear that Explorer restarted.
    if (taskbar_created) ChangeWindowMessageFilterEx(owner.get(), taskbar_created, MSGFLT_ALLOW, nullptr);
    data.cbSize = sizeof(data);
    data.hWnd = owner.get();
    data.uID = 1;
    data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    data.uCallbackMessage = callback_message;
    data.hIcon = icon ? icon : LoadIconW(nullptr, IDI_APPLICATION);
    take_tooltip();
    running = true;
    if (!add()) retry_later(owner.get());
    started(true);

    MSG msg;
    BOOL got;
    while ((got = GetMessageW(&msg, nullptr, 0, 0)) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    if (shown.exchange(false)) {
        try {
            notify(NIM_DELETE, &data);
        } catch (...) {
        }
    }
    window = nullptr;
    if (!IsWindow(owner.get())) owner.release();  // WM_CLOSE destroyed it already
    running = false;
    if (got < 0 || gave_up) emit(actions::show);  // keep a way to reach the program
}

LRESULT CALLBACK TrayIcon::State::window_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    // WM_NCCREATE brings the pointer given to CreateWindowExW. Messages that arrive before it find
    // no State and get the default handling.
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lparam);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<State*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!self) return DefWindowProcW(hwnd, message, wparam, lparam);
    try {
        return self->on_message(hwnd, message, wparam, lparam);
    } catch (...) {
        // Exceptions must not travel back through Windows' own dispatch code, so they stop here.
        return DefWindowProcW(hwnd, message, wparam, lparam);
    }
}

LRESULT TrayIcon::State::on_message(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case callback_message:
        on_icon_message(lparam);
        return 0;
    case tooltip_message:
        take_tooltip();
        if (shown.load()) {
            data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
            notify(NIM_MODIFY, &data);
        }
        return 0;
    case WM_COMMAND:
        if (const char* action = action_of(LOWORD(wparam))) emit(action);
        return 0;
    case WM_TIMER:
        if (wparam == retry_timer) retry_now(hwnd);
        return 0;
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;
    case WM_DESTROY:
        KillTimer(hwnd, retry_timer);
        PostQuitMessage(0);
        return 0;
    default:
        if (taskbar_created && message == taskbar_created) {  // the shell restarted
            shown = false;
            if (!add()) retry_later(hwnd);
            return 0;
        }
    }
    return DefWindowProcW(hwnd, message, wparam, lparam);
}

bool TrayIcon::State::add() noexcept {
    try {
        // NIM_ADD fails while the shell still holds an icon with this window and id; NIM_MODIFY
        // succeeds in that case. An exception from notify counts as a failed attempt.
        if (notify(NIM_ADD, &data) || notify(NIM_MODIFY, &data)) {
            shown = true;
            return true;
        }
    } catch (...) {
    }
    return false;
}

void TrayIcon::State::retry_later(HWND hwnd) {
    // Each call grants the full number of attempts again, so a shell restart does not inherit a
    // nearly spent count. Setting the timer with the same id replaces a running one.
    attempts_left = retry.attempts;
    if (attempts_left == 0 || !SetTimer(hwnd, retry_timer, retry.interval_ms, nullptr)) {
        gave_up = true;
        DestroyWindow(hwnd);
    }
}

void TrayIcon::State::retry_now(HWND hwnd) {
    // The icon may have returned through a shell restart while the timer ran; add() then succeeds
    // by refreshing it, and the timer stops here.
    if (add()) {
        KillTimer(hwnd, retry_timer);
        return;
    }
    // With 3 attempts, two failed ticks leave 2 and then 1, and the third reaches 0 and gives up.
    if (--attempts_left > 0) return;
    KillTimer(hwnd, retry_timer);
    gave_up = true;
    DestroyWindow(hwnd);
}

void TrayIcon::State::on_icon_message(LPARAM event) {
    HWND owner = window.load();
    switch (LOWORD(event)) {
    case WM_LBUTTONUP:
    case NIN_SELECT:
    case NIN_KEYSELECT:
        emit(actions::show);  // the default item
        break;
    case WM_RBUTTONUP:
    case WM_CONTEXTMENU: {
        TrayMenuState shown_state;
        {
            std::lock_guard guard(tooltip_lock);
            shown_state = menu_state;
        }
        UniqueMenu m = menu(shown_state);
        if (!m) break;
        POINT at{};
        GetCursorPos(&at);
        SetForegroundWindow(owner);  // so the menu closes when the user clicks elsewhere
        UINT chosen = static_cast<UINT>(
            TrackPopupMenu(m.get(), TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, at.x, at.y, 0, owner, nullptr));
        PostMessageW(owner, WM_NULL, 0, 0);
        if (const char* action = action_of(chosen)) emit(action);
        break;
    }
    }
}

// The sink is called with the lock held, so the owner cannot clear it halfway through a call. What
// it throws is dropped, since leaving a noexcept function that way would end the program.
void TrayIcon::State::emit(const char* action) noexcept {
    try {
        std::lock_guard guard(sink_lock);
        if (sink) sink(action);
    } catch (...) {
    }
}

}  // namespace tessiva
