/*
 * Checks that atomic_json either replaces a settings file completely or leaves what was there, and
 * that no temporary file stays behind in either case. The file tests work in a TestFolder of their
 * own and then compare bytes or list the folder's names, where a leftover would show up. The last
 * tests cover the random part of temporary names and the bounded read of read_file_prefix.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>

#include "core/common/errors.h"
#include "core/settings/settings_file.h"
#include "core/settings/json_writer.h"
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

TEST(AtomicJson, FailedReplaceRaisesOsErrorAndRemovesTheTemporaryFile) {
    TestFolder folder;
    // A folder in the target's place cannot be replaced by a file.
    const auto target = folder.path() / "settings.json";
    std::filesystem::create_directories(target / "inside");
    try {
        atomic_json(target, Json{{"a", 1}});
        FAIL() << "the replace succeeded";
    } catch (const OsError& error) {
        EXPECT_NE(error.code(), 0u);
        EXPECT_FALSE(error.system_text().empty());
    }
    EXPECT_THAT(folder.names(), ::testing::ElementsAre("settings.json"));
    EXPECT_TRUE(std::filesystem::is_directory(target / "inside"));
}

TEST(AtomicJson, FolderThatCannotBeCreatedRaisesOsError) {
    TestFolder folder;
    // A plain file stands where a parent folder is needed, so "sub" cannot be created below it.
    write_bytes(folder.path() / "plain-file", "x");
    EXPECT_THROW(atomic_json(folder.path() / "plain-file" / "sub" / "settings.json", Json{{"a", 1}}), OsError);
    EXPECT_EQ(read_bytes(folder.path() / "plain-file"), "x");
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
