#pragma once
// The application object: reads the interface description and the settings,
// builds the main window with its shell and pages, owns the management core
// (Shell) and provides it with timers, a clock, notices, error boxes and the
// views.
//
// Contract with main:
//   try {
//       tessiva::App app(config_path_or_nullopt, preview);
//       app.attach_instance(&instance);        // or nothing in preview mode
//       if (tray) app.hide();
//       if (pin_help) app.schedule_pin_help();
//       app.run();                             // the message loop
//       if (app.running()) app.quit();
//   } catch (const tessiva::StartupFailure& failure) {
//       failure.report();                      // error box unless already shown
//       return failure.exit_code;
//   }
// The constructor throws StartupFailure when the interface file is missing
// or unreadable (no window exists yet) and when the settings cannot be
// loaded (the box has then been shown, owned by the main window, which is
// destroyed again; the settings file is left untouched).

#include <windows.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/common/desktop_types.h"
#include "core/common/json.h"
#include "app/app_native_services.h"
#include "shell/settings/settings_store.h"
#include "shell/management/shell.h"
#include "ui/controls/control_factory.h"
#include "ui/main_window/page.h"

namespace tessiva {

class StartupFailure : public std::runtime_error {
public:
    StartupFailure(const std::string& text, int code, bool shown)
        : std::runtime_error(text), exit_code(code), already_shown(shown) {}
    // Shows the error box titled "Tessiva" unless App already did.
    void report() const;

