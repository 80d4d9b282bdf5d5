#pragma once
// UTF-8 (the program's own text) <-> UTF-16 (what Win32 takes).
#include <string>
#include <string_view>

namespace tessiva {
std::wstring widen(std::string_view utf8);
std::string narrow(std::wstring_view wide);
}  // namespace tessiva
