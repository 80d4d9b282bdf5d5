#include "app/app.h"

#include "app/app_shell_frame.h"

#include <algorithm>

#include "core/common/errors.h"
#include "core/settings/settings_document.h"
#include "imaging/pictures/app_icon.h"
#include "ui/controls/buffered_paint.h"
#include "ui/controls/preview_canvas.h"
#include "win/common/text_conversion.h"
#include "win/desktop/windows_native.h"

namespace tessiva {

namespace {

constexpr const wchar_t* kMainClass = L"TessivaMain";
constexpr UINT kRetireMessage = WM_APP + 1;
constexpr int kNoticeMs = 4500;

std::filesystem::path executable_folder() {
    std::wstring buffer(32768, L'\0');
    DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    buffer.resize(n);
    return std::filesystem::path(buffer).parent_path();
}

HICON icon_handle(int size) {
    Image picture = icon(size);
    BITMAPV5HEADER header{};
    header.bV5Size = sizeof(header);
    header.bV5Width = size;
    header.bV5Height = -size;
    header.bV5Planes = 1;
    header.bV5BitCount = 32;
    header.bV5Compression = BI_BITFIELDS;
    header.bV5RedMask = 0x00FF0000;
    header.bV5GreenMask = 0x0000FF00;
    header.bV5BlueMask = 0x000000FF;
    header.bV5AlphaMask = 0xFF000000;
    void* bits = nullptr;
    HDC screen = GetDC(nullptr);
    HBITMAP colour = CreateDIBSection(screen, reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS, &bits, nullptr, 0);
    ReleaseDC(nullptr, screen);
    if (!colour) return nullptr;
    auto* out = static_cast<std::uint8_t*>(bits);
    for (const Rgba& p : picture.pixels()) {
        out[0] = p.b;
        out[1] = p.g;
        out[2] = p.r;
        out[3] = p.a;
        out += 4;
    }
    HBITMAP mask = CreateBitmap(size, size, 1, 1, nullptr);
    ICONINFO info{TRUE, 0, 0, mask, colour};
    HICON result = CreateIconIndirect(&info);
    DeleteObject(colour);
    DeleteObject(mask);
    return result;
}

}  // namespace

// The main window: a top-level window whose messages go to the App.
class AppWindow {
public:
    AppWindow(App& app, HINSTANCE instance) : app_(app) {
        WNDCLASSEXW wc{sizeof(WNDCLASSEXW)};
        if (!GetClassInfoExW(instance, kMainClass, &wc)) {
            wc = WNDCLASSEXW{sizeof(WNDCLASSEXW)};
            wc.lpfnWndProc = &AppWindow::proc;
            wc.hInstance = instance;
            wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
            wc.lpszClassName = kMainClass;
            RegisterClassExW(&wc);
        }
        hwnd_ = CreateWindowExW(WS_EX_CONTROLPARENT, kMainClass, L"Tessiva",
                                WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT, CW_USEDEFAULT, 720, 810,
                                nullptr, nullptr, instance, this);
        if (!hwnd_) throw OsError(GetLastError(), "The main window could not be created.");
    }
    ~AppWindow() {
        if (hwnd_) {
            HWND h = hwnd_;
            hwnd_ = nullptr;
            SetWindowLongPtrW(h, GWLP_USERDATA, 0);
            DestroyWindow(h);
        }
    }
    HWND hwnd() const { return hwnd_; }

private:
    static LRESULT CALLBACK proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
        auto* self = reinterpret_cast<AppWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        if (message == WM_NCCREATE) {
            self = static_cast<AppWindow*>(reinterpret_cast<CREATESTRUCTW*>(lparam)->lpCreateParams);
            self->hwnd_ = hwnd;
            SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        }
        if (!self || !self->hwnd_) return DefWindowProcW(hwnd, message, wparam, lparam);
        try {
            return self->app_.main_window_message(hwnd, message, wparam, lparam);
        } catch (const std::exception& e) {
            self->app_.report_error(e);
        } catch (...) {
            self->app_.report_error(std::runtime_error("Unexpected error."));
        }
        return DefWindowProcW(hwnd, message, wparam, lparam);
    }

    App& app_;
    HWND hwnd_ = nullptr;
};

