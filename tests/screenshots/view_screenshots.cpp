// Screenshots of the home, settings, spacing, guide, licence and Windows &
// rules views, of the key-capture dialog, of the focused theme button and
// preset slot, of an open combo box and of the passing card, to look at (not
// a test). Runs the App in preview mode
// on a private settings file with the given theme and writes PNG files of
// the whole X screen, taken with ImageMagick's import through start.exe.
//   view_screenshots.exe OUTPUT_FOLDER THEME SUFFIX [switched]
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/app.h"
#include "ui/controls/rounded_button.h"
#include "ui/controls/rounded_field.h"
#include "ui/controls/theme_picker.h"
#include "ui/dialogs/key_capture_dialog.h"
#include "ui/feedback/feedback_card.h"
#include "ui/main_window/frame.h"
#include "ui/views/home_view.h"

namespace {

using tessiva::App;

// Starts the App in preview mode on its own settings file, walks it through its views and saves a
// picture of each state. This is single-threaded, so the App paints and its timers run while
// messages are being pumped. shoot therefore pumps before it measures the window and calls import,
// and wmain pumps after moving or scrolling. unix_path and run_unix bridge to the Unix side, where
// import reads the X screen.
void pump(int milliseconds) {
    DWORD end = GetTickCount() + static_cast<DWORD>(milliseconds);
    MSG msg;
    do {
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        Sleep(5);
    } while (static_cast<int>(end - GetTickCount()) > 0);
}

// True means the command was started, not that it succeeded: the wait ends after 20 seconds at the
// latest and the exit code is not read.
bool run_unix(const std::wstring& command_line) {
    // A named, writable string is needed because CreateProcessW may modify its command line
    // buffer.
    std::wstring command = L"start.exe /wait /unix " + command_line;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr,
                        &startup, &process))
        return false;
    WaitForSingleObject(process.hProcess, 20000);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

// Z:\shots\a.png becomes /shots/a.png. The drive letter is dropped, so the folder must lie on the
// drive that maps to the Unix root.
std::wstring unix_path(const std::filesystem::path& windows_path) {
    std::wstring p = windows_path.wstring();
    if (p.size() > 2 && p[1] == L':') p = p.substr(2);
    for (auto& ch : p)
        if (ch == L'\\') ch = L'/';
    return p;
}

