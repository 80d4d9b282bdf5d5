#pragma once
// The main window's fixed frame: header with the theme picker, footer with
// Quit, Home, Guide and Settings, and the content host the pages live in.
// Made again only when the theme (or the scale) changes.

#include <functional>
#include <string>

#include "ui/controls/control_factory.h"
#include "ui/controls/panel.h"

namespace tessiva {

struct FrameActions {
    std::function<void()> quit;
    std::function<void(const std::string& view)> show_view;
};

class Frame {
public:
    // Made hidden inside parent, in the palette of the current theme.
    Frame(FamilyControls& controls, HWND parent, const FrameActions& actions);
    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;

    // Fills a client area of width x height; Home shows only off the home view.
    void layout(int width, int height, bool show_home);

    const std::string theme;
    WidgetStore store;
    Panel* root = nullptr;
    Panel* content = nullptr;
    Panel* header_line = nullptr;
    Panel* footer_line = nullptr;
    ThemePicker* picker = nullptr;
    RoundedButton* quit = nullptr;
    RoundedButton* guide = nullptr;
    Label* dot = nullptr;
    RoundedButton* settings = nullptr;
    RoundedButton* home = nullptr;

private:
    FamilyControls& controls_;
};

}  // namespace tessiva
