// File identities, for telling whether a name leads to a file that must stay.
#include "win/installer_support/file_identity.h"

#include "win/common/win_handles.h"

namespace tessiva {
namespace {

std::wstring folder_of(const std::wstring& path) {
    size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
}

// A file to keep, followed through links (it is the file behind the name that
// must stay). `known` false: it exists but could not be identified.
struct Kept {
    std::optional<FileIdentity> identity;
    bool known = true;
};

Kept identify(const std::wstring& path) {
    UniqueFile file(CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, 0, nullptr));
    if (!file) {
        DWORD error = GetLastError();
        return {std::nullopt, error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND};
    }
    auto identity = identity_of(file.get());
    return {identity, identity.has_value()};
}

}  // namespace

std::wstring running_program_path() {
    std::wstring path(32768, L'\0');
    DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    path.resize(n < path.size() ? n : 0);
    return path;
}

std::optional<FileIdentity> identity_of(HANDLE file) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(file, &info)) return std::nullopt;
    return FileIdentity{info.dwVolumeSerialNumber,
                        (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

std::optional<std::vector<FileIdentity>> kept_file_identities(const std::vector<std::wstring>& extra) {
    std::wstring own = running_program_path();
    if (own.empty()) return std::nullopt;
    Kept program = identify(own);
    if (!program.identity) return std::nullopt;  // the running program must be identifiable
    std::vector<FileIdentity> kept{*program.identity};
    std::vector<std::wstring> others = extra;
    others.push_back(folder_of(own) + L"unins000.exe");
    for (const auto& path : others) {
        Kept other = identify(path);
        if (!other.known) return std::nullopt;
        if (other.identity) kept.push_back(*other.identity);
    }
    return kept;
}

}  // namespace tessiva
