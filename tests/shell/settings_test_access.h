#pragma once
// Tests set up the settings document the way a loaded file would have it,
// without telling anyone or saving: what the user's changes do is then
// driven through the store's own door.

#include <functional>

#include "shell/management/shell.h"
#include "shell/settings/settings_store.h"

namespace tessiva {

struct SettingsTestAccess {
    static void edit(SettingsStore& store, const std::function<void(Json&)>& change) {
        change(store.document_);
        store.rebuild_snapshots();
        ++store.revision_;
        ++store.presets_revision_;
    }
};

inline void edit_settings(SettingsStore& store, const std::function<void(Json&)>& change) {
    SettingsTestAccess::edit(store, change);
}
inline void edit_settings(Shell& shell, const std::function<void(Json&)>& change) {
    SettingsTestAccess::edit(shell.settings(), change);
}

}  // namespace tessiva
