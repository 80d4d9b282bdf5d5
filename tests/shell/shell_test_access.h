#pragma once
// The few pieces of Shell state that tests set directly to stage a situation
// no operation produces on its own (a flag without its side effects, a
// placement record dropped behind the controller's back).

#include <optional>

#include "shell/management/shell.h"

namespace tessiva {

struct ShellTestAccess {
    static bool& paused(Shell& shell) { return shell.paused_; }
    static bool& editor_pending(Shell& shell) { return shell.editor_pending_; }
    static std::optional<WindowHandle>& dragging(Shell& shell) { return shell.dragging_; }
    static OrderedMap<WindowHandle, PlacementRecord>& placements(Shell& shell) { return shell.placements_; }
    static OrderedMap<WindowHandle, Rect>& managed(Shell& shell) { return shell.managed_; }
};

}  // namespace tessiva
