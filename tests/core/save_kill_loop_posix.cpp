// Kills a process in the middle of saving, over and over: the settings file
// must stay whole, and the next save must clear the litter the kills left.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <thread>

#include "core/settings/json_writer.h"
#include "core/settings/settings_file.h"
#include "settings_test_folder.h"

namespace tessiva {
namespace {

using testing_support::read_bytes;
using testing_support::TestFolder;

Json big_document(int generation) {
    Json zones = Json::array();
    for (int i = 0; i < 4000; ++i) zones.push_back(Json{{"x", i}, {"y", generation}, {"name", "zone"}});
    return Json{{"schema", 3}, {"generation", generation}, {"zones", zones}};
}

int leftovers(const TestFolder& folder) {
    int count = 0;
    for (const auto& name : folder.names())
        if (is_temporary_name(name, "settings.json")) ++count;
    return count;
}

TEST(SaveKillLoop, KilledSavesNeverDamageTheFileAndTheirLitterIsClearedLater) {
    TestFolder folder;
    const auto target = folder.path() / "settings.json";
    atomic_json(target, big_document(0));
    // Text made before the child starts, so the child spends its time in the
    // write itself, where a kill leaves a temporary file behind.
    const std::string texts[2] = {to_json_text(big_document(1)), to_json_text(big_document(2))};
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> delay_us(0, 3000);

    constexpr int kKills = 60;
    for (int kill_number = 0; kill_number < kKills; ++kill_number) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int generation = 0;; ++generation) replace_file_atomically(target, texts[generation % 2]);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delay_us(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        const Json now = Json::parse(read_bytes(target));  // throws on a damaged file
        ASSERT_EQ(now["zones"].size(), 4000u) << "after kill " << kill_number;
    }
    const int left = leftovers(folder);
    std::printf("%d of %d kills left a temporary file\n", left, kKills);

    // Leftovers younger than a minute could belong to another instance that is
    // still writing: a save must leave them alone...
    auto set_age = [&](std::chrono::seconds age) {
        for (const auto& name : folder.names())
            if (is_temporary_name(name, "settings.json"))
                std::filesystem::last_write_time(folder.path() / name,
                                                 std::filesystem::file_time_type::clock::now() - age);
    };
    set_age(std::chrono::seconds(10));
    atomic_json(target, big_document(-1));
    EXPECT_EQ(leftovers(folder), left);
    // ...and once they are old, the next save removes every one.
    set_age(std::chrono::seconds(120));
    atomic_json(target, big_document(-2));
    EXPECT_EQ(leftovers(folder), 0);
    EXPECT_EQ(Json::parse(read_bytes(target))["generation"], -2);
}

}  // namespace
}  // namespace tessiva
