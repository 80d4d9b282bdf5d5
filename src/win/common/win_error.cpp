/*
 * Both functions pair a code with system_message's text; last_os_error reads GetLastError first.
 */
#include "win/common/win_error.h"

#include <windows.h>

namespace tessiva {

OsError os_error(std::uint32_t code) { return OsError(code, system_message(code)); }

OsError last_os_error() { return os_error(GetLastError()); }

}  // namespace tessiva
