#pragma once
// The main window's fixed frame: header with the theme picker, footer with
// Quit, Home, Guide and Settings, and the content host the pages live in.
// Made again only when the theme (or the scale) changes.

#include <functional>
#include <memory>
#include <vector>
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

    // Takes on the current theme in place: its windows are kept where they
    // can be and drawn in the new colours, and the content host with the
    // pages in it stays. False when the content host could not be kept.
    bool restyle();
    // Windows the restyle did not take, kept until the current message is done.
    bool has_leftovers() const { return !leftovers_.empty(); }
    void drop_leftovers() { leftovers_.clear(); }

    // Fills a client area of width x height; Home shows only off the home view.
    void layout(int width, int height, bool show_home);

    std::string theme;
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
    void build(HWND parent, bool visible);

    FamilyControls& controls_;
    FrameActions actions_;
    std::vector<std::unique_ptr<Widget>> leftovers_;
};

}  // namespace tessiva
