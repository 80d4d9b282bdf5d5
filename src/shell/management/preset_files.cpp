// Presets to and from files of their own.
#include "core/common/errors.h"
#include "core/settings/document_members.h"
#include "core/settings/preset_file.h"
#include "core/settings/settings_document.h"
#include "core/settings/settings_file.h"
#include "shell/management/preset_slots.h"
#include "shell/management/shell.h"

namespace tessiva {
namespace {

// u8string gives UTF-8 on every platform, whereas string() on Windows would convert to the active
// code page. The copy just turns char8_t units into char.
std::string path_text(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

}  // namespace

void Shell::export_preset() {
    if (!services.dialogs) return;
    const std::string name = selected_name(config());
    const auto path = services.dialogs->ask_export_path(name + ".json");
    if (!path) return;
    try {
        replace_file_atomically(*path, preset_file_text(name, layout()));
    } catch (const OsError& e) {
        error("The preset could not be exported to " + path_text(*path) + ".\n\n" + e.what());
        return;
    }
    notice("Preset \u201c" + name + "\u201d exported.");
}

void Shell::import_preset() {
    if (!services.dialogs) return;
    // Asked before the file dialog, so the user does not pick a file that has nowhere to go.
    if (!first_empty_slot(config())) {
        notice("All nine preset slots are in use. Delete a preset to make room.");
        return;
    }
    const auto path = services.dialogs->ask_import_path();
    if (!path) return;
    PresetFile preset;
    try {
        const std::optional<std::string> text = read_file_prefix(*path, MAX_SETTINGS_BYTES);
        // A missing file is thrown as a ValidationError to share the handler below, which shows
        // the sentence as it is; OsError gets the path added.
        if (!text) throw ValidationError("That preset file no longer exists.");
        preset = read_preset_file(*text);
    } catch (const ValidationError& e) {
        error(e.what());
        return;
    } catch (const OsError& e) {
        error("The preset could not be read from " + path_text(*path) + ".\n\n" + e.what());
        return;
    }
    // Its name is the user's to confirm, as for a new preset; one already taken is refused the same way.
    const std::optional<std::string> name =
        preset_name("Import preset", preset.name.empty() ? "Imported preset" : preset.name);
    if (!name) return;
    // preset_name lets its initial text through even when it is taken, and here that text comes
    // from the file. Importing "Work" while a preset "Work" exists is therefore caught at this
    // point, before its layout would be overwritten.
    if (layouts_of(config()).contains(*name)) {
        error("That name already exists. Choose a different name.");
        return;
    }
    // Looked up again, since two dialogs have run since the first check.
    const std::optional<int> slot = first_empty_slot(config());
    if (!slot) return;
    // Layout, slot and selection change in one step, so listeners never hear of a preset without a
    // slot. The gestures audience makes settings_changed configure the gestures again.
    settings_.change(audience::presets | audience::gestures, SaveTiming::now, [&](Json& d) {
        layouts_of(d)[*name] = std::move(preset.layout);
        slots_of(d)[*slot] = *name;
        set_selected(d, *name);
    });
    update_preset_ui();
    notice("Preset \u201c" + *name + "\u201d imported into slot " + std::to_string(*slot + 1) + ".");
}

}  // namespace tessiva
