#pragma once
// The application object, the composition root: it owns the main window,
// the settings store, the management core (Shell), the native services, the
// frame, the page and the views, and keeps the operations by their names.
// main: construct with the single-instance channel in the options
// (StartupFailure ends start-up: report() it and exit with its code), hide
// for --tray, schedule_pin_help, run, and quit if still running. A
// StartupFailure for unreadable settings has shown its box already (a quit
// signal closes it); the window is gone and the file is left untouched.

#include <windows.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/startup.h"
#include "shell/management/shell.h"
#include "ui/controls/control_factory.h"
#include "ui/main_window/page_host.h"
#include "ui/views/settings_operations.h"
#include "ui/views/view_set.h"
#include "win/common/win_handles.h"
#include "ui/views/view_names.h"

namespace tessiva {

class ColourChooser;
class ErrorReports;
class KeyCaptureDialog;
class KeyCaptureSession;
class MainWindow;
class ModalDialog;
class NativeServices;
class FeedbackCard;
class Notice;
class SettingsFileStore;
class PresetDialogs;
class TimerService;
class TransientViews;

class App : public FamilyControls, public UiHost, public ViewsPort, public ViewHost, public SettingsOperations {
public:
    // Message boxes go through this, so that tests can answer them.
    using MessageBoxHook = std::function<int(HWND owner, const std::string& title, const std::string& text, UINT flags)>;
    struct Options {
        std::optional<std::filesystem::path> program_folder;  // holds the exe and its "resources"
        MessageBoxHook message_box;
        bool show_window = true;
        // The single-instance channel, polled by the tick and already while
        // the box about unreadable settings is open.
        InstancePort* instance = nullptr;
    };

    App(const std::optional<std::filesystem::path>& config_path, bool preview);
    App(const std::optional<std::filesystem::path>& config_path, bool preview, Options options);
    ~App() override;
    App(const App&) = delete;
    App& operator=(const App&) = delete;
    const bool native;
    std::filesystem::path config_path;
    std::vector<std::string> shortcut_errors;
    // The keyboard placement's hot keys that failed to register at start-up.
    std::vector<std::string> placement_shortcut_errors;

    Shell& shell() { return *shell_; }
    const Json& config() const { return shell_->config(); }
    SettingsStore& settings() { return shell_->settings(); }
    const Json& layout() const { return shell_->layout(); }
    DisplayRecord monitor() const { return shell_->monitor(); }
    bool running() const { return shell_->running(); }
    HWND root() const;

    // --- main loop ---
    void run();
    // Tab, Escape and the wheel in the main window; true when consumed.
    bool pre_translate(MSG& message);
    void tick() { shell_->tick(); }
    void quit() { shell_->quit(); }
    void hide() { shell_->hide(); }
    void show() { shell_->show(); }
    void schedule_pin_help();
    TimerId schedule(int milliseconds, std::function<void()> call);

    // --- notices and errors ---
    void notice(const std::string& text) override;
    void feedback(const std::string& text) override;
    // The passing card, absent until first shown.
    const FeedbackCard* feedback_card() const { return feedback_.get(); }
    void clear_notice();
    void error(const std::string& text) override;
    const Label* notice_label() const;

    // --- views (forwarded to the current view) ---
    const std::string& view() const override { return view_; }
    void show_view(const std::string& name) override;
    void set_theme(const std::string& name) override;
    void render() override;
    void draw_preview();
    void update_window_ui() override;
    void update_preset_ui() override;
    void relayout() override;
    // A view made for a name in place of the registry's.
    void register_view(const std::string& name, ViewSet::Factory factory);
    template <class V = View>
    V* current_view() const { return views_ ? dynamic_cast<V*>(views_->current()) : nullptr; }
    Rows& rows() { return *rows_; }
    ModalDialog* active_dialog() const;

    // --- the window's parts (absent before the first render) ---
    Page* page() const { return pages_->page(); }
    const Frame* frame() const { return pages_->frame(); }
    const std::string& rendered_view() const { return pages_->rendered_view(); }
    bool rendering() const { return pages_->rendering(); }
    // Keyboard focus order: every visible, enabled tab stop in reading order,
    // of the whole window or only under within; only the first when asked.
    std::vector<HWND> focus_order(HWND within = nullptr, bool first_only = false) const;
    void focus_next(bool backwards);
    // Old pages and frames are destroyed once the current message is done.
    void destroy_retired() { pages_->destroy_retired(); }
    LRESULT main_window_message(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);

    // --- the main window for the management core ---
    void withdraw_main() override;
    void minimize_main() override;
    void present(ShownWindow which) override;
    void end_main_loop() override;

    // --- start with Windows, the uninstaller, the action shortcuts, the
    // key-capture dialog and the colour chooser (SettingsOperations) ---
    bool startup_enabled() override;
    void startup(bool enabled) override;
    bool uninstaller_available() override;
    void uninstall() override;
    std::optional<std::vector<std::string>> action_shortcuts(bool enabled) override;
    std::optional<std::vector<std::string>> placement_shortcuts() override;
    void capture_binding(CaptureKind kind, Label& shown) override;
    ColourChooser& colour_chooser() override;
    std::filesystem::path resource_folder() override;
    // The folder of the executable (or the one the options name).
    std::filesystem::path program_folder() const;
    // The open key-capture dialog, or null.
    KeyCaptureDialog* key_capture_dialog() const;

    // --- UiHost: errors that escape a callback are shown after it returns ---
    void report_error(const std::exception& error) noexcept override;
    void control_focused(HWND control) noexcept override;

private:
    void size_main_window();
    void centre_main_window();
    void apply_icon();
    void layout_frame(bool with_page = true);
    // The first control of a new view's page, or the control at `index` of
    // the focus order when the same view was rendered again.
    void focus_after_render(std::optional<size_t> index);
    void on_dpi_changed(UINT dpi, const RECT& suggested);
    void settings_changed(unsigned heard_by);
    void save_problem(const std::optional<std::string>& problem);
    int message_box(const std::string& title, const std::string& text, UINT flags);
    // Ends the loops Windows runs (menus, moving and sizing) and posts the
    // quit, again every little while until run() has taken it: some loops
    // drop a posted quit.
    void keep_quitting();
    // While the box about unreadable settings is open: a quit signal closes
    // it, an activation brings it forward.
    void answer_instance_during_box();

    Options options_;
    std::unique_ptr<MainWindow> window_;
    std::unique_ptr<TimerService> timers_;
    std::unique_ptr<ErrorReports> errors_;
    std::unique_ptr<SettingsFileStore> store_;
    std::unique_ptr<Rows> rows_;
    std::unique_ptr<PresetDialogs> dialogs_;
    std::unique_ptr<KeyCaptureSession> key_capture_;
    std::unique_ptr<ColourChooser> colours_;
    std::unique_ptr<TransientViews> transient_;
    std::unique_ptr<Shell> shell_;
    std::unique_ptr<NativeServices> native_services_;  // absent in preview mode; closed before the shell goes
    std::unique_ptr<ViewContext> context_;
    std::unique_ptr<Notice> notice_;
    std::unique_ptr<FeedbackCard> feedback_;
    std::unique_ptr<PageHost> pages_;
    std::string view_ = view_names::home;
    std::unique_ptr<ViewSet> views_;
    SIZE minimum_size_{0, 0};
    std::vector<UniqueIcon> icons_;
    bool placing_focus_ = false;
};

}  // namespace tessiva
