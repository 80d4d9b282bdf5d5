#pragma once
// The themed-control factory the application object derives from: the
// palette of the current theme, _px and _font, and the controls every view
// is built from. Controls take the palette as it is when they are made.

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "core/common/json.h"
#include "ui/controls/container.h"
#include "ui/controls/palette.h"
#include "ui/controls/check_button.h"
#include "ui/controls/label.h"
#include "ui/controls/rounded_field.h"
#include "ui/controls/slider.h"
#include "ui/controls/rounded_button.h"
#include "ui/controls/rounded_card.h"
#include "ui/controls/theme_picker.h"
#include "ui/controls/ui_context.h"

namespace tessiva {

class FamilyControls {
public:
    FamilyControls(HINSTANCE instance, Json interface_description, UiHost& host);
    virtual ~FamilyControls() = default;

    // The parsed interface description; read only.
    const Json interface;
    // The current theme name; palette() reads it.
    std::string theme;
    // The whole theme object of the current theme.
    Json colors;

    // The six palette values and colors from interface.themes[theme].
    void palette();
    const Palette& palette_values() const { return ui_.palette; }

    double ui_scale() const { return ui_.ui_scale; }
    void set_ui_scale(double scale) { ui_.ui_scale = scale < 1 ? 1 : scale; }

    int _px(double value) const { return ui_.px(value); }
    FontSpec _font(const std::string& role = "body", bool bold = false) const { return ui_.font_spec(role, bold); }

    void _show_tooltip(HWND control, const std::string& label) { ui_.show_tooltip(control, label); }
    void _hide_tooltip() { ui_.hide_tooltip(); }

    // Packs a card into the parent; returns the container for its content.
    Container _rounded_card(Container& parent);
    ThemePicker& _theme_picker(Container& parent, const std::vector<std::string>& themes,
                               const std::string& background = "");
    RoundedButton& _button(Container& parent, const std::string& text, std::function<void()> command,
                           bool plain = false, bool compact = false);

    // Entries and combo boxes: the page colour inside, so they look
    // recessed on a card. Not yet placed.
    RoundedEntry& _entry(Container& parent, const std::string& text, int width = 8);
    RoundedCombobox& _combobox(Container& parent, const std::string& value, const std::vector<std::string>& values,
                               int width = 20, std::function<void()> command = nullptr);
    CheckButton& _check(Container& parent, const std::string& text, bool value, std::function<void(bool)> command);
    Slider& _scale(Container& parent, double value, double from, double to, std::function<void(double)> command);

    virtual void set_theme(const std::string& theme) = 0;

    UiContext& ui() { return ui_; }

protected:
    UiContext ui_;
};

}  // namespace tessiva
