// The user's folders from the environment, for the portable build.

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "core/settings/settings_document.h"

namespace tessiva {

// A variable that is unset and one that is set but empty both count as absent, so a caller that
// gets a path gets one with text in it.
std::optional<std::filesystem::path> local_app_data_folder() {
    const char* value = std::getenv("LOCALAPPDATA");
    if (value == nullptr || *value == '\0') return std::nullopt;
    return std::filesystem::path(value);
}

std::filesystem::path home_folder() {
    const char* value = std::getenv("HOME");
    if (value != nullptr && *value != '\0') return std::filesystem::path(value);
    // With no usable HOME, the account record of the real user id is asked. The path copies pw_dir
    // at once, because getpwuid returns static storage that a later call may overwrite.
    if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr && entry->pw_dir != nullptr) {
        return std::filesystem::path(entry->pw_dir);
    }
    return std::filesystem::path(".");
}

}  // namespace tessiva
