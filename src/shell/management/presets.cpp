// Switching, creating, duplicating, renaming, deleting and restoring presets.
// Every operation keeps the slot rules: each preset in exactly one slot,
// every filled slot names a preset, `selected` names a preset.
#include "core/settings/document_members.h"
#include "core/settings/layout_record.h"
#include "core/settings/settings_document.h"
#include "core/common/text_trim.h"
#include "shell/management/preset_slots.h"
#include "shell/management/shell.h"

namespace tessiva {

namespace {

const char* const NAME_TAKEN = "That name already exists. Choose a different name.";
const char* const NO_ROOM_FOR_SAVED = "Delete a preset to make room for a saved preset.";
constexpr std::size_t MAX_NAME_LENGTH = 80;

void set_slot(Json& document, int slot, const std::string& name) { slots_of(document)[slot] = name; }

}  // namespace

void Shell::choose_slot(int slot) {
    if (slot_name(config(), slot))
        select_preset(slot);
    else
        create_preset(slot);
}

bool Shell::select_preset(int slot) {
    if (slot < 0 || slot >= MAX_PRESETS) return false;
    const std::optional<std::string> name = slot_name(config(), slot);
    // A slot whose name has no layout is treated like an empty one, so the selection cannot land
    // on a missing preset.
    if (!name || !layouts_of(config()).contains(*name)) {
        tell("Preset " + std::to_string(slot + 1) + " is empty. Create it from Home.");
        return false;
    }
    // Compared before the change below overwrites the selection. Choosing the current preset again
    // still saves and gives feedback, but does not tell the assignments of a switch.
    const bool changed = *name != selected_name(config());
    settings_.change(audience::presets, SaveTiming::now, [&](Json& d) { set_selected(d, *name); });
    update_preset_ui();
    feedback(std::to_string(slot + 1) + " \xC2\xB7 " + *name);
    if (changed && services.assignments) services.assignments->preset_changed();
    return true;
}

// Judges the trimmed text, so blanks around a name neither count towards the limit nor hide a
// duplicate. The initial name is let through although it is taken, which a rename needs. An empty
// name is not refused here; preset_name treats it like a cancelled dialog.
std::optional<std::string> Shell::name_refusal(const std::string& typed, const std::string& initial) const {
    const std::string name(trim_white_space(typed));
    if (code_points(name) > MAX_NAME_LENGTH) return std::string("Use a preset name of 80 characters or fewer.");
    if (layouts_of(config()).contains(name) && name != initial) return std::string(NAME_TAKEN);
    return std::nullopt;
}

std::optional<std::string> Shell::preset_name(const std::string& title, const std::string& initial) {
    if (!services.dialogs) return std::nullopt;
    const std::optional<std::string> answer = services.dialogs->ask_text(
        title, "Preset name:", initial, [this, initial](const std::string& typed) { return name_refusal(typed, initial); });
    if (!answer) return std::nullopt;
    const std::string name(trim_white_space(*answer));
    if (name.empty()) return std::nullopt;
    // A dialog that let a refused name through still gets the sentence.
    if (const auto refused = name_refusal(name, initial)) {
        error(*refused);
        return std::nullopt;
    }
    return name;
}

void Shell::create_preset(std::optional<int> slot, bool duplicate) {
    // Without a slot, as when duplicating, the lowest empty one is used.
    if (!slot) {
        slot = first_empty_slot(config());
        if (!slot) {
            notice("All nine preset slots are in use. Delete a preset to make room.");
            return;
        }
    }
    // A filled or impossible slot would break the slot rules; the home view never asks for one.
    if (*slot < 0 || *slot >= MAX_PRESETS || slot_name(config(), *slot)) return;
    // The suggested name follows the position shown to the user: slot 2 suggests "Preset 3".
    const std::optional<std::string> name =
        preset_name(duplicate ? "Duplicate preset" : "Create preset", "Preset " + std::to_string(*slot + 1));
    if (!name) return;
    // The suggestion passes name_refusal even when another preset already bears it, say "Preset 3"
    // sitting in slot 0. Without this check that preset's layout would be replaced and its name
    // would stand in two slots.
    if (layouts_of(config()).contains(*name)) {
        error(NAME_TAKEN);
        return;
    }
    Json record = duplicate ? layout() : default_layout();
    // monitor() falls back to the first display when the selected preset's own is not connected,
    // so the new record names a display that is present whenever there is one.
    set_layout_monitor(record, monitor().id);
    settings_.change(audience::presets, SaveTiming::now, [&](Json& d) {
        layouts_of(d)[*name] = std::move(record);
        set_slot(d, *slot, *name);
        set_selected(d, *name);
    });
    update_preset_ui();
}

void Shell::duplicate_preset() { create_preset(std::nullopt, true); }

void Shell::rename_preset() {
    const std::string current = selected_name(config());
    const std::optional<std::string> name = preset_name("Rename preset", current);
    // The unchanged name passes the dialog's check, and must stop here as there is nothing to
    // move.
    if (!name || *name == current) return;
    settings_.change(audience::presets, SaveTiming::now, [&](Json& d) {
        Json& layouts = layouts_of(d);
        // Copied out before the erase, which destroys the original. The slot is then found by the
        // old name, which it still holds, so the preset keeps its position.
        Json record = layouts[current];
        layouts.erase(current);
        layouts[*name] = std::move(record);
        if (const auto slot = slot_of(d, current)) set_slot(d, *slot, *name);
        set_selected(d, *name);
    });
    update_preset_ui();
}

void Shell::delete_layout() {
    // With the last preset gone, `selected` would have nothing to name.
    if (layouts_of(config()).size() <= 1) {
        notice("Keep at least one preset.");
        return;
    }
    const std::string name = selected_name(config());
    if (!services.dialogs ||
        !services.dialogs->ask_yes_no("Delete preset",
                                      "Delete \u201c" + name + "\u201d? Existing windows will stay in place."))
        return;
    settings_.change(audience::presets, SaveTiming::now, [&](Json& d) {
        // The slot is emptied before the search below, which would otherwise find the deleted
        // preset again. With A in slot 0 and B in slot 1, deleting A selects B.
        if (const auto slot = slot_of(d, name)) slots_of(d)[*slot] = nullptr;
        layouts_of(d).erase(name);
        for (int slot = 0; slot < MAX_PRESETS; ++slot)
            if (const auto filled = slot_name(d, slot)) {
                set_selected(d, *filled);
                break;
            }
    });
    update_preset_ui();
}

void Shell::restore_saved_preset() {
    if (!first_empty_slot(config())) {
        notice(NO_ROOM_FOR_SAVED);
        return;
    }
    const Json* archive = archive_of(config());
    if (!archive || !archive->is_object() || archive->empty()) return;
    // The check above guarantees a value. The slot is passed on to the callback as a first choice,
    // not a reservation.
    const int remembered = *first_empty_slot(config());
    std::vector<std::string> names;
    for (const auto& [name, record] : archive->items()) names.push_back(name);
    if (!services.dialogs) return;
    services.dialogs->choose_archived(names, [this, remembered](const std::string& chosen) {
        // The callback reads the archive afresh instead of using the pointer from above, because
        // the settings may have changed while the dialog was open.
        const Json* saved = archive_of(config());
        if (!saved || !saved->is_object() || !saved->contains(chosen)) return false;
        // Active and archived presets may share a name; restoring over the active one would lose
        // its layout.
        if (layouts_of(config()).contains(chosen)) {
            error("Rename the active preset with this name first.");
            return false;
        }
        int slot = remembered;
        if (slot_name(config(), slot)) {  // filled meanwhile: never overwrite a preset's slot
            const auto other = first_empty_slot(config());
            if (!other) {
                notice(NO_ROOM_FOR_SAVED);
                return true;
            }
            slot = *other;
        }
        settings_.change(audience::presets, SaveTiming::now, [&](Json& d) {
            Json& archived = archive_of(d);
            // Copied before the erase, so the record survives its removal from the archive. Moving
            // it and filling the slot in one change keeps the preset from being in both places or
            // in neither.
            Json record = archived[chosen];
            archived.erase(chosen);
            layouts_of(d)[chosen] = std::move(record);
            set_slot(d, slot, chosen);
            set_selected(d, chosen);
        });
        render();
        return true;
    });
}

}  // namespace tessiva
