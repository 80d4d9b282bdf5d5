// Start with Windows in the Wine prefix's registry (under a test key), the
// command-line quoting, and the uninstaller start.
#include <gtest/gtest.h>

#include <windows.h>

#include <thread>

#include "core/common/errors.h"
#include "win/helper_process.h"
#include "win/installer_support/startup_registration.h"
#include "win/common/text_conversion.h"

namespace tessiva {
namespace {

// Covers three jobs around installation: quoting a command line, keeping the start-up command in a
// registry value, and launching the uninstaller. The quoting feeds the registry value, so the
// expected strings there contain the quoted path followed by --tray. The registry tests work under
// a key named after this process and remove it at the end. The uninstaller test uses a temporary
// folder with a copied helper program in place of the real uninstaller.
TEST(StartupQuoting, WindowsCommandLineRules) {
    // Backslashes are doubled only in front of a quote, the added closing one included. So a path
    // with spaces that ends in one backslash ends in two before the closing quote, while a\"b
    // becomes a, three backslashes, quote, b: two for the backslash and one for the quote.
    const std::pair<const char*, const char*> cases[] = {
        {"plain", "plain"},
        {"--tray", "--tray"},
        {"", "\"\""},
        {"C:\\Program Files\\Tessiva\\tessiva.exe", "\"C:\\Program Files\\Tessiva\\tessiva.exe\""},
        {"a\tb", "\"a\tb\""},
        {"say \"hi\"", "\"say \\\"hi\\\"\""},
        {"C:\\dir with space\\", "\"C:\\dir with space\\\\\""},
        {"a\\\"b", "\"a\\\\\\\"b\""},
        {"C:\\no\\space", "C:\\no\\space"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(quote_argument(in), out) << in;
    EXPECT_EQ(startup_command("C:\\Program Files\\Tessiva\\tessiva.exe"),
              "\"C:\\Program Files\\Tessiva\\tessiva.exe\" --tray");
}

RunValue test_value() {
    return RunValue{"Software\\TessivaTests\\Run" + std::to_string(GetCurrentProcessId()), "Tessiva"};
}

std::wstring read_value(const RunValue& where) {
    wchar_t buffer[1024] = {};
    // The size goes in as bytes, not characters, as the registry call expects.
    DWORD size = sizeof(buffer);
    if (RegGetValueW(HKEY_CURRENT_USER, widen(where.key).c_str(), widen(where.name).c_str(), RRF_RT_REG_SZ, nullptr,
                     buffer, &size) != ERROR_SUCCESS)
        return L"<missing>";
    return buffer;
}

TEST(Startup, WritesReadsAndDeletesTheQuotedCommand) {
    RunValue where = test_value();
    EXPECT_FALSE(startup_enabled(where));  // key missing
    startup(false, where);                 // deleting a missing value is fine
    startup(true, where, "C:\\Program Files\\Tessiva\\tessiva.exe");
    EXPECT_EQ(read_value(where), L"\"C:\\Program Files\\Tessiva\\tessiva.exe\" --tray");
    EXPECT_TRUE(startup_enabled(where));
    startup(false, where);
    EXPECT_FALSE(startup_enabled(where));
    EXPECT_EQ(read_value(where), L"<missing>");
    startup(false, where);
    // Both registry tests use the same key, so it has to go for the next one to start clean.
    RegDeleteKeyW(HKEY_CURRENT_USER, widen(where.key).c_str());
}

TEST(Startup, DefaultsToThisProgramAndAnEmptyValueIsNotEnabled) {
    RunValue where = test_value();
    startup(true, where);
    std::wstring value = read_value(where);
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring expected = widen(quote_argument(narrow(self))) + L" --tray";
    EXPECT_EQ(value, expected);
    // Writes just the terminating null: the value exists but holds no command, which has to count
    // as disabled.
    RegSetKeyValueW(HKEY_CURRENT_USER, widen(where.key).c_str(), L"Tessiva", REG_SZ, L"", sizeof(wchar_t));
    EXPECT_FALSE(startup_enabled(where));
    startup(false, where);
    RegDeleteKeyW(HKEY_CURRENT_USER, widen(where.key).c_str());
}

TEST(Uninstaller, StartsUnins000BesideTheExecutableWithoutWaiting) {
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    std::wstring folder = std::wstring(temp) + L"tessiva-uninstall-" + std::to_wstring(GetCurrentProcessId());
    CreateDirectoryW(folder.c_str(), nullptr);
    std::wstring uninstaller = folder + L"\\unins000.exe";
    ASSERT_TRUE(CopyFileW(test::helper_program_path().c_str(), uninstaller.c_str(), FALSE));
    // The helper copy leaves a file with this name when it runs; its appearance is the only sign
    // that the start worked.
    std::wstring marker = uninstaller + L".started";
    // No tessiva.exe exists in the folder; the path only serves to locate unins000.exe beside it.
    start_uninstaller(narrow(folder + L"\\tessiva.exe"));
    bool started = false;
    for (int i = 0; i < 500 && !started; ++i) {
        started = GetFileAttributesW(marker.c_str()) != INVALID_FILE_ATTRIBUTES;
        if (!started) Sleep(20);
    }
    EXPECT_TRUE(started);
    // Windows refuses to delete the image of a running process, so the deletion is retried for up
    // to about 5 s.
    for (int i = 0; i < 100 && !DeleteFileW(uninstaller.c_str()); ++i) Sleep(50);  // once it has exited
    DeleteFileW(marker.c_str());
    RemoveDirectoryW(folder.c_str());
    // The folder is gone by now, so the start has to fail with an exception and not silently.
    EXPECT_THROW(start_uninstaller(narrow(folder + L"\\tessiva.exe")), OsError);
}

}  // namespace
}  // namespace tessiva
