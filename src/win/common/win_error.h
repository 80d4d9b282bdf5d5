#pragma once
// Operating-system errors built from a Windows error code and the system's
// own text for it.

#include <cstdint>
#include <string>

#include "core/common/errors.h"
#include "core/platform/windows_text.h"  // system_message

namespace tessiva {

OsError os_error(std::uint32_t code);
// Uses GetLastError; call it right after the failing call.
OsError last_os_error();

}  // namespace tessiva
