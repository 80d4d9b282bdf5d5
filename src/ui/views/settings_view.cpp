/*
 * Builds the settings page as a column of cards, with reset buttons that put a single card back to
 * its defaults. build() runs the section builders in page order; they read the current values from
 * the shell's settings store and attach callbacks that write back to it, so the page has no save
 * step of its own. What lies outside the store, such as registering hot keys or starting with
 * Windows, goes through SettingsOperations, and a changed hot-key switch is stored before the keys
 * are registered again. A reset button hands its section name to reset_section(), which, apart
 * from the theme, resets the stored values, reapplies the gestures and redraws the page.
 */
#include "ui/views/settings_view.h"

#include <memory>

#include "core/common/errors.h"
#include "core/gestures/key_names.h"
#include "core/gestures/placement_keys.h"
#include "core/settings/setting_table.h"
#include "core/settings/settings_document.h"
#include "shell/settings/settings_store.h"
#include "shell/management/shell.h"
#include "shell/settings_views/overflow_choice.h"
#include "ui/controls/colour_control.h"
#include "ui/views/rows.h"
#include "ui/views/settings_operations.h"
#include "ui/views/view_names.h"

namespace tessiva {

namespace {

using SliderRow = SettingsView::SliderRow;

// Row order here is the order on the card. The suffix is the text put after the number, so " px"
// carries its own space and "%" has none. SliderRow keeps bare pointers, which is fine for string
// literals but not for text built at run time.
constexpr SliderRow kOverlaySliders[] = {{"Outline thickness", Setting::overlay_border_width, " px"},
                                         {"Corner rounding", Setting::overlay_corner_radius, " px"},
                                         {"Inside opacity", Setting::overlay_fill_opacity, "%"},
                                         {"Outside opacity", Setting::overlay_shade_opacity, "%"}};

constexpr SliderRow kHighlightSliders[] = {{"Border thickness", Setting::highlight_thickness, " px"},
                                           {"Corner rounding", Setting::highlight_corner_radius, " px"},
                                           {"Glow spread", Setting::highlight_spread, " px"},
                                           {"Glow strength", Setting::highlight_strength, "%"}};

// A caption of a fixed width, so that the key rows line up in columns.
class FixedWidthNode final : public LayoutNode {
public:
    // The wrapped node gets the same fixed width for measuring and placing, and the width offered
    // by the row is ignored. Otherwise a caption could be measured for one width and wrapped at
    // another.
    FixedWidthNode(Widget& widget, int width) : inner_(widget, Align::left), width_(width) {}
    int height_for(int) override { return inner_.height_for(width_); }
    int natural_width(int) override { return width_; }
    void place(int x, int y, int) override { inner_.place(x, y, width_); }

private:
    WidgetNode inner_;
    int width_;
};

}  // namespace

// Both members are references, so the context and the operations it names must outlive the view
// and the callbacks that capture it.
SettingsView::SettingsView(ViewContext& context) : context_(context), operations_(context.settings) {}

// Activation and the three placement kinds hold whole bindings and are passed on as stored. The
// span key and the preset modifier are single keys, wrapped in a one-element list so that the same
// formatter can word them. The last return serves every kind not tested above it, so a new
// CaptureKind needs its own branch or it will show the preset modifier.
std::string SettingsView::binding_text(CaptureKind kind) const {
    const InputConfig& keys = context_.shell.settings().input();
    KeyCapture names(kind);
    if (kind == CaptureKind::activation) return names.binding_text(keys.activation);
    const SettingsStore& store = context_.shell.settings();
    if (kind == CaptureKind::zone_keys) return names.binding_text(store.keys(Setting::zone_keys));
    if (kind == CaptureKind::next_zone) return names.binding_text(store.keys(Setting::next_zone_keys));
    if (kind == CaptureKind::previous_zone) return names.binding_text(store.keys(Setting::previous_zone_keys));
    if (kind == CaptureKind::span) return names.binding_text({keys.span_key});
    return names.binding_text({keys.preset_modifier});
}

// The order of these calls is the order of the cards on the page.
void SettingsView::build(Container& body) {
    body.column.add(context_.rows.label(body, "Settings", "title"), Align::fill);
    appearance(body);
    key_section(body, CaptureKind::activation);
    key_section(body, CaptureKind::preset_modifier);
    overlay(body);
    highlight(body);
    placement(body);
    behavior(body);
    keyboard_placement(body);
    licence_and_uninstall(body);
}

void SettingsView::appearance(Container& body) {
    FamilyControls& c = context_.controls;
    // The name given to the reset button must match a branch in reset_section() letter for letter;
    // an unmatched name does nothing and shows no message.
    Container card = context_.rows.section(body, "Appearance", "", [this] { reset_section("appearance"); });
    std::vector<std::string> themes;
    // Only the names are needed; they come from the interface data, so the picker follows that
    // data. The caption below the picker is fixed text and has to be edited by hand when the
    // themes change.
    for (const auto& [name, value] : c.interface.at("themes").items()) themes.push_back(name);
    card.column.add(c._theme_picker(card, themes, card.background), Align::left, c._px(10));
    card.column.add(context_.rows.label(card, "Light \xC2\xB7 Light Gray \xC2\xB7 Dark \xC2\xB7 Pitch Black / OLED",
                                        "label", true),
                    Align::fill, c._px(6));
}

// Serves two cards: activation gets its own texts and a second row for the span key, and any other
// kind is shown as the preset shortcut.
void SettingsView::key_section(Container& body, CaptureKind kind) {
    FamilyControls& c = context_.controls;
    Rows& rows = context_.rows;
    const bool activation = kind == CaptureKind::activation;
    Container card = rows.section(
        body, activation ? "Drag activation" : "Preset shortcut",
        activation ? "Hold this key or combination while dragging a window. Either input order works. Release it "
                     "to continue a normal drag."
                   : "Hold one key and press a number from 1 to 9. The selected zones briefly fade in and out. "
                     "Ordinary windows stay in place; active Keep rules follow the new layout.",
        [this, activation] { reset_section(activation ? "activation" : "preset_modifier"); });
    // Adds one row with the binding's text and its change button. The helper captures locals by
    // reference and may only run inside this method, while the button's command outlives it and
    // therefore copies the kind and refers to the label itself, which the capture dialog updates.
    // Label and button sit on the same card, so the label must not be removed on its own.
    auto binding_row = [&](CaptureKind shown_kind) {
        auto row = std::make_unique<Row>();
        Label& shown = rows.label(card, binding_text(shown_kind), "body", false, 0, Anchor::left);
        row->add(shown, true, 0, 0, Align::left);
        row->add(c._button(card, "Change\xE2\x80\xA6",
                           [this, shown_kind, &shown] { operations_.capture_binding(shown_kind, shown); }),
                 false, c._px(8));
        card.column.add(std::move(row), c._px(10));
    };
    binding_row(kind);
    if (activation) {
        // The span key sits with the activation it extends.
        card.column.add(rows.label(card,
                                   "Hold this key as well to span zones: press it over the first zone, then move to "
                                   "the last. It does nothing while it is also an activation key.",
                                   "label", true, c._px(520)),
                        Align::fill, c._px(10));
        binding_row(CaptureKind::span);
    }
    if (!activation)
        card.column.add(rows.label(card,
                                   "You can choose keys used elsewhere. A normal typing key may also type or act in "
                                   "the focused app; an existing system shortcut may take priority.",
                                   "label", true, c._px(520)),
                        Align::fill, c._px(8));
}

void SettingsView::keyboard_placement(Container& body) {
    FamilyControls& c = context_.controls;
    Rows& rows = context_.rows;
    Container card = rows.section(
        body, "Keyboard placement",
        "Move the active window into a zone of the selected preset on its display, the same way a drop does.",
        [this] { reset_section("keyboard_placement"); });
    // Takes the current flag and a callback instead of just the setting, because a change must
    // also register or release the hot keys.
    rows.check(card, "Place the active window with these keys",
               context_.shell.settings().flag(Setting::keyboard_placement), [this](bool on) {
                   // Store first: placement_shortcuts() registers what the settings say at that
                   // moment, so the reverse order would act on the old value.
                   context_.shell.settings().set(Setting::keyboard_placement, on);
                   placement_keys_changed();
               });
    // The literal is split before the 9 because a hex escape takes in as many hex digits as follow
    // it: unsplit, \x93 and 9 would be read as the single escape \x939, which does not fit a char.
    const std::pair<const char*, CaptureKind> bindings[] = {{"Zone 1\xE2\x80\x93" "9", CaptureKind::zone_keys},
                                                            {"Next zone", CaptureKind::next_zone},
                                                            {"Previous zone", CaptureKind::previous_zone}};
    // One row per binding. The command copies kind out of the structured binding, a capture that
    // needs C++20, since the loop variable is gone by the time the button is pressed.
    for (const auto& [caption, kind] : bindings) {
        auto row = std::make_unique<Row>();
        // Captions differ in length; giving each the same 120 scaled pixels makes the binding
        // texts start in one column.
        row->add(std::make_unique<FixedWidthNode>(rows.label(card, caption, "body", true, 0, Anchor::left), c._px(120)),
                 false);
        Label& shown = rows.label(card, binding_text(kind), "body", false, 0, Anchor::left);
        row->add(shown, true, 0, 0, Align::left);
        row->add(c._button(card, "Change\xE2\x80\xA6", [this, kind, &shown] { operations_.capture_binding(kind, shown); }),
                 false, c._px(8));
        card.column.add(std::move(row), c._px(8));
    }
    card.column.add(rows.label(card,
                               "Off by default: while on, these combinations no longer reach other apps. Next and "
                               "previous go in reading order, left to right and top to bottom, and wrap around.",
                               "label", true, c._px(520)),
                    Align::fill, c._px(8));
}

// Tells three outcomes apart: no value means there is no event layer, an empty list means that no
// key failed, and only a list with names leads to a notice. The setting stays on even when some
// keys were refused.
void SettingsView::placement_keys_changed() {
    auto failed = operations_.placement_shortcuts();
    if (failed && !failed->empty()) context_.host.notice(unavailable_placement_shortcuts(*failed));
}

// Packs reading, writing, error reporting and the chooser for one setting, so the colour control
// needs no knowledge of the store. The callbacks copy the store pointer and the setting, since
// they run long after this method has returned; the store itself must outlive the row.
ColourRow SettingsView::colour_row(Setting setting) {
    SettingsStore* store = &context_.shell.settings();
    return ColourRow{[store, setting] { return store->text(setting); },
                     [store, setting](const std::string& text) { store->set(setting, text); },
                     [this](const std::string& t) { context_.host.error(t); }, &operations_.colour_chooser()};
}

void SettingsView::overlay(Container& body) {
    FamilyControls& c = context_.controls;
    Rows& rows = context_.rows;
    Container card = rows.section(body, "Zone overlay", "Used during a drag and for the brief preset preview.",
                                  [this] { reset_section("overlay"); });
    const std::pair<const char*, Setting> colours[] = {{"Outline colour", Setting::overlay_border},
                                                       {"Inside colour", Setting::overlay_fill},
                                                       {"Outside colour", Setting::overlay_shade}};
    // The caption is a separate label added before its control, so the two calls must stay in this
    // order to keep each name above its colour.
    for (const auto& [caption, setting] : colours) {
        card.column.add(rows.label(card, caption, "label", false, 0, Anchor::left), Align::fill, c._px(10));
        color_control(c, card, colour_row(setting));
    }
    slider_rows(card, kOverlaySliders);
}

void SettingsView::highlight(Container& body) {
    FamilyControls& c = context_.controls;
    Rows& rows = context_.rows;
    Container card = rows.section(body, "Active window highlight",
                                  "An optional border and glow make the focused window easier to see.",
                                  [this] { reset_section("highlight"); });
    // This form of check() is given the setting itself; the form with a callback is used where
    // switching has a further effect.
    rows.check(card, "Highlight the active window", Setting::highlight_enabled);
    rows.check(card, "Add glow", Setting::highlight_glow);
    // No caption of its own on the card: named for screen readers.
    color_control(c, card, colour_row(Setting::highlight_color)).set_accessible_name("Highlight colour");
    slider_rows(card, kHighlightSliders);
}

// Takes a span so that tables of different lengths can share it; the rows are added in table
// order.
void SettingsView::slider_rows(Container& card, std::span<const SliderRow> table) {
    for (const SliderRow& row : table) context_.rows.slider(card, row.caption, row.setting, row.suffix);
}

void SettingsView::placement(Container& body) {
    FamilyControls& c = context_.controls;
    Rows& rows = context_.rows;
    Shell* shell = &context_.shell;
    SettingsStore* store = &shell->settings();
    Container card = rows.section(body, "New-window placement",
                                  "Remembered destinations take precedence. Other new windows use an empty or "
                                  "least-covered zone. Existing windows are left alone when the app starts.",
                                  [this] { reset_section("placement"); });
    rows.check(card, "Automatically place newly opened windows", Setting::placement_enabled);
    // The list is a snapshot of the layout at build time, and positions in it stand for zones. The
    // stored target is turned into such a position to preselect the entry.
    const std::vector<std::string> choices = overflow_choices(shell->layout());
    const std::size_t chosen = overflow_choice(shell->layout(), store->value(Setting::placement_overflow_target));
    auto row = std::make_unique<Row>();
    row->add(rows.label(card, "When all zones are filled, use", "label", false, c._px(320), Anchor::left), true, 0, 0,
             Align::left);
    // The command needs the box it belongs to, which exists only once made.
    auto made = std::make_shared<RoundedCombobox*>(nullptr);
    // A position past the end of the list means that no entry fits the stored target; the box then
    // starts with an empty text instead of reading outside the vector.
    RoundedCombobox& box = c._combobox(card, chosen < choices.size() ? choices[chosen] : std::string(), choices, 10,
                                       [shell, store, made, choices] {
                                           // Guards a call made before the cell is filled, that
                                           // is, while the box is still being constructed.
                                           if (!*made) return;
                                           const std::string value = (*made)->value();
                                           // Turns the chosen text back into its position: picking
                                           // the third entry gives i = 2, and the target for index
                                           // 2 is stored. A text that equals no entry stores
                                           // nothing. The order of choices must therefore stay the
                                           // order that overflow_target_of_zone() counts in.
                                           for (std::size_t i = 0; i < choices.size(); ++i)
                                               if (choices[i] == value)
                                                   store->set(Setting::placement_overflow_target,
                                                              overflow_target_of_zone(shell->layout(), i));
                                       });
    *made = &box;
    row->add(box, false, c._px(8));
    card.column.add(std::move(row), c._px(5), c._px(5));
    card.column.add(rows.label(card, "Programs can share a zone. No window is closed or minimized to make room.",
                               "label", true, c._px(520)),
                    Align::fill, c._px(4));
    card.column.add(c._button(card, "Manage windows & remembered programs",
                              [this] { context_.host.show_view(view_names::windows); }, true),
                    Align::left, c._px(4));
}

void SettingsView::behavior(Container& body) {
    FamilyControls& c = context_.controls;
    Rows& rows = context_.rows;
    Shell* shell = &context_.shell;
    Container card = rows.section(body, "Behavior", "", [this] { reset_section("behavior"); });
    rows.slider(card, "Editor magnetic tolerance", Setting::snap_tolerance, " px");
    // Switching this needs registration besides storing, hence the callback in place of the plain
    // setting form.
    rows.check(card, "Enable Ctrl + Alt action shortcuts", shell->settings().flag(Setting::shortcuts),
               [this](bool on) { shortcuts_changed(on); });
    card.column.add(rows.label(card, "Space: expand / restore spacing \xC2\xB7 E: editor \xC2\xB7 P: pause / resume",
                               "label", true, c._px(520)),
                    Align::fill, 0, c._px(4));
    rows.check(card, "Show a passing card for preset switches, pause and expand while this window is hidden",
               Setting::on_screen_feedback);
    // Shown only when the shell is native; reset_section() tests the same flag before it touches
    // the startup entry, and the two tests should stay alike.
    if (shell->native)
        rows.check(card, "Start with Windows", operations_.startup_enabled(), [this](bool on) {
            // The registry may refuse the change. The exception is caught here so that it becomes
            // a message and does not leave the control's callback.
            try {
                operations_.startup(on);
            } catch (const OsError& refused) {
                context_.host.error(refused.what());
            }
        });
}

// The same three outcomes as for the placement keys: no value and an empty list are both silent.
void SettingsView::shortcuts_changed(bool enabled) {
    context_.shell.settings().set(Setting::shortcuts, enabled);
    auto failed = operations_.action_shortcuts(enabled);
    if (failed && !failed->empty()) {
        std::string names;
        // The separator is put before each name except the first, so the names A and B give "A, B"
        // with no trailing comma.
        for (const auto& name : *failed) names += (names.empty() ? "" : ", ") + name;
        context_.host.notice("Unavailable Ctrl + Alt shortcuts: " + names);
    }
}

void SettingsView::licence_and_uninstall(Container& body) {
    FamilyControls& c = context_.controls;
    Rows& rows = context_.rows;
    Container licence = rows.section(body, "Licence", "Read the licence and included software notices.");
    licence.column.add(c._button(licence, "View licence", [this] { context_.host.show_view(view_names::licence); }), Align::left,
                       c._px(10));
    Container uninstall = rows.section(body, "Uninstall", "Remove Tessiva using its installer.");
    RoundedButton& button = c._button(uninstall, "Uninstall Tessiva", [this] { operations_.uninstall(); });
    uninstall.column.add(button, Align::left, c._px(10));
    // Without an uninstaller the button stays visible but disabled, with a line saying where it is
    // available. This is checked once, when the page is built.
    if (!operations_.uninstaller_available()) {
        button.set_enabled(false);
        uninstall.column.add(rows.label(uninstall, "Available in the installed app.", "label", true), Align::fill,
                             c._px(6));
    }
}

// The names are matched as plain strings against those the section builders pass. Each branch
// resets its part of the store and, where needed, registers keys again; the steps after the chain
// are shared.
void SettingsView::reset_section(const std::string& section) {
    SettingsStore& store = context_.shell.settings();
    // The theme is read from an empty document, so the user's stored choice plays no part. It is
    // applied through the controls, and the early return skips the gesture setup, redraw and
    // notice below.
    if (section == "appearance") {
        context_.controls.set_theme(text_value(Json::object(), Setting::theme));
        return;
    }
    // Holds a refusal from the startup change until the end, so that the remaining steps still run
    // and the message comes after the notice.
    std::string refused;
    if (section == "behavior") {
        store.reset({Setting::snap_tolerance, Setting::shortcuts, Setting::on_screen_feedback});
        // The argument is a literal, not the setting just reset, so it has to be kept in step with
        // the default of Setting::shortcuts.
        operations_.action_shortcuts(true);  // failures are not reported here
        if (context_.shell.native) {
            try {
                // Start with Windows is not among the settings reset above and has to be switched
                // off separately.
                operations_.startup(false);
            } catch (const OsError& e) {
                refused = e.what();
            }
        }
    } else if (section == "activation") {
        store.reset({Setting::activation, Setting::span_key});
    } else if (section == "preset_modifier") {
        store.reset({Setting::preset_modifier});
    } else if (section == "keyboard_placement") {
        store.reset({Setting::keyboard_placement, Setting::zone_keys, Setting::next_zone_keys,
                     Setting::previous_zone_keys});
        // Must follow the reset, because the registration reads the stored settings.
        operations_.placement_shortcuts();  // off again: nothing to register
    } else if (section == "overlay") {
        store.reset(SettingGroup::overlay);
    } else if (section == "highlight") {
        store.reset(SettingGroup::highlight);
    } else if (section == "placement") {
        store.reset(SettingGroup::placement);
    } else {
        return;
    }
    // Runs after the store is reset, so the gestures are set up from the default values. The
    // binding texts were fixed when the page was built, and the redraw lets them be read anew.
    context_.shell.configure_gestures();
    context_.host.render();
    context_.host.notice("This section was reset to defaults.");
    if (!refused.empty()) context_.host.error(refused);
}

}  // namespace tessiva
