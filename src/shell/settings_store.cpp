/*
 * Each write passes the whole document and path_ to atomic_json.
 */
#include "shell/settings_store.h"

#include "core/layout_core_atomic.h"

namespace tessiva {

void SettingsFileStore::write(const Json& document) { atomic_json(path_, document); }

}  // namespace tessiva
