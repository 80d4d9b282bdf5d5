#pragma once
// A second launch asks the running instance to show its window. Windows only
// lets a process take the foreground when the foreground's owner allows it,
// so the launching process (which the user just started, and which may take
// the foreground) hands that right to the running instance first.

#include <windows.h>

#include <functional>
#include <vector>

namespace tessiva {

// The processes, other than this one, that own a top-level window of this
// class and title (hidden ones included), each once.
std::vector<DWORD> window_owners(const wchar_t* window_class, const wchar_t* title);

// AllowSetForegroundWindow for each process; `allow` is the seam for tests.
void allow_foreground(const std::vector<DWORD>& processes,
                      const std::function<BOOL(DWORD)>& allow = AllowSetForegroundWindow);

}  // namespace tessiva
