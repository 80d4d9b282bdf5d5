#include "app/app.h"

#include <algorithm>

#include "app/app_native_services.h"
#include "app/error_reports.h"
#include "app/main_window.h"
#include "app/main_window_messages.h"
#include "app/timer_service.h"
#include "app/transient_views.h"
#include "app/window_icons.h"
#include "core/common/errors.h"
#include "core/settings/settings_document.h"
#include "shell/settings/settings_file_store.h"
#include "ui/feedback/feedback_card.h"
#include "ui/controls/buffered_paint.h"
#include "ui/dialogs/preset_dialogs.h"
#include "ui/main_window/frame.h"
#include "ui/main_window/notice.h"
#include "ui/main_window/system_loops.h"
#include "ui/controls/colour_control.h"
#include "ui/controls/focus_return.h"
#include "ui/dialogs/key_capture_dialog.h"
#include "ui/views/rows.h"
#include "win/common/optional_api.h"
#include "win/common/text_conversion.h"
#include "win/desktop/windows_native.h"

namespace tessiva {

// The buffer has room for the longest extended path, so a deep folder is not cut off. If the call
// fails, n is 0 and the result is an empty path.
std::filesystem::path executable_folder() {
    std::wstring buffer(32768, L'\0');
    DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    buffer.resize(n);
    return std::filesystem::path(buffer).parent_path();
}

namespace {

// GetSystemMetrics returns 0 on failure, and an icon of size 0 could not be drawn.
int system_size(int metric, int fallback) {
    int size = GetSystemMetrics(metric);
    return size > 0 ? size : fallback;
}

// How often a quit is posted again while a loop of Windows' own swallows it.
constexpr int kQuitRepostMs = 50;
// How often the single-instance channel is polled while start-up waits on a box.
constexpr int kBoxPollMs = 30;

}  // namespace

App::App(const std::optional<std::filesystem::path>& path, bool preview) : App(path, preview, Options{}) {}

App::App(const std::optional<std::filesystem::path>& path, bool preview, Options options)
    : FamilyControls(GetModuleHandleW(nullptr),
                     load_interface(options.program_folder.value_or(executable_folder())), *this),
      native(!preview),
      options_(std::move(options)),
      pages_(std::make_unique<PageHost>(ui_)) {
    config_path = path ? *path : default_config_path();
    window_ = std::make_unique<MainWindow>(
        ui_.instance(), [this](HWND h, UINT m, WPARAM w, LPARAM l) { return main_window_message(h, m, w, l); },
        *this);
    ui_.set_tooltip_owner(window_->hwnd());
    timers_ = std::make_unique<TimerService>(window_->hwnd(), ui_);
    errors_ = std::make_unique<ErrorReports>(window_->hwnd(), kShowErrorsMessage,
                                             [this](const std::string& text) { error(text); });

    Json document;
    try {
        document = load_config(config_path);
    } catch (const std::exception& e) {
        answer_instance_during_box();
        message_box("Tessiva", settings_load_failure_text(config_path, e.what()), MB_OK | MB_ICONERROR);
        window_.reset();
        throw StartupFailure(e.what(), 1, true);
    }

    theme = text_value(document, Setting::theme);
    palette();
    set_ui_scale(window_dpi(window_->hwnd()) / 96.0);

    DisplayList displays;
    if (native) {
        native_services_ = std::make_unique<NativeServices>();
        displays = native_services_->desktop().monitors();
    }
    if (displays.empty()) displays = {preview_display()};

    store_ = std::make_unique<SettingsFileStore>(config_path);
    rows_ = std::make_unique<Rows>(*this, *this);
    dialogs_ = std::make_unique<PresetDialogs>(
        *this, *rows_, window_->hwnd(),
        [this](const std::string& title, const std::string& text, UINT flags) { return message_box(title, text, flags); });
    ShellServices services;
    services.clock = timers_.get();
    services.timers = timers_.get();
    services.views = this;
    key_capture_ = std::make_unique<KeyCaptureSession>(*this, [this] { return root(); }, [this] {
        if (shell_) shell_->suspend_gestures();
    });
    colours_ = std::make_unique<ColourChooser>([this] { return root(); });
    transient_ = std::make_unique<TransientViews>(
        *this, *timers_, window_->hwnd(),
        [this](HWND owner, const std::string& title, const std::string& text) {
            if (options_.message_box)
                options_.message_box(owner, title, text, MB_OK | MB_ICONERROR);
            else
                MessageBoxW(owner, widen(text).c_str(), widen(title).c_str(), MB_OK | MB_ICONERROR);
        },
        [this] {
            // Quitting closes an open editor too; the main window stays hidden then.
            if (!shell_->running()) return;
            shell_->show();
            render();
        });
    transient_->attach_key_capture(*key_capture_);
    services.transient = transient_.get();
    services.dialogs = dialogs_.get();
    services.store = store_.get();
    if (native_services_) services.desktop = &native_services_->desktop();
    services.instance = options_.instance;
    shell_ = std::make_unique<Shell>(native, std::move(document), std::move(displays), services);
    transient_->attach(*shell_);
    if (native_services_) {
        icons_.push_back(make_icon(system_size(SM_CXSMICON, 16)));
        shortcut_errors = native_services_->attach(*shell_, icons_.back().get());
        placement_shortcut_errors = placement_shortcuts().value_or(std::vector<std::string>{});
    }
    rows_->attach(shell_->settings());
    shell_->settings().on_change([this](unsigned heard_by) { settings_changed(heard_by); });
    shell_->settings().on_problem([this](const std::optional<std::string>& problem) { save_problem(problem); });
    context_.reset(new ViewContext{*this, *rows_, *shell_, *dialogs_, *timers_, *this, *this});
    if (native_services_) context_->assignments = native_services_->assignments();
    notice_ = std::make_unique<Notice>(*this, *timers_);
    views_ = std::make_unique<ViewSet>(*context_);
    views_->switch_to(view_);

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
    if (!placement_shortcut_errors.empty()) {
        // After the Ctrl+Alt notice, which would otherwise replace this one.
        const int delay = shortcut_errors.empty() ? 300 : 5000;
        schedule(delay, [this] { notice(unavailable_placement_shortcuts(placement_shortcut_errors)); });
    }
}

App::~App() {
    views_.reset();
    ui_.hide_tooltip();
    notice_.reset();
    feedback_.reset();
    pages_->clear();
    native_services_.reset();
    shell_.reset();
    transient_.reset();
    dialogs_.reset();
    timers_.reset();
    errors_.reset();
    window_.reset();
    icons_.clear();
}

// Gives null before the window is made and after it is gone, so callers that may run at those
// times have to test for it.
HWND App::root() const { return window_ ? window_->hwnd() : nullptr; }

int App::message_box(const std::string& title, const std::string& text, UINT flags) {
    // Questions and error boxes give the focus back to the control they were asked from.
    FocusReturn back;
    HWND owner = root();
    if (options_.message_box) return options_.message_box(owner, title, text, flags);
    return MessageBoxW(owner, widen(text).c_str(), widen(title).c_str(), flags);
}

// The large icon's handle is taken before the second push_back. The vector may then move its
// owning objects, but the handle itself stays the same.
void App::apply_icon() {
    icons_.push_back(make_icon(system_size(SM_CXICON, 32)));
    HICON big = icons_.back().get();
    icons_.push_back(make_icon(system_size(SM_CXSMICON, 16)));
    ui_.set_window_icons(big, icons_.back().get());
    ui_.apply_window_icons(root());
}

// Sizes are for the client area at the current scale, cut to fit the work area. At scale 1 a work
// area of 1366 x 728 gives 720 x 664, since 728 - 64 is less than 810, with a minimum of 480 x
// 400.
void App::size_main_window() {
    Rect work = monitor().work;
    int W = static_cast<int>(work.w), H = static_cast<int>(work.h);
    minimum_size_ = SIZE{std::min(_px(480), W - 32), std::min(_px(400), H - 64)};
    int w = std::min(_px(720), W - 32), h = std::min(_px(810), H - 64);
    RECT rc{0, 0, w, h};
    // The call widens the rectangle by borders and title, which makes left and top negative. The
    // outer size is therefore taken as a difference and not from right and bottom.
    adjust_window_rect_for_dpi(rc, WS_OVERLAPPEDWINDOW, WS_EX_CONTROLPARENT, window_dpi(root()));
    SetWindowPos(root(), nullptr, 0, 0, rc.right - rc.left, rc.bottom - rc.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Uses the window's real outer size, so it has to follow size_main_window. A window 736 wide in a
// work area of 1920 lands 592 from its left edge; adding work.x and work.y keeps it on the right
// monitor and clear of a taskbar at the left or top.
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

// The box opens from a timer, so the caller has returned before it blocks.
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
    // GetMessageW returns 0 for the quit message and -1 on an error; comparing with > 0 ends the
    // loop in both cases.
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
    // With no control focused, keys reach the window as WM_SYSKEYDOWN; only
    // Alt itself (bit 29) makes a key a system key here.
    const bool key = message.message == WM_KEYDOWN ||
                     (message.message == WM_SYSKEYDOWN && (message.lParam & (1 << 29)) == 0);
    if (key) {
        if (message.wParam == VK_TAB) {
            // A combo box with its list open keeps its keys.
            focus_next((GetKeyState(VK_SHIFT) & 0x8000) != 0);
            return true;
        }
        if (message.wParam == VK_ESCAPE) {
            wchar_t cls[32] = {};
            GetClassNameW(message.hwnd, cls, 32);
            if (lstrcmpiW(cls, L"ComboBox") == 0 && SendMessageW(message.hwnd, CB_GETDROPPEDSTATE, 0, 0)) return false;
            if (view_ != view_names::home) ui_.guarded([this] { show_view(view_names::home); });
            return true;
        }
    }
    if (message.message == WM_MOUSEWHEEL) {
        if (Page* page = pages_->page()) page->wheel(GET_WHEEL_DELTA_WPARAM(message.wParam));
        return true;
    }
    return false;
}

std::vector<HWND> App::focus_order(HWND within, bool first_only) const {
    std::vector<HWND> out;
    // Down from a shown window, a child is shown and enabled by its own style
    // bits; asking IsWindowVisible for each would walk its parents again.
    std::function<void(HWND)> walk = [&](HWND parent) {
        for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            const LONG style = GetWindowLongW(child, GWL_STYLE);
            if (!(style & WS_VISIBLE)) continue;
            if ((style & WS_TABSTOP) && !(style & WS_DISABLED)) {
                out.push_back(child);
                if (first_only) return;
                continue;
            }
            walk(child);
            if (first_only && !out.empty()) return;
        }
    };
    if (!pages_->frame()) return out;
    if (!within) within = root();
    if (!IsWindowVisible(within)) return out;
    walk(within);
    return out;
}

// Wraps round at both ends. With five controls, going back from index 0 gives (0 + 5 - 1) % 5 = 4;
// adding the size first keeps the unsigned value from dropping below zero. With the focus
// elsewhere, it starts at the first control, or at the last when going backwards.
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
    // The notice is made late in the constructor and dropped early in the destructor, so a call
    // from outside that span does nothing.
    if (notice_) notice_->show(root(), text);
}

