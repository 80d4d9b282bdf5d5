#pragma once
// Storing an edited preset in the settings document and writing it at once:
// a failed write puts the preset that was stored before back in memory, so
// the document never claims what the file does not hold.

#include <functional>
#include <string>

#include "core/common/json.h"

namespace tessiva {

// config["layouts"][name] = layout, then write(). When write throws an
// OsError or a std::system_error the previous value (or its absence) is
// restored and the error is thrown on.
void store_edited_preset(Json& config, const std::string& name, const Json& layout,
                         const std::function<void()>& write);

}  // namespace tessiva
