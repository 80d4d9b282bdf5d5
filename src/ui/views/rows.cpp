/*
 * Builds the rows that views stack down a container: each builder makes its controls on the
 * container's window and, except for the bare label, adds them to the container's column before
 * returning. The overloads that take a Setting read the current value from the attached store and
 * hand the plain overloads a command that writes changes back, so attach must come before them.
 * Handlers capture the store, the host or a label rather than the Rows object, because with_anchor
 * returns copies that may be gone when a handler runs.
 */
#include "ui/views/rows.h"

#include <cstdio>
#include <stdexcept>

#include "core/layout/geometry.h"
#include "shell/settings/settings_store.h"

namespace tessiva {

Label& Rows::label(Container& p, const std::string& text, const std::string& role, bool muted, int wrap,
                   std::optional<Anchor> anchor) {
    const Palette& palette = controls_.palette_values();
    LabelStyle style;
    style.foreground = muted ? palette.MUTED : palette.FG;
    style.background = p.background;
    style.font = controls_._font(role, role == "title");
    style.wrap = wrap;
    // An anchor named by the call wins over the anchor of these rows, so a row can pin its caption
    // left even when with_anchor centres the rest.
    style.anchor = anchor.value_or(anchor_);
    return p.store.make<Label>(controls_.ui(), p.window, text, style);
}

Container Rows::section(Container& p, const std::string& title, const std::string& description,
                        std::function<void()> reset) {
    p.column.add(std::make_unique<SpacerNode>(controls_._px(16)));
    Container card = controls_._rounded_card(p);
    auto row = std::make_unique<Row>();
    // Centred on the home view by the rule of label; only "Presets" stands at the left there.
    Label& heading = label(card, title, "heading");
    row->add(heading, true);
    // An empty function means the card gets no reset button, so the heading has the row to itself.
    if (reset) {
        RoundedButton& button = controls_._button(card, "Reset defaults", std::move(reset), true, true);
        row->add(button, false);
    }
    card.column.add(std::move(row));
    if (!description.empty()) {
        Label& text = label(card, description, "label", true, controls_._px(520));
        card.column.add(text, Align::fill, controls_._px(4));
    }
    return card;
}

CheckButton& Rows::check(Container& p, const std::string& text, bool value, std::function<void(bool)> command) {
    CheckButton& box = controls_._check(p, text, value, std::move(command));
    p.column.add(box, Align::fill, controls_._px(5), controls_._px(5));
    return box;
}

SettingsStore& Rows::settings() const {
    // Reached when a row bound to a Setting is built before attach; the plain overloads work
    // without it.
    if (!settings_) throw std::logic_error("The rows are not bound to the settings.");
    return *settings_;
}

CheckButton& Rows::check(Container& p, const std::string& text, Setting setting) {
    // The pointer is taken here so that the command below does not need this Rows object later.
    SettingsStore* store = &settings();
    return check(p, text, store->flag(setting), [store, setting](bool on) { store->set(setting, on); });
}

Slider& Rows::slider(Container& p, const std::string& caption, Setting setting, const std::string& suffix) {
    SettingsStore* store = &settings();
    const SettingSpec& spec = spec_of(setting);
    // A positive control_high shortens or extends the slider without touching the setting's own
    // limit: with high 100 and control_high 40 the slider ends at 40, with control_high 0 it ends
    // at 100.
    return slider(p, caption, store->whole(setting), spec.low, spec.control_high > 0 ? spec.control_high : spec.high,
                  [store, setting](int value) { store->set(setting, value); }, suffix);
}

RoundedEntry& Rows::field(Container& p, const std::string& caption, const std::string& value, int width) {
    auto row = std::make_unique<Row>();
    row->add(label(p, caption, "label", false, controls_._px(320), Anchor::left), true);
    RoundedEntry& entry = controls_._entry(p, value, width);
    entry.set_accessible_name(caption);
    row->add(entry, false, controls_._px(8));
    p.column.add(std::move(row), controls_._px(5), controls_._px(5));
    return entry;
}

std::string Rows::slider_text(double value, const std::string& suffix) {
    char buffer[64];
    // With %g a value of 12.0 gives "12" and 0.5 gives "0.5", so whole settings show no decimals.
    std::snprintf(buffer, sizeof buffer, "%g", value);
    return buffer + suffix;
}

Slider& Rows::slider(Container& p, const std::string& caption, double value, double low, double high,
                     std::function<void(int)> command, const std::string& suffix) {
    auto row = std::make_unique<Row>();
    row->add(label(p, caption, "label", false, 0, Anchor::left), true);
    Label& shown = label(p, slider_text(value, suffix), "label", true, 0, Anchor::right);
    row->add(shown, false);
    p.column.add(std::move(row), controls_._px(12), controls_._px(4));
    ViewHost& host = host_;
    Slider& scale = controls_._scale(p, value, low, high, [&host, &shown, suffix, command](double position) {
        // Ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. The label and the command
        // both get this one rounded value.
        int whole = static_cast<int>(round_half_even(position));
        shown.set_text(std::to_string(whole) + suffix);
        // A longer value needs room the row did not give it.
        if (shown.natural(1 << 16).width > shown.width()) host.relayout();
        if (command) command(whole);
    });
    // Read as the row shows it: the caption, then the whole value and its suffix.
    scale.set_accessible_name(caption);
    // Rounds the same way as the handler above, so the value read out matches the one in the row.
    scale.set_value_text([suffix](double position) {
        return std::to_string(static_cast<int>(round_half_even(position))) + suffix;
    });
    p.column.add(scale, Align::fill);
    return scale;
}

}  // namespace tessiva
