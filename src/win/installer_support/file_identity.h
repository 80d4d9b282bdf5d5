#pragma once
// Which file a handle refers to, whatever name opened it: the volume's serial
// number and the file's index on it. Two names of one file (a short 8.3
// name, a hard link, "..", another letter case) give the same identity.

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tessiva {

struct FileIdentity {
    std::uint32_t volume = 0;
    std::uint64_t index = 0;
    bool operator==(const FileIdentity&) const = default;
};

// The running program's executable (empty when Windows does not say).
std::wstring running_program_path();

// GetFileInformationByHandle's serial and index; nothing when it fails.
std::optional<FileIdentity> identity_of(HANDLE file);

// The identities of the files the clean-up must never delete: the running
// program's executable, the uninstaller beside it when there is one, and
// `extra` (full paths). Nothing when one that exists cannot be identified.
std::optional<std::vector<FileIdentity>> kept_file_identities(const std::vector<std::wstring>& extra);

}  // namespace tessiva
