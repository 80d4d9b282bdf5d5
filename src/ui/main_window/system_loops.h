#pragma once
// Windows runs message loops of its own on the UI thread: for a menu (the
// system menu, a menu mode entered from the keyboard) and for moving or
// sizing a window. They dispatch this program's timers, so the tick can ask
// to quit from inside one, but a menu loop takes a posted quit off the queue
// without ending and a move/size loop ends on it without posting it again.
// Quitting therefore ends them itself.

#include <windows.h>

namespace tessiva {

// The menu and move/size loops running on this thread.
struct SystemLoops {
    bool menu = false;
    HWND move_size = nullptr;  // the window being moved or sized
};
SystemLoops system_loops();

// Ends the menu and the move/size loop of this thread, if any runs.
void end_system_loops();

}  // namespace tessiva
