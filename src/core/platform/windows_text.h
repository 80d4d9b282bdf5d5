#pragma once
// UTF-8 (the program's own text) <-> UTF-16 (what Win32 takes), and the
// system's own text for a Windows error code. Defined only in the Windows
// build (windows_text_win.cpp): the portable layers' _win.cpp files call them
// here, and the Win32 layers reach them through win/common.

#include <cstdint>
#include <string>
#include <string_view>

namespace tessiva {

std::wstring widen(std::string_view utf8);
std::string narrow(std::wstring_view wide);

// FormatMessageW's text for the code, in UTF-8, without the trailing line end;
// "Unknown error N." when the system has none.
std::string system_message(std::uint32_t code);

}  // namespace tessiva
