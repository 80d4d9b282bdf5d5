// The application's side of the zone editor: the editor opens on the
// selected preset, Save writes it to the settings file, leaving without
// saving leaves the file as it was, and a failed write keeps the document
// as it was with the box titled "Preset".
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/transient_views.h"
#include "app_fixture.h"
#include "core/settings/settings_document.h"

namespace tessiva::testing {
namespace {

const char* const kSettings = R"({"schema": 3, "selected": "Work",
  "slots": ["Work", null, null, null, null, null, null, null, null],
  "layouts": {"Work": {"zones": [{"x":0,"y":0,"w":0.5,"h":1},{"x":0.5,"y":0,"w":0.5,"h":1}],
                       "margins": {"left":0,"right":0,"top":0,"bottom":0}, "gap": 0}}})";

std::string file_text(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TransientViews& transient(AppFixture& f) { return static_cast<TransientViews&>(*f.app->shell().services.transient); }

TEST(EditorHandOff, OpensOnTheSelectedPresetAndSaveWritesTheSettingsFile) {
    AppFixture f("hand-off-save", kSettings);
    TransientViews& views = transient(f);
    views.open_editor();
    ASSERT_TRUE(views.editor_open());
    Editor& editor = *views.editor();
    EXPECT_EQ(editor.model().preset_name(), "Work");
    EXPECT_EQ(editor.model().zones().size(), 2u);
    EXPECT_EQ(editor.model().monitor(), f.app->monitor());
    views.open_editor();  // a second request while open does nothing
    EXPECT_EQ(views.editor(), &editor);

    editor.button("Add zone")->invoke();
    editor.button("Save")->invoke();
    EXPECT_FALSE(views.editor_open());
    EXPECT_TRUE(f.boxes.empty());
    const Json saved = load_config(f.config);
    EXPECT_EQ(saved["layouts"]["Work"]["zones"].size(), 3u);
    EXPECT_EQ(saved["layouts"]["Work"]["zones"][2]["y"], 0.5);  // zone 1 is taller than wide
    EXPECT_EQ(f.app->config()["layouts"]["Work"]["zones"].size(), 3u);
    pump(50);  // the editor object goes after the click that closed it
    EXPECT_EQ(views.editor(), nullptr);
    EXPECT_TRUE(IsWindowVisible(f.app->root()));
}

TEST(EditorHandOff, LeavingWithoutSavingKeepsTheFileByteForByte) {
    AppFixture f("hand-off-escape", kSettings);
    const std::string before = file_text(f.config);
    TransientViews& views = transient(f);
    views.open_editor();
    Editor& editor = *views.editor();
    editor.button("Four zones")->invoke();
    editor.keyboard(ArrowKey::right, true);
    SendMessageW(editor.window(), WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_FALSE(views.editor_open());
    pump(50);
    EXPECT_EQ(file_text(f.config), before);
    EXPECT_EQ(f.app->config()["layouts"]["Work"]["zones"].size(), 2u);
}

TEST(EditorHandOff, AFailedWriteKeepsTheEditedPresetAndSaysWhy) {
    AppFixture f("hand-off-fail", kSettings);
    // A folder where the file belongs: the atomic write's rename fails.
    std::filesystem::remove(f.config);
    std::filesystem::create_directories(f.config / "blocked");
    TransientViews& views = transient(f);
    views.open_editor();
    Editor& editor = *views.editor();
    editor.button("Two columns")->invoke();
    editor.button("Add zone")->invoke();
    editor.button("Save")->invoke();
    // Nothing of the edit is lost: the editor closes and memory holds it.
    EXPECT_FALSE(views.editor_open());
    EXPECT_EQ(f.app->config()["layouts"]["Work"]["zones"].size(), 3u);
    EXPECT_TRUE(f.boxes.empty());
    ASSERT_TRUE(f.app->settings().problem());
    const std::u8string where = f.config.u8string();
    EXPECT_NE(f.app->settings().problem()->find(std::string(where.begin(), where.end())), std::string::npos)
        << *f.app->settings().problem();
    pump(50);
    ASSERT_NE(f.app->notice_label(), nullptr);
    EXPECT_EQ(f.app->notice_label()->text(), *f.app->settings().problem());
}

TEST(EditorHandOff, ShowBringsTheOpenEditorForward) {
    AppFixture f("hand-off-show", kSettings);
    TransientViews& views = transient(f);
    views.open_editor();
    f.app->present(ShownWindow::editor);
    EXPECT_EQ(GetForegroundWindow(), views.editor()->window());
    EXPECT_EQ(GetFocus(), views.editor()->window());
    views.close_editor();
    pump(50);
}

TEST(EditorHandOff, QuittingClosesTheEditorWithoutShowingTheMainWindow) {
    AppFixture f("hand-off-quit", kSettings);
    TransientViews& views = transient(f);
    ShowWindow(f.app->root(), SW_HIDE);
    views.open_editor();
    f.app->quit();
    EXPECT_FALSE(views.editor_open());
    EXPECT_FALSE(IsWindowVisible(f.app->root()));
    pump(50);
}

}  // namespace
}  // namespace tessiva::testing
