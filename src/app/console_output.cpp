/*
 * Sends one text to a standard stream, adding a final newline if it lacks one. The handle is
 * looked up first and, failing that, again after attaching to the parent's console. With no usable
 * handle the text is dropped silently.
 */
#include "app/console_output.h"

#include <windows.h>

#include "win/common/text_conversion.h"

namespace tessiva {
namespace {

HANDLE output_handle(DWORD which) {
    HANDLE h = GetStdHandle(which);
    if (h != nullptr && h != INVALID_HANDLE_VALUE) return h;
    // Started from a console without redirection: borrow the parent's console.
    if (AttachConsole(ATTACH_PARENT_PROCESS)) {
        h = GetStdHandle(which);
        if (h != nullptr && h != INVALID_HANDLE_VALUE) return h;
    }
    return nullptr;
}

void write_to(DWORD which, std::string text) {
    if (text.empty() || text.back() != '\n') text += '\n';
    HANDLE h = output_handle(which);
    if (h == nullptr) return;
    DWORD mode = 0;
    DWORD written = 0;
    // GetConsoleMode succeeds only on a console, which takes UTF-16. A file or pipe fails it and
    // gets the UTF-8 bytes unchanged.
    if (GetConsoleMode(h, &mode)) {
        std::wstring wide = widen(text);
        WriteConsoleW(h, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
    } else {
        WriteFile(h, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    }
}

}  // namespace

void write_stdout(const std::string& utf8) { write_to(STD_OUTPUT_HANDLE, utf8); }
void write_stderr(const std::string& utf8) { write_to(STD_ERROR_HANDLE, utf8); }

}  // namespace tessiva
