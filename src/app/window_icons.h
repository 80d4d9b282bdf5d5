#pragma once
// The program's icon as Windows icons of a given size, drawn at run time.

#include "win/common/win_handles.h"

namespace tessiva {

// Null when Windows refuses the bitmaps.
UniqueIcon make_icon(int size);

}  // namespace tessiva
