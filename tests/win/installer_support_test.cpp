// The setup-file clean-up against real files beside the test executable (on
// Wine's drive Z:): every spelling of a path the check must see through, the
// files it must keep, and the retries. The pure tables are in
// tests/core/setup_cleanup_rules_test.cpp.
#include <gtest/gtest.h>

#include <windows.h>

#include <thread>

#include "win/common/text_conversion.h"
#include "win/common/win_handles.h"
#include "win/helper_process.h"
#include "win/installer_support/file_digest.h"
#include "win/installer_support/file_identity.h"
#include "win/installer_support/installer_support.h"

namespace tessiva {
namespace {

using namespace std::chrono_literals;

// Tries the setup-file clean-up on real files: a request names a process to wait for, a SHA-256
// digest and a path, and each test spoils or disguises one of them. The fixture gives each of its
// tests a folder of its own and removes it afterwards. Tests call run for the exact outcome and
// cleanup_setup for a plain yes or no, then look at which names still exist. A running image
// cannot be deleted, so the program's own protection is tried in a separate process that reports
// through a file.
const std::string digest_abc = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";  // "abc"

TEST(CleanupRequest, RunningProcessAndItsExecutableAreRefused) {
    const std::string src = "C:\\Downloads\\setup.exe";
    EXPECT_TRUE(valid_cleanup_request("1234", digest_abc, src));
    // A process that waited for its own end would wait in vain, so the caller's own id is refused.
    EXPECT_FALSE(valid_cleanup_request(std::to_string(GetCurrentProcessId()), digest_abc, src));
    std::string own = executable_path();
    EXPECT_FALSE(valid_cleanup_request("1234", digest_abc, own)) << own;
    // The longer name begins with the program's path but is another file, so comparing beginnings
    // would be wrong here.
    EXPECT_TRUE(valid_cleanup_request("1234", digest_abc, own + ".exe")) << own;
}

TEST(CleanupRequest, FullPathIsWhatWindowsMakesOfTheName) {
    // Windows turns the slash round, and what looked like an odd share becomes the device form. A
    // check of the text as given would miss that.
    EXPECT_EQ(full_path("\\\\./Z:\\tmp\\x.exe"), "\\\\.\\Z:\\tmp\\x.exe");
    // Doubled separators and "." vanish, and ".." takes the folder c with it.
    EXPECT_EQ(full_path("C:\\a\\\\b\\.\\c\\..\\d.exe"), "C:\\a\\b\\d.exe");
    // Windows drops trailing dots and spaces, so this spelling names d.exe itself.
    EXPECT_EQ(full_path("C:\\a\\d.exe. . "), "C:\\a\\d.exe");
    EXPECT_EQ(full_path("C:\\a\\con.exe"), "\\\\.\\con");  // a device name, whatever the folder
}

std::string sha256_of_path(const std::string& path) {
    UniqueFile file(CreateFileW(widen(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, 0, nullptr));
    // A file that cannot be opened gives an empty string, which a caller can tell from a digest by
    // its length of 64.
    return file ? sha256_of(file.get()) : std::string();
}

// A folder beside the test executable with the setup file, a bystander that
// must survive, and a file the clean-up is told to keep as if it were the
// program itself (so a fault deletes a copy, not the test executable).
class CleanupFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep tests and parallel runs out of each other's
        // folders.
        folder = narrow(test::executable_folder()) + "tessiva-cleanup-" + std::to_string(GetCurrentProcessId()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name();
        CreateDirectoryW(widen(folder).c_str(), nullptr);
        setup = folder + "\\Tessiva-1.0.0-setup.exe";
        bystander = folder + "\\bystander.exe";
        kept = folder + "\\kept-program-file.exe";
        // All three files hold the same bytes, so the digest fits each of them and cannot be what
        // saves the bystander or the kept file.
        write(setup, "abc");
        write(bystander, "abc");
        write(kept, "abc");
        options.timing = quick;
        options.also_kept = {kept};
        // Counts the waits and still sleeps, so that time really passes towards the deadline. A
        // count of 0 means that nothing was retried.
        options.pause = [this](std::chrono::milliseconds d) {
            ++pauses;
            std::this_thread::sleep_for(d);
        };
    }
    void TearDown() override {
        // A test may have made the folder its current directory, and Windows does not remove a
        // directory in that use.
        SetCurrentDirectoryW(test::executable_folder().c_str());
        remove_tree(widen(folder));
    }
    // Works from the inside out, because RemoveDirectoryW takes only empty folders.
    static void remove_tree(const std::wstring& path) {
        WIN32_FIND_DATAW found{};
        HANDLE search = FindFirstFileW((path + L"\\*").c_str(), &found);
        if (search != INVALID_HANDLE_VALUE) {
            do {
                std::wstring name = found.cFileName;
                // Without this, "." would recurse without end and ".." would lead out of the
                // folder and empty the one around it.
                if (name == L"." || name == L"..") continue;
                std::wstring child = path + L"\\" + name;
                // A directory that is a reparse point can lead elsewhere, so it is not entered.
                // DeleteFileW fails on it and RemoveDirectoryW then removes the link alone.
                if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
                    !(found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
                    remove_tree(child);
                else if (!DeleteFileW(child.c_str()))
                    RemoveDirectoryW(child.c_str());
            } while (FindNextFileW(search, &found));
            // Closed before the removal below, as the folder cannot go away while the search still
            // holds it open.
            FindClose(search);
        }
        RemoveDirectoryW(path.c_str());
    }
    static void write(const std::string& path, const std::string& content) {
        // CREATE_ALWAYS empties a file that exists, so the same function makes files and changes
        // them. The handle closes on return and is not in the clean-up's way.
        UniqueFile file(CreateFileW(widen(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
        DWORD written = 0;
        WriteFile(file.get(), content.data(), static_cast<DWORD>(content.size()), &written, nullptr);
    }
    static bool exists(const std::string& path) {
        // True for directories as well, which the path forms need for dir.exe.
        return GetFileAttributesW(widen(path).c_str()) != INVALID_FILE_ATTRIBUTES;
    }
    static std::string short_name(const std::string& path) {
        wchar_t out[MAX_PATH] = {};
        DWORD n = GetShortPathNameW(widen(path).c_str(), out, MAX_PATH);
        // The call returns 0 on failure and the size it needs when the buffer is too small; both
        // end as an empty string.
        return n > 0 && n < MAX_PATH ? narrow(out) : std::string();
    }
    CleanupOutcome run(const std::string& source, const std::string& digest = digest_abc) {
        return run_cleanup(gone, digest, source, options);
    }
    std::string folder, setup, bystander, kept;
    // A process id that no process has.
    const std::string gone = "4294967290";
    const CleanupTiming quick{200ms, 800ms, 50ms};
    CleanupOptions options;
    int pauses = 0;
};

TEST_F(CleanupFiles, MatchingFileIsDeletedAndNothingElse) {
    std::string upper = digest_abc;
    // Hexadecimal digits mean the same in either case, so a digest in capitals must match too.
    for (char& c : upper) c = static_cast<char>(toupper(c));
    EXPECT_TRUE(cleanup_setup(gone, upper, setup, quick));
    EXPECT_FALSE(exists(setup));
    EXPECT_TRUE(exists(bystander));
}

TEST_F(CleanupFiles, DifferentContentIsLeftInPlace) {
    // One letter differs and the length stays the same, so only the digest can notice.
    write(setup, "abd");
    EXPECT_EQ(run(setup), CleanupOutcome::digest_mismatch);
    EXPECT_FALSE(cleanup_setup(gone, digest_abc, setup, quick));
    EXPECT_TRUE(exists(setup));
}

TEST_F(CleanupFiles, MissingFileGivesFalse) {
    EXPECT_EQ(run(folder + "\\absent.exe"), CleanupOutcome::missing);
    // Windows has separate error codes for a missing file and a missing folder; both must come out
    // as missing.
    EXPECT_EQ(run(folder + "\\absent\\setup.exe"), CleanupOutcome::missing);
    EXPECT_EQ(pauses, 0);
    EXPECT_TRUE(exists(setup));
    EXPECT_TRUE(exists(bystander));
}

TEST_F(CleanupFiles, RefusedRequestTouchesNothing) {
    EXPECT_FALSE(cleanup_setup("0", digest_abc, setup, quick));
    // Leaves 63 digits, one too few for SHA-256.
    EXPECT_FALSE(cleanup_setup(gone, digest_abc.substr(1), setup, quick));
    // A colon behind the file name addresses an alternate data stream of the file.
    EXPECT_FALSE(cleanup_setup(gone, digest_abc, setup + ":stream", quick));
    // Cuts off everything up to the first backslash, so the drive is gone and the rest depends on
    // the current directory.
    std::string relative = setup.substr(setup.find('\\') + 1);
    EXPECT_FALSE(cleanup_setup(gone, digest_abc, relative, quick));
    EXPECT_TRUE(exists(setup));
}

TEST_F(CleanupFiles, InstallerStillRunningGivesFalseWithoutOpeningTheFile) {
    // Nothing closes this window during the call, so the process is still there when the short
    // wait runs out.
    test::HelperProcess installer({L"--window", L"title=Installer"});
    EXPECT_EQ(run_cleanup(std::to_string(installer.pid()), digest_abc, setup, options),
              CleanupOutcome::installer_running);
    EXPECT_TRUE(exists(setup));
}

TEST_F(CleanupFiles, FinishedInstallerIsWaitedFor) {
    auto installer = std::make_unique<test::HelperProcess>(std::vector<std::wstring>{L"--window", L"title=Closing"});
    std::string pid = std::to_string(installer->pid());
    HWND window = installer->find(L"Closing");
    // The close has to come from another thread, because cleanup_setup blocks this one while it
    // waits.
    std::thread closer([window] {
        Sleep(100);
        PostMessageW(window, WM_CLOSE, 0, 0);
    });
    CleanupTiming timing = quick;
    // The 10 s are a ceiling and not a delay: the wait is over as soon as the process ends.
    timing.installer_wait = 10000ms;
    EXPECT_TRUE(cleanup_setup(pid, digest_abc, setup, timing));
    closer.join();
    EXPECT_FALSE(exists(setup));
}

TEST_F(CleanupFiles, FileOpenForWritingIsRetriedUntilTheDeadline) {
    // The handle shares reading and writing but not deleting, so while it is open nobody can open
    // the file for deletion.
    UniqueFile writer(CreateFileW(widen(setup).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(writer);
    EXPECT_EQ(run(setup), CleanupOutcome::still_locked);
    EXPECT_GT(pauses, 1);
    writer.reset();
    EXPECT_TRUE(exists(setup));
}

TEST_F(CleanupFiles, FileReleasedDuringRetriesIsDeleted) {
    // A bare handle, since the other thread is the one that closes it.
    HANDLE writer = CreateFileW(widen(setup).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(writer, INVALID_HANDLE_VALUE);
    std::thread release([writer] {
        Sleep(250);
        CloseHandle(writer);
    });
    // The handle is let go after about 250 ms, which leaves plenty of the 5 s even on a slow
    // machine.
    options.timing.retry_window = 5000ms;
    EXPECT_EQ(run(setup), CleanupOutcome::deleted);
    release.join();
    // At least one pause shows that the first try really met the open handle.
    EXPECT_GT(pauses, 0);
    EXPECT_FALSE(exists(setup));
}

TEST_F(CleanupFiles, SymbolicLinkIsNotFollowed) {
    std::string link = folder + "\\link.exe";
    // Making a symbolic link needs a right that ordinary accounts often lack, so a failure skips
    // the test.
    if (!CreateSymbolicLinkW(widen(link).c_str(), widen(setup).c_str(), 0))
        GTEST_SKIP() << "symbolic links unavailable here, error " << GetLastError();
    WIN32_FIND_DATAW before{};
    // FindFirstFileW reports the link itself and not its target, so it tells whether the link is
    // there.
    HANDLE probe = FindFirstFileW(widen(link).c_str(), &before);
    if (probe == INVALID_HANDLE_VALUE) GTEST_SKIP() << "the link was not made, error " << GetLastError();
    FindClose(probe);
    // The target has the right digest, so following the link would have ended in a deletion.
    EXPECT_EQ(run(link), CleanupOutcome::not_a_file);
    EXPECT_TRUE(exists(setup));
    // The link itself (not what it points to) is still listed in its folder.
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW(widen(link).c_str(), &found);
    EXPECT_NE(search, INVALID_HANDLE_VALUE);
    if (search != INVALID_HANDLE_VALUE) FindClose(search);
}

// Every spelling of a path, each against the real files, with the clean-up's
// own 30 s of retries: a form that is refused must be refused at once (no
// pause), and only the plain local names of an ordinary file delete it.
TEST_F(CleanupFiles, PathForms) {
    const std::string folder_name = folder.substr(folder.find_last_of('\\') + 1);
    const std::string setup_name = setup.substr(setup.find_last_of('\\') + 1);
    // The folder's name ends like a program's, so the name cannot be what gives it away.
    const std::string dir = folder + "\\dir.exe";
    ASSERT_TRUE(CreateDirectoryW(widen(folder + "\\sub").c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryW(widen(dir).c_str(), nullptr));
    // Hard links share the file they name: the same identity under a new name.
    const std::string kept_link = folder + "\\kept-link.exe";
    const std::string setup_link = folder + "\\setup-link.exe";
    auto link = [](const std::string& name, const std::string& target) {
        return CreateHardLinkW(widen(name).c_str(), widen(target).c_str(), nullptr) != 0;
    };
    ASSERT_TRUE(link(kept_link, kept)) << GetLastError();
    ASSERT_TRUE(link(setup_link, setup)) << GetLastError();
    const std::string kept_short = short_name(kept);
    const std::string setup_short = short_name(setup);
    // A volume may keep no 8.3 names. The call then hands back the long name, so an equal result
    // means there is none.
    const bool short_names = !kept_short.empty() && kept_short != kept && !setup_short.empty() && setup_short != setup;

    using O = CleanupOutcome;
    struct Form {
        std::string what, source;
        CleanupOutcome outcome;
        std::string deleted;  // the one name that must be gone afterwards
    };
    std::string slashed = "\\\\.\\" + setup;
    std::replace(slashed.begin(), slashed.end(), '\\', '/');
    // The device name in a folder has an outcome of its own because its text looks like a plain
    // local path and only Windows turns it into a device. Deleting through the hard link removes
    // that one name, and the setup file stays under its other name.
    std::vector<Form> forms = {
        {"device form with a forward slash", "\\\\./" + setup, O::invalid_request, ""},
        {"literal form with a forward slash", "\\\\?/" + setup, O::invalid_request, ""},
        {"device form", "\\\\.\\" + setup, O::invalid_request, ""},
        {"literal form", "\\\\?\\" + setup, O::invalid_request, ""},
        {"device form in forward slashes", slashed, O::invalid_request, ""},
        {"share", "\\\\server\\share\\" + setup_name, O::invalid_request, ""},
        {"share in forward slashes", "//server/share/" + setup_name, O::invalid_request, ""},
        {"relative name", setup_name, O::invalid_request, ""},
        {"relative with a dot", ".\\" + setup_name, O::invalid_request, ""},
        {"relative with two dots", "..\\" + folder_name + "\\" + setup_name, O::invalid_request, ""},
        {"drive-relative", setup.substr(0, 2) + setup_name, O::invalid_request, ""},
        {"rooted without a drive", setup.substr(2), O::invalid_request, ""},
        {"device name in a folder", folder + "\\con.exe", O::not_plain_local_path, ""},
        {"'..' onto the kept file", folder + "\\sub\\..\\kept-program-file.exe", O::kept_file, ""},
        {"hard link to the kept file", kept_link, O::kept_file, ""},
        {"directory", dir, O::not_a_file, ""},
        {"hard link to the setup file", setup_link, O::deleted, setup_link},
        {"plain local file", setup, O::deleted, setup},
        {"'..' onto the setup file", folder + "\\sub\\..\\" + setup_name, O::deleted, setup},
    };
    if (short_names) {
        forms.push_back({"8.3 name of the kept file", kept_short, O::kept_file, ""});
        forms.push_back({"8.3 name of the setup file", setup_short, O::deleted, setup});
    } else {
        std::printf("[ note     ] no 8.3 names here (%s): those forms are not tried\n", kept_short.c_str());
    }

    const std::vector<std::string> names = {setup, bystander, kept, kept_link, setup_link, dir};
    options.timing = CleanupTiming{};  // the real 30 s of retries
    // Makes the relative forms point at the real setup file, so accepting one would delete it and
    // be noticed.
    ASSERT_TRUE(SetCurrentDirectoryW(widen(folder).c_str()));
    for (const auto& form : forms) {
        // Each form starts with all six names present. A rewritten setup file is a new file, while
        // the old hard link still holds the former one, so the link is dropped here and made again
        // below.
        if (!exists(setup)) {
            write(setup, "abc");
            DeleteFileW(widen(setup_link).c_str());  // a link to the file that is gone
        }
        if (!exists(setup_link)) {
            ASSERT_TRUE(link(setup_link, setup));
        }
        pauses = 0;
        CleanupOutcome outcome = run(form.source);
        EXPECT_EQ(outcome, form.outcome) << form.what << ": " << form.source << " gave " << outcome_name(outcome);
        EXPECT_EQ(pauses, 0) << form.what;
        // For a refused form the deleted name is empty and equals none of these, so all six must
        // still exist.
        for (const auto& name : names)
            EXPECT_EQ(exists(name), name != form.deleted) << form.what << ": " << name;
    }
}

// The running program itself, named through a hard link, its 8.3 name and
// "..", with its own digest: a process of its own runs the clean-up, so the
// link can be removed once it has ended (nobody may delete a running image).
TEST_F(CleanupFiles, RunningProgramUnderOtherNamesIsKept) {
    const std::string program = narrow(test::executable_folder()) + "cleanup_probe_program.exe";
    // The program's true digest, so the content check cannot be what keeps it.
    const std::string digest = sha256_of_path(program);
    ASSERT_EQ(digest.size(), 64u) << program;
    const std::string link = folder + "\\running-program-link.exe";
    ASSERT_TRUE(CreateHardLinkW(widen(link).c_str(), widen(program).c_str(), nullptr)) << GetLastError();
    const std::string program_short = short_name(program);
    const std::string link_short = short_name(link);
    struct Form {
        std::string what, source, outcome;
    };
    // The ".." form comes down to the program's own path and is refused as a request. The hard
    // link has a different path and has to be recognised by the file's identity.
    std::vector<Form> forms = {
        {"hard link", link, "kept file"},
        {"'..' onto it", folder + "\\..\\cleanup_probe_program.exe", "invalid request"},
    };
    if (program_short != program && !program_short.empty()) {
        forms.push_back({"8.3 name", program_short, "kept file"});
        forms.push_back({"8.3 name of the hard link", link_short, "kept file"});
    } else {
        std::printf("[ note     ] no 8.3 name for %s\n", program.c_str());
    }
    const std::string results = folder + "\\results.txt";
    // The results file comes first, then the digest, then the forms. The paths are quoted because
    // they may contain spaces.
    std::wstring command = L"\"" + widen(program) + L"\" \"" + widen(results) + L"\" " + widen(digest);
    for (const auto& form : forms) command += L" \"" + widen(form.source) + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info{};
    // CreateProcessW may write into the command line, so it gets the string's own buffer and not a
    // constant.
    ASSERT_TRUE(CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info));
    // Owned at once, so that a failing assertion further down still closes both handles.
    UniqueHandle process(info.hProcess), thread(info.hThread);
    // Four tries of 30 s each if the identity check were missing.
    ASSERT_EQ(WaitForSingleObject(process.get(), 180000), WAIT_OBJECT_0);
    // Starts at 99 so that a failed query is not taken for the exit code 0.
    DWORD code = 99;
    GetExitCodeProcess(process.get(), &code);
    ASSERT_EQ(code, 0u);
    std::string text;
    {
        UniqueFile file(CreateFileW(widen(results).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                                    nullptr));
        ASSERT_TRUE(file);
        // A few short lines fit easily into 4096 bytes, so one read is enough.
        char buffer[4096];
        DWORD read = 0;
        ASSERT_TRUE(ReadFile(file.get(), buffer, sizeof(buffer), &read, nullptr));
        text.assign(buffer, read);
    }
    // One line for each form in the order they were passed, so a missing or extra answer fails
    // too.
    std::string expected;
    for (const auto& form : forms) expected += form.outcome + "\n";
    EXPECT_EQ(text, expected) << forms.size() << " forms of " << program;
    EXPECT_TRUE(exists(program));
    EXPECT_TRUE(exists(link));
}

TEST(FileIdentity, RunningProgramIsAlwaysKept) {
    // No further files are named, so the program's own identity has to come from the function
    // itself.
    auto kept = kept_file_identities({});
    ASSERT_TRUE(kept.has_value());
    // Asks only for attributes and shares everything, so the open does not clash with the running
    // image.
    UniqueFile own(CreateFileW(widen(executable_path()).c_str(), FILE_READ_ATTRIBUTES,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0,
                               nullptr));
    ASSERT_TRUE(own);
    auto identity = identity_of(own.get());
    ASSERT_TRUE(identity.has_value());
    // The comparison is by identity and not by path, which is what also recognises the program
    // under a hard link or a short name.
    EXPECT_NE(std::find(kept->begin(), kept->end(), *identity), kept->end());
}

}  // namespace
}  // namespace tessiva