    int exit_code;
    bool already_shown;
};

class PreviewCanvas;
class ModalDialog;
struct PreviewPicture;
class AppWindow;
struct ShellFrame;

// The simulated display of preview mode.
DisplayRecord preview_display();

// The interface description: family-interface.json in the resource folder,
// else shared/desktop-interface.json two folders above the program's
// folder. Throws StartupFailure when neither exists or it cannot be parsed.
Json load_interface(const std::filesystem::path& program_folder);

class App : public FamilyControls,
            public UiHost,
            public ViewsPort,
            public TimerPort,
            public ClockPort,
            public TransientViewsPort,
            public PresetDialogsPort {
public:
    // Message boxes go through this, so that tests can answer them.
    using MessageBoxHook = std::function<int(HWND owner, const std::string& title, const std::string& text, UINT flags)>;

    struct Options {
        // The folder holding the executable and its "resources" folder.
        std::optional<std::filesystem::path> program_folder;
        MessageBoxHook message_box;
        bool show_window = true;
    };

    App(const std::optional<std::filesystem::path>& config_path, bool preview);
    App(const std::optional<std::filesystem::path>& config_path, bool preview, Options options);
    ~App() override;
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // --- state ---
    const bool native;
    std::filesystem::path config_path;
    std::string view = "home";
    std::vector<std::string> shortcut_errors;

    Shell& shell() { return *shell_; }
    Json& config() { return shell_->config; }
    const Json& layout() const { return shell_->layout(); }
    DisplayRecord monitor() const { return shell_->monitor(); }
    bool running() const { return shell_->running; }
    HWND root() const;
    HWND window() const { return root(); }

    void attach_instance(InstancePort* instance) { shell_->services.instance = instance; }

    // --- main loop ---
    // Runs the message loop until quit() ends it.
    void run();
    // Keyboard and wheel handling for the main window before dispatch;
    // true when the message was consumed.
    bool pre_translate(MSG& message);
    void tick() { shell_->tick(); }
    void save() { shell_->save(); }
    void save_later() { shell_->save_later(); }
    void quit() { shell_->quit(); }
    void hide() { shell_->hide(); }
    void show() { shell_->show(); }
    void schedule_pin_help();

    // --- notices and errors (ViewsPort) ---
    void notice(const std::string& text) override;
    void clear_notice();
    void error(const std::string& text) override;
    const Label* notice_label() const;

    // --- views ---
    void show_view(const std::string& name);
    void set_theme(const std::string& name) override;
    void render() override;
    void draw_preview();
    void update_window_ui() override;
    void update_preset_ui() override;
    // Lays out the current page again after an in-place change.
    void relayout();

    // A builder for a view other than the home view (the other views plug
    // in here); the body stays empty for a name without one.
    using ViewBuilder = std::function<void(Container& body)>;
    void register_view(const std::string& name, ViewBuilder builder);

    // --- view builders ---
    Label& label(Container& p, const std::string& text, const std::string& role = "body", bool muted = false,
                 int wrap = 0, std::optional<Anchor> anchor = std::nullopt);
    Container section(Container& p, const std::string& title, const std::string& description = "",
                      std::function<void()> reset = nullptr);
    // A check box placed full width; command gets the new value.
    CheckButton& check(Container& p, const std::string& text, bool value, std::function<void(bool)> command);
    // A caption with an entry at the right holding the value.
    RoundedEntry& field(Container& p, const std::string& caption, const std::string& value, int width = 8);
    // A caption and its value above a full-width slider; command gets the
    // position rounded to an integer (ties to even).
    Slider& slider(Container& p, const std::string& caption, double value, double low, double high,
                   std::function<void(int)> command, const std::string& suffix = "");
    // The text a slider row shows for a value: general number format (six
    // significant digits, no trailing zeros) and the suffix.
    static std::string slider_text(double value, const std::string& suffix);

    // The modal dialog that is open, or null.
    ModalDialog* active_dialog() const { return dialog_; }

    // --- handles of the current page (absent before the first render) ---
    Page* page() const { return page_.get(); }
    const std::string& rendered_view() const { return rendered_view_; }
    bool rendering() const { return rendering_; }
    std::vector<RoundedButton*> preset_buttons;
    Label* preset_title = nullptr;
    PreviewCanvas* preview = nullptr;
    Label* status_text = nullptr;
    RoundedButton* expand_button = nullptr;
    RoundedButton* pause_button = nullptr;
    // Header and footer controls of the shell.
    ThemePicker* header_picker() const;
    RoundedButton* home_link() const;
    std::vector<RoundedButton*> footer_buttons() const;
    const std::string& shell_theme() const;

    // Keyboard focus order: every visible, enabled tab stop in reading order.
    std::vector<HWND> focus_order() const;
    void focus_next(bool backwards);

    // Old pages and shells are destroyed once the current message is done.
    void destroy_retired();

    // Main window messages (used by its window procedure).
    LRESULT main_window_message(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);

    // --- ports for the management core ---
    TimerId schedule(int milliseconds, std::function<void()> call) override;
    void cancel(TimerId id) override;
    double now() override;
    void withdraw_main() override;
    void minimize_main() override;
    void present(ShownWindow which) override;
    void end_main_loop() override;
    bool editor_open() override { return false; }
    void open_editor() override;
    void close_editor() override {}
    bool key_capture_open() override { return false; }
    void close_key_capture() override {}
    std::optional<std::string> ask_text(const std::string& title, const std::string& prompt,
                                        const std::string& initial) override;
    bool ask_yes_no(const std::string& title, const std::string& question) override;
    void choose_archived(const std::vector<std::string>& names,
                         const std::function<bool(const std::string&)>& restore) override;

    // --- UiHost ---
    void report_error(const std::exception& error) noexcept override;
    void control_focused(HWND control) noexcept override;

private:
    void create_main_window();
    void size_main_window();
    void centre_main_window();
    void apply_icon();
    void build_shell();
    void layout_shell(bool with_page = true);
    void home(Container& body);
    void on_dpi_changed(UINT dpi, const RECT& suggested);
    int message_box(const std::string& title, const std::string& text, UINT flags);

    Options options_;
    std::unique_ptr<AppWindow> window_;
    std::unique_ptr<SettingsFileStore> store_;
    std::unique_ptr<Shell> shell_;
    // Absent in preview mode; closed before the shell goes.
    std::unique_ptr<NativeServices> native_services_;
    std::unique_ptr<ShellFrame> frame_;
    std::unique_ptr<Page> page_;
    std::string rendered_view_;
    bool rendering_ = false;
    std::map<std::string, ViewBuilder> views_;
    std::unique_ptr<WidgetStore> notice_store_;
    Label* notice_ = nullptr;
    std::optional<TimerId> notice_job_;
    std::vector<std::unique_ptr<Page>> retired_pages_;
    std::vector<std::unique_ptr<ShellFrame>> retired_frames_;
    std::map<TimerId, std::function<void()>> timers_;
    TimerId next_timer_ = 1;
    std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
    SIZE minimum_size_{0, 0};
    std::vector<HICON> icons_;
    ModalDialog* dialog_ = nullptr;
    // Pictures that outlive a page: the title icon per size and the last
    // preview with the signature of what it shows.
    std::map<int, Image> title_icons_;
    std::string preview_signature_;
    std::shared_ptr<const PreviewPicture> preview_picture_;
};

}  // namespace tessiva
