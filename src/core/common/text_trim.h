#pragma once
// Trimming of white space in UTF-8 text, Unicode spaces included, so that a
// path typed with a no-break space around it counts as the same path.

#include <string_view>

namespace tessiva {

std::string_view trim_white_space(std::string_view utf8);

}  // namespace tessiva
