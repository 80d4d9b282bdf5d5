#pragma once
// The controls of the main window's fixed frame: header, footer and the
// content host the pages live in. Rebuilt only when the theme changes.

#include <string>

#include "ui/controls/container.h"
#include "ui/controls/label.h"
#include "ui/controls/panel.h"
#include "ui/controls/rounded_button.h"
#include "ui/controls/theme_picker.h"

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
