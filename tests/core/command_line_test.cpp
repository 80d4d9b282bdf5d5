/*
 * Checks how parse_command_line turns arguments into a CommandLine, and that it refuses bad ones
 * with a UsageError whose text starts with the usage line. Values are expected back as the text
 * that was typed, and one option is kept out of the help text.
 */
#include <gtest/gtest.h>

#include "core/command_line/command_line.h"

namespace tessiva {
namespace {

TEST(CommandLine, NoArgumentsStartsNormally) {
    CommandLine cl = parse_command_line({});
    EXPECT_FALSE(cl.demo || cl.tray || cl.quit || cl.pin_help || cl.write_icon || cl.help);
    EXPECT_FALSE(cl.config.has_value());
    EXPECT_FALSE(cl.cleanup.has_value());
}

TEST(CommandLine, FlagsAndConfigCombine) {
    CommandLine cl = parse_command_line({"--tray", "--config", "C:\\x\\s.json", "--pin-help", "--demo"});
    EXPECT_TRUE(cl.tray);
    EXPECT_TRUE(cl.pin_help);
    EXPECT_TRUE(cl.demo);
    ASSERT_TRUE(cl.config);
    EXPECT_EQ(*cl.config, "C:\\x\\s.json");
}

TEST(CommandLine, ConfigAcceptsEqualsForm) {
    EXPECT_EQ(*parse_command_line({"--config=a b.json"}).config, "a b.json");
}

TEST(CommandLine, CleanupTakesThreeValuesVerbatim) {
    CommandLine cl = parse_command_line({"--cleanup-setup", " 42", "ABCDEF", "C:\\Downloads\\setup.exe"});
    ASSERT_TRUE(cl.cleanup);
    // The leading space must survive: the parser hands the values on as text and does not read the
    // number.
    EXPECT_EQ(cl.cleanup->pid, " 42");
    EXPECT_EQ(cl.cleanup->sha256, "ABCDEF");
    EXPECT_EQ(cl.cleanup->source, "C:\\Downloads\\setup.exe");
}

TEST(CommandLine, RefusalsCarryTheUsageLine) {
    // Covers unknown and stray arguments, missing values and a value given to a flag. In "--config
    // --demo" the second option must not be taken as the path.
    const std::vector<std::vector<std::string>> bad = {
        {"--no-such-option"},
        {"positional"},
        {"--config"},
        {"--config", "--demo"},
        {"--cleanup-setup", "1", "2"},
        {"--demo=yes"},
        {"-d"},
    };
    for (const auto& args : bad) {
        try {
            parse_command_line(args);
            ADD_FAILURE() << "accepted " << args[0];
        } catch (const UsageError& e) {
            std::string text = e.what();
            // Searching backwards from position 0 makes this a test of the prefix.
            EXPECT_EQ(text.rfind("usage: tessiva", 0), 0u) << text;
            EXPECT_NE(text.find("error: "), std::string::npos) << text;
        }
    }
}

TEST(CommandLine, HelpHidesTheCleanupOption) {
    EXPECT_EQ(help_text().find("cleanup"), std::string::npos);
    EXPECT_NE(help_text().find("--config PATH"), std::string::npos);
}

}  // namespace
}  // namespace tessiva
