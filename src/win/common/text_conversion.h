#pragma once
// UTF-8 (the program's own text) <-> UTF-16 (what Win32 takes). The one
// implementation is the core's Windows seam, which the portable layers' own
// Win32 calls use as well.
#include "core/platform/windows_text.h"
