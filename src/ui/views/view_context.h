#pragma once
// What a view gets to work with: the controls and row builders, the
// management core (which holds the settings), the dialogs, the timers and the main
// window operations. Nothing else of the application object.

#include <string>

#include "shell/ports/service_ports.h"

namespace tessiva {

class FamilyControls;
class PlacementController;
class Rows;
class Shell;
class SettingsOperations;

// The main window operations a view may call.
class ViewHost {
public:
    virtual ~ViewHost() = default;
    // The name of the current view.
    virtual const std::string& view() const = 0;
    virtual void show_view(const std::string& name) = 0;
    // Rebuilds the page of the current view.
    virtual void render() = 0;
    // Lays out the current page again after an in-place change.
    virtual void relayout() = 0;
    virtual void notice(const std::string& text) = 0;
    virtual void error(const std::string& text) = 0;
};

struct ViewContext {
    FamilyControls& controls;
    Rows& rows;
    Shell& shell;
    PresetDialogsPort& dialogs;
    TimerPort& timers;
    ViewHost& host;
    SettingsOperations& settings;
    // The placement controller; absent in preview mode.
    PlacementController* assignments = nullptr;
};

}  // namespace tessiva
