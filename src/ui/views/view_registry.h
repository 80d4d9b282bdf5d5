#pragma once
// The views by name. Adding a view is one file under ui/views and one line
// in the table of view_registry.cpp.

#include <memory>
#include <string>

#include "ui/views/view.h"
#include "ui/views/view_context.h"

namespace tessiva {

// The view for a name; an empty view for a name without one.
std::unique_ptr<View> make_view(const std::string& name, ViewContext& context);

}  // namespace tessiva
