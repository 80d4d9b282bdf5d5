/*
 * Builds the settings page as a run of cards and writes changes straight into the shell's
 * configuration. Controls take their first value from the configuration with a fallback for
 * missing entries, and their actions look the setting up again when they run, then save at once or
 * later. Overlay changes also reconfigure the gestures. Anything that touches the system, such as
 * startup, shortcuts and uninstalling, goes through the operations object. The section resets
 * share reset_section, which puts defaults back and renders the page again.
 */
#include "ui/views/settings_view.h"

#include <memory>

#include "core/common/errors.h"
#include "core/gestures/key_names.h"
#include "core/settings/settings_document.h"
#include "shell/management/shell.h"
#include "shell/settings_views/overflow_choice.h"
#include "ui/controls/colour_control.h"
#include "ui/views/rows.h"
#include "ui/views/settings_operations.h"

namespace tessiva {

namespace {

std::vector<int> key_codes(const Json& list) {
    // Entries that are not integers are skipped, so [1, "x", 2] gives 1 and 2; something other
    // than a list gives an empty result.
    std::vector<int> out;
    if (list.is_array())
        for (const auto& v : list)
            if (v.is_number_integer()) out.push_back(v.get<int>());
    return out;
}

double number_or(const Json& object, const char* key, double fallback) {
    const auto it = object.find(key);
    // A number stored as text gives the fallback. The value is not limited to the slider's range
    // here.
    return it != object.end() && it->is_number() ? it->get<double>() : fallback;
}

using SliderRow = SettingsView::SliderRow;

// The numbers are the lowest value, the highest and the fallback for a missing or non-numeric
// setting: corner rounding runs from 0 to 32 and starts at 8 when nothing is stored.
constexpr SliderRow kOverlaySliders[] = {{"Outline thickness", "border_width", 1, 8, 1, " px"},
                                         {"Corner rounding", "corner_radius", 0, 32, 8, " px"},
                                         {"Inside opacity", "fill_opacity", 0, 100, 20, "%"},
                                         {"Outside opacity", "shade_opacity", 0, 100, 50, "%"}};

// The same columns as above. The keys belong to the highlight object, so corner_radius here is
// separate from the one of the overlay.
constexpr SliderRow kHighlightSliders[] = {{"Border thickness", "thickness", 1, 20, 1, " px"},
                                           {"Corner rounding", "corner_radius", 0, 32, 8, " px"},
                                           {"Glow spread", "spread", 0, 60, 12, " px"},
                                           {"Glow strength", "strength", 0, 100, 65, "%"}};

// The settings object under `key`, made an object when it is not one.
Json& settings_object(Json& config, const char* key) {
    // Indexing inserts null for a missing key, which the next line turns into an empty object. A
    // stored value of another type is replaced and lost. The reference points into the
    // configuration, so it is meant for immediate use.
    Json& object = config[key];
    if (!object.is_object()) object = Json::object();
    return object;
}

}  // namespace

// Both references are kept for the life of the view and used by the controls' actions, so the
// context must outlive them.
SettingsView::SettingsView(ViewContext& context) : context_(context), operations_(context.settings) {}

std::string SettingsView::binding_text(CaptureKind kind) const {
    const Json& config = context_.shell.config;
    KeyCapture names(kind);
    // Activation is stored as a list of key codes, the preset modifier as a single one, which is
    // wrapped in a list below so that both use the same naming.
    if (kind == CaptureKind::activation)
        return names.binding_text(key_codes(config.value("activation", Json::array())));
    // Asking for a Json and not an int lets a value of the wrong type through to the test below,
    // where it becomes 18; asking for an int would throw on a text.
    const Json modifier = config.value("preset_modifier", Json(18));
    return names.binding_text({modifier.is_number_integer() ? modifier.get<int>() : 18});
}

void SettingsView::build(Container& body) {
    body.column.add(context_.rows.label(body, "Settings", "title"), Align::fill);
    appearance(body);
    key_section(body, CaptureKind::activation);
    key_section(body, CaptureKind::preset_modifier);
    overlay(body);
    highlight(body);
    placement(body);
    behavior(body);
    licence_and_uninstall(body);
}

void SettingsView::appearance(Container& body) {
    FamilyControls& c = context_.controls;
    Container card = context_.rows.section(body, "Appearance", "", [this] { reset_section("appearance"); });
    std::vector<std::string> themes;
    // The keys are the theme names the picker offers; the values are not used. A missing "themes"
    // entry throws here.
    for (const auto& [name, value] : c.interface.at("themes").items()) themes.push_back(name);
    card.column.add(c._theme_picker(card, themes, card.background), Align::left, c._px(10));
    card.column.add(context_.rows.label(card, "Light \xC2\xB7 Light Gray \xC2\xB7 Dark \xC2\xB7 Pitch Black / OLED",
                                        "label", true),
                    Align::fill, c._px(6));
}

void SettingsView::key_section(Container& body, CaptureKind kind) {
    FamilyControls& c = context_.controls;
    Rows& rows = context_.rows;
    // One builder serves both key cards; this decides the texts, the section to reset and the
    // extra warning.
    const bool activation = kind == CaptureKind::activation;
    Container card = rows.section(
        body, activation ? "Drag activation" : "Preset shortcut",
        activation ? "Hold this key or combination while dragging a window. Either input order works. Release it "
                     "to continue a normal drag."
                   : "Hold one key and press a number from 1 to 9. The selected zones briefly fade in and out. "
                     "Ordinary windows stay in place; active Keep rules follow the new layout.",
        [this, activation] { reset_section(activation ? "activation" : "preset_modifier"); });
    auto row = std::make_unique<Row>();
    // The capture dialog writes the new binding into this label, so the page is not rebuilt. The
    // button's action holds it by reference, and the label must therefore live as long as the
    // button.
    Label& shown = rows.label(card, binding_text(kind), "body", false, 0, Anchor::left);
    row->add(shown, true, 0, 0, Align::left);
    row->add(c._button(card, "Change\xE2\x80\xA6", [this, kind, &shown] { operations_.capture_binding(kind, shown); }),
             false, c._px(8));
    card.column.add(std::move(row), c._px(10));
    if (!activation)
        card.column.add(rows.label(card,
                                   "You can choose keys used elsewhere. A normal typing key may also type or act in "
                                   "the focused app; an existing system shortcut may take priority.",
                                   "label", true, c._px(520)),
                        Align::fill, c._px(8));
}

void SettingsView::overlay(Container& body) {
    FamilyControls& c = context_.controls;
    Rows& rows = context_.rows;
    Shell* shell = &context_.shell;
    Container card = rows.section(body, "Zone overlay", "Used during a drag and for the brief preset preview.",
                                  [this] { reset_section("overlay"); });
    // A function and not a reference: the colour rows fetch the object at the time of use and so
    // find the current one after a reset.
    auto object = [shell]() -> Json& { return settings_object(shell->config, "overlay"); };
    auto saved = [shell] {
        // Saved before the gestures are configured again, since the overlay is drawn during a drag
        // and must pick up the new style.
        shell->save();
        shell->configure_gestures();
    };
    const std::pair<const char*, const char*> colours[] = {
        {"Outline colour", "border"}, {"Inside colour", "fill"}, {"Outside colour", "shade"}};
    // The three rows share object and saved and differ in the key they edit: border, fill or
    // shade.
    for (const auto& [caption, key] : colours) {
        card.column.add(rows.label(card, caption, "label", false, 0, Anchor::left), Align::fill, c._px(10));
        color_control(c, card, ColourRow{object, key, saved, [this](const std::string& t) { context_.host.error(t); },
                                         &operations_.colour_chooser()});
    }
    // The flag makes the sliders configure the gestures too, as the colours do.
    slider_rows(card, "overlay", kOverlaySliders, true);
}

void SettingsView::highlight(Container& body) {
    FamilyControls& c = context_.controls;
    Rows& rows = context_.rows;
    Shell* shell = &context_.shell;
    Container card = rows.section(body, "Active window highlight",
                                  "An optional border and glow make the focused window easier to see.",
                                  [this] { reset_section("highlight"); });
    auto object = [shell]() -> Json& { return settings_object(shell->config, "highlight"); };
    // Used for the first values during this call and not kept by the actions, which call object()
    // again.
    const Json& style = object();
    // Read as Json and judged by truthy, so a stored value that is not a boolean does not throw as
    // a typed read would.
    rows.check(card, "Highlight the active window", truthy(style.value("enabled", Json(false))),
               [shell, object](bool on) {
                   object()["enabled"] = on;
                   // The switches and sliders of this card save later, while a colour choice below
                   // saves at once.
                   shell->save_later();
               });
    rows.check(card, "Add glow", truthy(style.value("glow", Json(false))), [shell, object](bool on) {
        object()["glow"] = on;
        shell->save_later();
    });
    color_control(c, card, ColourRow{object, "color", [shell] { shell->save(); },
                                     [this](const std::string& t) { context_.host.error(t); },
                                     &operations_.colour_chooser()});
    // The highlight plays no part in dragging, so the gestures are left as they are.
    slider_rows(card, "highlight", kHighlightSliders, false);
}

void SettingsView::slider_rows(Container& card, const char* object_key, std::span<const SliderRow> table,
                               bool and_gestures) {
    Shell* shell = &context_.shell;
    const std::string name = object_key;
    // A copy, good for the starting positions. The actions write to the live object instead, as a
    // change made to this copy would be lost.
    const Json style = settings_object(shell->config, object_key);
    for (const SliderRow& row : table) {
        // The action keeps its own copies of the key and the object's name, so it does not depend
        // on the table row or the caller's pointer.
        const std::string key = row.key;
        context_.rows.slider(card, row.caption, number_or(style, row.key, row.fallback), row.low, row.high,
                             [shell, name, key, and_gestures](int value) {
                                 // Looked up at each change, which also creates the object again
                                 // if it has vanished or has another type.
                                 settings_object(shell->config, name.c_str())[key] = value;
                                 shell->save_later();
                                 // Runs after the value is stored, so the gestures see the new
                                 // number.
                                 if (and_gestures) shell->configure_gestures();
                             },
                             row.suffix);
    }
}

void SettingsView::placement(Container& body) {
    FamilyControls& c = context_.controls;
    Rows& rows = context_.rows;
    Shell* shell = &context_.shell;
    Container card = rows.section(body, "New-window placement",
                                  "Remembered destinations take precedence. Other new windows use an empty or "
                                  "least-covered zone. Existing windows are left alone when the app starts.",
                                  [this] { reset_section("placement"); });
    auto object = [shell]() -> Json& { return settings_object(shell->config, "placement"); };
    // On when nothing is stored, unlike the highlight switches, which start off.
    rows.check(card, "Automatically place newly opened windows", truthy(object().value("enabled", Json(true))),
               [shell, object](bool on) {
                   object()["enabled"] = on;
                   shell->save();
               });
    // Made from the layout in use now; entry i stands for zone i, which the action below relies
    // on.
    const std::vector<std::string> choices = overflow_choices(shell->layout());
    // The stored target is a position, so it is matched to a zone of this layout. Without one, the
    // position 0.25, 0.25 is used.
    const std::size_t chosen =
        overflow_choice(shell->layout(), object().value("overflow_target", Json::array({0.25, 0.25})));
    auto row = std::make_unique<Row>();
    row->add(rows.label(card, "When all zones are filled, use", "label", false, c._px(320), Anchor::left), true, 0, 0,
             Align::left);
    // The command needs the box it belongs to, which exists only once made.
    auto made = std::make_shared<RoundedCombobox*>(nullptr);
    // An index beyond the choices leaves the box empty instead of reading past the end, which also
    // covers a layout that offers no choices.
    RoundedCombobox& box = c._combobox(card, chosen < choices.size() ? choices[chosen] : std::string(), choices, 10,
                                       [shell, object, made, choices] {
                                           // Null until the box has been made and stored in made,
                                           // so an early call does nothing.
                                           if (!*made) return;
                                           const std::string value = (*made)->value();
                                           // The box gives back its text, so the zone is found by
                                           // comparing. A text that matches no choice changes and
                                           // saves nothing.
                                           for (std::size_t i = 0; i < choices.size(); ++i)
                                               if (choices[i] == value) {
                                                   // Turned back into a position by the layout at the
                                                   // time of the choice, the reverse of the lookup
                                                   // above.
                                                   object()["overflow_target"] =
                                                       overflow_target_of_zone(shell->layout(), i);
                                                   shell->save();
                                               }
                                       });
    *made = &box;
    row->add(box, false, c._px(8));
    card.column.add(std::move(row), c._px(5), c._px(5));
    card.column.add(rows.label(card, "Programs can share a zone. No window is closed or minimized to make room.",
                               "label", true, c._px(520)),
                    Align::fill, c._px(4));
    card.column.add(c._button(card, "Manage windows & remembered programs",
                              [this] { context_.host.show_view("windows"); }, true),
                    Align::left, c._px(4));
}

void SettingsView::behavior(Container& body) {
    FamilyControls& c = context_.controls;
    Rows& rows = context_.rows;
    Shell* shell = &context_.shell;
    Container card = rows.section(body, "Behavior", "", [this] { reset_section("behavior"); });
    // Without a stored number the slider starts at 10 within 0 to 40.
    rows.slider(card, "Editor magnetic tolerance", number_or(shell->config, "snap_tolerance", 10), 0, 40,
                [shell](int value) {
                    shell->config["snap_tolerance"] = value;
                    shell->save_later();
                },
                " px");
    rows.check(card, "Enable Ctrl + Alt action shortcuts", truthy(shell->config.value("shortcuts", Json(true))),
               [this](bool on) { shortcuts_changed(on); });
    card.column.add(rows.label(card, "Space: expand / restore spacing \xC2\xB7 E: editor \xC2\xB7 P: pause / resume",
                               "label", true, c._px(520)),
                    Align::fill, 0, c._px(4));
    // In preview mode the row is left out, so startup_enabled is not asked there.
    if (shell->native)
        rows.check(card, "Start with Windows", operations_.startup_enabled(), [this](bool on) {
            // A refusal by the registry becomes a message on the page and does not leave the check
            // box's action as an exception.
            try {
                operations_.startup(on);
            } catch (const OsError& refused) {
                context_.host.error(refused.what());
            }
        });
}

void SettingsView::shortcuts_changed(bool enabled) {
    Shell* shell = &context_.shell;
    shell->config["shortcuts"] = enabled;
    // The wish is saved before registering, so it stays stored even when some shortcuts turn out
    // to be taken.
    shell->save();
    auto failed = operations_.action_shortcuts(enabled);
    // No result at all means preview mode and an empty list means success; neither gives a
    // message.
    if (failed && !failed->empty()) {
        std::string names;
        // The comma goes before each name but the first: A and B give "A, B".
        for (const auto& name : *failed) names += (names.empty() ? "" : ", ") + name;
        context_.host.notice("Unavailable Ctrl + Alt shortcuts: " + names);
    }
}

void SettingsView::licence_and_uninstall(Container& body) {
    FamilyControls& c = context_.controls;
    Rows& rows = context_.rows;
    Container licence = rows.section(body, "Licence", "Read the licence and included software notices.");
    licence.column.add(c._button(licence, "View licence", [this] { context_.host.show_view("licence"); }), Align::left,
                       c._px(10));
    Container uninstall = rows.section(body, "Uninstall", "Remove Tessiva using its installer.");
    RoundedButton& button = c._button(uninstall, "Uninstall Tessiva", [this] { operations_.uninstall(); });
    uninstall.column.add(button, Align::left, c._px(10));
    if (!operations_.uninstaller_available()) {
        // The button stays visible but cannot be pressed, and the line below it says why.
        button.set_enabled(false);
        uninstall.column.add(rows.label(uninstall, "Available in the installed app.", "label", true), Align::fill,
                             c._px(6));
    }
}

void SettingsView::reset_section(const std::string& section) {
    Shell* shell = &context_.shell;
    if (section == "appearance") {
        // The theme is set through the controls and not through the steps below, so this path
        // returns before the save, the render and the notice.
        context_.controls.set_theme("light-gray");
        return;
    }
    const Json fresh = defaults();
    // Holds a refusal until the end, so the rest of the reset is still saved and shown.
    std::string refused;
    if (section == "behavior") {
        shell->config["snap_tolerance"] = fresh["snap_tolerance"];
        shell->config["shortcuts"] = fresh["shortcuts"];
        // Passed as a plain true, so it has to agree with the default just stored for shortcuts.
        operations_.action_shortcuts(true);  // failures are not reported here
        if (shell->native) {
            try {
                // The default is not to start with Windows. This lives outside the configuration,
                // so it needs a call of its own.
                operations_.startup(false);
            } catch (const OsError& e) {
                refused = e.what();
            }
        }
    } else if (section == "activation" || section == "preset_modifier" || section == "overlay" ||
               section == "highlight" || section == "placement") {
        // The whole section is replaced, so entries the defaults do not have disappear too.
        shell->config[section] = fresh[section];
    } else {
        // An unknown name changes nothing and gives no notice.
        return;
    }
    // The configuration is complete by now: it is saved, the gestures read it, and the render then
    // builds the controls from the new values.
    shell->save();
    shell->configure_gestures();
    context_.host.render();
    context_.host.notice("This section was reset to defaults.");
    // Shown last, after the notice, so that a refused startup change is reported as well.
    if (!refused.empty()) context_.host.error(refused);
}

}  // namespace tessiva
