#pragma once
// An App in preview mode on a private settings file, with message boxes
// recorded instead of shown.

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/app.h"
#include "shell/settings_test_access.h"
#include "ui/main_window/frame.h"
#include "ui/views/home_view.h"
#include "ui/views/rows.h"

namespace tessiva::testing {

struct RecordedBox {
    std::string title;
    std::string text;
    UINT flags = 0;
};

inline std::filesystem::path program_folder() { return std::filesystem::path(TESSIVA_RESOURCES).parent_path(); }

inline std::filesystem::path temp_folder(const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() / ("tessiva-ui-" + name + "-" + std::to_string(GetCurrentProcessId()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// Runs the messages that are waiting, for about the given time.
inline void pump(int milliseconds = 0) {
    DWORD end = GetTickCount() + static_cast<DWORD>(milliseconds);
    MSG msg;
    do {
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        if (milliseconds > 0) Sleep(5);
    } while (static_cast<int>(end - GetTickCount()) > 0);
}

inline std::string window_text(HWND hwnd) {
    wchar_t buffer[1024] = {};
    GetWindowTextW(hwnd, buffer, 1024);
    std::wstring w(buffer);
    int n = WideCharToMultiByte(CP_UTF8, 0, w.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string s(static_cast<size_t>(n > 0 ? n - 1 : 0), '\0');
    WideCharToMultiByte(CP_UTF8, 0, w.c_str(), -1, s.data(), n, nullptr, nullptr);
    return s;
}

class AppFixture {
public:
    // preview: the main window without Windows services; native: the
    // program as on Windows, with its desktop services and controller.
    enum class Mode { preview, native };

    // folder: the program folder (with its "resources"); the checkout's by default.
    explicit AppFixture(const std::string& name, const std::string& settings = "", Mode mode = Mode::preview,
                        const std::filesystem::path& folder = program_folder()) {
        dir = temp_folder(name);
        config = dir / "settings.json";
        if (!settings.empty()) std::ofstream(config, std::ios::binary) << settings;
        App::Options options;
        options.program_folder = folder;
        options.message_box = [this](HWND, const std::string& title, const std::string& text, UINT flags) {
            boxes.push_back({title, text, flags});
            if (on_box) on_box(boxes.back());
            return box_answer;
        };
        app = std::make_unique<App>(config, mode == Mode::preview, options);
        pump(100);
    }
    ~AppFixture() {
        if (app && app->running()) app->quit();
        app.reset();
        pump();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // The home view while it is the current view, else null.
    HomeView* home() const { return app->current_view<HomeView>(); }

    std::filesystem::path dir;
    std::filesystem::path config;
    std::vector<RecordedBox> boxes;
    // Runs while a recorded box is "open".
    std::function<void(const RecordedBox&)> on_box;
    // What every recorded box answers.
    int box_answer = IDOK;
    std::unique_ptr<App> app;
};

}  // namespace tessiva::testing
