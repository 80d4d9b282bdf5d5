// A leftover that another process still holds open is a save in progress:
// Windows refuses to delete it, and the clean-up must not stop the save.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>

#include "core/settings/settings_file.h"
#include "settings_test_folder.h"

namespace tessiva {
namespace {

using testing_support::read_bytes;
using testing_support::TestFolder;
using testing_support::write_bytes;

TEST(StaleTemporariesOnWindows, AnOpenLeftoverStaysAndTheSaveStillHappens) {
    TestFolder folder;
    const auto target = folder.path() / "settings.json";
    const auto busy = folder.path() / "settings.json.b0b0b0b0.tmp";
    const auto stale = folder.path() / "settings.json.c0c0c0c0.tmp";
    write_bytes(busy, "{\"half");
    write_bytes(stale, "{\"half");
    const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::minutes(5);
    std::filesystem::last_write_time(busy, old);
    std::filesystem::last_write_time(stale, old);
    // Opened the way a save opens its temporary file: no sharing.
    HANDLE held = CreateFileW(busy.wstring().c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);

    atomic_json(target, Json{{"a", 1}});
    CloseHandle(held);

    EXPECT_EQ(read_bytes(target), "{\n  \"a\": 1\n}");
    EXPECT_TRUE(std::filesystem::exists(busy));
    EXPECT_FALSE(std::filesystem::exists(stale));
}

}  // namespace
}  // namespace tessiva
