#pragma once
// SHA-256 of a file read through a handle the caller already holds.

#include <windows.h>

#include <string>

namespace tessiva {

// Lower-case hexadecimal SHA-256 of everything from the handle's position to
// the end, read in 1 MiB chunks; empty when a read or the hash fails.
std::string sha256_of(HANDLE file);

}  // namespace tessiva
