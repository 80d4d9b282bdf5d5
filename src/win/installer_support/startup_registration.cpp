/*
 * Keeps the per-user registry value that starts the program at logon, and launches the uninstaller
 * that sits beside the executable. startup() writes the value from startup_command(), whose parts
 * go through quote_argument(), or deletes it; startup_enabled() reads it back. Reading treats a
 * failure as "off", while writing, deleting and launching throw. No state is kept between calls,
 * so the registry is the only record.
 */
#include "win/installer_support/startup_registration.h"

#include <windows.h>

#include "win/installer_support/installer_support.h"
#include "win/common/text_conversion.h"
#include "win/common/win_error.h"
#include "win/common/win_handles.h"

namespace tessiva {

std::string quote_argument(const std::string& argument) {
    if (!argument.empty() && argument.find_first_of(" \t\"") == std::string::npos) return argument;
    std::string out = "\"";
    size_t backslashes = 0;
    for (char c : argument) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        // Backslashes before a quote are doubled and the quote escaped.
        out.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
        backslashes = 0;
        out += c;
    }
    out.append(backslashes * 2, '\\');  // before the closing quote
    return out + "\"";
}

std::string startup_command(const std::string& executable) {
    return quote_argument(executable) + " " + quote_argument("--tray");
}

bool startup_enabled(const RunValue& where) {
    UniqueRegistryKey key;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, widen(where.key).c_str(), 0, KEY_QUERY_VALUE, key.put()) != ERROR_SUCCESS)
        return false;
    // The first query passes no buffer and only fetches the size, which is in bytes, not
    // characters.
    DWORD type = 0, size = 0;
    if (RegQueryValueExW(key.get(), widen(where.name).c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
        return false;
    if (size < sizeof(wchar_t)) return false;
    std::wstring value(size / sizeof(wchar_t), L'\0');
    if (RegQueryValueExW(key.get(), widen(where.name).c_str(), nullptr, &type, reinterpret_cast<BYTE*>(value.data()),
                         &size) != ERROR_SUCCESS)
        return false;
    while (!value.empty() && value.back() == L'\0') value.pop_back();
    // A value holding nothing but terminators starts no program, so it counts as off.
    return !value.empty();
}

void startup(bool enabled, const RunValue& where, const std::string& executable) {
    if (enabled) {
        UniqueRegistryKey key;
        LSTATUS status = RegCreateKeyExW(HKEY_CURRENT_USER, widen(where.key).c_str(), 0, nullptr, 0, KEY_SET_VALUE,
                                         nullptr, key.put(), nullptr);
        // Registry calls return their error instead of setting the thread's last error, so the
        // status itself is passed on.
        if (status != ERROR_SUCCESS) throw os_error(static_cast<std::uint32_t>(status));
        std::wstring command = widen(startup_command(executable.empty() ? executable_path() : executable));
        status = RegSetValueExW(key.get(), widen(where.name).c_str(), 0, REG_SZ,
                                reinterpret_cast<const BYTE*>(command.c_str()),
                                static_cast<DWORD>((command.size() + 1) * sizeof(wchar_t)));
        if (status != ERROR_SUCCESS) throw os_error(static_cast<std::uint32_t>(status));
        return;
    }
    UniqueRegistryKey key;
    LSTATUS status = RegOpenKeyExW(HKEY_CURRENT_USER, widen(where.key).c_str(), 0, KEY_SET_VALUE, key.put());
    // Without the key there is no value either, so the wanted state is already reached.
    if (status == ERROR_FILE_NOT_FOUND) return;
    if (status != ERROR_SUCCESS) throw os_error(static_cast<std::uint32_t>(status));
    status = RegDeleteValueW(key.get(), widen(where.name).c_str());
    if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND) throw os_error(static_cast<std::uint32_t>(status));
}

void start_uninstaller(const std::string& executable) {
    std::wstring program = widen(executable.empty() ? executable_path() : executable);
    program = program.substr(0, program.find_last_of(L"\\/") + 1) + L"unins000.exe";
    // CreateProcessW may write into its command line, so it gets a buffer of its own. The quotes
    // keep a path with blanks in one piece.
    std::wstring command = L"\"" + program + L"\"";
    STARTUPINFOW startup_info{};
    startup_info.cb = sizeof(startup_info);
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup_info,
                        &info))
        throw last_os_error();
    // Nothing waits for the uninstaller; its handles are only given back.
    UniqueHandle process(info.hProcess);
    UniqueHandle thread(info.hThread);
}

}  // namespace tessiva
