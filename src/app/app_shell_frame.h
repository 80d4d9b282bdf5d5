#pragma once
// The controls of the main window's fixed frame: header, footer and the
// content host the pages live in. Rebuilt only when the theme changes.

#include <string>

#include "ui/container.h"
#include "ui/label.h"
#include "ui/panel.h"
#include "ui/rounded_button.h"
#include "ui/theme_picker.h"

namespace tessiva {

struct ShellFrame {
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
};

}  // namespace tessiva
