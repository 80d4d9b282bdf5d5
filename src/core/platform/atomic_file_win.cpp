// File replacement and reading with Win32 calls: a temporary file created
// exclusively, written, flushed with FlushFileBuffers and moved over the
// target with a write-through replace.

#include <windows.h>

#include <string>
#include <system_error>

#include "core/common/errors.h"
#include "core/common/scope_exit.h"
#include "core/platform/windows_text.h"
#include "core/settings/settings_file.h"

namespace tessiva {
namespace {

// Callers pass GetLastError() as the argument, so the code is captured before system_message can
// make calls that change it.
[[noreturn]] void fail(DWORD code) { throw OsError(code, system_message(code)); }

// std::filesystem reports in its own category; keep its code and text.
[[noreturn]] void fail(const std::error_code& error) {
    throw OsError(static_cast<std::uint32_t>(error.value()), error.message());
}

// Sole owner of a handle, with INVALID_HANDLE_VALUE meaning that nothing is owned. Copying is
// disabled because two owners would close the same handle twice.
class FileHandle {
public:
    explicit FileHandle(HANDLE handle) : handle_(handle) {}
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    ~FileHandle() {
        if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
    }
    HANDLE get() const { return handle_; }
    // Unlike the destructor, this reports a failed close. The member is cleared first, so the
    // destructor does not close the handle again when fail throws.
    void close_checked() {
        const HANDLE handle = handle_;
        handle_ = INVALID_HANDLE_VALUE;
        if (!CloseHandle(handle)) fail(GetLastError());
    }

private:
    HANDLE handle_;
};

// Asks for DELETE access while sharing everything, so a sharing violation means that another open
// handle does not permit deletion. Any other failure, such as a missing file, returns false.
bool held_open_elsewhere(const std::filesystem::path& file) {
    HANDLE probe = CreateFileW(file.wstring().c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                               nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (probe != INVALID_HANDLE_VALUE) {
        CloseHandle(probe);
        return false;
    }
    return GetLastError() == ERROR_SHARING_VIOLATION;
}

}  // namespace

void replace_file_atomically(const std::filesystem::path& path, std::string_view bytes) {
    std::error_code error;
    // A bare file name has no parent path; making it absolute gives the folder where the temporary
    // file is created. Staying in the target's folder lets the final move be a rename instead of a
    // copy between volumes.
    const std::filesystem::path target = std::filesystem::absolute(path, error);
    if (error) fail(error);
    const std::filesystem::path folder = target.parent_path();
    std::filesystem::create_directories(folder, error);
    if (error) fail(error);

    HANDLE handle = INVALID_HANDLE_VALUE;
    std::wstring temporary_path;
    for (int attempt = 0; attempt < 100 && handle == INVALID_HANDLE_VALUE; ++attempt) {
        temporary_path = (folder / target.filename()).wstring() + L"." + widen(random_name_part()) + L".tmp";
        // CREATE_NEW refuses an existing name, so another file is never overwritten; only that
        // refusal leads to a new random name. Share mode 0 keeps others from opening the file
        // while it is incomplete.
        handle = CreateFileW(temporary_path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) fail(GetLastError());
    }
    if (handle == INVALID_HANDLE_VALUE) fail(ERROR_FILE_EXISTS);
    // Declared before the handle so that the file is closed before it is
    // deleted: a file still open without FILE_SHARE_DELETE cannot be deleted.
    ScopeExit remove_temporary([&temporary_path] { DeleteFileW(temporary_path.c_str()); });
    FileHandle file(handle);

    while (!bytes.empty()) {
        // WriteFile takes a 32-bit count, so larger data goes out in pieces of at most 1 GiB: 2.5
        // GiB takes writes of 1, 1 and 0.5. The view advances by the count actually written.
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
        DWORD written = 0;
        if (!WriteFile(file.get(), bytes.data(), chunk, &written, nullptr)) fail(GetLastError());
        bytes.remove_prefix(written);
    }
    // The contents must reach the disk before the rename, or a power loss could leave the target's
    // name on incomplete data.
    if (!FlushFileBuffers(file.get())) fail(GetLastError());
    // The handle shares nothing, so the move would fail with a sharing violation while it is open.
    file.close_checked();
    if (!MoveFileExW(temporary_path.c_str(), target.wstring().c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        // Saved at once because the probe below makes its own Win32 calls, which overwrite the
        // last error.
        const DWORD code = GetLastError();
        // A target another program holds open is refused as "access denied";
        // the user can do something about the program, so name it.
        if (code == ERROR_ACCESS_DENIED && held_open_elsewhere(target)) fail(ERROR_SHARING_VIOLATION);
        fail(code);
    }
    // The temporary name is gone after the move, so the cleanup is called off; every earlier exit
    // by exception still deletes the file.
    remove_temporary.release();
}

// Reads up to one byte more than `limit`, so the caller can recognise a longer file: with limit
// 100, a result of 101 bytes means there was more. A missing file or folder gives an absent value,
// an empty file an empty string.
std::optional<std::string> read_file_prefix(const std::filesystem::path& path, std::size_t limit) {
    FileHandle file(CreateFileW(path.wstring().c_str(), GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.get() == INVALID_HANDLE_VALUE) {
        const DWORD code = GetLastError();
        if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND) return std::nullopt;
        fail(code);
    }
    std::string bytes;
    const std::size_t wanted = limit + 1;
    char buffer[65536];
    while (bytes.size() < wanted) {
        const DWORD chunk = static_cast<DWORD>(std::min(sizeof buffer, wanted - bytes.size()));
        DWORD got = 0;
        if (!ReadFile(file.get(), buffer, chunk, &got, nullptr)) fail(GetLastError());
        // A successful read of zero bytes marks the end of the file; a short read just continues
        // the loop.
        if (got == 0) break;
        bytes.append(buffer, got);
    }
    return bytes;
}

}  // namespace tessiva
