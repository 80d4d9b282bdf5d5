// File replacement and reading with POSIX calls: an exclusive temporary file,
// write, fsync, rename over the target.

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "core/common/errors.h"
#include "core/common/scope_exit.h"
#include "core/settings/settings_file.h"

namespace tessiva {
namespace {

// Replaces a file so that its name refers to either the old content or the complete new content,
// and reads a file up to a limit. The new bytes go to a temporary file in the target's folder,
// which is synced, closed and then renamed over the target, in that order. FileDescriptor closes
// the file and a scope guard deletes the temporary one when a step throws. System call failures
// reach the caller as OsError carrying the errno value, except for a missing file on reading and a
// failed folder sync.
[[noreturn]] void fail(int code) {
    throw OsError(static_cast<std::uint32_t>(code), std::generic_category().message(code));
}

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    // Covers the paths that leave by an exception; a close error is ignored here because another
    // error is already on its way or the file was only read.
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }
    // Closes now and reports a failure of the close itself.
    void close_checked() {
        const int fd = fd_;
        // Cleared before the close, so the destructor cannot close the same number again after
        // another open has reused it. EINTR counts as closed.
        fd_ = -1;
        if (::close(fd) != 0 && errno != EINTR) fail(errno);
    }

private:
    int fd_;
};

void write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            fail(errno);
        }
        // write may accept only part of the data: if 4 of 10 bytes are taken, the next pass offers
        // the remaining 6.
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

// Makes the rename itself durable; a folder that cannot be synced is not an
// error for the save, whose data is already on disk.
void sync_folder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

void replace_file_atomically(const std::filesystem::path& path, std::string_view bytes) {
    const std::filesystem::path target = std::filesystem::absolute(path);
    const std::filesystem::path folder = target.parent_path();
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) throw OsError(static_cast<std::uint32_t>(error.value()), error.message());

    int fd = -1;
    std::filesystem::path temporary_path;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        // The temporary file sits beside the target because rename cannot cross file systems.
        temporary_path = folder / (target.filename().string() + "." + random_name_part() + ".tmp");
        fd = ::open(temporary_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        // O_EXCL makes an existing name fail with EEXIST, the one error worth another random name;
        // others end the save at once.
        if (fd < 0 && errno != EEXIST) fail(errno);
    }
    if (fd < 0) fail(EEXIST);
    // Armed only once the file is known to be ours, since an earlier unlink could remove a file
    // that belongs to someone else.
    ScopeExit remove_temporary([&temporary_path] { ::unlink(temporary_path.c_str()); });
    FileDescriptor file(fd);

    write_all(file.get(), bytes);
    // The data must reach the disk before the rename, or a crash could leave the target's name on
    // incomplete content.
    if (::fsync(file.get()) != 0) fail(errno);
    file.close_checked();
    if (::rename(temporary_path.c_str(), target.c_str()) != 0) fail(errno);
    remove_temporary.release();
    sync_folder(folder);
}

std::optional<std::string> read_file_prefix(const std::filesystem::path& path, std::size_t limit) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    while (fd < 0 && errno == EINTR) fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return std::nullopt;
        fail(errno);
    }
    FileDescriptor file(fd);
    std::string bytes;
    // One byte beyond the limit lets the caller recognise a file that is too long: with limit 100,
    // a result of 101 bytes means there was more than allowed.
    const std::size_t wanted = limit + 1;
    char buffer[65536];
    while (bytes.size() < wanted) {
        const std::size_t chunk = std::min(sizeof buffer, wanted - bytes.size());
        const ssize_t got = ::read(file.get(), buffer, chunk);
        if (got < 0) {
            if (errno == EINTR) continue;
            fail(errno);
        }
        if (got == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    return bytes;
}

}  // namespace tessiva