App::App(const std::optional<std::filesystem::path>& path, bool preview) : App(path, preview, Options{}) {}

App::App(const std::optional<std::filesystem::path>& path, bool preview, Options options)
    : FamilyControls(GetModuleHandleW(nullptr),
                     load_interface(options.program_folder.value_or(executable_folder())), *this),
      native(!preview),
      options_(std::move(options)) {
    config_path = path ? *path : default_config_path();
    window_ = std::make_unique<AppWindow>(*this, ui_.instance());
    ui_.set_tooltip_owner(window_->hwnd());

    Json document;
    try {
        document = load_config(config_path);
    } catch (const std::exception& e) {
        message_box("Tessiva",
                    std::string("Your saved settings could not be loaded. They have been left unchanged.\n\n") +
                        e.what(),
                    MB_OK | MB_ICONERROR);
        window_.reset();
        throw StartupFailure(e.what(), 1, true);
    }

    theme = document.value("theme", std::string("light-gray"));
    palette();
    set_ui_scale(GetDpiForWindow(window_->hwnd()) / 96.0);

    DisplayList displays;
    if (native) {
        native_services_ = std::make_unique<NativeServices>();
        displays = native_services_->desktop().monitors();
    }
    if (displays.empty()) displays = {preview_display()};

    store_ = std::make_unique<SettingsFileStore>(config_path);
    ShellServices services;
    services.clock = this;
    services.timers = this;
    services.views = this;
    services.transient = this;
    services.dialogs = this;
    services.store = store_.get();
    if (native_services_) services.desktop = &native_services_->desktop();
    shell_ = std::make_unique<Shell>(native, std::move(document), std::move(displays), services);
    if (native_services_) {
        HICON tray_icon = icon_handle(GetSystemMetrics(SM_CXSMICON) > 0 ? GetSystemMetrics(SM_CXSMICON) : 16);
        if (tray_icon) icons_.push_back(tray_icon);
        shortcut_errors = native_services_->attach(*shell_, tray_icon);
    }

    apply_icon();
    size_main_window();
    render();
    if (options_.show_window) {
        ShowWindow(window_->hwnd(), SW_SHOW);
        UpdateWindow(window_->hwnd());
    }
    centre_main_window();
    shell_->start();
    if (!shortcut_errors.empty()) {
        std::string names;
        for (const auto& n : shortcut_errors) names += (names.empty() ? "" : ", ") + n;
        schedule(300, [this, names] { notice("Some Ctrl+Alt shortcuts are in use: " + names); });
    }
}

App::~App() {
    for (auto& [id, call] : timers_)
        if (window_) KillTimer(window_->hwnd(), static_cast<UINT_PTR>(id));
    timers_.clear();
    ui_.hide_tooltip();
    notice_store_.reset();
    page_.reset();
    frame_.reset();
    retired_pages_.clear();
    retired_frames_.clear();
    native_services_.reset();
    shell_.reset();
    window_.reset();
    for (HICON icon : icons_) DestroyIcon(icon);
}

HWND App::root() const { return window_ ? window_->hwnd() : nullptr; }

int App::message_box(const std::string& title, const std::string& text, UINT flags) {
    HWND owner = root();
    if (options_.message_box) return options_.message_box(owner, title, text, flags);
    return MessageBoxW(owner, widen(text).c_str(), widen(title).c_str(), flags);
}

void App::apply_icon() {
    int big = GetSystemMetrics(SM_CXICON), small = GetSystemMetrics(SM_CXSMICON);
    HICON big_icon = icon_handle(big > 0 ? big : 32);
    HICON small_icon = icon_handle(small > 0 ? small : 16);
    if (big_icon) icons_.push_back(big_icon);
    if (small_icon) icons_.push_back(small_icon);
    SendMessageW(root(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big_icon));
    SendMessageW(root(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small_icon));
}

