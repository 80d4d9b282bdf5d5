#pragma once
// The row builders every view and dialog uses: labels, section cards, check
// boxes, captioned entries and sliders, all on the container's background.

#include <functional>
#include <optional>
#include <string>

#include "core/settings/setting_table.h"
#include "ui/controls/control_factory.h"
#include "ui/views/view_context.h"

namespace tessiva {

class SettingsStore;

class Rows {
public:
    Rows(FamilyControls& controls, ViewHost& host) : controls_(controls), host_(host) {}

    // The settings the bound rows show and change.
    void attach(SettingsStore& settings) { settings_ = &settings; }
    // The same builders with labels anchored at `anchor` unless a call names one.
    Rows with_anchor(Anchor anchor) const {
        Rows copy = *this;
        copy.anchor_ = anchor;
        return copy;
    }

    // Not placed. Anchored as these rows anchor labels (at the left unless
    // made with with_anchor), unless an anchor is given.
    Label& label(Container& p, const std::string& text, const std::string& role = "body", bool muted = false,
                 int wrap = 0, std::optional<Anchor> anchor = std::nullopt);
    // A spacer and a card with its title (and a "Reset defaults" button when
    // reset is given); returns the card's content container.
    Container section(Container& p, const std::string& title, const std::string& description = "",
                      std::function<void()> reset = nullptr);
    // A check box placed full width; command gets the new value.
    CheckButton& check(Container& p, const std::string& text, bool value, std::function<void(bool)> command);
    // A check box showing a flag setting; a change is stored through the settings.
    CheckButton& check(Container& p, const std::string& text, Setting setting);
    // A slider over a whole-number setting's range; a change is stored through the settings.
    Slider& slider(Container& p, const std::string& caption, Setting setting, const std::string& suffix = "");
    // A caption with an entry at the right holding the value.
    RoundedEntry& field(Container& p, const std::string& caption, const std::string& value, int width = 8);
    // A caption and its value above a full-width slider; command gets the
    // position rounded to an integer (ties to even).
    Slider& slider(Container& p, const std::string& caption, double value, double low, double high,
                   std::function<void(int)> command, const std::string& suffix = "");
    // The text a slider row shows for a value: general number format (six
    // significant digits, no trailing zeros) and the suffix.
    static std::string slider_text(double value, const std::string& suffix);

private:
    SettingsStore& settings() const;

    FamilyControls& controls_;
    ViewHost& host_;
    SettingsStore* settings_ = nullptr;
    Anchor anchor_ = Anchor::left;
};

}  // namespace tessiva
