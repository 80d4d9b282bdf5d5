// The user's folders from the environment, read as UTF-16 so that folder
// names outside the ANSI code page survive.

#include <windows.h>

#include <string>

#include "core/settings/settings_document.h"

namespace tessiva {
namespace {

// Grows the buffer until the value fits. On success the call returns the length without the
// terminator; when the buffer is too small it returns the size needed with the terminator. A value
// of 300 characters thus gives 301 first, and 300 on the second pass. It loops because the
// variable may grow between two calls.
std::wstring environment_value(const wchar_t* name) {
    std::wstring value(256, L'\0');
    for (;;) {
        const DWORD length = GetEnvironmentVariableW(name, value.data(), static_cast<DWORD>(value.size()));
        // Zero means unset, empty or failed; all three become an empty string, which is what the
        // callers test for.
        if (length == 0) return {};
        if (length < value.size()) {
            value.resize(length);
            return value;
        }
        value.resize(length);
    }
}

}  // namespace

std::optional<std::filesystem::path> local_app_data_folder() {
    const std::wstring value = environment_value(L"LOCALAPPDATA");
    if (value.empty()) return std::nullopt;
    return std::filesystem::path(value);
}

std::filesystem::path home_folder() {
    if (std::wstring profile = environment_value(L"USERPROFILE"); !profile.empty()) {
        return std::filesystem::path(profile);
    }
    // Only the folder is tested: without a drive the folder still makes a path, but a drive alone
    // does not.
    const std::wstring drive = environment_value(L"HOMEDRIVE");
    const std::wstring folder = environment_value(L"HOMEPATH");
    if (!folder.empty()) return std::filesystem::path(drive + folder);
    return std::filesystem::path(L".");
}

}  // namespace tessiva
