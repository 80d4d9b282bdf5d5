#pragma once
// The settings view: every section of the settings document a user can
// change, each control writing through at once (or 350 ms later), and the
// per-section reset.

#include <span>
#include <string>

#include "core/settings/setting_table.h"
#include "shell/settings_views/key_capture.h"
#include "ui/controls/colour_control.h"
#include "ui/views/view.h"
#include "ui/views/view_context.h"

namespace tessiva {

class SettingsOperations;

class SettingsView final : public View {
public:
    explicit SettingsView(ViewContext& context);

    void build(Container& body) override;

    // Puts one section back to its defaults (names as the reset buttons give them).
    void reset_section(const std::string& section);

    // A slider row: caption, setting, unit.
    struct SliderRow {
        const char* caption;
        Setting setting;
        const char* suffix;
    };

    // What the key rows show for the stored binding.
    std::string binding_text(CaptureKind kind) const;

private:
    void appearance(Container& body);
    void key_section(Container& body, CaptureKind kind);
    void keyboard_placement(Container& body);
    void placement_keys_changed();
    void overlay(Container& body);
    void highlight(Container& body);
    void placement(Container& body);
    void behavior(Container& body);
    void licence_and_uninstall(Container& body);
    void shortcuts_changed(bool enabled);
    void slider_rows(Container& card, std::span<const SliderRow> table);
    ColourRow colour_row(Setting setting);

    ViewContext& context_;
    SettingsOperations& operations_;
};

}  // namespace tessiva
