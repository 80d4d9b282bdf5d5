/*
 * Reads the slots without trusting their shape: slot_name decides what counts as filled, and both
 * searches rely on it, so a short or malformed array simply reads as empty slots.
 */
#include "shell/management/preset_slots.h"

#include "core/settings/document_members.h"
#include "core/settings/settings_document.h"

namespace tessiva {

std::optional<std::string> slot_name(const Json& document, int slot) {
    if (slot < 0 || slot >= MAX_PRESETS) return std::nullopt;
    const Json& slots = slots_of(document);
    if (!slots.is_array()) return std::nullopt;
    if (static_cast<std::size_t>(slot) >= slots.size()) return std::nullopt;
    const Json& entry = slots[slot];
    if (!entry.is_string() || entry.get_ref<const std::string&>().empty()) return std::nullopt;
    return entry.get<std::string>();
}

std::optional<int> first_empty_slot(const Json& document) {
    for (int slot = 0; slot < MAX_PRESETS; ++slot)
        if (!slot_name(document, slot)) return slot;
    return std::nullopt;
}

std::optional<int> slot_of(const Json& document, const std::string& name) {
    // An empty slot yields no value, which equals no string, not even "".
    for (int slot = 0; slot < MAX_PRESETS; ++slot)
        if (slot_name(document, slot) == name) return slot;
    return std::nullopt;
}

std::size_t code_points(const std::string& utf8) {
    std::size_t count = 0;
    for (unsigned char c : utf8)
        if ((c & 0xC0) != 0x80) ++count;
    return count;
}

}  // namespace tessiva
