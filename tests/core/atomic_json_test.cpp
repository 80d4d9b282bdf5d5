#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>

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

TEST(AtomicJson, CreatesMissingFoldersAndWritesTheText) {
    TestFolder folder;
    const auto target = folder.path() / "Velkorin" / "Tessiva" / "settings.json";
    // The accented letter makes the byte comparison cover text outside ASCII too.
    const Json document = {{"schema", 3}, {"name", "Éditeur"}, {"gap", 10.0}};
    atomic_json(target, document);
    EXPECT_EQ(read_bytes(target), to_json_text(document));
    EXPECT_THAT(folder.names(), ::testing::ElementsAre("Velkorin"));
    // names() shows just the top folder, so the settings file's own folder is counted separately
    // to detect a leftover there.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(target.parent_path()), {}), 1);
}

TEST(AtomicJson, ReplacesTheOldFileAndLeavesNoTemporaryFile) {
    TestFolder folder;
    const auto target = folder.path() / "settings.json";
    // Far longer than the new text, so writing over it without replacing it would leave a tail of
    // x.
    write_bytes(target, std::string(5000, 'x'));
    atomic_json(target, Json{{"a", 1}});
    EXPECT_EQ(read_bytes(target), "{\n  \"a\": 1\n}");
    EXPECT_THAT(folder.names(), ::testing::ElementsAre("settings.json"));
}

TEST(AtomicJson, NonFiniteNumberLeavesTheOldFileAndNoTemporaryFile) {
    TestFolder folder;
    const auto target = folder.path() / "settings.json";
    write_bytes(target, "old");
    // Infinity has no JSON form, so the conversion throws and the old file must survive.
    EXPECT_THROW(atomic_json(target, Json{{"gap", std::numeric_limits<double>::infinity()}}), ConversionError);
    EXPECT_EQ(read_bytes(target), "old");
    EXPECT_THAT(folder.names(), ::testing::ElementsAre("settings.json"));
}

TEST(AtomicJson, FolderInTheFilesPlaceIsRefusedWithASentence) {
    TestFolder folder;
    // A folder in the target's place cannot be replaced by a file.
    const auto target = folder.path() / "settings.json";
    std::filesystem::create_directories(target / "inside");
    try {
        atomic_json(target, Json{{"a", 1}});
        FAIL() << "the replace succeeded";
    } catch (const ValidationError& error) {
        EXPECT_EQ(std::string(error.what()), "Tessiva could not save its settings to " + settings_path_text(target) +
                                                 ": that is a folder, not a file.");
    }
    EXPECT_THAT(folder.names(), ::testing::ElementsAre("settings.json"));
    EXPECT_TRUE(std::filesystem::is_directory(target / "inside"));
}

TEST(AtomicJson, FolderThatCannotBeCreatedRaisesOsError) {
    TestFolder folder;
    write_bytes(folder.path() / "plain-file", "x");
    try {
        atomic_json(folder.path() / "plain-file" / "sub" / "settings.json", Json{{"a", 1}});
        FAIL() << "saved below a file";
    } catch (const OsError& error) {
        EXPECT_NE(error.code(), 0u);
        EXPECT_FALSE(error.system_text().empty());
    }
    EXPECT_EQ(read_bytes(folder.path() / "plain-file"), "x");
    EXPECT_THAT(folder.names(), ::testing::ElementsAre("plain-file"));
}

// A loadable document whose text form is exactly `bytes` long, padded in an
// unknown top-level member with `unit` (one character of 1 to 4 bytes) and
// plain letters for the remainder.
Json document_of_text_size(std::size_t bytes, const std::string& unit) {
    Json document = defaults();
    document["note"] = "";
    const std::size_t base = to_json_text(document).size();
    const std::size_t room = bytes - base;
    std::string pad;
    pad.reserve(room);
    for (std::size_t i = 0; i < room / unit.size(); ++i) pad += unit;
    pad.append(room % unit.size(), 'x');
    document["note"] = pad;
    return document;
}

