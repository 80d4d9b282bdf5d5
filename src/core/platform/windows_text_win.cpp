// The one place that converts between UTF-8 and UTF-16 and asks Windows for
// an error's text.

#include "core/platform/windows_text.h"

#include <windows.h>

#include <memory>

namespace tessiva {

std::wstring widen(std::string_view utf8) {
    // The conversion call treats a length of zero as an error, so empty text is answered first.
    if (utf8.empty()) return {};
    const int size = static_cast<int>(utf8.size());
    // The first call only measures, the second fills. As the length is passed, the view needs no
    // terminator and the count includes none. With flags 0, malformed bytes become replacement
    // characters instead of failing the call.
    const int needed = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
    if (needed <= 0) return {};
    std::wstring wide(static_cast<std::size_t>(needed), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), needed);
    return wide;
}

std::string narrow(std::wstring_view wide) {
    if (wide.empty()) return {};
    const int size = static_cast<int>(wide.size());
    // Measure, then fill, as in widen. The last two arguments must be null for CP_UTF8, or the
    // call fails.
    const int needed = WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    if (needed <= 0) return {};
    std::string utf8(static_cast<std::size_t>(needed), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), needed, nullptr, nullptr);
    return utf8;
}

std::string system_message(std::uint32_t code) {
    wchar_t* buffer = nullptr;
    // With ALLOCATE_BUFFER the system stores a new buffer's address through the pointer, hence the
    // cast. IGNORE_INSERTS leaves marks such as %1 as they are, since no arguments are passed for
    // them.
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    // The copy can throw; the system's buffer is freed either way.
    const std::unique_ptr<wchar_t, decltype(&LocalFree)> owned(buffer, &LocalFree);
    std::wstring text = length && buffer ? std::wstring(buffer, length) : std::wstring();
    while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' ')) text.pop_back();
    // Reached both when the lookup failed and when trimming left nothing.
    if (text.empty()) return "Unknown error " + std::to_string(code) + ".";
    return narrow(text);
}

}  // namespace tessiva
