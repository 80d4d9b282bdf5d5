/*
 * Checks what becomes of a settings file when it is loaded and saved again, and that a refused
 * file keeps its bytes. A typical test puts exact bytes at a path inside a TestFolder, calls
 * load_config, then reads back the bytes or the folder's names, so that a rewrite or a stray file
 * shows. The exception type is part of the contract: ConversionError for text that cannot be read,
 * ValidationError for a refused size, repeated key, value or path. Saving goes through
 * atomic_json. The default path depends on an environment variable, which is process-wide state,
 * so the test that changes it also restores it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/common/errors.h"
#include "core/settings/settings_file.h"
#include "core/settings/json_writer.h"
#include "core/settings/settings_document.h"
#include "settings_test_folder.h"

namespace tessiva {
namespace {

using testing_support::read_bytes;
using testing_support::TestFolder;
using testing_support::write_bytes;

// Read as raw bytes, because callers compare the result with saved files byte for byte.
std::string fixture_text(const char* name) {
    return read_bytes(std::filesystem::path(TESSIVA_TEST_DATA) / "settings" / name);
}

// A valid document padded with white space to exactly `size` bytes.
std::string document_of_size(std::size_t size) {
    // `size` must not be smaller than the default document: the subtraction below is unsigned and
    // would wrap to a huge count.
    std::string text = to_json_text(defaults());
    // The spaces go in before the last character, the brace that closes the document. White space
    // is allowed there, so the text stays valid JSON with the same content and only its length
    // changes.
    text.insert(text.size() - 1, size - text.size(), ' ');
    return text;
}

// Files as the previous release wrote them: read and written again with
// nothing changed, every byte stays.
TEST(LoadConfig, AFileWrittenBeforeIsWrittenBackByteForByte) {
    for (const char* name : {"saved_schema3_full.json", "saved_schema1_twelve.json"}) {
        SCOPED_TRACE(name);
        TestFolder folder;
        const auto path = folder.path() / "settings.json";
        const std::string before = fixture_text(name);
        write_bytes(path, before);
        // The argument is evaluated first, so the file has been read in full before atomic_json
        // replaces it.
        atomic_json(path, load_config(path));
        EXPECT_EQ(read_bytes(path), before);
    }
    // A first run's defaults are what the previous release wrote on its first run.
    EXPECT_EQ(to_json_text(defaults()), fixture_text("saved_defaults.json"));
}

TEST(LoadConfig, MissingFileGivesDefaultsAndCreatesNothing) {
    TestFolder folder;
    // The parent folder "sub" does not exist either. The empty name list below therefore shows
    // that loading made neither the file nor the folder for it.
    const auto path = folder.path() / "sub" / "settings.json";
    EXPECT_EQ(load_config(path), defaults());
    EXPECT_TRUE(folder.names().empty());
}

TEST(LoadConfig, ReadsAFileOfExactlyTheLimit) {
    TestFolder folder;
    const auto path = folder.path() / "settings.json";
    // 1048576 is 1024 * 1024, and the limit is inclusive: this size loads, and one byte more is
    // refused in the next test.
    write_bytes(path, document_of_size(1048576));
    // Confirms the size on disk first. If writing had changed the length, the test would no longer
    // sit on the boundary.
    ASSERT_EQ(std::filesystem::file_size(path), 1048576u);
    EXPECT_EQ(load_config(path)["selected"], "My workspace");
}

TEST(LoadConfig, OneByteMoreIsTooLargeAndTheFileStays) {
    TestFolder folder;
    const auto path = folder.path() / "settings.json";
    const std::string text = document_of_size(1048577);
    write_bytes(path, text);
    // EXPECT_THROW would check only the type; the catch block is needed to compare the sentence
    // too.
    try {
        load_config(path);
        FAIL() << "loaded";
    } catch (const ValidationError& error) {
        EXPECT_STREQ(error.what(), "Settings file is too large.");
    }
    EXPECT_EQ(read_bytes(path), text);
    // The exact list also catches an extra file, such as a temporary or backup copy left beside
    // the settings.
    EXPECT_THAT(folder.names(), ::testing::ElementsAre("settings.json"));
}

TEST(LoadConfig, ByteOrderMarkAndBrokenJsonFailWithoutWriting) {
    TestFolder folder;
    const auto path = folder.path() / "settings.json";
    const std::string valid = to_json_text(defaults());
    // In order: a byte order mark before valid text, a cut-off object, plain words, an empty file,
    // text after the end, a lead byte without its continuation byte, a number too large for a
    // double, and 300 nested arrays. The last is well-formed JSON, yet it must fail with the same
    // exception type.
    for (const std::string& text : {"\xEF\xBB\xBF" + valid, std::string("{\"schema\": 3,"), std::string("not json"),
                                    std::string(""), valid + " x", std::string("{\"a\": \"\xC3\"}"),
                                    std::string("{\"gap\": 1e400}"), std::string(300, '[') + std::string(300, ']')}) {
        write_bytes(path, text);
        try {
            load_config(path);
            // ADD_FAILURE does not leave the test, so the remaining texts still run. The text is
            // cut to 40 characters to keep the report short.
            ADD_FAILURE() << "loaded: " << text.substr(0, 40);
        } catch (const ConversionError& error) {
            // Only a non-empty message is asked for here; the SettingsJsonErrors tests pin the
            // exact wording.
            EXPECT_FALSE(std::string(error.what()).empty());
        }
        EXPECT_EQ(read_bytes(path), text);
    }
    EXPECT_THAT(folder.names(), ::testing::ElementsAre("settings.json"));
}

TEST(LoadConfig, ValidationFailureLeavesTheFileUnchanged) {
    TestFolder folder;
    const auto path = folder.path() / "settings.json";
    // This text parses without trouble; its content is what is refused. Hence ValidationError and
    // not ConversionError.
    const std::string text = R"({"schema": 3, "activation": [16, 16]})";
    write_bytes(path, text);
    EXPECT_THROW(load_config(path), ValidationError);
    EXPECT_EQ(read_bytes(path), text);
}

TEST(LoadConfig, FolderInPlaceOfTheFileIsRefusedWithASentenceNamingIt) {
    TestFolder folder;
    const auto path = folder.path() / "settings.json";
    // Creates a folder with the very name of the settings file, so the path exists but cannot be
    // read as one.
    std::filesystem::create_directories(path);
    try {
        load_config(path);
        FAIL() << "loaded";
    } catch (const ValidationError& error) {
        // The path part comes from settings_path_text, since the test folder's location is not
        // fixed. The escaped bytes are the UTF-8 curly quotes around it.
        EXPECT_EQ(std::string(error.what()), "The settings path \xE2\x80\x9C" + settings_path_text(path) +
                                                 "\xE2\x80\x9D names a folder, not a file.");
    }
    EXPECT_TRUE(std::filesystem::is_directory(path));
}

// `text` with `snippet` put in before the `occurrence`-th (from 1) `anchor`.
std::string inserted(std::string text, const std::string& anchor, int occurrence, const std::string& snippet) {
    std::size_t at = std::string::npos;
    // Each search starts one past the previous hit, and the first starts at 0. For occurrence 2 of
    // "gap", the first pass stops at the first "gap" and the second pass goes on from the
    // character after it.
    for (int i = 0; i < occurrence; ++i) at = text.find(anchor, at == std::string::npos ? 0 : at + 1);
    EXPECT_NE(at, std::string::npos) << anchor;
    // EXPECT_NE does not stop the run, and inserting at npos would throw. The unchanged text is
    // returned instead; it loads, so the caller reports the case as loaded.
    return at == std::string::npos ? text : text.insert(at, snippet);
}

TEST(LoadConfig, AKeyNamedTwiceIsRefusedWhereverItStands) {
    // Valid as it is; each case names one key a second time, earlier in its
    // object, so that a save would silently drop one of the two values.
    Json base = defaults();
    // The defaults hold one preset, "My workspace", and the copy is added after it. That order is
    // what the occurrence numbers below count on: the first "gap" belongs to "My workspace", the
    // second to "Work".
    base["layouts"]["Work"] = base["layouts"]["My workspace"];
    base["slots"][1] = "Work";
    base["program_rules"] = Json::array({{{"program", "C:\\Tools\\a.exe"}, {"target", {0.25, 0.25}}}});
    base["future"] = {{"inner", {{"kept", 1}}}};
    base["archived_layouts"] = {{"Old", base["layouts"]["Work"]}};
    const std::string text = to_json_text(base);
    // Opening quote, closing quote and the separator between the steps of a place, as UTF-8 bytes.
    // A place reads from the outermost key inwards.
    const std::string q = "\xE2\x80\x9C", p = "\xE2\x80\x9D", in = " \xE2\x80\xBA ";
    const std::string start = "The settings file names ";
    // Longer than a message shows: the expected sentence has the first 60 characters and then an
    // ellipsis. The key is not in the base document, so its snippet carries both copies.
    const std::string long_key(100, 'k');
    // The snippet goes in front of the anchor, so it lands in the same object as the key it
    // repeats. Anchors such as "Work": { include the brace to match the preset's key and not the
    // same name used as a value in "slots". List items are numbered from 1 in the sentences: the
    // second "x" lies in the second zone, "item 2".
    struct Case {
        std::string anchor;
        int occurrence;
        std::string snippet;
        std::string sentence;
    } cases[] = {
        {"\"theme\"", 1, "\"theme\": \"gray\", ", start + q + "theme" + p + " twice."},
        {"\"schema\"", 1, "\"schema\": 1, ", start + q + "schema" + p + " twice."},
        {"\"Work\": {", 1, "\"Work\": {}, ", start + "the preset " + q + "Work" + p + " twice."},
        {"\"Old\": {", 1, "\"Old\": 1, ", start + "the archived preset " + q + "Old" + p + " twice."},
        {"\"border\"", 1, "\"border\": \"#000000\", ", start + q + "border" + p + " twice in " + q + "overlay" + p + "."},
        {"\"thickness\"", 1, "\"thickness\": 3, ", start + q + "thickness" + p + " twice in " + q + "highlight" + p + "."},
        {"\"enabled\"", 1, "\"enabled\": false, ", start + q + "enabled" + p + " twice in " + q + "placement" + p + "."},
        {"\"gap\"", 2, "\"gap\": 3, ",
         start + q + "gap" + p + " twice in " + q + "layouts" + p + in + q + "Work" + p + "."},
        {"\"left\"", 1, "\"left\": 3, ",
         start + q + "left" + p + " twice in " + q + "layouts" + p + in + q + "My workspace" + p + in + q + "margins" + p + "."},
        {"\"x\"", 2, "\"x\": 0.5, ",
         start + q + "x" + p + " twice in " + q + "layouts" + p + in + q + "My workspace" + p + in + q + "zones" + p + in +
             "item 2."},
        {"\"target\"", 1, "\"target\": [0.5, 0.5], ",
         start + q + "target" + p + " twice in " + q + "program_rules" + p + in + "item 1."},
        {"\"kept\"", 1, "\"kept\": 2, ",
         start + q + "kept" + p + " twice in " + q + "future" + p + in + q + "inner" + p + "."},
        {"\"kept\"", 1, "\"" + long_key + "\": 1, \"" + long_key + "\": 2, ",
         start + q + long_key.substr(0, 60) + "\xE2\x80\xA6" + p + " twice in " + q + "future" + p + in + q + "inner" + p + "."},
    };
    TestFolder folder;
    const auto path = folder.path() / "settings.json";
    write_bytes(path, text);
    // The unaltered document must load first; otherwise a refusal below could come from the base
    // and not from the inserted key.
    EXPECT_EQ(load_config(path)["layouts"].size(), 2u);
    for (const auto& c : cases) {
        // Starts from the original text each time, so one case holds one repetition.
        const std::string repeated = inserted(text, c.anchor, c.occurrence, c.snippet);
        write_bytes(path, repeated);
        try {
            load_config(path);
            ADD_FAILURE() << "loaded: " << c.snippet;
        } catch (const ValidationError& error) {
            EXPECT_EQ(std::string(error.what()), c.sentence);
        }
        EXPECT_EQ(read_bytes(path), repeated);
    }
    EXPECT_THAT(folder.names(), ::testing::ElementsAre("settings.json"));
}

TEST(LoadConfig, ASchemaOneFileNamingAPresetTwiceIsRefused) {
    // Before migration too: the archive would otherwise keep only one of them.
    TestFolder folder;
    const auto path = folder.path() / "settings.json";
    std::string text = fixture_text("schema1_twelve.json");
    const std::size_t layouts = text.find("\"layouts\"");
    ASSERT_NE(layouts, std::string::npos);
    // The first brace after the "layouts" key opens the object of presets.
    const std::size_t brace = text.find('{', layouts);
    // Value and key are copied out, because the parsed tree is a temporary that is gone at the end
    // of the statement.
    const Json first = Json::parse(text)["layouts"].begin().value();
    const std::string name = Json::parse(text)["layouts"].begin().key();
    // Becomes the first member of the object, ahead of the original. Dumping the name adds the
    // quotes and any escapes it needs. Both copies have the same content, so the refusal rests on
    // the name alone.
    text.insert(brace + 1, Json(name).dump() + ": " + first.dump() + ",");
    write_bytes(path, text);
    try {
        load_config(path);
        FAIL() << "loaded";
    } catch (const ValidationError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "The settings file names the preset \xE2\x80\x9C" + name + "\xE2\x80\x9D twice.");
    }
    EXPECT_EQ(read_bytes(path), text);
}

TEST(LoadConfig, LoadSaveCycleKeepsUnknownKeysAndDropsWallpaper) {
    TestFolder folder;
    const auto path = folder.path() / "settings.json";
    write_bytes(path, fixture_text("schema3_full.json"));
    const Json loaded = load_config(path);
    atomic_json(path, loaded);
    const Json again = load_config(path);
    // Compares dumps because they also show key order and number kinds; the library's == treats 1
    // and 1.0 as equal.
    EXPECT_EQ(again.dump(), loaded.dump());
    EXPECT_EQ(again["future_top"], Json::parse(R"({"kept": [1, 2.5, "ü"]})"));
    EXPECT_EQ(again["overlay"]["glyph"], "round");
    EXPECT_EQ(again["placement"]["strategy"], "later");
    EXPECT_EQ(again["layouts"]["Work"]["colour_hint"], "blue");
    EXPECT_FALSE(again.contains("wallpaper"));
    // Searches the raw text as well, since contains() looks only at the top level.
    EXPECT_EQ(read_bytes(path).find("wallpaper"), std::string::npos);
    EXPECT_NE(read_bytes(path).find("\"Écran 2\""), std::string::npos);  // non-ASCII written as itself
}

TEST(LoadConfig, FirstRunIntegersBecomeRealsAfterALoadSaveCycle) {
    TestFolder folder;
    const auto path = folder.path() / "settings.json";
    atomic_json(path, defaults());
    const std::string first = read_bytes(path);
    // The comma is part of the search: "7," cannot match "7.0,", so the integer and real forms are
    // told apart.
    EXPECT_NE(first.find("\"left\": 7,"), std::string::npos);
    EXPECT_NE(first.find("\"gap\": 10,"), std::string::npos);
    atomic_json(path, load_config(path));
    const std::string second = read_bytes(path);
    EXPECT_NE(second.find("\"left\": 7.0,"), std::string::npos);
    EXPECT_NE(second.find("\"gap\": 10.0,"), std::string::npos);
    EXPECT_NE(second.find("\"w\": 0.5,"), std::string::npos);
    // The schema number stays an integer while the measures turn into reals.
    EXPECT_NE(second.find("\"schema\": 3,"), std::string::npos);
    // The text ends without a line break. document_of_size relies on this too, as it pads before
    // the last character.
    EXPECT_NE(second.back(), '\n');
}

TEST(DefaultConfigPath, UsesLocalAppDataElseTheHomeFolder) {
    const std::filesystem::path local = std::filesystem::path("Users") / "Ana" / "AppData" / "Local";
    const std::filesystem::path home = std::filesystem::path("home") / "ana";
    // Both folders are passed in, so neither the environment nor the disk has to be prepared.
    // Without a local folder the same tail is appended directly to the home folder.
    EXPECT_EQ(default_config_path(local, home), local / "Velkorin" / "Tessiva" / "settings.json");
    EXPECT_EQ(default_config_path(std::nullopt, home), home / "Velkorin" / "Tessiva" / "settings.json");
}

// A null `value` removes the variable, which differs from setting it to an empty text where the
// platform allows that.
void set_variable(const char* name, const char* value) {
#ifdef _WIN32
    // On Windows, an empty value given to _putenv_s removes the variable.
    _putenv_s(name, value ? value : "");
#else
    if (value) {
        setenv(name, value, 1);
    } else {
        unsetenv(name);
    }
#endif
}

TEST(DefaultConfigPath, ReadsTheEnvironment) {
    const char* saved = std::getenv("LOCALAPPDATA");
    // Copied before the first change, because the pointer from getenv may no longer be valid after
    // it. From then on `saved` only tells whether the variable existed.
    const std::string saved_value = saved ? saved : "";
    const std::string base = (std::filesystem::temp_directory_path() / "tessiva-local").string();
    set_variable("LOCALAPPDATA", base.c_str());
    EXPECT_EQ(default_config_path(), std::filesystem::path(base) / "Velkorin" / "Tessiva" / "settings.json");
    set_variable("LOCALAPPDATA", nullptr);
    EXPECT_EQ(default_config_path(), home_folder() / "Velkorin" / "Tessiva" / "settings.json");
    // With an empty home folder the comparison above would still hold, as both sides would be the
    // same relative path.
    EXPECT_FALSE(home_folder().empty());
    // Later tests in this process see the same environment. The expectations above do not end the
    // test when they fail, so this line is still reached.
    set_variable("LOCALAPPDATA", saved ? saved_value.c_str() : nullptr);
}

}  // namespace
}  // namespace tessiva

namespace tessiva {
namespace {

TEST(SettingsJsonErrors, SayWhatIsWrongWithLineAndColumn) {
    // Lines and columns count from 1, and an early end is reported one past the last character: `
    // "gap": 0.` has 11 characters, so column 12. "not json" fails at column 2 because its "n"
    // could still begin "null". In the last case the x is character 15 but byte 17. White space
    // alone counts as empty.
    struct Case {
        std::string text;
        std::string message;
    } cases[] = {
        {"", "The settings file is not valid JSON: it is empty."},
        {" \n\t", "The settings file is not valid JSON: it is empty."},
        {"{\n  \"schema\": 3,\n  \"gap\": 0.", "The settings file is not valid JSON: it ends early at line 3, column 12."},
        {"{\"schema\": 3,\n", "The settings file is not valid JSON: it ends early at line 2, column 1."},
        {"{\"schema\": 3}\n x", "The settings file is not valid JSON: something unexpected stands at line 2, column 2."},
        {"not json", "The settings file is not valid JSON: something unexpected stands at line 1, column 2."},
        // Columns count characters, not bytes.
        {"{\"name\": \"\xC3\xA9\xC3\xA9\" x}", "The settings file is not valid JSON: something unexpected stands at line 1, column 15."},
    };
    for (const auto& c : cases) {
        try {
            parse_settings_text(c.text);
            ADD_FAILURE() << "parsed: " << c.text;
        } catch (const ConversionError& error) {
            EXPECT_EQ(std::string(error.what()), c.message) << c.text;
        }
    }
}

TEST(SettingsJsonErrors, ATruncatedFileKeepsItsBytes) {
    testing_support::TestFolder folder;
    const auto path = folder.path() / "settings.json";
    std::string text = to_json_text(defaults());
    // Half of a valid document, so the text is right up to the point where it stops.
    text.resize(text.size() / 2);
    testing_support::write_bytes(path, text);
    try {
        load_config(path);
        ADD_FAILURE() << "a truncated file loaded";
    } catch (const ConversionError& error) {
        // Only the start is compared, because the line and column depend on the length of the
        // defaults.
        EXPECT_THAT(std::string(error.what()), ::testing::StartsWith("The settings file is not valid JSON: it ends early at line "));
        // "last read" is wording from the JSON library's own parse errors; it must not show
        // through in the message.
        EXPECT_EQ(std::string(error.what()).find("last read"), std::string::npos);
    }
    EXPECT_EQ(testing_support::read_bytes(path), text);
}

}  // namespace
}  // namespace tessiva
