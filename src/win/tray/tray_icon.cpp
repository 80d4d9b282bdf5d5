#include "win/tray/tray_icon.h"

#include <future>

namespace tessiva {
namespace {

constexpr const wchar_t* tray_class = L"TessivaTray";

struct Item {
    UINT id;
    const wchar_t* label;
    const char* action;
};
constexpr Item items[] = {{1, L"Open Tessiva", "show"},
                          {2, L"Expand / restore spacing", "expand"},
                          {3, L"Pause / resume", "pause"},
                          {4, L"Quit", "quit"}};

}  // namespace

UniqueMenu TrayIcon::menu() {
    UniqueMenu m(CreatePopupMenu());
    if (!m) return m;
    for (const Item& item : items) AppendMenuW(m.get(), MF_STRING, item.id, item.label);
    SetMenuDefaultItem(m.get(), 1, FALSE);
    return m;
}

const char* TrayIcon::action_of(UINT item) {
    for (const Item& i : items)
        if (i.id == item) return i.action;
    return nullptr;
}

std::unique_ptr<TrayIcon> TrayIcon::start(HICON icon, Sink sink, Notify notify) {
    std::unique_ptr<TrayIcon> tray(new TrayIcon());
    tray->sink_ = std::move(sink);
    tray->notify_ = notify ? std::move(notify) : Notify([](DWORD m, NOTIFYICONDATAW* d) { return Shell_NotifyIconW(m, d); });
    std::promise<bool> created;
    auto result = created.get_future();
    tray->thread_ = std::thread([t = tray.get(), icon, &created] {
        t->run(icon, [&created](bool ok) { created.set_value(ok); });
    });
    if (!result.get()) {
        tray->thread_.join();
        return nullptr;
    }
    return tray;
}

TrayIcon::~TrayIcon() {
    if (thread_.joinable()) {
        if (running_) PostMessageW(window_, WM_CLOSE, 0, 0);
        thread_.join();
    }
}

void TrayIcon::run(HICON icon, std::function<void(bool)> started) {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    if (!GetClassInfoExW(instance, tray_class, &wc)) {
        wc = WNDCLASSEXW{};
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = &TrayIcon::window_proc;
        wc.hInstance = instance;
        wc.lpszClassName = tray_class;
        RegisterClassExW(&wc);
    }
    UniqueWindow window(CreateWindowExW(WS_EX_TOOLWINDOW, tray_class, L"Tessiva tray", WS_POPUP, 0, 0, 0, 0, nullptr,
                                        nullptr, instance, this));
    if (!window) {
        started(false);
        return;
    }
    window_ = window.get();
    taskbar_created_ = RegisterWindowMessageW(L"TaskbarCreated");
    data_.cbSize = sizeof(data_);
    data_.hWnd = window_;
    data_.uID = 1;
    data_.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    data_.uCallbackMessage = callback_message;
    data_.hIcon = icon ? icon : LoadIconW(nullptr, IDI_APPLICATION);
    wcsncpy(data_.szTip, L"Tessiva", ARRAYSIZE(data_.szTip) - 1);
    if (!notify_(NIM_ADD, &data_)) {
        started(false);
        return;
    }
    running_ = true;
    started(true);
    MSG msg;
    BOOL got;
    while ((got = GetMessageW(&msg, nullptr, 0, 0)) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    bool failed = got < 0;
    notify_(NIM_DELETE, &data_);
    window_ = nullptr;
    if (!IsWindow(window.get())) window.release();  // WM_CLOSE destroyed it already
    running_ = false;
    if (failed) emit("show");  // keep a way to reach the program
}

LRESULT CALLBACK TrayIcon::window_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lparam);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<TrayIcon*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!self) return DefWindowProcW(hwnd, message, wparam, lparam);
    switch (message) {
    case callback_message:
        self->on_icon_message(lparam);
        return 0;
    case WM_COMMAND:
        if (const char* action = action_of(LOWORD(wparam))) self->emit(action);
        return 0;
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        if (message == self->taskbar_created_ && self->taskbar_created_) {
            self->notify_(NIM_ADD, &self->data_);  // the shell restarted
            return 0;
        }
    }
    return DefWindowProcW(hwnd, message, wparam, lparam);
}

void TrayIcon::on_icon_message(LPARAM event) noexcept {
    switch (LOWORD(event)) {
    case WM_LBUTTONUP:
    case NIN_SELECT:
    case NIN_KEYSELECT:
        emit("show");  // the default item
        break;
    case WM_RBUTTONUP:
    case WM_CONTEXTMENU: {
        UniqueMenu m = menu();
        if (!m) break;
        POINT at{};
        GetCursorPos(&at);
        SetForegroundWindow(window_);  // so the menu closes when the user clicks elsewhere
        UINT chosen = static_cast<UINT>(
            TrackPopupMenu(m.get(), TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, at.x, at.y, 0, window_, nullptr));
        PostMessageW(window_, WM_NULL, 0, 0);
        if (const char* action = action_of(chosen)) emit(action);
        break;
    }
    }
}

void TrayIcon::emit(const char* action) noexcept {
    try {
        if (sink_) sink_(action);
    } catch (...) {
    }
}

}  // namespace tessiva
