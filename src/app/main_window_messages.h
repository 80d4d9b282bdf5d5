#pragma once
// The private messages of the main window.

#include <windows.h>

namespace tessiva {

// Destroys the pages and frames replaced by the last render.
constexpr UINT kRetireMessage = WM_APP + 1;
// Shows the errors that escaped interface callbacks.
constexpr UINT kShowErrorsMessage = WM_APP + 2;

}  // namespace tessiva
