#pragma once
// Operating-system errors built from a Windows error code and the system's
// own text for it.

#include <cstdint>
#include <string>

#include "core/common/errors.h"

namespace tessiva {

// FormatMessageW's text for the code, in UTF-8, without the trailing line end.
std::string system_message(std::uint32_t code);

OsError os_error(std::uint32_t code);
// Uses GetLastError; call it right after the failing call.
OsError last_os_error();

}  // namespace tessiva