// The main window's rectangle on screen, taken with import.
void shoot(HWND window, const std::filesystem::path& out, const std::string& name) {
    pump(400);
    RECT rc{};
    GetWindowRect(window, &rc);
    // ImageMagick geometry is WIDTHxHEIGHT+X+Y, so a 1200 by 800 window at 40, 40 gives
    // 1200x800+40+40.
    std::wstring crop = std::to_wstring(rc.right - rc.left) + L"x" + std::to_wstring(rc.bottom - rc.top) + L"+" +
                        std::to_wstring(rc.left) + L"+" + std::to_wstring(rc.top);
    run_unix(L"/usr/bin/import -window root -crop " + crop + L" " +
             unix_path(out / (name + ".png")));
    pump(50);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 4) return 2;
    const std::filesystem::path out = argv[1];
    const std::string theme(std::filesystem::path(argv[2]).string());
    const std::string suffix(std::filesystem::path(argv[3]).string());
    std::filesystem::create_directories(out);
    const auto config = std::filesystem::temp_directory_path() / ("tessiva-shots-" + theme + ".json");
    // "switched": started in another theme, every view visited, then switched
    // to this theme, so the pictures show pages recoloured in place.
    const bool switched = argc > 4 && std::wstring(argv[4]) == L"switched";
    const std::string first = !switched ? theme : theme == "light" ? "black" : "light";
    std::ofstream(config, std::ios::binary) << "{\"schema\": 3, \"theme\": \"" << first << "\"}";
    try {
        App::Options options;
        options.program_folder = std::filesystem::path(TESSIVA_RESOURCES).parent_path();
        App app(config, true, options);
        SetWindowPos(app.root(), HWND_TOP, 40, 40, 0, 0, SWP_NOSIZE);
        pump(300);
        if (switched) {
            for (const char* view : {"settings", "spacing", "guide", "licence", "windows", "home"}) {
                app.show_view(view);
                pump(50);
            }
            app.set_theme(theme);
            pump(300);
        }
        shoot(app.root(), out, "home-" + suffix);
        // Focus rings of the home view: an unselected theme button, the
        // selected one, and the selected preset slot.
        SetForegroundWindow(app.root());
        const auto& themes = app.frame()->picker->buttons();
        for (const auto& b : themes)
            if (b->theme() != theme) {
                SetFocus(b->hwnd());
                break;
            }
        shoot(app.root(), out, "focus-theme-" + suffix);
        for (const auto& b : themes)
            if (b->theme() == theme) SetFocus(b->hwnd());
        shoot(app.root(), out, "focus-theme-selected-" + suffix);
        if (auto* home = app.current_view<tessiva::HomeView>(); home && !home->preset_buttons().empty())
            SetFocus(home->preset_buttons().front()->hwnd());
        shoot(app.root(), out, "focus-slot-" + suffix);
        app.show_view("settings");
        // Through every section: one picture per visible height.
        for (int i = 0;; ++i) {
            tessiva::Page* page = app.page();
            shoot(app.root(), out, "settings-" + std::to_string(i) + "-" + suffix);
            const int before = page->offset();
            page->scroll_to(before + page->visible_height() - 40);
            pump(100);
            if (page->offset() == before || i > 20) break;
        }
        // The capture dialog over the settings view.
        app.page()->scroll_to(0);
        pump(100);
        for (const auto& w : app.page()->widgets().widgets())
            if (auto* b = dynamic_cast<tessiva::RoundedButton*>(w.get()); b && b->text() == "Change\xE2\x80\xA6") {
                app.schedule(300, [&app, &out, &suffix] {
                    tessiva::KeyCaptureDialog* d = app.key_capture_dialog();
                    if (!d) return;
                    shoot(app.root(), out, "capture-" + suffix);
                    d->cancel_button().invoke();
                });
                b->invoke();
                break;
            }
        for (const char* view : {"spacing", "guide", "licence", "windows"}) {
            app.show_view(view);
            shoot(app.root(), out, std::string(view) + "-" + suffix);
            if (std::string(view) == "spacing")
                // The display choice open: its list lines up with the field.
                for (const auto& w : app.page()->widgets().widgets())
                    if (auto* combo = dynamic_cast<tessiva::RoundedCombobox*>(w.get())) {
                        SetFocus(combo->combo());
                        SendMessageW(combo->combo(), CB_SHOWDROPDOWN, TRUE, 0);
                        shoot(app.root(), out, "spacing-combo-open-" + suffix);
                        SendMessageW(combo->combo(), CB_SHOWDROPDOWN, FALSE, 0);
                        break;
                    }
            if (std::string(view) == "guide") {
                app.page()->scroll_to_fraction(0.45);
                shoot(app.root(), out, "guide-middle-" + suffix);
            }
        }
        // The passing card, shown while the main window is hidden.
        ShowWindow(app.root(), SW_HIDE);
        app.feedback("Preset \xE2\x80\x9CWork\xE2\x80\x9D (Alt+1)");
        pump(300);
        // The whole screen: the card stands at the bottom of the display.
        if (const tessiva::FeedbackCard* card = app.feedback_card(); card && card->visible())
            run_unix(L"/usr/bin/import -window root " + unix_path(out / ("feedback-card-" + suffix + ".png")));
        app.quit();
    } catch (const std::exception& e) {
        MessageBoxA(nullptr, e.what(), "view_screenshots", MB_OK);
        return 1;
    }
    std::filesystem::remove(config);
    return 0;
}
