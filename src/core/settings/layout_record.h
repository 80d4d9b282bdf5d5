#pragma once
// One preset as the settings document stores it (a layout record): its
// fields read and written by name only here and in the layout validation.

#include <string>

#include "core/common/json.h"
#include "core/layout/geometry.h"

namespace tessiva {

enum class LayoutFlag { protect, together, expand_outer, expand_inner };

struct LayoutMargins {
    double left = 0, right = 0, top = 0, bottom = 0;
    friend bool operator==(const LayoutMargins&, const LayoutMargins&) = default;
};

// The default preset: a 2 x 2 grid with the default margins, gap and flags.
Json default_layout();
LayoutMargins default_margins();
double default_gap();
bool default_flag(LayoutFlag flag);

// Readers of a validated record; a record of an impossible kind (a missing
// list, a number that is text) throws ConversionError.
const Json& layout_zones(const Json& layout);
std::size_t zone_count(const Json& layout);
// The zones as stored, null when the record has none (no throw).
const Json& stored_zones(const Json& layout);
Rect zone_fractions(const Json& zone);
LayoutMargins layout_margins(const Json& layout);
double layout_gap(const Json& layout);
// A missing flag reads as its default.
bool layout_flag(const Json& layout, LayoutFlag flag);
// "" when the record names no display.
std::string layout_monitor(const Json& layout);

// The keys of a zone record in the order x, y, w, h.
const char* zone_key(int field);

// The record form {x, y, w, h} of one zone.
Json zone_record(const Rect& fractions);

// Writers; the caller validates the record before it is stored.
void set_layout_zones(Json& layout, Json zones);
// Each side as given (a text from a field is converted by the validation).
void set_layout_margins(Json& layout, Json left, Json right, Json top, Json bottom);
void set_layout_gap(Json& layout, Json gap);
void set_layout_flag(Json& layout, LayoutFlag flag, bool on);
void set_layout_monitor(Json& layout, const std::string& id);

// The keys as the validation names them.
const char* layout_flag_key(LayoutFlag flag);

}  // namespace tessiva
