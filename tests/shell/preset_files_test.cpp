// A preset exported to a file of its own and imported again: checked like
// a preset of the settings; a bad file says so in a sentence and changes
// nothing.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "core/settings/document_members.h"
#include "core/settings/preset_file.h"
#include "shell/fake_services.h"

namespace tessiva::test {
namespace {

// Drives preset export and import through real files on disk, while the dialogs, views and
// settings store are fakes. FileRig adds a temporary folder to Harness, makes it on construction
// and removes it on destruction. A test first lines up the path and the name the dialogs will
// give, then calls export_preset or import_preset, and then looks at the configuration, the
// notices, the errors and the questions asked. The folder's name depends only on the run's random
// seed, so rigs of one run share it and must live one after another, not side by side.
struct FileRig : Harness {
    std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                   ("tessiva-preset-files-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    FileRig() { std::filesystem::create_directories(folder); }
    ~FileRig() {
        // The error_code form hands a failed removal back in ec instead of throwing, which in a
        // destructor would end the whole test program.
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    std::filesystem::path write(const std::string& name, const std::string& text) {
        const auto path = folder / name;
        // The unnamed stream is destroyed at the end of this statement, so the text is flushed and
        // the file closed before the shell opens it. Binary mode keeps the bytes free of newline
        // translation.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    static std::string read(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST(PresetFiles, ExportThenImportGivesTheSamePresetInTheFirstEmptySlot) {
    FileRig h;
    // A gap other than the default 10 shows that the file carries the edited layout and not a
    // fresh one.
    edit_settings(*h.shell, [](Json& d) { layouts_of(d)["My workspace"]["gap"] = 24.0; });
    h.dialogs.export_path = h.folder / "mine.json";
    h.shell->export_preset();
    EXPECT_EQ(h.dialogs.suggested, std::vector<std::string>{"My workspace.json"});
    EXPECT_EQ(h.views.last_notice(), "Preset \u201cMy workspace\u201d exported.");
    const PresetFile read = read_preset_file(FileRig::read(*h.dialogs.export_path));
    EXPECT_EQ(read.name, "My workspace");
    EXPECT_EQ(read.layout, h.shell->layout());

    h.dialogs.import_path = h.dialogs.export_path;
    h.dialogs.answers = {"Copied"};
    // Taken after the export, so the +1 below counts the import alone: layout, slot and selection
    // go out in one save.
    const int writes = h.store.writes;
    h.shell->import_preset();
    ASSERT_EQ(h.dialogs.asked.size(), 1u);
    EXPECT_EQ(h.dialogs.asked[0].initial, "My workspace");
    EXPECT_EQ(selected_name(h.shell->config()), "Copied");
    // My workspace holds index 0, so index 1 is the first empty slot; the notice counts from one
    // and calls it slot 2.
    EXPECT_EQ(slots_of(h.shell->config())[1], "Copied");
    EXPECT_EQ(layouts_of(h.shell->config())["Copied"], read.layout);
    EXPECT_EQ(h.store.writes, writes + 1);
    EXPECT_EQ(h.views.last_notice(), "Preset \u201cCopied\u201d imported into slot 2.");
}

TEST(PresetFiles, ABadFileSaysWhyAndChangesNothing) {
    const std::string good = preset_file_text("Two", Json::parse(R"({"zones": [{"x": 0, "y": 0, "w": 0.5, "h": 1}],
        "margins": {"left": 1, "right": 1, "top": 1, "bottom": 1}, "gap": 4})"));
    struct Case {
        std::string text;
        std::string sentence;
    };
    // Each text is stopped by its own flaw: a doubled marker is refused even though both values
    // are right, the first overlapping zone ends at 0.6 while the second starts at 0.5, and the
    // last layout has no margins.
    const Case cases[] = {
        {"not json", "This file is not a Tessiva preset."},
        {"{\"schema\": 3}", "This file is not a Tessiva preset."},
        {"{\"tessiva_preset\": 2, \"layout\": {}}", "This preset was written by a newer Tessiva."},
        {"{\"tessiva_preset\": 1, \"tessiva_preset\": 1, \"layout\": {}}", "This file is not a Tessiva preset."},
        {R"({"tessiva_preset": 1, "layout": {"zones": [{"x": 0, "y": 0, "w": 0.6, "h": 1}, {"x": 0.5, "y": 0, "w": 0.5, "h": 1}],
            "margins": {"left": 0, "right": 0, "top": 0, "bottom": 0}, "gap": 0}})",
         "Zones cannot overlap. Move or resize the selected zone."},
        {R"({"tessiva_preset": 1, "layout": {"zones": [{"x": 0, "y": 0, "w": 1, "h": 1}],
            "margins": {"left": 50, "right": 45, "top": 0, "bottom": 0}, "gap": 0}})",
         "Leave at least 5% of the display available for windows."},
        {R"({"tessiva_preset": 1, "layout": {"zones": [{"x": 0, "y": 0, "w": 1, "h": 1}], "gap": 0}})",
         "This preset file's zones, margins or gap cannot be read."},
    };
    for (const Case& c : cases) {
        // Declared inside the loop, so each text starts with no errors and the folder is removed
        // before the next rig makes it again.
        FileRig h;
        const Json before = h.shell->config();
        h.dialogs.import_path = h.write("bad.json", c.text);
        // An answer is ready, yet the list of questions stays empty: the file is judged before a
        // name is asked for.
        h.dialogs.answers = {"Never asked"};
        h.shell->import_preset();
        EXPECT_EQ(h.views.errors, std::vector<std::string>{c.sentence}) << c.text;
        EXPECT_EQ(h.shell->config(), before);
        EXPECT_TRUE(h.dialogs.asked.empty());
    }
    // The good one, for contrast, goes in.
    FileRig h;
    h.dialogs.import_path = h.write("good.json", good);
    h.dialogs.answers = {"Two"};
    h.shell->import_preset();
    EXPECT_TRUE(h.views.errors.empty());
    EXPECT_EQ(selected_name(h.shell->config()), "Two");
}

TEST(PresetFiles, ATakenNameOrAFullSetOfSlotsIsRefused) {
    FileRig h;
    // The file itself is good; only the answered name collides.
    h.dialogs.import_path = h.write("p.json", preset_file_text("My workspace", h.shell->layout()));
    h.dialogs.answers = {"My workspace"};
    const Json before = h.shell->config();
    h.shell->import_preset();
    EXPECT_EQ(h.views.errors, std::vector<std::string>{"That name already exists. Choose a different name."});
    EXPECT_EQ(h.shell->config(), before);
    // P1 to P8 fill indexes 1 to 8 beside My workspace at 0, nine in all. Each needs both a layout
    // and a slot entry.
    edit_settings(*h.shell, [](Json& d) {
        for (int i = 1; i < 9; ++i) {
            layouts_of(d)["P" + std::to_string(i)] = layouts_of(d)["My workspace"];
            slots_of(d)[i] = "P" + std::to_string(i);
        }
    });
    h.shell->import_preset();
    EXPECT_EQ(h.views.last_notice(), "All nine preset slots are in use. Delete a preset to make room.");
}

TEST(PresetFiles, CancellingEitherDialogDoesNothing) {
    // Neither export_path nor import_path is set, which is how the fake dialogs play a user who
    // cancels.
    FileRig h;
    const Json before = h.shell->config();
    h.shell->export_preset();
    h.shell->import_preset();
    EXPECT_EQ(h.shell->config(), before);
    EXPECT_TRUE(h.views.notices.empty());
    EXPECT_TRUE(h.views.errors.empty());
}

}  // namespace
}  // namespace tessiva::test
