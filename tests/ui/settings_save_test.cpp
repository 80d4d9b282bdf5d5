// A settings file that another program holds open: the program keeps what
// the user chose, shows it everywhere, says why it cannot save, and writes
// the latest change once the file is free.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "app_fixture.h"
#include "core/settings/settings_document.h"
#include "ui/controls/label.h"
#include "win/helper_process.h"

namespace tessiva::testing {
namespace {

using test::HelperProcess;
using test::window_spec;

std::string utf8(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

TEST(SettingsSave, AFileHeldOpenKeepsTheChangeSaysSoAndGetsTheLatestChangeWhenReleased) {
    AppFixture f("save-held");
    edit_settings(f.app->shell(), [](Json& d) {
        d["layouts"]["Work"] = d["layouts"]["My workspace"];
        d["slots"][1] = "Work";
    });
    f.app->settings().save();
    ASSERT_TRUE(std::filesystem::exists(f.config));
    const std::string sentence = "Tessiva could not save its settings to " + utf8(f.config) +
                                 ": another program has it open. It will try again.";
    {
        HelperProcess holder({L"--hold", f.config.wstring(), L"--window", window_spec(L"Holder")});
        f.app->shell().choose_slot(1);
        pump(50);
        // Memory is the truth: the home view shows the new preset.
        ASSERT_NE(f.home(), nullptr);
        EXPECT_EQ(f.app->settings().selected(), "Work");
        ASSERT_TRUE(f.app->settings().problem());
        EXPECT_EQ(*f.app->settings().problem(), sentence);
        ASSERT_NE(f.app->notice_label(), nullptr);
        EXPECT_EQ(f.app->notice_label()->text(), sentence);
        // It stands past a passing notice's 4.5 s, and a re-render.
        f.app->render();
        pump(50);
        ASSERT_NE(f.app->notice_label(), nullptr);
        EXPECT_EQ(f.app->notice_label()->text(), sentence);
        EXPECT_EQ(load_config(f.config)["selected"], "My workspace");
        f.app->set_theme("black");  // a later change while the file is still held
        holder.close_window(holder.find(L"Holder"));
        ASSERT_TRUE(holder.wait_for_exit(std::chrono::seconds(5)));
    }
    // The retries come 1 s, 2 s, 4 s … after the first failure.
    const Json expected = f.app->config();
    for (int i = 0; i < 100 && f.app->settings().problem(); ++i) pump(100);
    EXPECT_FALSE(f.app->settings().problem());
    EXPECT_EQ(load_config(f.config), expected);
    EXPECT_EQ(load_config(f.config)["selected"], "Work");
    EXPECT_EQ(load_config(f.config)["theme"], "black");
    EXPECT_TRUE(f.app->notice_label() == nullptr || f.app->notice_label()->text() != sentence);
    EXPECT_TRUE(f.boxes.empty());
}

}  // namespace
}  // namespace tessiva::testing

namespace tessiva::testing {
namespace {

// A file that loads but whose indented text would be over the limit: the
// change stays in memory, the sentence says why, the file is untouched.
TEST(SettingsSave, ADocumentThatWouldSaveOverTheLimitLeavesTheFileAsItWas) {
    std::string compact = R"({"schema":3,"carried":[)";
    while (compact.size() < 700000) compact += "[1,2,3,4,5,6,7,8],";
    compact += "0]}";
    AppFixture f("save-too-large", compact);
    const std::string before = [&] {
        std::ifstream in(f.config, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    f.app->set_theme("black");
    pump(50);
    EXPECT_EQ(f.app->settings().text(Setting::theme), "black");
    ASSERT_TRUE(f.app->settings().problem());
    const std::string& sentence = *f.app->settings().problem();
    EXPECT_NE(sentence.find("more than the 1 MB"), std::string::npos) << sentence;
    ASSERT_NE(f.app->notice_label(), nullptr);
    EXPECT_EQ(f.app->notice_label()->text(), sentence);
    std::ifstream in(f.config, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), before);
    for (const auto& entry : std::filesystem::directory_iterator(f.dir))
        EXPECT_EQ(entry.path().filename(), "settings.json") << "left behind: " << entry.path();
}

}  // namespace
}  // namespace tessiva::testing
