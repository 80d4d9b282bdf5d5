/*
 * Reads, writes and creates the record of a single layout: its zones, margins, gap, monitor and
 * flags. Readers of numbers throw ConversionError when a value is missing or has the wrong type,
 * while stored_zones, zone_count and layout_monitor answer with an empty result instead. The
 * setters store what they are given without checking it, so a wrong type shows up only when a
 * strict reader meets it later. The key names and the side order are shared by both directions and
 * by default_layout.
 */
#include "core/settings/layout_record.h"

#include <string>

#include "core/common/errors.h"

namespace tessiva {
namespace {

constexpr const char* kZones = "zones";
constexpr const char* kMargins = "margins";
constexpr const char* kGap = "gap";
constexpr const char* kMonitor = "monitor";
constexpr const char* kSides[] = {"left", "right", "top", "bottom"};

// In the order of kSides: left, right, top, bottom.
constexpr LayoutMargins kDefaultMargins{7, 7, 6, 10};
constexpr double kDefaultGap = 10;

// Stored numbers may be integers or reals; both read as doubles.
double number_at(const Json& record, const char* key, const char* where) {
    // The message joins `where` and the key: "margins." with "left" gives "The layout lacks
    // margins.left.", and the gap passes an empty prefix.
    auto it = record.find(key);
    if (it == record.end()) throw ConversionError(std::string("The layout lacks ") + where + key + ".");
    if (!it->is_number()) throw ConversionError(std::string("The layout's ") + where + key + " is not a number.");
    return it->get<double>();
}

// The value found may be of any type, despite the name; layout_zones and layout_margins each check
// for the one they need.
const Json& object_at(const Json& record, const char* key) {
    if (!record.is_object()) throw ConversionError("A layout must be a record.");
    auto it = record.find(key);
    if (it == record.end()) throw ConversionError(std::string("The layout lacks ") + key + ".");
    return *it;
}

}  // namespace

// These names are the keys in the stored record. After a rename, existing records would no longer
// match and layout_flag would quietly return the defaults.
const char* layout_flag_key(LayoutFlag flag) {
    switch (flag) {
        case LayoutFlag::protect: return "protect";
        case LayoutFlag::together: return "together";
        case LayoutFlag::expand_outer: return "expand_outer";
        case LayoutFlag::expand_inner: return "expand_inner";
    }
    return "";
}

// Serves both new layouts and stored ones that lack the flag, so a change here also alters how
// such stored layouts read.
bool default_flag(LayoutFlag flag) { return flag == LayoutFlag::protect || flag == LayoutFlag::expand_outer; }
LayoutMargins default_margins() { return kDefaultMargins; }
double default_gap() { return kDefaultGap; }

Json default_layout() {
    Json margins = Json::object();
    // Integers, so that a fresh file shows 7 and not 7.0. The assertion below stops the build if
    // these and kDefaultMargins drift apart.
    const int sides[] = {7, 7, 6, 10};
    static_assert(kDefaultMargins.left == 7 && kDefaultMargins.right == 7 && kDefaultMargins.top == 6 &&
                  kDefaultMargins.bottom == 10);
    for (int i = 0; i < 4; ++i) margins[kSides[i]] = sides[i];
    Json layout = Json::object();
    layout[kZones] = grid(2, 2);
    layout[kMargins] = std::move(margins);
    layout[kGap] = static_cast<int>(kDefaultGap);  // a fresh document holds integers
    layout[kMonitor] = "";
    for (LayoutFlag flag : {LayoutFlag::protect, LayoutFlag::together, LayoutFlag::expand_outer,
                            LayoutFlag::expand_inner})
        layout[layout_flag_key(flag)] = default_flag(flag);
    return layout;
}

const Json& layout_zones(const Json& layout) {
    const Json& zones = object_at(layout, kZones);
    if (!zones.is_array()) throw ConversionError("The layout's zones are not a list.");
    return zones;
}

// Returns the member as stored, which may be something other than a list; a missing one reads as
// null.
const Json& stored_zones(const Json& layout) {
    static const Json kNone;
    if (!layout.is_object()) return kNone;
    const auto zones = layout.find(kZones);
    return zones == layout.end() ? kNone : *zones;
}

std::size_t zone_count(const Json& layout) {
    if (!layout.is_object()) return 0;
    const auto zones = layout.find(kZones);
    return zones != layout.end() && zones->is_array() ? zones->size() : 0;
}

// One pass over the zone's keys: targets runs on every overlay frame.
Rect zone_fractions(const Json& zone) {
    if (!zone.is_object()) throw ConversionError("A zone of the layout is not a record.");
    double field[4] = {0, 0, 0, 0};
    // One bit for each field found: x is 1, y is 2, w is 4 and h is 8, so a complete zone gives
    // 0xF.
    unsigned seen = 0;
    for (auto it = zone.begin(); it != zone.end(); ++it) {
        const std::string& key = it.key();
        // Keys of other lengths or letters are skipped, so extra members in a zone do no harm.
        if (key.size() != 1) continue;
        int slot;
        switch (key[0]) {
            case 'x': slot = 0; break;
            case 'y': slot = 1; break;
            case 'w': slot = 2; break;
            case 'h': slot = 3; break;
            default: continue;
        }
        if (!it->is_number()) throw ConversionError("The layout's zone " + key + " is not a number.");
        field[slot] = it->get<double>();
        seen |= 1u << slot;
    }
    // The names are only searched on failure. With x, y and w present, seen is 7, bit 3 is clear
    // and the message names h.
    if (seen != 0xF) {
        static const char* const names[] = {"x", "y", "w", "h"};
        for (int slot = 0; slot < 4; ++slot) {
            if (!(seen & (1u << slot))) throw ConversionError(std::string("The layout lacks zone ") + names[slot] + ".");
        }
    }
    return {field[0], field[1], field[2], field[3]};
}

// The numbering matches the slots in zone_fractions; an index outside 0 to 3 gives an empty key.
const char* zone_key(int field) {
    static const char* const kKeys[] = {"x", "y", "w", "h"};
    return field >= 0 && field < 4 ? kKeys[field] : "";
}

// The fields are stored as reals, so a width of 1 is written as 1.0, and zone_fractions reads the
// same values back.
Json zone_record(const Rect& r) {
    Json record = Json::object();
    record[zone_key(0)] = r.x;
    record[zone_key(1)] = r.y;
    record[zone_key(2)] = r.w;
    record[zone_key(3)] = r.h;
    return record;
}

LayoutMargins layout_margins(const Json& layout) {
    const Json& margins = object_at(layout, kMargins);
    if (!margins.is_object()) throw ConversionError("The layout's margins are not a record.");
    // Braces evaluate from left to right, so when several sides are bad the error names the first
    // in kSides order.
    return {number_at(margins, kSides[0], "margins."), number_at(margins, kSides[1], "margins."),
            number_at(margins, kSides[2], "margins."), number_at(margins, kSides[3], "margins.")};
}

double layout_gap(const Json& layout) {
    // Without this check a list or a number would be reported as lacking a gap, because find on a
    // non-object finds nothing.
    if (!layout.is_object()) throw ConversionError("A layout must be a record.");
    return number_at(layout, kGap, "");
}

// Absent and wrong are treated differently: a record without "together" reads as false and one
// without "protect" as true, but a stored null or number throws.
bool layout_flag(const Json& layout, LayoutFlag flag) {
    if (!layout.is_object()) return default_flag(flag);
    const auto it = layout.find(layout_flag_key(flag));
    if (it == layout.end()) return default_flag(flag);
    if (!it->is_boolean())
        throw ConversionError(std::string("The layout's ") + layout_flag_key(flag) + " is not true or false.");
    return it->get<bool>();
}

std::string layout_monitor(const Json& layout) {
    if (!layout.is_object()) return {};
    const auto it = layout.find(kMonitor);
    return it != layout.end() && it->is_string() ? it->get<std::string>() : std::string();
}

void set_layout_zones(Json& layout, Json zones) { layout[kZones] = std::move(zones); }

void set_layout_margins(Json& layout, Json left, Json right, Json top, Json bottom) {
    Json& margins = layout[kMargins];
    // A missing member has just been inserted as null, and a list would throw when indexed by
    // name, so both are replaced by an object. An existing record keeps any other keys it holds.
    if (!margins.is_object()) margins = Json::object();
    margins[kSides[0]] = std::move(left);
    margins[kSides[1]] = std::move(right);
    margins[kSides[2]] = std::move(top);
    margins[kSides[3]] = std::move(bottom);
}

// Taking Json and not double lets the caller decide whether the file holds an integer or a real.
void set_layout_gap(Json& layout, Json gap) { layout[kGap] = std::move(gap); }
void set_layout_flag(Json& layout, LayoutFlag flag, bool on) { layout[layout_flag_key(flag)] = on; }
void set_layout_monitor(Json& layout, const std::string& id) { layout[kMonitor] = id; }

}  // namespace tessiva
