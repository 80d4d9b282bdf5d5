// File replacement and reading with Win32 calls: a temporary file created
// exclusively, written, flushed with FlushFileBuffers and moved over the
// target with a write-through replace.

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <string>
#include <system_error>

#include "core/common/errors.h"
#include "core/settings/settings_file.h"

namespace tessiva {
namespace {

std::string system_text(DWORD code) {
    wchar_t* buffer = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring wide = length ? std::wstring(buffer, length) : std::wstring();
    if (buffer) LocalFree(buffer);
    while (!wide.empty() && (wide.back() == L'\r' || wide.back() == L'\n' || wide.back() == L' ')) wide.pop_back();
    if (wide.empty()) return "Unknown error " + std::to_string(code) + ".";
    const int size = static_cast<int>(wide.size());
    const int needed = WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<std::size_t>(needed > 0 ? needed : 0), '\0');
    if (needed > 0) WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, text.data(), needed, nullptr, nullptr);
    return text;
}

[[noreturn]] void fail(DWORD code) { throw OsError(code, system_text(code)); }

// std::filesystem reports in its own category; keep its code and text.
[[noreturn]] void fail(const std::error_code& error) {
    throw OsError(static_cast<std::uint32_t>(error.value()), error.message());
}

class FileHandle {
public:
    explicit FileHandle(HANDLE handle) : handle_(handle) {}
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    ~FileHandle() {
        if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
    }
    HANDLE get() const { return handle_; }
    void close_checked() {
        const HANDLE handle = handle_;
        handle_ = INVALID_HANDLE_VALUE;
        if (!CloseHandle(handle)) fail(GetLastError());
    }

private:
    HANDLE handle_;
};

// Deletes the temporary file unless the move consumed it.
class TemporaryFile {
public:
    explicit TemporaryFile(std::wstring path) : path_(std::move(path)) {}
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile() {
        if (!path_.empty()) DeleteFileW(path_.c_str());
    }
    const std::wstring& path() const { return path_; }
    void release() { path_.clear(); }

private:
    std::wstring path_;
};

std::wstring widen_ascii(const std::string& text) { return std::wstring(text.begin(), text.end()); }

}  // namespace

void replace_file_atomically(const std::filesystem::path& path, std::string_view bytes) {
    std::error_code error;
    const std::filesystem::path target = std::filesystem::absolute(path, error);
    if (error) fail(error);
    const std::filesystem::path folder = target.parent_path();
    std::filesystem::create_directories(folder, error);
    if (error) fail(error);

    HANDLE handle = INVALID_HANDLE_VALUE;
    std::wstring temporary_path;
    for (int attempt = 0; attempt < 100 && handle == INVALID_HANDLE_VALUE; ++attempt) {
        temporary_path = (folder / target.filename()).wstring() + L"." + widen_ascii(random_name_part()) + L".tmp";
        handle = CreateFileW(temporary_path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) fail(GetLastError());
    }
    if (handle == INVALID_HANDLE_VALUE) fail(ERROR_FILE_EXISTS);
    FileHandle file(handle);
    TemporaryFile temporary(temporary_path);

    while (!bytes.empty()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
        DWORD written = 0;
        if (!WriteFile(file.get(), bytes.data(), chunk, &written, nullptr)) fail(GetLastError());
        bytes.remove_prefix(written);
    }
    if (!FlushFileBuffers(file.get())) fail(GetLastError());
    file.close_checked();
    if (!MoveFileExW(temporary.path().c_str(), target.wstring().c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        fail(GetLastError());
    }
    temporary.release();
}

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
        if (got == 0) break;
        bytes.append(buffer, got);
    }
    return bytes;
}

}  // namespace tessiva
