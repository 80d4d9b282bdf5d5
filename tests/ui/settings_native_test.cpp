// The settings view of the real program (not preview mode) under Wine: the
// action shortcuts registered and unregistered with the names of those that
// failed, start with Windows through the Run key, the Behavior reset, and
// the uninstaller started from beside the executable (which asks the
// program to quit itself once confirmed).
#include <gtest/gtest.h>

#include <fstream>

#include "app_fixture.h"
#include "core/settings/settings_document.h"
#include "page_widgets.h"
#include "win/installer_support/startup_registration.h"

namespace tessiva::testing {
namespace {

const WidgetStore& page(AppFixture& f) { return f.app->page()->widgets(); }

// A program folder of its own: the resources, and an uninstaller that
// leaves "unins000.exe.started" beside itself and exits.
struct InstalledFolder {
    InstalledFolder() {
        path = temp_folder("settings-installed");
        std::filesystem::copy(TESSIVA_RESOURCES, path / "resources", std::filesystem::copy_options::recursive);
        wchar_t exe[MAX_PATH] = {};
        GetModuleFileNameW(nullptr, exe, MAX_PATH);
        std::filesystem::copy_file(std::filesystem::path(exe).parent_path() / "test_window_program.exe",
                                   path / "unins000.exe");
    }
    ~InstalledFolder() {
        std::error_code ec;
        for (int i = 0; i < 100 && std::filesystem::exists(path) && !std::filesystem::remove_all(path, ec); ++i)
            Sleep(50);
    }
    std::filesystem::path path;
};

// Another program's hot key, registered before Tessiva's.
struct TakenHotKey {
    explicit TakenHotKey(UINT key) {
        window = CreateWindowExW(0, L"STATIC", L"another program", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr,
                                 nullptr);
        taken = RegisterHotKey(window, 1, MOD_CONTROL | MOD_ALT | MOD_NOREPEAT, key) != FALSE;
    }
    ~TakenHotKey() {
        UnregisterHotKey(window, 1);
        DestroyWindow(window);
    }
    HWND window;
    bool taken;
};

TEST(SettingsViewNative, ActionShortcutsNameTheOnesThatFailed) {
    TakenHotKey other('E');
    ASSERT_TRUE(other.taken);
    AppFixture f("settings-native-shortcuts", "", AppFixture::Mode::native);
    EXPECT_EQ(f.app->shortcut_errors, (std::vector<std::string>{"E"}));
    f.app->show_view("settings");
    CheckButton* shortcuts = with_text<CheckButton>(page(f), "Enable Ctrl + Alt action shortcuts");
    ASSERT_NE(shortcuts, nullptr);
    shortcuts->toggle();  // off: all three unregistered, nothing to report
    EXPECT_EQ(load_config(f.config)["shortcuts"], false);
    EXPECT_EQ(f.app->notice_label(), nullptr);
    // Space is free again for someone else once unregistered.
    {
        TakenHotKey space(VK_SPACE);
        EXPECT_TRUE(space.taken);
    }
    shortcuts->toggle();  // on again: E is still taken
    EXPECT_EQ(load_config(f.config)["shortcuts"], true);
    ASSERT_NE(f.app->notice_label(), nullptr);
    EXPECT_EQ(f.app->notice_label()->text(), "Unavailable Ctrl + Alt shortcuts: E");
    TakenHotKey space(VK_SPACE);
    EXPECT_FALSE(space.taken);  // registered by Tessiva again
}

TEST(SettingsViewNative, StartWithWindowsRoundTripsThroughTheRunKeyAndBehaviorResetTurnsItOff) {
    startup(false);
    AppFixture f("settings-native-startup", R"({"schema": 3, "snap_tolerance": 25})", AppFixture::Mode::native);
    f.app->show_view("settings");
    CheckButton* box = with_text<CheckButton>(page(f), "Start with Windows");
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->checked());
    box->toggle();
    EXPECT_TRUE(startup_enabled());
    f.app->render();  // built again, the box reads the Run key
    box = with_text<CheckButton>(page(f), "Start with Windows");
    EXPECT_TRUE(box->checked());
    box->toggle();
    EXPECT_FALSE(startup_enabled());

    box->toggle();
    ASSERT_TRUE(startup_enabled());
    with_text<RoundedButton>(page(f), "Reset defaults", 6)->invoke();  // Behavior
    EXPECT_FALSE(startup_enabled());
    Json saved = load_config(f.config);
    EXPECT_EQ(saved["snap_tolerance"], 10);
    EXPECT_EQ(saved["shortcuts"], true);
    EXPECT_FALSE(with_text<CheckButton>(page(f), "Start with Windows")->checked());
}

// Quitting is the uninstaller's to ask for, once it has been confirmed: the
// program keeps running while its confirmation page is open.
TEST(SettingsViewNative, UninstallStartsTheUninstallerBesideTheProgramAndKeepsRunning) {
    InstalledFolder folder;
    AppFixture f("settings-native-uninstall", "", AppFixture::Mode::native, folder.path);
    f.app->show_view("settings");
    RoundedButton* uninstall = with_text<RoundedButton>(page(f), "Uninstall Tessiva");
    ASSERT_NE(uninstall, nullptr);
    EXPECT_TRUE(uninstall->enabled());
    EXPECT_EQ(with_text<Label>(page(f), "Available in the installed app."), nullptr);
    uninstall->invoke();
    EXPECT_TRUE(f.app->running());
    bool started = false;
    for (int i = 0; i < 250 && !started; ++i) {
        started = std::filesystem::exists(folder.path / "unins000.exe.started");
        if (!started) Sleep(20);
    }
    EXPECT_TRUE(started);
}

}  // namespace
}  // namespace tessiva::testing
