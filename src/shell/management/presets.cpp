// Switching, creating, duplicating, renaming, deleting and restoring presets.
// Every operation keeps the slot rules: each preset in exactly one slot,
// every filled slot names a preset, `selected` names a preset.
#include "core/settings/settings_document.h"
#include "core/common/text_trim.h"
#include "shell/management/preset_slots.h"
#include "shell/management/shell.h"

namespace tessiva {

namespace {

const char* const NAME_TAKEN = "That name already exists. Choose a different name.";
const char* const NO_ROOM_FOR_SAVED = "Delete a preset to make room for a saved preset.";
constexpr std::size_t MAX_NAME_LENGTH = 80;

// The array may be shorter than the slot: nlohmann's non-const operator[] fills the gap with
// nulls.
void set_slot(Json& document, int slot, const std::string& name) { document["slots"][slot] = name; }

}  // namespace

void Shell::choose_slot(int slot) {
    if (slot_name(config, slot))
        select_preset(slot);
    else
        create_preset(slot);
}

bool Shell::select_preset(int slot) {
    if (slot < 0 || slot >= MAX_PRESETS) return false;
    const std::optional<std::string> name = slot_name(config, slot);
    // A slot whose name has no layout behind it is reported as empty too.
    if (!name || !config.at("layouts").contains(*name)) {
        notice("Preset " + std::to_string(slot + 1) + " is empty. Create it from Home.");
        return false;
    }
    // Compared before selected is overwritten. Choosing the current preset again saves and
    // refreshes but does not announce a change.
    const bool changed = *name != config.at("selected").get<std::string>();
    config["selected"] = *name;
    save();
    update_preset_ui();
    if (changed && services.assignments) services.assignments->preset_changed();
    return true;
}

// Returns absent when the user cancels, leaves the name blank or gives one that is refused; a
// refused name also shows an error. Trimming comes first, so the length and duplicate checks see
// the name as it will be stored.
std::optional<std::string> Shell::preset_name(const std::string& title, const std::string& initial) {
    if (!services.dialogs) return std::nullopt;
    const std::optional<std::string> answer = services.dialogs->ask_text(title, "Preset name:", initial);
    if (!answer) return std::nullopt;
    const std::string name(trim_white_space(*answer));
    if (name.empty()) return std::nullopt;
    if (code_points(name) > MAX_NAME_LENGTH) {
        error("Use a preset name of 80 characters or fewer.");
        return std::nullopt;
    }
    // The initial text is exempt, so a rename may keep its own name.
    if (config.at("layouts").contains(name) && name != initial) {
        error(NAME_TAKEN);
        return std::nullopt;
    }
    return name;
}

void Shell::create_preset(std::optional<int> slot, bool duplicate) {
    if (!slot) {
        slot = first_empty_slot(config);
        if (!slot) {
            notice("All nine preset slots are in use. Delete a preset to make room.");
            return;
        }
    }
    // A filled or impossible slot would break the slot rules; the home view never asks for one.
    if (*slot < 0 || *slot >= MAX_PRESETS || slot_name(config, *slot)) return;
    const std::optional<std::string> name =
        preset_name(duplicate ? "Duplicate preset" : "Create preset", "Preset " + std::to_string(*slot + 1));
    if (!name) return;
    // preset_name lets its suggestion through even when it is taken. If slot index 2 is empty
    // while a preset called "Preset 3" sits elsewhere, accepting the suggestion ends here.
    if (config.at("layouts").contains(*name)) {
        error(NAME_TAKEN);
        return;
    }
    // The record is a copy in both cases, so setting its monitor leaves the source preset or the
    // defaults unchanged.
    Json record = duplicate ? layout() : defaults().at("layouts").at("My workspace");
    record["monitor"] = monitor().id;
    config["layouts"][*name] = std::move(record);
    set_slot(config, *slot, *name);
    config["selected"] = *name;
    save();
    update_preset_ui();
}

void Shell::duplicate_preset() { create_preset(std::nullopt, true); }

void Shell::rename_preset() {
    const std::string current = config.at("selected").get<std::string>();
    const std::optional<std::string> name = preset_name("Rename preset", current);
    if (!name || *name == current) return;
    // Taken out before the erase, which destroys the entry under the old name.
    Json record = config["layouts"][current];
    config["layouts"].erase(current);
    config["layouts"][*name] = std::move(record);
    // The slots still hold the old name at this point, so the search finds the preset's position
    // and the new name keeps it.
    if (const auto slot = slot_of(config, current)) set_slot(config, *slot, *name);
    config["selected"] = *name;
    save();
    update_preset_ui();
}

void Shell::delete_layout() {
    // The last preset has to stay, because selected must name one.
    if (config.at("layouts").size() <= 1) {
        notice("Keep at least one preset.");
        return;
    }
    const std::string name = config.at("selected").get<std::string>();
    // Without a dialog service nobody can confirm, so nothing is deleted.
    if (!services.dialogs ||
        !services.dialogs->ask_yes_no("Delete preset",
                                      "Delete \u201c" + name + "\u201d? Existing windows will stay in place."))
        return;
    if (const auto slot = slot_of(config, name)) config["slots"][*slot] = nullptr;
    config["layouts"].erase(name);
    // The deleted preset's slot is already cleared, so this picks the lowest one still filled:
    // with indexes 1 and 3 left, index 1 becomes selected.
    for (int slot = 0; slot < MAX_PRESETS; ++slot)
        if (const auto filled = slot_name(config, slot)) {
            config["selected"] = *filled;
            break;
        }
    save();
    update_preset_ui();
}

void Shell::restore_saved_preset() {
    if (!first_empty_slot(config)) {
        notice(NO_ROOM_FOR_SAVED);
        return;
    }
    auto archive = config.find("archived_layouts");
    if (archive == config.end() || !archive->is_object() || archive->empty()) return;
    // Captured by value below, since the callback may run after this method has returned.
    const int remembered = *first_empty_slot(config);
    std::vector<std::string> names;
    for (const auto& [name, record] : archive->items()) names.push_back(name);
    if (!services.dialogs) return;
    // The callback returns false for a choice it refuses, leaving the presets as they were. It
    // returns true after a restore, and also when no slot is left.
    services.dialogs->choose_archived(names, [this, remembered](const std::string& chosen) {
        Json& saved = config["archived_layouts"];
        // If the archive has gone meanwhile, the lookup above creates a null entry, which the
        // object test rejects.
        if (!saved.is_object() || !saved.contains(chosen)) return false;
        if (config.at("layouts").contains(chosen)) {
            error("Rename the active preset with this name first.");
            return false;
        }
        int slot = remembered;
        if (slot_name(config, slot)) {  // filled meanwhile: never overwrite a preset's slot
            const auto other = first_empty_slot(config);
            if (!other) {
                notice(NO_ROOM_FOR_SAVED);
                return true;
            }
            slot = *other;
        }
        // The preset moves rather than being copied: it leaves the archive and joins the layouts,
        // a slot and the selection before the one save.
        Json record = saved[chosen];
        saved.erase(chosen);
        config["layouts"][chosen] = std::move(record);
        set_slot(config, slot, chosen);
        config["selected"] = chosen;
        save();
        render();
        return true;
    });
}

}  // namespace tessiva
