// Lower-casing the way Windows compares file names: the invariant locale's
// lower-case mapping, applied to UTF-16 and converted back to UTF-8.

#include <windows.h>

#include <string>

#include "core/placement/program_key.h"
#include "core/platform/windows_text.h"

namespace tessiva {

std::string lower_invariant(std::string_view utf8) {
    const std::wstring wide = widen(utf8);
    if (wide.empty()) return {};
    const int size = static_cast<int>(wide.size());
    const int needed = LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_LOWERCASE, wide.data(), size,
                                     nullptr, 0, nullptr, nullptr, 0);
    if (needed <= 0) return narrow(wide);
    std::wstring lowered(static_cast<std::size_t>(needed), L'\0');
    const int written = LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_LOWERCASE, wide.data(), size,
                                      lowered.data(), needed, nullptr, nullptr, 0);
    if (written <= 0) return narrow(wide);
    lowered.resize(static_cast<std::size_t>(written));
    return narrow(lowered);
}

}  // namespace tessiva
