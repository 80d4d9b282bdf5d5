/*
 * Hands the document to atomic_json together with the stored path.
 */
#include "shell/settings/settings_store.h"

#include "core/settings/settings_file.h"

namespace tessiva {

void SettingsFileStore::write(const Json& document) { atomic_json(path_, document); }

}  // namespace tessiva
