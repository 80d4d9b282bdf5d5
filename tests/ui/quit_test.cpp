// Quit ends the program from inside every loop it can be in: the system
// menu of the main window and of an error box, moving the main window and
// the name dialog, the key-capture dialog, a question box, the colour
// chooser, an error box with the quit from the real tray, and the box about
// unreadable settings. The quit comes as the tray sends it (through the
// action queue) or as --quit does (through the single-instance channel), and
// App::run, the program's own loop, returns. (What Alt, F10, Alt+Space and
// Alt+F4 do in the main window is seen in the end-to-end test: on a bare
// display Wine drops a menu mode of Alt alone by itself.)
#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdio>
#include <functional>
#include <mutex>
#include <thread>

#include "app_fixture.h"
#include "page_widgets.h"
#include "ui/controls/colour_control.h"
#include "ui/dialogs/key_capture_dialog.h"
#include "ui/dialogs/modal_dialog.h"
#include "ui/main_window/system_loops.h"
#include "win/tray/tray_icon.h"

namespace tessiva::testing {
namespace {

// A loop that never ends would hang the whole run: past the limit the
// process ends with a message, which fails the test executable.
class Watchdog {
public:
    Watchdog(int seconds, std::string what) : what_(std::move(what)) {
        thread_ = std::thread([this, seconds] {
            std::unique_lock lock(mutex_);
            if (!done_cv_.wait_for(lock, std::chrono::seconds(seconds), [this] { return done_; })) {
                std::fprintf(stderr, "FAILED: %s did not end within %d s\n", what_.c_str(), seconds);
                std::fflush(stderr);
                TerminateProcess(GetCurrentProcess(), 3);
            }
        });
    }
    ~Watchdog() {
        {
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        done_cv_.notify_all();
        thread_.join();
    }

private:
    std::string what_;
    std::mutex mutex_;
    std::condition_variable done_cv_;
    bool done_ = false;
    std::thread thread_;
};

// The top-level windows of this thread with that class (and title); only
// visible ones unless `hidden_too`.
std::vector<HWND> thread_windows(const wchar_t* cls, const wchar_t* title = nullptr, bool hidden_too = false) {
    struct Search {
        const wchar_t* cls;
        const wchar_t* title;
        bool hidden_too;
        std::vector<HWND> found;
    } search{cls, title, hidden_too, {}};
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND hwnd, LPARAM data) -> BOOL {
            auto* s = reinterpret_cast<Search*>(data);
            wchar_t name[64] = {}, text[256] = {};
            GetClassNameW(hwnd, name, 64);
            GetWindowTextW(hwnd, text, 256);
            const bool shown = s->hidden_too || IsWindowVisible(hwnd);
            if (shown && lstrcmpiW(name, s->cls) == 0 && (!s->title || lstrcmpW(text, s->title) == 0))
                s->found.push_back(hwnd);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND open_box() {
    auto boxes = thread_windows(L"#32770");
    return boxes.empty() ? nullptr : boxes.front();
}

// The tray icon's hidden window, made by this process's tray thread.
HWND own_tray_window() {
    for (HWND w = FindWindowExW(nullptr, nullptr, nullptr, L"Tessiva tray"); w;
         w = FindWindowExW(nullptr, w, nullptr, L"Tessiva tray")) {
        DWORD pid = 0;
        GetWindowThreadProcessId(w, &pid);
        if (pid == GetCurrentProcessId()) return w;
    }
    return nullptr;
}

HWND dialog_of(App& app) { return app.active_dialog() ? app.active_dialog()->hwnd() : nullptr; }

// Empties this thread's queue, the quit flag included, so that one test's
// quit does not end the next test's loops.
void drain_queue() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

// The single-instance channel as --quit and a second launch use it; `on_poll`
// sees each poll (counted from 1) and says what it reports.
class ScriptedInstance : public InstancePort {
public:
    std::function<InstanceSignal(int)> on_poll;
    int polls = 0;
    InstanceSignal poll() override { return on_poll ? on_poll(++polls) : InstanceSignal::none; }
};

// An App with real message boxes (the program's own, not recorded ones).
struct RealApp {
    RealApp(const std::string& name, bool native, InstancePort* instance = nullptr, const std::string& settings = "",
            bool shown = true) {
        dir = temp_folder(name);
        config = dir / "settings.json";
        if (!settings.empty()) std::ofstream(config, std::ios::binary) << settings;
        App::Options options;
        options.program_folder = program_folder();
        options.instance = instance;
        options.show_window = shown;
        app = std::make_unique<App>(config, !native, options);
    }
    ~RealApp() {
        if (app && app->running()) app->quit();
        app.reset();
        drain_queue();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::filesystem::path dir, config;
    std::unique_ptr<App> app;
};

const char* const kTwoPresets = R"({"schema": 3, "selected": "Work",
  "slots": ["My workspace", "Work", null, null, null, null, null, null, null],
  "layouts": {"My workspace": {"zones": [{"x":0,"y":0,"w":1,"h":1}], "margins": {"left":0,"right":0,"top":0,"bottom":0}, "gap": 0},
              "Work": {"zones": [{"x":0,"y":0,"w":0.5,"h":1},{"x":0.5,"y":0,"w":0.5,"h":1}], "margins": {"left":0,"right":0,"top":0,"bottom":0}, "gap": 0}}})";

enum class QuitBy { tray_queue, instance_channel };

struct LoopCase {
    const char* name;
    // Run one after another, 150 ms apart; each may enter a loop and only
    // return once it has ended, so the next runs inside it.
    std::vector<std::function<void(App&)>> enter;
    // True while the loop under test runs.
    std::function<bool(App&)> inside;
    QuitBy by = QuitBy::tray_queue;
    // The main window shown (each shown window costs Wine here a wait when it goes).
    bool main_shown = false;
    const char* view = "home";
    const char* settings = "";
    // What must hold once the program's loop has ended.
    std::function<void(App&)> after = nullptr;
};

void PrintTo(const LoopCase& c, std::ostream* os) { *os << c.name; }

void press(App& a, const std::string& text) { with_text<RoundedButton>(a.page()->widgets(), text)->invoke(); }

const LoopCase kLoops[] = {
    {"SystemMenu",
     {[](App& a) { SendMessageW(a.root(), WM_SYSCOMMAND, SC_KEYMENU, ' '); }},
     [](App&) { return system_loops().menu; },
     QuitBy::tray_queue,
     true},
    {"MovingTheMainWindowQuitBySecondProcess",
     {[](App& a) { SendMessageW(a.root(), WM_SYSCOMMAND, SC_MOVE, 0); }},
     [](App& a) { return system_loops().move_size == a.root(); },
     QuitBy::instance_channel,
     true},
    {"MovingTheNameDialog",
     {[](App& a) { press(a, "Rename"); }, [](App& a) { SendMessageW(dialog_of(a), WM_SYSCOMMAND, SC_MOVE, 0); }},
     [](App& a) { return dialog_of(a) && system_loops().move_size == dialog_of(a); }},
    {"KeyCaptureDialog",
     {[](App& a) { press(a, "Change\xE2\x80\xA6"); }},
     [](App& a) { return a.key_capture_dialog() != nullptr; },
     QuitBy::tray_queue,
     false,
     "settings"},
    {"QuestionBox",
     {[](App& a) { press(a, "Delete"); }},
     [](App&) { return open_box() != nullptr; },
     QuitBy::tray_queue,
     false,
     "home",
     kTwoPresets,
     // Quitting is no answer: the preset stays.
     [](App& a) { EXPECT_TRUE(a.config()["layouts"].contains("Work")); }},
    {"SystemMenuOfAnErrorBox",
     {[](App& a) { a.error("Something went wrong."); },
      [](App&) { SendMessageW(open_box(), WM_SYSCOMMAND, SC_KEYMENU, ' '); }},
     [](App&) { return open_box() && system_loops().menu; }},
    {"ColourChooser",
     {[](App& a) { a.colour_chooser().choose("#336699"); }},
     [](App&) { return !thread_windows(L"#32770", ColourChooser::kTitle).empty(); }},
};

class QuitFromLoop : public ::testing::TestWithParam<LoopCase> {};

TEST_P(QuitFromLoop, EndsTheProgramsOwnLoop) {
    const LoopCase& c = GetParam();
    ScriptedInstance instance;
    bool asked = false;
    instance.on_poll = [&asked](int) { return asked ? InstanceSignal::quit : InstanceSignal::none; };
    RealApp r(std::string("quit-") + c.name, false, c.by == QuitBy::instance_channel ? &instance : nullptr, c.settings,
              c.main_shown);
    App& app = *r.app;
    app.show_view(c.view);

    bool was_inside = false;
    std::function<void(size_t)> step = [&](size_t i) {
        if (i < c.enter.size()) {
            app.schedule(150, [&step, i] { step(i + 1); });
            c.enter[i](app);
            return;
        }
        was_inside = c.inside(app);
        if (c.by == QuitBy::tray_queue)
            app.shell().queue.push("quit");
        else
            asked = true;
    };
    app.schedule(100, [&step] { step(0); });
    {
        Watchdog watchdog(20, std::string("quitting from ") + c.name);
        app.run();
    }
    EXPECT_TRUE(was_inside) << "the loop was not running when quit was asked";
    EXPECT_FALSE(app.running());
    EXPECT_FALSE(system_loops().menu);
    EXPECT_EQ(system_loops().move_size, nullptr);
    EXPECT_EQ(open_box(), nullptr);
    EXPECT_EQ(app.active_dialog(), nullptr);
    EXPECT_EQ(app.key_capture_dialog(), nullptr);
    if (c.after) c.after(app);
}

INSTANTIATE_TEST_SUITE_P(EveryLoop, QuitFromLoop, ::testing::ValuesIn(kLoops),
                         [](const ::testing::TestParamInfo<LoopCase>& info) { return std::string(info.param.name); });

// The real tray: its "Quit" item goes to the action queue from the tray's
// own thread while an error box waits for the user.
TEST(QuitFromTray, WhileAnErrorBoxIsOpen) {
    RealApp r("quit-tray-box", true);
    App& app = *r.app;
    HWND tray = own_tray_window();
    ASSERT_NE(tray, nullptr);
    UINT quit_item = 0;
    for (UINT id = 1; id <= 4; ++id)
        if (const char* action = TrayIcon::action_of(id); action && std::string(action) == "quit") quit_item = id;
    ASSERT_NE(quit_item, 0u);
    bool box_seen = false;
    app.schedule(300, [&] {
        box_seen = open_box() != nullptr;
        PostMessageW(tray, WM_COMMAND, quit_item, 0);
    });
    app.schedule(100, [&app] { app.error("Something went wrong."); });
    {
        Watchdog watchdog(20, "quitting from the tray with a box open");
        app.run();
    }
    EXPECT_TRUE(box_seen);
    EXPECT_FALSE(app.running());
    EXPECT_EQ(open_box(), nullptr);
}

// While the box about unreadable settings waits, the window behind it gets
// what Windows sends at log-off and a close request, a second launch brings
// the box forward, and --quit closes it and ends start-up.
TEST(QuitFromSettingsBox, SessionEndIsHarmlessAndQuitClosesTheBox) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"TessivaQuitTestOther";
    RegisterClassW(&wc);
    UniqueWindow other(CreateWindowExW(0, wc.lpszClassName, L"Other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 300,
                                       200, nullptr, nullptr, wc.hInstance, nullptr));
    ASSERT_TRUE(other);

