// The checks a clean-up request must pass before any file is touched.
#include <windows.h>

#include "win/common/text_conversion.h"
#include "win/installer_support/installer_support.h"

namespace tessiva {

bool valid_cleanup_request(const std::string& process_id, const std::string& expected_hash, const std::string& source,
                           const std::string& executable) {
    return acceptable_cleanup_request(process_id, expected_hash, source, GetCurrentProcessId(),
                                      executable.empty() ? executable_path() : executable);
}

std::string full_path(const std::string& source) {
    std::wstring wide = widen(source);
    std::wstring out(MAX_PATH, L'\0');
    for (int attempt = 0; attempt < 3; ++attempt) {
        DWORD n = GetFullPathNameW(wide.c_str(), static_cast<DWORD>(out.size()), out.data(), nullptr);
        if (n == 0) return {};
        if (n < out.size()) {
            out.resize(n);
            return narrow(out);
        }
        out.assign(n, L'\0');  // n counts the terminating null when the buffer was too small
    }
    return {};
}

}  // namespace tessiva
