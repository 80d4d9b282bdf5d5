#pragma once
// The text form of the settings file: two-space indentation, one key or
// element per line, non-ASCII text as itself, integers without and integral
// reals with ".0", every real in its shortest form that reads back the same.

#include <string>

#include "core/common/json.h"

namespace tessiva {

// Throws ConversionError for a non-finite number, text that is not valid
// UTF-8, or a value that has no JSON text (binary data).
std::string to_json_text(const Json& document);

// The shortest text that reads back as `value`, with ".0" when it is integral
// and an exponent outside 1e-4 .. 1e16. `value` must be finite.
std::string real_text(double value);
// The same text, appended to `out`.
void append_real(double value, std::string& out);

}  // namespace tessiva
