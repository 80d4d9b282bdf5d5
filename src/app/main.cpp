// Entry point of tessiva.exe: reads the command line, settles the
// single-instance hand-off and runs the application object.
#include <windows.h>
#include <shellapi.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/console_output.h"
#include "app/instance_channel.h"
#include "app/main_window.h"
#include "core/command_line/command_line.h"
#include "core/common/errors.h"
#include "imaging/pictures/app_icon.h"
#include "win/installer_support/installer_support.h"
#include "win/common/text_conversion.h"
#include "win/single_instance/foreground_hand_off.h"
#include "win/single_instance/single_instance.h"
#include "win/desktop/windows_native.h"

namespace {

using namespace tessiva;

// Index 0 is the program's own name and is skipped. If Windows cannot split the line the list is
// empty, so the program starts as if without options.
std::vector<std::string> arguments() {
    std::vector<std::string> args;
    int count = 0;
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &count);
    if (argv == nullptr) return args;
    for (int i = 1; i < count; ++i) args.push_back(narrow(argv[i]));
    LocalFree(argv);
    return args;
}

std::filesystem::path program_folder() {
    return std::filesystem::path(widen(executable_path())).parent_path();
}

// How long a second launch waits for the running instance to take its
// signal; it covers an instance that is still starting.
constexpr unsigned kAnswerMs = 5000;
constexpr const char* kLockNotAnsweringStart =
    "Tessiva cannot start because another process holds its single-instance lock without answering; end that "
    "process or sign out and back in.";
constexpr const char* kLockNotAnsweringQuit =
    "Another process holds Tessiva's single-instance lock without answering, so there is no running Tessiva to "
    "ask to quit.";

void error_box(const std::string& text) {
    MessageBoxW(nullptr, widen(text).c_str(), L"Tessiva", MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
}

int write_icon_file() {
    std::filesystem::path folder = program_folder() / "resources";
    try {
        std::filesystem::create_directories(folder);
        write_ico(folder / "tessiva.ico");
        return 0;
    } catch (const std::exception& e) {
        write_stderr(std::string("The icon file could not be written: ") + e.what());
        return 1;
    }
}

int run_program(const CommandLine& cl) {
    std::optional<WindowsInstance> instance;
    std::optional<InstanceChannel> channel;
    if (!cl.demo) {
        set_app_id();
        WindowsNative::enable_dpi();
        instance.emplace();
        if (!instance->primary()) {
            // Only the process the user just started may hand on the right
            // to come to the front, and only before the running one acts.
            if (!cl.quit) allow_foreground(window_owners(MainWindow::class_name, MainWindow::title));
            const WindowsInstance::Answer answer = instance->signal_and_wait(cl.quit, kAnswerMs);
            if (answer == WindowsInstance::Answer::not_taken) {
                // Not a running instance (or a hung one): saying nothing
                // would leave the user with no program and no reason.
                instance->close();
                if (cl.quit)
                    write_stderr(kLockNotAnsweringQuit);
                else
                    error_box(kLockNotAnsweringStart);
                return 1;
            }
            if (cl.quit && answer == WindowsInstance::Answer::taken) {
                try {
                    instance->wait_for_exit(15000);
                } catch (const ValidationError& e) {
                    instance->close();
                    write_stderr(e.what());
                    return 1;
                }
            }
            instance->close();
            return 0;
        }
        if (cl.quit) {
            instance->close();  // nothing was running
            return 0;
        }
        channel.emplace(*instance);
    }

    std::optional<std::filesystem::path> config;
    if (cl.config) config = std::filesystem::path(widen(*cl.config));
    try {
        // Started with Windows: never flash the main window before hiding it.
        App::Options options;
        options.show_window = !cl.tray;
        if (channel) options.instance = &*channel;
        App app(config, cl.demo, std::move(options));
        if (cl.tray) app.hide();
        if (cl.pin_help) app.schedule_pin_help();
        app.run();
        if (app.running()) app.quit();
    } catch (const StartupFailure& failure) {
        failure.report();
        if (instance) instance->close();
        return failure.exit_code;
    }
    // Releasing the mutex last lets a waiting --quit return only after the
    // orderly shut-down above.
    if (instance) instance->close();
    return 0;
}

}  // namespace

// The modes are tried in a fixed order: help, clean-up, icon file, then the program itself. The
// first three finish without touching the single-instance objects. Exit code 2 means a refused
// command line, 1 a failure.
int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    CommandLine cl;
    try {
        cl = parse_command_line(arguments());
    } catch (const UsageError& e) {
        write_stderr(e.what());
        return 2;
    }
    if (cl.help) {
        write_stdout(help_text());
        return 0;
    }
    if (cl.cleanup) {
        try {
            // Runs without any message: a false result and an exception both show only as exit
            // code 1.
            return cleanup_setup(cl.cleanup->pid, cl.cleanup->sha256, cl.cleanup->source) ? 0 : 1;
        } catch (...) {
            return 1;
        }
    }
    if (cl.write_icon) return write_icon_file();
    try {
        return run_program(cl);
    } catch (const std::exception& e) {
        // Errors other than StartupFailure end up here, after unwinding has destroyed the App and
        // the instance.
        error_box(e.what());
        return 1;
    }
}
