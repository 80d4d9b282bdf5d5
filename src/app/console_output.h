#pragma once
// Text output for a GUI-subsystem program: to the inherited standard handles
// when there are any, else to the console of the parent process.
#include <string>

namespace tessiva {
void write_stdout(const std::string& utf8);
void write_stderr(const std::string& utf8);
}  // namespace tessiva
