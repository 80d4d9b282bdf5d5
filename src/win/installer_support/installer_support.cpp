// The application identity and the setup-file clean-up itself.
#include "win/installer_support/installer_support.h"

#include <windows.h>
#include <shobjidl.h>

#include <algorithm>
#include <cctype>
#include <thread>

#include "win/common/text_conversion.h"
#include "win/common/win_handles.h"
#include "win/installer_support/file_digest.h"
#include "win/installer_support/file_identity.h"

namespace tessiva {
namespace {

std::string lower_ascii(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// SYNCHRONIZE is the one right the wait needs. OpenProcess reports ERROR_INVALID_PARAMETER for an
// id that no longer exists, which counts as finished; a time-out or a refused open does not.
bool installer_finished(DWORD process_id, std::chrono::milliseconds wait) {
    UniqueHandle process(OpenProcess(SYNCHRONIZE, FALSE, process_id));
    if (!process) {
        DWORD error = GetLastError();
        return error == 0 || error == ERROR_INVALID_PARAMETER;  // already gone
    }
    return WaitForSingleObject(process.get(), static_cast<DWORD>(wait.count())) == WAIT_OBJECT_0;
}

// One try at the file: an outcome, or nothing to pause and try again.
std::optional<CleanupOutcome> try_once(const std::wstring& path, const std::string& expected,
                                       const std::vector<FileIdentity>& kept) {
    // The reparse point itself is opened, so a link is never followed;
    // others may only read while the handle is open.
    UniqueFile file(CreateFileW(path.c_str(), GENERIC_READ | DELETE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!file) {
        DWORD error = GetLastError();
        // A folder cannot be opened as a file at all; its own attributes
        // (links are not followed here either) tell it from a locked file.
        return after_failed_open(error, GetFileAttributesW(path.c_str()));
    }
    FILE_ATTRIBUTE_TAG_INFO tag{};
    if (!GetFileInformationByHandleEx(file.get(), FileAttributeTagInfo, &tag, sizeof(tag)))
        return CleanupOutcome::unreadable;
    if (!deletable_attributes(tag.FileAttributes)) return CleanupOutcome::not_a_file;
    // The same handle that would delete tells which file it is.
    auto identity = identity_of(file.get());
    if (!identity) return CleanupOutcome::unreadable;
    if (std::find(kept.begin(), kept.end(), *identity) != kept.end()) return CleanupOutcome::kept_file;
    std::string digest = sha256_of(file.get());
    if (digest.empty()) return CleanupOutcome::unreadable;
    if (digest != expected) return CleanupOutcome::digest_mismatch;
    FILE_DISPOSITION_INFO mark{};
    mark.DeleteFile = TRUE;
    if (SetFileInformationByHandle(file.get(), FileDispositionInfo, &mark, sizeof(mark)))
        return CleanupOutcome::deleted;  // gone once this handle closes
    return after_failed_mark(GetLastError());
}

}  // namespace

void set_app_id() { SetCurrentProcessExplicitAppUserModelID(widen(APP_ID).c_str()); }

std::string executable_path() { return narrow(running_program_path()); }

CleanupOutcome run_cleanup(const std::string& process_id, const std::string& expected_hash, const std::string& source,
                           const CleanupOptions& options) {
    if (!valid_cleanup_request(process_id, expected_hash, source)) return CleanupOutcome::invalid_request;
    // Checked as Windows will read it: "\\./C:\x.exe" and the like only show
    // what they are once normalised, and so do device names such as CON.
    std::string full = full_path(source);
    if (!plain_local_setup_path(full)) return CleanupOutcome::not_plain_local_path;
    DWORD pid = static_cast<DWORD>(*parse_process_id(process_id));
    if (!installer_finished(pid, options.timing.installer_wait)) return CleanupOutcome::installer_running;

    std::vector<std::wstring> also_kept;
    for (const auto& path : options.also_kept) also_kept.push_back(widen(path));
    auto kept = kept_file_identities(also_kept);
    if (!kept) return CleanupOutcome::unknown_kept_file;

    // The literal prefix keeps Windows from reading the checked path a
    // second time: what is opened is exactly what was checked.
    std::wstring path = L"\\\\?\\" + widen(full);
    std::string expected = lower_ascii(expected_hash);
    std::function<void(std::chrono::milliseconds)> pause = options.pause;
    if (!pause) pause = [](std::chrono::milliseconds d) { std::this_thread::sleep_for(d); };
    auto deadline = std::chrono::steady_clock::now() + options.timing.retry_window;
    while (std::chrono::steady_clock::now() < deadline) {
        if (auto outcome = try_once(path, expected, *kept)) return *outcome;
        pause(options.timing.retry_pause);
    }
    return CleanupOutcome::still_locked;
}

bool cleanup_setup(const std::string& process_id, const std::string& expected_hash, const std::string& source,
                   const CleanupTiming& timing) {
    return run_cleanup(process_id, expected_hash, source, CleanupOptions{timing, {}, {}}) == CleanupOutcome::deleted;
}

}  // namespace tessiva
