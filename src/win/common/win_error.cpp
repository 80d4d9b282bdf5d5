#include "win/common/win_error.h"

#include <windows.h>

#include "win/common/text_conversion.h"

namespace tessiva {

std::string system_message(std::uint32_t code) {
    wchar_t* buffer = nullptr;
    DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                 FORMAT_MESSAGE_IGNORE_INSERTS,
                             nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring text;
    if (n && buffer) text.assign(buffer, n);
    if (buffer) LocalFree(buffer);
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' '))
        text.pop_back();
    if (text.empty()) return "Unknown error " + std::to_string(code) + ".";
    return narrow(text);
}

OsError os_error(std::uint32_t code) { return OsError(code, system_message(code)); }

OsError last_os_error() { return os_error(GetLastError()); }

}  // namespace tessiva
