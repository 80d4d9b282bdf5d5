// The application identity and the setup-file clean-up itself.
#include "win/installer_support/installer_support.h"

#include <windows.h>
#include <bcrypt.h>
#include <shobjidl.h>

#include <cctype>
#include <thread>
#include <vector>

#include "win/common/text_conversion.h"
#include "win/common/win_handles.h"

namespace tessiva {
namespace {

// Lower-case hexadecimal SHA-256 of everything left in the file, or empty
// when a read or the hash fails.
std::string sha256_of(HANDLE file) {
    BCRYPT_ALG_HANDLE algorithm = nullptr;
    if (BCryptOpenAlgorithmProvider(&algorithm, BCRYPT_SHA256_ALGORITHM, nullptr, 0) != 0) return {};
    BCRYPT_HASH_HANDLE hash = nullptr;
    std::string hex;
    if (BCryptCreateHash(algorithm, &hash, nullptr, 0, nullptr, 0, 0) == 0) {
        // Reading in blocks of 1 MiB keeps memory use the same for a setup file of any size.
        std::vector<std::uint8_t> buffer(1048576);
        bool ok = true;
        while (true) {
            DWORD read = 0;
            if (!ReadFile(file, buffer.data(), static_cast<DWORD>(buffer.size()), &read, nullptr)) {
                ok = false;
                break;
            }
            // A successful read of zero bytes is the end of the file, so the hash covers whole
            // contents only when the loop leaves here.
            if (read == 0) break;
            if (BCryptHashData(hash, buffer.data(), read, 0) != 0) {
                ok = false;
                break;
            }
        }
        std::uint8_t digest[32];
        if (ok && BCryptFinishHash(hash, digest, sizeof(digest), 0) == 0) {
            static const char digits[] = "0123456789abcdef";
            for (std::uint8_t b : digest) {
                // The high half of the byte comes first: 0x3f adds "3", then "f".
                hex += digits[b >> 4];
                hex += digits[b & 15];
            }
        }
        BCryptDestroyHash(hash);
    }
    BCryptCloseAlgorithmProvider(algorithm, 0);
    return hex;
}

std::string lower_ascii(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// These errors can pass once another process lets go of the file. Other errors end the clean-up at
// once.
bool retried_error(DWORD error) {
    return error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION;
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

}  // namespace

void set_app_id() { SetCurrentProcessExplicitAppUserModelID(widen(APP_ID).c_str()); }

std::string executable_path() {
    // 32768 characters hold the longest path Windows allows. The returned length leaves out the
    // terminator and is 0 on failure, which makes the result empty.
    std::wstring path(32768, L'\0');
    DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    path.resize(n);
    return narrow(path);
}

bool cleanup_setup(const std::string& process_id, const std::string& expected_hash, const std::string& source,
                   const CleanupTiming& timing) {
    // This has to come first: it ensures that stoull below finds a number and that the number fits
    // a DWORD.
    if (!valid_cleanup_request(process_id, expected_hash, source)) return false;
    DWORD pid = static_cast<DWORD>(std::stoull(process_id));
    if (!installer_finished(pid, timing.installer_wait)) return false;

    std::wstring path = widen(source);
    std::string expected = lower_ascii(expected_hash);
    // The window opens only after the installer has ended, so a long wait for it does not use up
    // the time for retries. The steady clock ignores changes to the system time.
    auto deadline = std::chrono::steady_clock::now() + timing.retry_window;
    while (std::chrono::steady_clock::now() < deadline) {
        // The reparse point itself is opened, so a link is never followed;
        // others may only read while the handle is open.
        UniqueFile file(CreateFileW(path.c_str(), GENERIC_READ | DELETE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
        if (!file) {
            DWORD error = GetLastError();
            if (!retried_error(error)) return false;
            std::this_thread::sleep_for(timing.retry_pause);
            continue;
        }
        // The attributes are asked of the open handle, not of the path, so they describe the same
        // object that is hashed and deleted below.
        FILE_ATTRIBUTE_TAG_INFO tag{};
        if (!GetFileInformationByHandleEx(file.get(), FileAttributeTagInfo, &tag, sizeof(tag))) return false;
        if (tag.FileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY)) return false;
        // A failed hash is empty and cannot equal the 64 digits already checked, so it ends here
        // just like a mismatch, without a retry.
        if (sha256_of(file.get()) != expected) return false;
        FILE_DISPOSITION_INFO mark{};
        mark.DeleteFile = TRUE;
        // Marking does not remove the file yet; it goes when its last handle closes, and this one
        // closes on return.
        if (SetFileInformationByHandle(file.get(), FileDispositionInfo, &mark, sizeof(mark))) return true;
        DWORD error = GetLastError();
        if (!retried_error(error)) return false;
        // The handle is closed before the pause so that it does not block others meanwhile. The
        // next round opens the file afresh and repeats the attribute and hash checks, as the file
        // may have changed.
        file.reset();
        std::this_thread::sleep_for(timing.retry_pause);
    }
    return false;
}

}  // namespace tessiva
