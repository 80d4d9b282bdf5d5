/*
 * Turns the interface description and the current theme into ready-made controls. palette() copies
 * the theme's colours into ui_, and the builders style their controls from there, add sizes from
 * the geometry object and let the parent's store make the widget. Since the values are read at
 * that moment, palette() has to run after theme changes and before the controls are built. Only
 * the card is also added to the parent's column; the other builders leave placement to their
 * caller.
 */
#include "ui/controls/control_factory.h"

#include "core/common/errors.h"

namespace tessiva {

namespace {

// A missing or non-numeric entry throws here, before the control that needs the size is made.
double geometry(const Json& interface, const char* key) {
    auto g = interface.find("geometry");
    if (g == interface.end() || !g->is_object() || !g->contains(key) || !(*g)[key].is_number())
        throw ConversionError(std::string("The interface file lacks geometry.") + key + ".");
    return (*g)[key].get<double>();
}

}  // namespace

// interface is declared before ui_, so it is already filled when ui_ is built from it. ui_ must
// get the member, as the parameter has been moved from by then.
FamilyControls::FamilyControls(HINSTANCE instance, Json interface_description, UiHost& host)
    : interface(std::move(interface_description)), ui_(instance, interface, host) {}

void FamilyControls::palette() {
    // palette_of runs first and throws for an unknown theme, in which case both the old palette
    // and colors are still unchanged.
    ui_.palette = palette_of(interface, theme);
    colors = interface.at("themes").at(theme);
}

Container FamilyControls::_rounded_card(Container& parent) {
    auto& card = parent.store.make<RoundedCard>(ui_, parent.window, parent.background, ui_.palette.CARD,
                                                ui_.palette.BORDER, _px(geometry(interface, "cardRadius")), _px(20));
    parent.column.add(std::make_unique<CardNode>(card));
    // The container pairs the card's own window and column with the parent's store, so content
    // made through it comes after the card there and is destroyed before it.
    return Container{card.hwnd(), ui_.palette.CARD, card.content(), parent.store};
}

ThemePicker& FamilyControls::_theme_picker(Container& parent, const std::vector<std::string>& themes,
                                           const std::string& background) {
    // The callback captures this, so the picker must not outlive the factory.
    return parent.store.make<ThemePicker>(ui_, parent.window, themes, theme,
                                          background.empty() ? ui_.palette.BG : background,
                                          [this](const std::string& t) { set_theme(t); });
}

RoundedButton& FamilyControls::_button(Container& parent, const std::string& text, std::function<void()> command,
                                       bool plain, bool compact) {
    const Palette& p = ui_.palette;
    ButtonStyle style;
    // A plain button takes the parent's background for both surface and edge, so the two blend
    // into what lies around it.
    style.surface = plain ? parent.background : p.CARD;
    style.backdrop = parent.background;
    style.edge = plain ? parent.background : p.BORDER;
    style.foreground = p.FG;
    style.hover = p.CARD_HI;
    style.disabled_foreground = p.MUTED;
    style.radius = _px(geometry(interface, "buttonRadius"));
    style.height = _px(geometry(interface, "controlHeight"));
    style.horizontal_padding = compact ? _px(12) : _px(24);
    style.minimum_width = compact ? _px(30) : _px(40);
    style.font = ui_.font_spec("label", false, plain);
    return parent.store.make<RoundedButton>(ui_, parent.window, text, std::move(command), style);
}

namespace {

FieldStyle field_style(FamilyControls& f, const Container& parent) {
    const Palette& p = f.palette_values();
    FieldStyle style;
    style.surface = p.BG;
    style.backdrop = parent.background;
    style.edge = p.BORDER;
    style.foreground = p.FG;
    style.radius = f._px(geometry(f.interface, "buttonRadius"));
    style.height = f._px(geometry(f.interface, "controlHeight"));
    style.font = f.ui().font_spec("label");
    return style;
}

}  // namespace

RoundedEntry& FamilyControls::_entry(Container& parent, const std::string& text, int width) {
    return parent.store.make<RoundedEntry>(ui_, parent.window, text, field_style(*this, parent), width);
}

RoundedCombobox& FamilyControls::_combobox(Container& parent, const std::string& value,
                                           const std::vector<std::string>& values, int width,
                                           std::function<void()> command) {
    return parent.store.make<RoundedCombobox>(ui_, parent.window, value, values, field_style(*this, parent), width,
                                              std::move(command));
}

CheckButton& FamilyControls::_check(Container& parent, const std::string& text, bool value,
                                    std::function<void(bool)> command) {
    CheckStyle style;
    style.background = parent.background;
    style.foreground = ui_.palette.FG;
    style.font = ui_.font_spec("label");
    style.padding = _px(8);
    style.minimum_wrap = _px(100);
    style.wrap_margin = _px(48);
    return parent.store.make<CheckButton>(ui_, parent.window, text, value, style,
                                          ui_.check_bitmaps(parent.background), std::move(command));
}

Slider& FamilyControls::_scale(Container& parent, double value, double from, double to,
                               std::function<void(double)> command) {
    return parent.store.make<Slider>(ui_, parent.window, value, from, to, parent.background,
                                     ui_.slider_look(parent.background), std::move(command));
}

}  // namespace tessiva