void App::feedback(const std::string& text) {
    HWND window = root();
    if (!window || (IsWindowVisible(window) && !IsIconic(window))) return;
    if (!feedback_) feedback_ = std::make_unique<FeedbackCard>(*this, *timers_);
    feedback_->show(text);
}

void App::save_problem(const std::optional<std::string>& problem) {
    if (notice_) notice_->set_standing(root(), problem);
    if (native_services_) native_services_->save_problem(problem);
}

void App::clear_notice() {
    if (notice_) notice_->clear();
}

const Label* App::notice_label() const { return notice_ ? notice_->label() : nullptr; }

void App::error(const std::string& text) { message_box("Tessiva", text, MB_OK | MB_ICONERROR); }

// An exception leaving a noexcept function ends the program, so even a failure to record the error
// is swallowed.
void App::report_error(const std::exception& e) noexcept {
    try {
        if (errors_) errors_->report(e.what());
    } catch (...) {
    }
}

void App::control_focused(HWND control) noexcept {
    try {
        // Focus placed after a render must not scroll the new page: it keeps
        // the position the user had (or starts at the top for another view).
        if (placing_focus_) return;
        if (Page* page = pages_->page()) page->reveal(control);
    } catch (...) {
    }
}

TimerId App::schedule(int milliseconds, std::function<void()> call) {
    return timers_->schedule(milliseconds, std::move(call));
}

