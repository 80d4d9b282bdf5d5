/*
 * Replaces one entry under "layouts" in memory, runs the caller's write, and undoes the
 * replacement before rethrowing when the write fails with either of the caught error types.
 */
#include "core/editor/preset_store.h"

#include <optional>
#include <system_error>

#include "core/common/errors.h"

namespace tessiva {

void store_edited_preset(Json& config, const std::string& name, const Json& layout,
                         const std::function<void()>& write) {
    Json& layouts = config["layouts"];
    std::optional<Json> previous;
    // Copied before the assignment overwrites it; left empty for a new name, which tells put_back
    // to erase the entry.
    if (auto it = layouts.find(name); it != layouts.end()) previous = *it;
    layouts[name] = layout;
    auto put_back = [&] {
        if (previous)
            layouts[name] = std::move(*previous);
        else
            layouts.erase(name);
    };
    try {
        write();
    } catch (const OsError&) {
        put_back();
        throw;
    } catch (const std::system_error&) {
        put_back();
        throw;
    }
}

}  // namespace tessiva
