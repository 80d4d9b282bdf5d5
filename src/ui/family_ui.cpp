/*
 * Makes the themed cards, buttons and theme picker out of the interface description, with sizes
 * from its geometry section and colours from the current palette. palette() must run after a theme
 * change and before new controls are made, because the factory methods read ui_.palette at that
 * moment. Widgets go into the parent's store; a card also joins the parent's column, while buttons
 * and the picker are only returned, so the caller has to place them.
 */
#include "ui/family_ui.h"

#include "core/errors.h"

namespace tessiva {

namespace {

double geometry(const Json& interface, const char* key) {
    // Each step is checked before the value is read, so a missing section, a missing key or a
    // value that is no number ends in an error naming the key.
    auto g = interface.find("geometry");
    if (g == interface.end() || !g->is_object() || !g->contains(key) || !(*g)[key].is_number())
        throw ConversionError(std::string("The interface file lacks geometry.") + key + ".");
    return (*g)[key].get<double>();
}

}  // namespace

FamilyControls::FamilyControls(HINSTANCE instance, Json interface_description, UiHost& host)
    : interface(std::move(interface_description)), ui_(instance, interface, host) {}

void FamilyControls::palette() {
    ui_.palette = palette_of(interface, theme);
    colors = interface.at("themes").at(theme);
}

Container FamilyControls::_rounded_card(Container& parent) {
    auto& card = parent.store.make<RoundedCard>(ui_, parent.window, parent.background, ui_.palette.CARD,
                                                ui_.palette.BORDER, _px(geometry(interface, "cardRadius")), _px(20));
    parent.column.add(std::make_unique<CardNode>(card));
    return Container{card.hwnd(), ui_.palette.CARD, card.content(), parent.store};
}

ThemePicker& FamilyControls::_theme_picker(Container& parent, const std::vector<std::string>& themes,
                                           const std::string& background) {
    return parent.store.make<ThemePicker>(ui_, parent.window, themes, theme,
                                          background.empty() ? ui_.palette.BG : background,
                                          [this](const std::string& t) { set_theme(t); });
}

RoundedButton& FamilyControls::_button(Container& parent, const std::string& text, std::function<void()> command,
                                       bool plain, bool compact) {
    const Palette& p = ui_.palette;
    ButtonStyle style;
    // A plain button takes the parent's background for surface and edge, so only its text stands
    // out until the hover colour appears.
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

}  // namespace tessiva
