/*
 * Forwards to the settings-file helpers with the stored path; write failures pass through to the
 * caller.
 */
#include "shell/settings/settings_file_store.h"

#include "core/settings/settings_file.h"

namespace tessiva {

void SettingsFileStore::write(const Json& document) { atomic_json(path_, document); }

std::string SettingsFileStore::location() const { return settings_path_text(path_); }

}  // namespace tessiva