void App::withdraw_main() { ShowWindow(root(), SW_HIDE); }
void App::minimize_main() { ShowWindow(root(), SW_MINIMIZE); }

// If the editor or the key dialog is asked for but is not open, control falls through and the main
// window is brought up instead.
void App::present(ShownWindow which) {
    if (which == ShownWindow::editor && transient_ && transient_->editor()) {
        transient_->present_editor();
        return;
    }
    if (which == ShownWindow::key_capture && key_capture_dialog()) {
        HWND dialog = key_capture_dialog()->hwnd();
        ShowWindow(dialog, SW_SHOW);
        SetForegroundWindow(dialog);
        SetFocus(dialog);
        return;
    }
    HWND main = root();
    if (!main) return;
    if (IsIconic(main) || !IsWindowVisible(main)) ShowWindow(main, SW_RESTORE);
    ShowWindow(main, SW_SHOW);
    // Every part paints now, before the compositor shows unpainted (black) areas.
    RedrawWindow(main, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    SetForegroundWindow(main);
}

void App::end_main_loop() {
    ui_.hide_tooltip();
    clear_notice();
    // The quit may come from the tick inside a loop of Windows' own (a menu,
    // a move, a box); it ends the program from there too.
    keep_quitting();
}

void App::keep_quitting() {
    end_system_loops();
    PostQuitMessage(0);
    // Stops with the timers, when the App goes after run() has returned.
    if (timers_) timers_->schedule(kQuitRepostMs, [this] { keep_quitting(); });
}

void App::answer_instance_during_box() {
    if (!options_.instance || !timers_) return;
    InstanceSignal signal = InstanceSignal::none;
    try {
        signal = options_.instance->poll();
    } catch (const std::exception&) {
        // Asked again at the next poll; the box is all there is to show.
    }
    if (signal == InstanceSignal::quit) {
        // Ends the box, and start-up with it.
        keep_quitting();
        return;
    }
    if (signal == InstanceSignal::activate) {
        HWND box = GetLastActivePopup(root());
        if (box && box != root()) SetForegroundWindow(box);
    }
    timers_->schedule(kBoxPollMs, [this] { answer_instance_during_box(); });
}

void App::on_dpi_changed(UINT dpi, const RECT& suggested) {
    SetWindowPos(root(), nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    // The scale must change before _px is used below, or the minimum would keep its old size: 480
    // units at 144 dpi are 720 pixels.
    set_ui_scale(dpi / 96.0);
    Rect work = monitor().work;
    minimum_size_ = SIZE{std::min(_px(480), static_cast<int>(work.w) - 32),
                         std::min(_px(400), static_cast<int>(work.h) - 64)};
    // Everything is made again at the new size: the frame, the page, the pictures.
    pages_->retire_frame();
    render();
}

LRESULT App::main_window_message(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_CLOSE:
            // Without the shell (the settings box is open, or the App is
            // going) there is nothing to hide; the window stays for the box.
            if (shell_) ui_.guarded([this] { hide(); });
            return 0;
        case WM_SIZE:
            layout_frame();
            // Painted before the next frame is shown: no stale or blank strips while sizing.
            RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
            return 0;
        case WM_GETMINMAXINFO: {
            auto* info = reinterpret_cast<MINMAXINFO*>(lparam);
            if (minimum_size_.cx > 0) {
                RECT rc{0, 0, minimum_size_.cx, minimum_size_.cy};
                adjust_window_rect_for_dpi(rc, WS_OVERLAPPEDWINDOW, WS_EX_CONTROLPARENT, window_dpi(hwnd));
                info->ptMinTrackSize = POINT{rc.right - rc.left, rc.bottom - rc.top};
            }
            return 0;
        }
        case WM_TIMER:
            if (timers_) timers_->fire(wparam);
            return 0;
        case WM_SYSCOMMAND:
            // Alt or F10 alone would start a menu mode for a window without a
            // menu bar, which only eats the next key (and Alt is the preset
            // key). Alt+Space still opens the system menu, Alt+F4 still closes.
            if ((wparam & 0xFFF0) == SC_KEYMENU && lparam == 0) return 0;
            return DefWindowProcW(hwnd, message, wparam, lparam);
        case WM_QUERYENDSESSION:
            // Log-off or shut-down: the pending change goes to disk now, in
            // case the session ends without another word. Before the
            // settings are loaded nothing is pending.
            if (shell_) ui_.guarded([this] { shell_->write_pending_save(); });
            return TRUE;
        case WM_ENDSESSION:
            // The process may end as soon as this returns.
            if (wparam && shell_) ui_.guarded([this] { quit(); });
            return 0;
        case WM_DPICHANGED:
            if (!shell_) return DefWindowProcW(hwnd, message, wparam, lparam);
            on_dpi_changed(HIWORD(wparam), *reinterpret_cast<const RECT*>(lparam));
            return 0;
        case kRetireMessage:
            destroy_retired();
            return 0;
        case kShowErrorsMessage:
            if (errors_) errors_->show_pending();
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