void App::size_main_window() {
    Rect work = monitor().work;
    int W = static_cast<int>(work.w), H = static_cast<int>(work.h);
    minimum_size_ = SIZE{std::min(_px(480), W - 32), std::min(_px(400), H - 64)};
    int w = std::min(_px(720), W - 32), h = std::min(_px(810), H - 64);
    RECT rc{0, 0, w, h};
    UINT dpi = GetDpiForWindow(root());
    AdjustWindowRectExForDpi(&rc, WS_OVERLAPPEDWINDOW, FALSE, WS_EX_CONTROLPARENT, dpi);
    SetWindowPos(root(), nullptr, 0, 0, rc.right - rc.left, rc.bottom - rc.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void App::centre_main_window() {
    Rect work = monitor().work;
    HWND frame = GetAncestor(root(), GA_ROOT);
    RECT outer{};
    GetWindowRect(frame, &outer);
    int W = static_cast<int>(work.w), H = static_cast<int>(work.h);
    int width = std::min(static_cast<int>(outer.right - outer.left), W - 16);
    int height = std::min(static_cast<int>(outer.bottom - outer.top), H - 16);
    int x = static_cast<int>(work.x + (work.w - width) / 2);
    int y = static_cast<int>(work.y + (work.h - height) / 2);
    SetWindowPos(frame, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void App::schedule_pin_help() {
    schedule(350, [this] {
        message_box("Pin Tessiva to the taskbar",
                    "Right-click the Tessiva icon on the Windows taskbar, then choose Pin to taskbar.\n\n"
                    "Windows keeps this final choice under your control.",
                    MB_OK | MB_ICONINFORMATION);
    });
}

void App::run() {
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (pre_translate(message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

bool App::pre_translate(MSG& message) {
    HWND main = root();
    if (!main || !message.hwnd) return false;
    bool inside = message.hwnd == main || IsChild(main, message.hwnd);
    if (!inside) return false;
    if (message.message == WM_KEYDOWN) {
        if (message.wParam == VK_TAB) {
            // A combo box with its list open keeps its keys.
            focus_next((GetKeyState(VK_SHIFT) & 0x8000) != 0);
            return true;
        }
        if (message.wParam == VK_ESCAPE) {
            wchar_t cls[32] = {};
            GetClassNameW(message.hwnd, cls, 32);
            if (lstrcmpiW(cls, L"ComboBox") == 0 && SendMessageW(message.hwnd, CB_GETDROPPEDSTATE, 0, 0)) return false;
            if (view != "home") ui_.guarded([this] { show_view("home"); });
            return true;
        }
    }
    if (message.message == WM_MOUSEWHEEL) {
        if (page_) page_->wheel(GET_WHEEL_DELTA_WPARAM(message.wParam));
        return true;
    }
    return false;
}

std::vector<HWND> App::focus_order() const {
    std::vector<HWND> out;
    std::function<void(HWND)> walk = [&](HWND parent) {
        for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            if (!IsWindowVisible(child)) continue;
            LONG style = GetWindowLongW(child, GWL_STYLE);
            if ((style & WS_TABSTOP) && IsWindowEnabled(child)) {
                out.push_back(child);
                continue;
            }
            walk(child);
        }
    };
    if (!frame_) return out;
    walk(root());
    return out;
}

void App::focus_next(bool backwards) {
    auto order = focus_order();
    if (order.empty()) return;
    HWND current = GetFocus();
    auto it = std::find(order.begin(), order.end(), current);
    size_t index;
    if (it == order.end())
        index = backwards ? order.size() - 1 : 0;
    else {
        size_t at = static_cast<size_t>(it - order.begin());
        index = backwards ? (at + order.size() - 1) % order.size() : (at + 1) % order.size();
    }
    SetFocus(order[index]);
}

void App::notice(const std::string& text) {
    clear_notice();
    if (!root()) return;
    notice_store_ = std::make_unique<WidgetStore>();
    RECT rc{};
    GetClientRect(root(), &rc);
    int width = rc.right - rc.left;
    LabelStyle style;
    style.foreground = palette_values().FG;
    style.background = palette_values().CARD;
    style.font = _font("label");
    style.wrap = std::max(250, width - 60);
    style.pad_x = 16;
    style.pad_y = 10;
    style.border = palette_values().BORDER;
    notice_ = &notice_store_->make<Label>(ui_, root(), text, style);
    NaturalSize n = notice_->natural(style.wrap + 32);
    int x = (width - n.width) / 2;
    int y = rc.bottom - _px(66) - n.height;
    SetWindowPos(notice_->hwnd(), HWND_TOP, x, y, n.width, n.height, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    notice_job_ = schedule(kNoticeMs, [this] {
        notice_job_.reset();
        clear_notice();
    });
}

void App::clear_notice() {
    if (notice_job_) cancel(*notice_job_);
    notice_job_.reset();
    notice_ = nullptr;
    notice_store_.reset();
}

const Label* App::notice_label() const { return notice_; }

void App::error(const std::string& text) { message_box("Tessiva", text, MB_OK | MB_ICONERROR); }

void App::report_error(const std::exception& e) noexcept {
    try {
        error(e.what());
    } catch (...) {
    }
}

void App::control_focused(HWND control) noexcept {
    try {
        if (page_) page_->reveal(control);
    } catch (...) {
    }
}

TimerId App::schedule(int milliseconds, std::function<void()> call) {
    TimerId id = next_timer_++;
    timers_[id] = std::move(call);
    SetTimer(root(), static_cast<UINT_PTR>(id), static_cast<UINT>(std::max(1, milliseconds)), nullptr);
    return id;
}

void App::cancel(TimerId id) {
    if (timers_.erase(id) && root()) KillTimer(root(), static_cast<UINT_PTR>(id));
}

double App::now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
}

void App::withdraw_main() { ShowWindow(root(), SW_HIDE); }
void App::minimize_main() { ShowWindow(root(), SW_MINIMIZE); }

void App::present(ShownWindow) {
    HWND main = root();
    if (!main) return;
    if (IsIconic(main) || !IsWindowVisible(main)) ShowWindow(main, SW_RESTORE);
    ShowWindow(main, SW_SHOW);
    SetForegroundWindow(main);
}

void App::end_main_loop() {
    ui_.hide_tooltip();
    clear_notice();
    PostQuitMessage(0);
}

void App::open_editor() { throw ValidationError("The desktop editor runs on Windows."); }

bool App::ask_yes_no(const std::string& title, const std::string& question) {
    return message_box(title, question, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

void App::destroy_retired() {
    retired_pages_.clear();
    retired_frames_.clear();
}

void App::on_dpi_changed(UINT dpi, const RECT& suggested) {
    SetWindowPos(root(), nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    set_ui_scale(dpi / 96.0);
    Rect work = monitor().work;
    minimum_size_ = SIZE{std::min(_px(480), static_cast<int>(work.w) - 32),
                         std::min(_px(400), static_cast<int>(work.h) - 64)};
    // Everything is made again at the new size: the shell, the page, the pictures.
    if (frame_) retired_frames_.push_back(std::move(frame_));
    render();
}

LRESULT App::main_window_message(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_CLOSE:
            ui_.guarded([this] { hide(); });
            return 0;
        case WM_SIZE:
            layout_shell();
            return 0;
        case WM_GETMINMAXINFO: {
            auto* info = reinterpret_cast<MINMAXINFO*>(lparam);
            if (minimum_size_.cx > 0) {
                RECT rc{0, 0, minimum_size_.cx, minimum_size_.cy};
                AdjustWindowRectExForDpi(&rc, WS_OVERLAPPEDWINDOW, FALSE, WS_EX_CONTROLPARENT, GetDpiForWindow(hwnd));
                info->ptMinTrackSize = POINT{rc.right - rc.left, rc.bottom - rc.top};
            }
            return 0;
        }
        case WM_TIMER: {
            TimerId id = static_cast<TimerId>(wparam);
            KillTimer(hwnd, wparam);
            auto it = timers_.find(id);
            if (it == timers_.end()) return 0;
            auto call = std::move(it->second);
            timers_.erase(it);
            ui_.guarded(call);
            return 0;
        }
        case WM_DPICHANGED:
            on_dpi_changed(HIWORD(wparam), *reinterpret_cast<const RECT*>(lparam));
            return 0;
        case kRetireMessage:
            destroy_retired();
            return 0;
        case WM_ERASEBKGND: {
            RECT rc{};
            GetClientRect(hwnd, &rc);
            fill_rect(reinterpret_cast<HDC>(wparam), rc, palette_values().BG.empty() ? "#000000" : palette_values().BG);
            return 1;
        }
        default:
            return DefWindowProcW(hwnd, message, wparam, lparam);
    }
}

}  // namespace tessiva