TEST(AtomicJson, NeverWritesMoreThanLoadingAccepts) {
    const std::string euro = "\xE2\x82\xAC", face = "\xF0\x9F\x98\x80";
    struct Case {
        std::size_t bytes;
        std::string unit;
        bool saved;
    } cases[] = {
        {MAX_SETTINGS_BYTES - 1, "x", true},
        {MAX_SETTINGS_BYTES, "x", true},
        {MAX_SETTINGS_BYTES + 1, "x", false},
        // Bytes count, not characters: a third as many characters as bytes.
        {MAX_SETTINGS_BYTES, euro, true},
        {MAX_SETTINGS_BYTES + 1, euro, false},
        {MAX_SETTINGS_BYTES + 2, face, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.bytes) + " bytes of " + std::to_string(c.unit.size()) + "-byte characters");
        TestFolder folder;
        const auto target = folder.path() / "settings.json";
        const std::string old = to_json_text(defaults());
        write_bytes(target, old);
        const Json document = document_of_text_size(c.bytes, c.unit);
        ASSERT_EQ(to_json_text(document).size(), c.bytes);
        if (c.saved) {
            atomic_json(target, document);
            EXPECT_EQ(std::filesystem::file_size(target), c.bytes);
            EXPECT_EQ(load_config(target)["note"], document["note"]);
        } else {
            try {
                atomic_json(target, document);
                ADD_FAILURE() << "saved";
            } catch (const ValidationError& error) {
                std::string size = std::to_string(c.bytes);
                size.insert(size.size() - 3, ",");
                size.insert(size.size() - 7, ",");
                EXPECT_EQ(std::string(error.what()),
                          "Tessiva could not save its settings to " + settings_path_text(target) + ": they would take " +
                              size + " bytes, more than the 1 MB (1,048,576 bytes) a settings file may hold.");
            }
            EXPECT_EQ(read_bytes(target), old);
        }
        EXPECT_THAT(folder.names(), ::testing::ElementsAre("settings.json"));
    }
}

TEST(AtomicJson, ACompactFileThatWouldGrowPastTheLimitStaysAsItIs) {
    // A hand-written file loads (it is under the limit), but its indented
    // form would not: saving it must leave it alone.
    TestFolder folder;
    const auto target = folder.path() / "settings.json";
    std::string numbers = "[";
    for (int i = 0; i < 150000; ++i) numbers += i ? ",1" : "1";
    numbers += "]";
    std::string text = to_json_text(defaults());
    text.insert(text.size() - 1, ",\"samples\":" + numbers);
    ASSERT_LT(text.size(), MAX_SETTINGS_BYTES);
    write_bytes(target, text);
    const Json loaded = load_config(target);
    EXPECT_GT(to_json_text(loaded).size(), MAX_SETTINGS_BYTES);
    EXPECT_THROW(atomic_json(target, loaded), ValidationError);
    EXPECT_EQ(read_bytes(target), text);
    EXPECT_THAT(folder.names(), ::testing::ElementsAre("settings.json"));
}

TEST(AtomicJson, TemporaryNamesAreRandomAndUsable) {
    const std::string a = random_name_part();
    const std::string b = random_name_part();
    EXPECT_EQ(a.size(), 8u);
    EXPECT_NE(a, b);
    EXPECT_EQ(a.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789"), std::string::npos);
}

TEST(ReadFilePrefix, ReadsAtMostOneByteBeyondTheLimit) {
    TestFolder folder;
    const auto path = folder.path() / "data";
    write_bytes(path, std::string(100, 'a'));
    EXPECT_EQ(read_file_prefix(path, 1000)->size(), 100u);
    EXPECT_EQ(read_file_prefix(path, 100)->size(), 100u);
    // One byte above the limit is returned so a caller can tell "too long" from "just fits": limit
    // 99 gives 100 bytes, while limit 100 also gives 100 and is not exceeded.
    EXPECT_EQ(read_file_prefix(path, 99)->size(), 100u);
    EXPECT_EQ(read_file_prefix(path, 10)->size(), 11u);
    EXPECT_FALSE(read_file_prefix(folder.path() / "missing", 10).has_value());
    EXPECT_FALSE(read_file_prefix(folder.path() / "missing-folder" / "file", 10).has_value());
}

}  // namespace
}  // namespace tessiva
