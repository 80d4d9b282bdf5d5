#include "ui/main_window/system_loops.h"

namespace tessiva {

SystemLoops system_loops() {
    SystemLoops loops;
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(GetCurrentThreadId(), &info)) return loops;
    loops.menu = (info.flags & (GUI_INMENUMODE | GUI_POPUPMENUMODE | GUI_SYSTEMMENUMODE)) != 0;
    if (info.flags & GUI_INMOVESIZE) loops.move_size = info.hwndMoveSize;
    return loops;
}

void end_system_loops() {
    const SystemLoops loops = system_loops();
    // EndMenu does nothing without a menu; it is called anyway in case the
    // thread's state did not say so.
    EndMenu();
    // What Windows sends the active window when a box opens during a drag.
    if (loops.move_size) SendMessageW(loops.move_size, WM_CANCELMODE, 0, 0);
}

}  // namespace tessiva
