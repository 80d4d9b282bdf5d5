#pragma once
// The structural members of the settings document (the schema, the presets
// and their slots, the selected preset, the program rules and the archive),
// read and written by name only here and in the loader.

#include <optional>
#include <string>

#include "core/common/json.h"

namespace tessiva {

inline constexpr int SCHEMA_VERSION = 3;

// The document's schema number as the file has it; 0 when it is missing or
// not one this program reads (1, 2 or 3).
int schema_of(const Json& document);
void set_current_schema(Json& document);

// The selected preset's name ("" when the document has none).
const std::string& selected_name(const Json& document);
void set_selected(Json& document, const std::string& name);
bool has_selected(const Json& document);

// Preset name -> layout record.
const Json& layouts_of(const Json& document);
Json& layouts_of(Json& document);
// The selected preset's record, or null when the document lacks it.
const Json* selected_layout(const Json& document);

// The nine positions, each a preset name or null.
const Json& slots_of(const Json& document);
Json& slots_of(Json& document);
bool has_slots(const Json& document);

// The priority list of program rules (made a list when it is null).
const Json& rules_of(const Json& document);
Json& rules_of(Json& document);

// Presets moved out of the slots by the schema-1 migration; null when absent.
const Json* archive_of(const Json& document);
Json& archive_of(Json& document);

// The members a document of an older program may hold and this one drops.
void remove_retired_members(Json& document);

// Top-level members in the order a normalised document holds them, each
// with its default; the table's settings and groups sit among them.
Json default_document();

}  // namespace tessiva