    ScriptedInstance instance;
    HWND box = nullptr;
    bool box_survived_session_end = false, came_forward = false;
    instance.on_poll = [&](int poll) {
        if (poll < 5) return InstanceSignal::none;
        if (poll == 5) {
            box = open_box();
            auto mains = thread_windows(L"TessivaMain", nullptr, true);
            HWND main = mains.empty() ? nullptr : mains.front();
            SendMessageW(main, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF);
            SendMessageW(main, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
            SendMessageW(main, WM_CLOSE, 0, 0);
            box_survived_session_end = box && IsWindowVisible(box);
            SetForegroundWindow(other.get());
            return InstanceSignal::activate;
        }
        if (poll == 6) {
            came_forward = box && GetForegroundWindow() == box;
            return InstanceSignal::none;
        }
        return InstanceSignal::quit;
    };
    const auto dir = temp_folder("quit-settings-box");
    std::ofstream(dir / "settings.json", std::ios::binary) << "{\"schema\": 3, \"theme\": ";
    App::Options options;
    options.program_folder = program_folder();
    options.instance = &instance;
    bool failed = false;
    {
        Watchdog watchdog(20, "quitting from the settings box");
        try {
            App app(dir / "settings.json", true, options);
        } catch (const StartupFailure& failure) {
            failed = true;
            EXPECT_EQ(failure.exit_code, 1);
            EXPECT_TRUE(failure.already_shown);
        }
    }
    drain_queue();
    EXPECT_TRUE(failed);
    EXPECT_NE(box, nullptr);
    EXPECT_TRUE(box_survived_session_end);
    EXPECT_TRUE(came_forward);
    EXPECT_EQ(open_box(), nullptr);
    EXPECT_TRUE(thread_windows(L"TessivaMain", nullptr, true).empty());
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

}  // namespace
}  // namespace tessiva::testing
