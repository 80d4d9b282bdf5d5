#pragma once
// Typed views of the settings document for the parts that draw or listen:
// built from the setting table, never by key names of their own.

#include "core/common/json.h"
#include "core/gestures/input_records.h"
#include "imaging/pictures/highlight_layout.h"
#include "imaging/pictures/zone_overlay_pictures.h"

namespace tessiva {

OverlayStyle overlay_style_of(const Json& document);
HighlightStyle highlight_style_of(const Json& document);
// The activation keys and the preset modifier, enabled.
InputConfig input_config_of(const Json& document);

}  // namespace tessiva
