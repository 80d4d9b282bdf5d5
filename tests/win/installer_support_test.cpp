// The setup-file clean-up: every refusal of the request check, and real
// files in a temporary folder of the Wine prefix.
#include <gtest/gtest.h>

#include <windows.h>

#include <thread>

#include "win/helper_process.h"
#include "win/installer_support/installer_support.h"
#include "win/common/text_conversion.h"

namespace tessiva {
namespace {

using namespace std::chrono_literals;

const std::string digest_abc = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";  // "abc"
const std::string own_exe = "C:\\Program Files\\Tessiva\\tessiva.exe";

// Fixes the program's own path so that each test varies one part of the request and keeps the
// other parts valid.
bool request(const std::string& pid, const std::string& digest, const std::string& source) {
    return valid_cleanup_request(pid, digest, source, own_exe);
}

TEST(CleanupRequest, ProcessIds) {
    const std::string src = "C:\\Downloads\\setup.exe";
    // Surrounding spaces and a plus sign are accepted, but the number must be a decimal one from 1
    // to 4294967295, the largest 32-bit value; one more is refused rather than wrapped to 0. The
    // last case is the test's own process id, which is refused although it is well formed.
    const std::pair<std::string, bool> cases[] = {
        {"1234", true},        {"  1234 ", true},     {"+1234", true},    {"4294967295", true},
        {"4294967296", false}, {"0", false},          {"-5", false},      {"12a", false},
        {"", false},           {"1.5", false},        {"0x10", false},    {" ", false},
        {std::to_string(GetCurrentProcessId()), false},
    };
    for (const auto& [pid, ok] : cases) EXPECT_EQ(request(pid, digest_abc, src), ok) << "'" << pid << "'";
}

TEST(CleanupRequest, Digests) {
    const std::string src = "C:\\Downloads\\setup.exe";
    std::string upper = digest_abc;
    for (char& c : upper) c = static_cast<char>(toupper(c));
    // The digest may be written in capitals; the comparison must not depend on the case of its
    // letters.
    EXPECT_TRUE(request("1234", upper, src));
    EXPECT_FALSE(request("1234", digest_abc.substr(1), src));        // 63 digits
    EXPECT_FALSE(request("1234", digest_abc + "0", src));            // 65 digits
    EXPECT_FALSE(request("1234", "g" + digest_abc.substr(1), src));  // not hexadecimal
    // The space replaces the first digit, so the length is still 64 and only the character itself
    // can cause the refusal.
    EXPECT_FALSE(request("1234", " " + digest_abc.substr(1), src));
}

TEST(CleanupRequest, Sources) {
    // Accepted are full paths with a drive or a server and share, ending in .exe in either case,
    // even with .. inside. Refused are relative or drive-relative paths, forward slashes, device
    // prefixes, stream names, wildcards and other reserved characters, control characters, other
    // extensions and a bare .exe without a name.
    const std::pair<std::string, bool> cases[] = {
        {"setup.exe", false},
        {"C:setup.exe", false},
        {"C:/Downloads/setup.exe", false},
        {"\\\\?\\C:\\Downloads\\setup.exe", false},
        {"\\\\.\\C:\\Downloads\\setup.exe", false},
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
        {"\\Downloads\\setup.exe", false},
        {"\\\\server", false},
        {"", false},
        {"C:\\Downloads\\Setup.EXE", true},
        {"\\\\server\\share\\setup.exe", true},
        {"D:\\a\\..\\b\\setup.exe", true},
    };
    for (const auto& [src, ok] : cases) EXPECT_EQ(request("1234", digest_abc, src), ok) << src;
}

// The spellings differ in case, a single dot, a doubled backslash and a detour through .., yet all
// lead to own_exe, so a plain text comparison would let four of the five pass.
TEST(CleanupRequest, OwnExecutableInAnyDisguiseIsRefused) {
    for (const char* src : {"C:\\Program Files\\Tessiva\\tessiva.exe", "c:\\program files\\TESSIVA\\Tessiva.EXE",
                            "C:\\Program Files\\.\\Tessiva\\tessiva.exe", "C:\\Program Files\\\\Tessiva\\tessiva.exe",
                            "C:\\Program Files\\Other\\..\\Tessiva\\tessiva.exe"})
        EXPECT_FALSE(request("1234", digest_abc, src)) << src;
    // The name differs by one character in the same folder, which shows that the whole path is
    // compared and not just its beginning.
    EXPECT_TRUE(request("1234", digest_abc, "C:\\Program Files\\Tessiva\\tessiva2.exe"));
}

// A temporary folder with the setup file and a bystander that must survive.
class CleanupFiles : public ::testing::Test {
protected:
    void SetUp() override {
        wchar_t temp[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, temp);
        // GetTempPathW already ends in a backslash, so none is added. The process id and the test
        // name keep parallel runs and neighbouring tests out of each other's folders.
        folder = narrow(temp) + "tessiva-cleanup-" + std::to_string(GetCurrentProcessId()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name();
        CreateDirectoryW(widen(folder).c_str(), nullptr);
        setup = folder + "\\setup.exe";
        bystander = folder + "\\bystander.exe";
        write(setup, "abc");
        // Has the same content as the setup file, so its digest matches too; it survives only if
        // deletion goes by the given path.
        write(bystander, "abc");
    }
    // Tries every name a test may have made; for names that do not exist the calls simply fail.
    // The folder goes last because RemoveDirectoryW removes only empty folders.
    void TearDown() override {
        DeleteFileW(widen(setup).c_str());
        DeleteFileW(widen(bystander).c_str());
        RemoveDirectoryW(widen(folder + "\\dir.exe").c_str());
        DeleteFileW(widen(folder + "\\link.exe").c_str());
        RemoveDirectoryW(widen(folder).c_str());
    }
    static void write(const std::string& path, const std::string& content) {
        // CREATE_ALWAYS empties an existing file, so a test can call this again to replace the
        // content. The handle is closed before returning, as an open one without sharing would
        // block the clean-up under test.
        HANDLE file = CreateFileW(widen(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD written = 0;
        WriteFile(file, content.data(), static_cast<DWORD>(content.size()), &written, nullptr);
        CloseHandle(file);
    }
    static bool exists(const std::string& path) {
        // Attributes exist for folders as well, so the same check serves the directory test.
        return GetFileAttributesW(widen(path).c_str()) != INVALID_FILE_ATTRIBUTES;
    }
    std::string folder, setup, bystander;
    // A process id that no process has.
    const std::string gone = "4294967290";
    // Short limits keep the tests that expect a refusal fast; a test that needs longer copies this
    // and raises a single field.
    const CleanupTiming quick{200ms, 800ms, 50ms};
};

TEST_F(CleanupFiles, MatchingFileIsDeletedAndNothingElse) {
    std::string upper = digest_abc;
    for (char& c : upper) c = static_cast<char>(toupper(c));
    // The digest is given in capitals here too, so the comparison with the file's real hash must
    // ignore case, not only the request check.
    EXPECT_TRUE(cleanup_setup(gone, upper, setup, quick));
    EXPECT_FALSE(exists(setup));
    EXPECT_TRUE(exists(bystander));
}

TEST_F(CleanupFiles, DifferentContentIsLeftInPlace) {
    // Still three bytes like the original, so only the digest can tell the two files apart.
    write(setup, "abd");
    EXPECT_FALSE(cleanup_setup(gone, digest_abc, setup, quick));
    EXPECT_TRUE(exists(setup));
}

TEST_F(CleanupFiles, MissingFileGivesFalse) {
    // The name satisfies the request rules, so the false result comes from the file being absent.
    EXPECT_FALSE(cleanup_setup(gone, digest_abc, folder + "\\absent.exe", quick));
    EXPECT_TRUE(exists(setup));
    EXPECT_TRUE(exists(bystander));
}

TEST_F(CleanupFiles, RefusedRequestTouchesNothing) {
    // Each call spoils one part of an otherwise good request: the process id, the digest, then the
    // path. The setup file really matches the digest, so an accepted request would delete it.
    EXPECT_FALSE(cleanup_setup("0", digest_abc, setup, quick));
    EXPECT_FALSE(cleanup_setup(gone, digest_abc.substr(1), setup, quick));
    EXPECT_FALSE(cleanup_setup(gone, digest_abc, setup + ":stream", quick));
    // Cuts everything up to the first backslash, so C:\Temp\setup.exe would become Temp\setup.exe,
    // a path without a drive.
    std::string relative = setup.substr(setup.find('\\') + 1);
    EXPECT_FALSE(cleanup_setup(gone, digest_abc, relative, quick));
    EXPECT_TRUE(exists(setup));
}

TEST_F(CleanupFiles, InstallerStillRunningGivesFalseWithoutOpeningTheFile) {
    // Stands in for the installer: nobody closes its window, so the process is still alive when
    // the short wait runs out.
    test::HelperProcess installer({L"--window", L"title=Installer"});
    EXPECT_FALSE(cleanup_setup(std::to_string(installer.pid()), digest_abc, setup, quick));
    EXPECT_TRUE(exists(setup));
}

TEST_F(CleanupFiles, FinishedInstallerIsWaitedFor) {
    auto installer = std::make_unique<test::HelperProcess>(std::vector<std::wstring>{L"--window", L"title=Closing"});
    std::string pid = std::to_string(installer->pid());
    HWND window = installer->find(L"Closing");
    // cleanup_setup blocks the test's thread while it waits, so the window has to be closed from
    // another one. The 100 ms delay lets the wait begin while the process is still running.
    std::thread closer([window] {
        Sleep(100);
        PostMessageW(window, WM_CLOSE, 0, 0);
    });
    CleanupTiming timing = quick;
    // Ending a process can take longer than the quick limit, so only this wait is raised; the call
    // returns as soon as the process is gone.
    timing.installer_wait = 10000ms;
    EXPECT_TRUE(cleanup_setup(pid, digest_abc, setup, timing));
    // The thread must be joined before it leaves scope, since destroying a joinable std::thread
    // ends the program.
    closer.join();
    EXPECT_FALSE(exists(setup));
}

TEST_F(CleanupFiles, FileOpenForWritingIsRetriedUntilTheDeadline) {
    // Shares reading and writing but not deletion, so the file cannot be deleted by anyone while
    // this handle is open.
    HANDLE writer = CreateFileW(widen(setup).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(writer, INVALID_HANDLE_VALUE);
    // The handle stays open for the whole call, so all retries fail and the result is false once
    // the retry window has passed.
    EXPECT_FALSE(cleanup_setup(gone, digest_abc, setup, quick));
    CloseHandle(writer);
    EXPECT_TRUE(exists(setup));
}

TEST_F(CleanupFiles, FileReleasedDuringRetriesIsDeleted) {
    HANDLE writer = CreateFileW(widen(setup).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(writer, INVALID_HANDLE_VALUE);
    std::thread release([writer] {
        // Releases the file 250 ms into the call, after the first attempts can have failed, so
        // success depends on trying again.
        Sleep(250);
        CloseHandle(writer);
    });
    CleanupTiming timing = quick;
    // Much longer than the 250 ms hold, so a slow machine does not run out of retries before the
    // file is free.
    timing.retry_window = 5000ms;
    EXPECT_TRUE(cleanup_setup(gone, digest_abc, setup, timing));
    release.join();
    EXPECT_FALSE(exists(setup));
}

TEST_F(CleanupFiles, DirectoryIsNeverRemoved) {
    // The .exe ending gets the folder past the name rules, so the refusal has to come from looking
    // at what the path really is.
    std::string dir = folder + "\\dir.exe";
    ASSERT_TRUE(CreateDirectoryW(widen(dir).c_str(), nullptr));
    EXPECT_FALSE(cleanup_setup(gone, digest_abc, dir, quick));
    EXPECT_TRUE(exists(dir));
}

TEST_F(CleanupFiles, SymbolicLinkIsNotFollowed) {
    std::string link = folder + "\\link.exe";
    // Creating links needs a privilege or a system setting that many accounts lack, so the test is
    // skipped instead of failing; TearDown still runs.
    if (!CreateSymbolicLinkW(widen(link).c_str(), widen(setup).c_str(), 0))
        GTEST_SKIP() << "symbolic links unavailable here, error " << GetLastError();
    WIN32_FIND_DATAW before{};
    // A second check that the link exists, in case its creation reported success without making
    // one. FindFirstFileW describes the link itself and not its target.
    HANDLE probe = FindFirstFileW(widen(link).c_str(), &before);
    if (probe == INVALID_HANDLE_VALUE) GTEST_SKIP() << "the link was not made, error " << GetLastError();
    FindClose(probe);
    // The target's content matches the digest, so following the link would have led to a deletion
    // and a true result.
    EXPECT_FALSE(cleanup_setup(gone, digest_abc, link, quick));
    EXPECT_TRUE(exists(setup));
    // The link itself (not what it points to) is still listed in its folder.
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW(widen(link).c_str(), &found);
    EXPECT_NE(search, INVALID_HANDLE_VALUE);
    if (search != INVALID_HANDLE_VALUE) FindClose(search);
}

}  // namespace
}  // namespace tessiva
