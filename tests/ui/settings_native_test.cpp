// The settings view of the real program (not preview mode) under Wine: the
// action shortcuts registered and unregistered with the names of those that
// failed, start with Windows through the Run key, the Behavior reset, and
// the uninstaller started from beside the executable (which asks the
// program to quit itself once confirmed).
#include <gtest/gtest.h>

#include <fstream>

#include "app_fixture.h"
#include "core/settings/settings_document.h"
#include "win/helper_process.h"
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
    explicit TakenHotKey(UINT key, UINT modifiers = MOD_CONTROL | MOD_ALT) {
        window = CreateWindowExW(0, L"STATIC", L"another program", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr,
                                 nullptr);
        taken = RegisterHotKey(window, 1, modifiers | MOD_NOREPEAT, key) != FALSE;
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

constexpr UINT kPlacementModifiers = MOD_SHIFT | MOD_CONTROL | MOD_ALT;

TEST(SettingsViewNative, KeyboardPlacementShortcutsNameTheOnesThatFailed) {
    TakenHotKey other('5', kPlacementModifiers);
    ASSERT_TRUE(other.taken);
    AppFixture f("settings-native-placement", R"({"schema": 3, "keyboard_placement": true})",
                 AppFixture::Mode::native);
    EXPECT_EQ(f.app->placement_shortcut_errors, (std::vector<std::string>{"Shift + Ctrl + Alt + 5"}));
    {
        TakenHotKey page_down(VK_NEXT, kPlacementModifiers);
        EXPECT_FALSE(page_down.taken);  // Tessiva's
    }
    f.app->show_view("settings");
    CheckButton* on = with_text<CheckButton>(page(f), "Place the active window with these keys");
    ASSERT_NE(on, nullptr);
    on->toggle();  // off: every one let go, nothing to report
    EXPECT_EQ(load_config(f.config)["keyboard_placement"], false);
    EXPECT_EQ(f.app->notice_label(), nullptr);
    {
        TakenHotKey three('3', kPlacementModifiers);
        EXPECT_TRUE(three.taken);
    }
    on->toggle();
    EXPECT_EQ(load_config(f.config)["keyboard_placement"], true);
    ASSERT_NE(f.app->notice_label(), nullptr);
    EXPECT_EQ(f.app->notice_label()->text(), "Unavailable keyboard placement shortcuts: Shift + Ctrl + Alt + 5");
    TakenHotKey three('3', kPlacementModifiers);
    EXPECT_FALSE(three.taken);
}

void send_key(WORD vk, bool down) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = vk;
    input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
    SendInput(1, &input, sizeof(input));
}

// Shift + Ctrl + Alt + key, the keyboard placement's default modifiers.
void placement_chord(WORD vk) {
    for (WORD modifier : {VK_SHIFT, VK_CONTROL, VK_MENU}) send_key(modifier, true);
    send_key(vk, true);
    send_key(vk, false);
    for (WORD modifier : {VK_MENU, VK_CONTROL, VK_SHIFT}) send_key(modifier, false);
}

std::string notice_text(AppFixture& f) { return f.app->notice_label() ? f.app->notice_label()->text() : ""; }

// Pumps until the window's zone is `zone`, for at most five seconds.
bool placed_in(AppFixture& f, WindowHandle hwnd, int zone) {
    for (int i = 0; i < 100; ++i) {
        pump(50);
        const auto* record = f.app->shell().placements().find(hwnd);
        if (record && record->zone == zone) return true;
    }
    return false;
}

TEST(KeyboardPlacementNative, TheShortcutsDropTheForegroundWindowOfAnotherProgram) {
    test::HelperProcess helper(
        {L"--window", test::window_spec(L"Placed by keys", L"x=300;y=200;w=500;h=400;show=normal")});
    const HWND window = helper.find(L"Placed by keys");
    ASSERT_NE(window, nullptr);
    const auto hwnd = reinterpret_cast<WindowHandle>(window);
    AppFixture f("keyboard-placement-native", R"({"schema": 3, "keyboard_placement": true})",
                 AppFixture::Mode::native);
    ASSERT_TRUE(f.app->placement_shortcut_errors.empty());
    Shell& shell = f.app->shell();
    const DisplayRecord display = shell.displays.front();
    const std::vector<Rect> zones = targets(display.work, shell.layout(), false, display.scale);

    SetForegroundWindow(window);
    pump(100);
    ASSERT_EQ(GetForegroundWindow(), window);
    placement_chord('2');
    ASSERT_TRUE(placed_in(f, hwnd, 1)) << notice_text(f);
    EXPECT_EQ(shell.services.desktop->rect(hwnd, true), zones[1]);
    // Nothing else answered the keys: Alt + 2 alone would ask for the empty preset slot 2.
    EXPECT_EQ(notice_text(f), "");

    // The 2 x 2 grid reads 0 1 / 2 3: next from zone 2 is zone 3, previous goes back.
    placement_chord(VK_NEXT);
    ASSERT_TRUE(placed_in(f, hwnd, 2)) << notice_text(f);
    EXPECT_EQ(shell.services.desktop->rect(hwnd, true), zones[2]);
    placement_chord(VK_PRIOR);
    ASSERT_TRUE(placed_in(f, hwnd, 1)) << notice_text(f);
    EXPECT_EQ(shell.services.desktop->rect(hwnd, true), zones[1]);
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
