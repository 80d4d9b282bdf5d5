/*
 * Checks which leftover temporary files a save may delete: regular files named after the same
 * target, with eight lower-case letters or digits and .tmp, that are old enough. The name rule is
 * tested alone, then through atomic_json, which cleans up as part of a save, and through
 * remove_stale_temporaries, which returns how many it removed.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>

#include "core/settings/settings_file.h"
#include "settings_test_folder.h"

namespace tessiva {
namespace {

using testing_support::read_bytes;
using testing_support::TestFolder;
using testing_support::write_bytes;

TEST(TemporaryName, OnlyTheSavePatternOfTheSameTarget) {
    struct Case {
        const char* name;
        bool matches;
    } cases[] = {
        {"settings.json.a1b2c3d4.tmp", true},
        {"settings.json.zzzzzzzz.tmp", true},
        {"settings.json.A1b2c3d4.tmp", false},   // upper case never made by a save
        {"settings.json.a1b2c3d.tmp", false},    // seven characters
        {"settings.json.a1b2c3d45.tmp", false},  // nine
        {"settings.json.a1b2-3d4.tmp", false},
        {"settings.json.a1b2c3d4.tmp.bak", false},
        {"settings.json.a1b2c3d4.txt", false},
        {"other.json.a1b2c3d4.tmp", false},
        {"xsettings.json.a1b2c3d4.tmp", false},
        {"settings.json", false},
        {"settings.jsonXa1b2c3d4.tmp", false},
    };
    for (const auto& c : cases) EXPECT_EQ(is_temporary_name(c.name, "settings.json"), c.matches) << c.name;
}

// Backdates the file, so no test has to wait. Call it after writing, because a write sets the time
// again.
void age(const std::filesystem::path& file, std::chrono::seconds by) {
    std::filesystem::last_write_time(file, std::filesystem::file_time_type::clock::now() - by);
}

TEST(StaleTemporaries, ASaveRemovesOldLeftoversOfItsOwnPatternOnly) {
    TestFolder folder;
    const auto target = folder.path() / "settings.json";
    write_bytes(target, "{}");
    const auto old_leftover = folder.path() / "settings.json.k3j4h5g6.tmp";
    const auto young_leftover = folder.path() / "settings.json.q1w2e3r4.tmp";
    const auto foreign = folder.path() / "notes.json.k3j4h5g6.tmp";
    // "backup" has six characters, not eight, so its age of 120 seconds must not matter.
    const auto lookalike = folder.path() / "settings.json.backup.tmp";
    for (const auto& file : {old_leftover, young_leftover, foreign, lookalike}) write_bytes(file, "{\"half");
    age(old_leftover, std::chrono::seconds(120));
    age(foreign, std::chrono::seconds(120));
    age(lookalike, std::chrono::seconds(120));
    // Five seconds could still be another save in progress, so this one has to stay.
    age(young_leftover, std::chrono::seconds(5));

    atomic_json(target, Json{{"a", 1}});

    EXPECT_EQ(read_bytes(target), "{\n  \"a\": 1\n}");
    // Lists the whole folder, so a temporary file left by this save would fail too. Directory
    // order is unspecified, hence the unordered match.
    EXPECT_THAT(folder.names(), ::testing::UnorderedElementsAre("settings.json", "settings.json.q1w2e3r4.tmp",
                                                                "notes.json.k3j4h5g6.tmp", "settings.json.backup.tmp"));
}

TEST(StaleTemporaries, AFolderNamedLikeALeftoverIsLeftAlone) {
    TestFolder folder;
    const auto target = folder.path() / "settings.json";
    const auto folder_leftover = folder.path() / "settings.json.abcdefgh.tmp";
    std::filesystem::create_directories(folder_leftover / "inside");
    // An age limit of zero rules out age as the reason for sparing it.
    EXPECT_EQ(remove_stale_temporaries(target, std::chrono::seconds(0)), 0);
    EXPECT_TRUE(std::filesystem::is_directory(folder_leftover / "inside"));
}

TEST(StaleTemporaries, AMissingFolderIsNotAnError) {
    TestFolder folder;
    EXPECT_EQ(remove_stale_temporaries(folder.path() / "absent" / "settings.json"), 0);
}

}  // namespace
}  // namespace tessiva
