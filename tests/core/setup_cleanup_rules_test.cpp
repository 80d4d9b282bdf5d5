// The clean-up's pure decisions: the request's text, the normalised path and
// what a failed open or delete mark leads to.
#include <gtest/gtest.h>

#include "core/installation/setup_cleanup_rules.h"

namespace tessiva {
namespace {

// 64 hexadecimal digits in lower case, the accepted length. The digest test makes its refused
// values by dropping, adding or replacing one digit.
const std::string digest_abc = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";  // "abc"
// Stands for the running program's own file; a request naming it as the source must be refused.
const std::string own_exe = "C:\\Program Files\\Tessiva\\tessiva.exe";
// Stands for the running process; the id cases below expect this number to be refused.
constexpr std::uint32_t own_pid = 4242;
// Stands for attributes that could not be read. All its bits are set, including 0x10 and 0x400, so
// it has to be told apart before single bits are tested: error 5 with 0x10 gives not_a_file, but
// error 5 with this value gives a retry.
constexpr std::uint32_t unknown = 0xFFFFFFFF;

// Fixes the own id and path. Each test varies one argument and keeps the other two valid, so a
// refusal points to the argument under test.
bool request(const std::string& pid, const std::string& digest, const std::string& source) {
    return acceptable_cleanup_request(pid, digest, source, own_pid, own_exe);
}

TEST(CleanupRules, ProcessIds) {
    const std::string src = "C:\\Downloads\\setup.exe";
    // The range is 1 to 4294967295, the largest 32-bit value; one more is refused, as is a number
    // of 23 digits. Surrounding spaces and a plus sign are allowed. The own id is refused as "
    // +4242 " too, so the number is compared and not its text.
    const std::pair<std::string, bool> cases[] = {
        {"1234", true},        {"  1234 ", true}, {"+1234", true}, {"4294967295", true}, {"4294967296", false},
        {"0", false},          {"-0", false},     {"-5", false},   {"12a", false},       {"", false},
        {"1.5", false},        {"0x10", false},   {" ", false},    {"4242", false},      {" +4242 ", false},
        {"99999999999999999999999", false},
    };
    // The quotes in the message make leading and trailing spaces visible.
    for (const auto& [pid, ok] : cases) EXPECT_EQ(request(pid, digest_abc, src), ok) << "'" << pid << "'";
    // The yes or no above does not show the parsed number; this checks that the largest id keeps
    // its value.
    EXPECT_EQ(parse_process_id(" 4294967295 "), 4294967295u);
}

TEST(CleanupRules, Digests) {
    const std::string src = "C:\\Downloads\\setup.exe";
    std::string upper = digest_abc;
    // Changes only the letters a to f; the decimal digits stay as they are.
    for (char& c : upper) c = static_cast<char>(toupper(c));
    EXPECT_TRUE(request("1234", upper, src));
    EXPECT_FALSE(request("1234", digest_abc.substr(1), src));        // 63 digits
    EXPECT_FALSE(request("1234", digest_abc + "0", src));            // 65 digits
    // Replacing the first digit keeps the length at 64, so the character itself is what gets
    // refused. The next line does the same with a space: unlike the process id, a digest is not
    // trimmed.
    EXPECT_FALSE(request("1234", std::string(1, 'g') + digest_abc.substr(1), src));  // not hexadecimal
    EXPECT_FALSE(request("1234", std::string(1, ' ') + digest_abc.substr(1), src));
}

// The source as the command line gives it. Only "X:\..." is a setup path:
// shares, devices and literal paths are refused in every spelling.
TEST(CleanupRules, Sources) {
    // This stage judges the text as given, so some accepted sources are not yet in plain form: the
    // ones with ".." or a forward slash after the drive pass here, while the NormalisedPaths test
    // refuses such forms. "C:setup.exe" lacks the backslash that makes it absolute, a second colon
    // names a stream, and ".exe" has no name before its extension.
    const std::pair<std::string, bool> cases[] = {
        {"setup.exe", false},
        {".\\setup.exe", false},
        {"..\\Downloads\\setup.exe", false},
        {"C:setup.exe", false},
        {"C:/Downloads/setup.exe", false},
        {"\\Downloads\\setup.exe", false},
        {"/Downloads/setup.exe", false},
        {"\\\\?\\C:\\Downloads\\setup.exe", false},
        {"\\\\.\\C:\\Downloads\\setup.exe", false},
        {"\\\\./C:\\Downloads\\setup.exe", false},
        {"\\\\?/C:\\Downloads\\setup.exe", false},
        {"//./C:/Downloads/setup.exe", false},
        {"//?/C:/Downloads/setup.exe", false},
        {"\\??\\C:\\Downloads\\setup.exe", false},
        {"\\\\?\\UNC\\server\\share\\setup.exe", false},
        {"\\\\server\\share\\setup.exe", false},
        {"//server/share/setup.exe", false},
        {"\\\\server", false},
        {"1:\\Downloads\\setup.exe", false},
        {"\xC3\x84:\\Downloads\\setup.exe", false},
        {"C:\\Downloads\\setup.exe:stream", false},
        {"C:\\Downloads\\set*.exe", false},
        {"C:\\Downloads\\set?up.exe", false},
        {"C:\\Downloads\\set\"up.exe", false},
        {"C:\\Downloads\\a<b>.exe", false},
        {"C:\\Downloads\\a|b.exe", false},
        {"C:\\Downloads\\setup.msi", false},
        {"C:\\Downloads\\setup", false},
        {"C:\\Downloads\\.exe", false},
        {"C:\\Down\tloads\\setup.exe", false},
        {"C:\\Downloads\\setup.exe\n", false},
        {"", false},
        {"C:\\Downloads\\Setup.EXE", true},
        {"c:\\Downloads\\setup.exe", true},
        {"D:\\a\\..\\b\\setup.exe", true},
        {"C:\\Downloads/setup.exe", true},
        {"C:\\Downloads\\con.exe", true},  // a device name: only normalising shows it
    };
    for (const auto& [src, ok] : cases) EXPECT_EQ(request("1234", digest_abc, src), ok) << src;
}

// The comparison ignores case and resolves ".", ".." and doubled backslashes first. In the last
// path "Other" and ".." cancel out, which leaves the own path.
TEST(CleanupRules, OwnExecutablePathInAnyDisguiseIsRefused) {
    for (const char* src : {"C:\\Program Files\\Tessiva\\tessiva.exe", "c:\\program files\\TESSIVA\\Tessiva.EXE",
                            "C:\\Program Files\\.\\Tessiva\\tessiva.exe", "C:\\Program Files\\\\Tessiva\\tessiva.exe",
                            "C:\\Program Files\\Other\\..\\Tessiva\\tessiva.exe"})
        EXPECT_FALSE(request("1234", digest_abc, src)) << src;
    // Same folder and a similar name, yet accepted: the whole path has to match, not its
    // beginning.
    EXPECT_TRUE(request("1234", digest_abc, "C:\\Program Files\\Tessiva\\tessiva2.exe"));
}

// What GetFullPathNameW made of the source must still be a plain local file.
TEST(CleanupRules, NormalisedPaths) {
    // Stricter than the check on the source. Normalising should already have removed ".", "..",
    // doubled or forward slashes and trailing dots or spaces, so a path that still has one is
    // refused. The "\\.\con" entry is the form a device name can take after normalising.
    const std::pair<std::string, bool> cases[] = {
        {"C:\\Downloads\\setup.exe", true},
        {"z:\\tmp\\Setup.EXE", true},
        {"C:\\x.exe", true},
        {"C:\\Program Files (x86)\\a b\\set-up 1.0.exe", true},
        {"\\\\.\\con", false},
        {"\\\\.\\C:\\Downloads\\setup.exe", false},
        {"\\\\?\\C:\\Downloads\\setup.exe", false},
        {"\\\\?\\UNC\\server\\share\\setup.exe", false},
        {"\\\\server\\share\\setup.exe", false},
        {"\\\\.\\", false},
        {"Z:\\??\\C:\\setup.exe", false},
        {"C:\\Downloads\\setup.exe:stream", false},
        {"C:\\Downloads\\*.exe", false},
        {"C:\\Downloads\\setup.exe\\", false},
        {"C:\\Downloads\\\\setup.exe", false},
        {"C:\\Downloads\\.\\setup.exe", false},
        {"C:\\Downloads\\..\\setup.exe", false},
        {"C:\\Downloads.\\setup.exe", false},
        {"C:\\Downloads \\setup.exe", false},
        {"C:\\Downloads\\setup.exe.", false},
        {"C:\\Downloads/setup.exe", false},
        {"C:\\Down\tloads\\setup.exe", false},
        {"C:\\Downloads\\setup.msi", false},
        {"C:\\Downloads\\.exe", false},
        {"C:\\", false},
        {"C:", false},
        {"", false},
    };
    for (const auto& [path, ok] : cases) EXPECT_EQ(plain_local_setup_path(path), ok) << path;
}

TEST(CleanupRules, FailedOpens) {
    using O = CleanupOutcome;
    // An empty outcome means that nothing is settled and the open is worth another try; the
    // failure message prints it as "retry".
    struct Case {
        std::uint32_t error, attributes;
        std::optional<CleanupOutcome> outcome;
    };
    // Errors 2 and 3 mean missing, and 87, 123 and 1920 mean refused, whatever attributes are
    // listed beside them. Only for 5, 32 and 33 do the attributes count: with bit 0x10 or 0x400
    // set (0x410 has both) the answer is not_a_file, otherwise a retry.
    const Case cases[] = {
        {2, unknown, O::missing},      {3, unknown, O::missing},      {2, 0x20, O::missing},
        {87, unknown, O::refused},     {123, unknown, O::refused},    {1920, 0x20, O::refused},
        {5, 0x10, O::not_a_file},      {5, 0x410, O::not_a_file},     {5, 0x400, O::not_a_file},
        {32, 0x10, O::not_a_file},     {33, 0x400, O::not_a_file},    {5, 0x20, std::nullopt},
        {5, 0x21, std::nullopt},       {5, unknown, std::nullopt},    {32, 0x20, std::nullopt},
        {33, unknown, std::nullopt},
    };
    for (const auto& c : cases) {
        auto got = after_failed_open(c.error, c.attributes);
        // An empty result has no outcome to name, so it is tested before it is dereferenced.
        EXPECT_EQ(got, c.outcome) << "error " << c.error << ", attributes " << c.attributes << ": "
                                  << (got ? outcome_name(*got) : "retry");
    }
}

TEST(CleanupRules, FailedMarksAndAttributes) {
    // The same three errors that can lead to a retry after a failed open.
    for (std::uint32_t error : {5u, 32u, 33u}) EXPECT_EQ(after_failed_mark(error), std::nullopt) << error;
    // Error 2 is refused here, although a failed open turns it into missing. A failure that
    // reports error 0 is final too and not retried.
    for (std::uint32_t error : {0u, 2u, 19u, 87u}) EXPECT_EQ(after_failed_mark(error), CleanupOutcome::refused) << error;
    EXPECT_TRUE(deletable_attributes(0x20));
    EXPECT_TRUE(deletable_attributes(0x01));  // read-only: the mark itself decides
    EXPECT_FALSE(deletable_attributes(0x10));
    EXPECT_FALSE(deletable_attributes(0x400));
    // 0x430 combines 0x400, 0x20 and 0x10. The harmless 0x20 does not outweigh the other two, each
    // of which is enough for a refusal on its own.
    EXPECT_FALSE(deletable_attributes(0x430));
}

}  // namespace
}  // namespace tessiva
