/*
 * Checks validate_layout from three sides: which layouts pass or which sentence refuses them, what
 * the returned object holds, and which inputs end in ConversionError. The helpers start from a
 * layout that is acceptable in everything but the zones given, so a case can depart from it in one
 * place. A value of a usable kind that breaks a rule gives ValidationError with a fixed sentence,
 * while a missing key or an unusable kind gives ConversionError. The zones list is the exception:
 * missing or not a list, it counts as having no zones and gives ValidationError.
 */
#include <gtest/gtest.h>

#include "core/common/errors.h"
#include "core/settings/settings_document.h"

namespace tessiva {
namespace {

// The parameters are Json, not double, so that a case can pass an object or an integer as a
// coordinate. Values are fractions of the workspace: zone(0.5, 0, 0.5, 1) is its right half.
Json zone(Json x, Json y, Json w, Json h) { return Json{{"x", x}, {"y", y}, {"w", w}, {"h", h}}; }

// The margins add up to 14 across and 16 down, far from the limit, so only the zones can get this
// layout refused. The flags and the monitor are left out on purpose: validation has to supply
// them.
Json layout_with(Json zones) {
    return Json{{"zones", std::move(zones)},
                {"margins", {{"left", 7}, {"right", 7}, {"top", 6}, {"bottom", 10}}},
                {"gap", 10}};
}

struct LayoutCase {
    const char* label;
    Json layout;
    const char* message;  // nullptr when the layout is accepted
};

class LayoutValidation : public ::testing::TestWithParam<LayoutCase> {};

// ADD_FAILURE records the failure without throwing, so it cannot be mistaken for the expected
// exception.
TEST_P(LayoutValidation, AcceptsOrGivesTheSentence) {
    const LayoutCase& c = GetParam();
    if (c.message == nullptr) {
        EXPECT_NO_THROW(validate_layout(c.layout)) << c.label;
        return;
    }
    try {
        validate_layout(c.layout);
        ADD_FAILURE() << c.label << ": accepted";
    } catch (const ValidationError& error) {
        EXPECT_STREQ(error.what(), c.message) << c.label;
    }
}

// The layout comes in by value, so the change stays in the copy that is returned. An existing key
// is replaced where it stands.
Json with(Json layout, const char* key, Json value) {
    layout[key] = std::move(value);
    return layout;
}

// The first half ends at 0 + 0.5 = 0.5, just where the second starts: a shared edge is no overlap.
const Json kHalves = Json::array({zone(0, 0, 0.5, 1), zone(0.5, 0, 0.5, 1)});
// EXPECT_STREQ compares whole strings, so a change of wording in the validator must be made here
// too.
constexpr const char* kOverlap = "Zones cannot overlap. Move or resize the selected zone.";
constexpr const char* kOutside = "Zones must fit inside the workspace and have a positive size.";
constexpr const char* kSpace = "Leave at least 5% of the display available for windows.";

INSTANTIATE_TEST_SUITE_P(
    Cases, LayoutValidation,
    ::testing::Values(
        LayoutCase{"touching halves", layout_with(kHalves), nullptr},
        LayoutCase{"overlapping", layout_with(Json::array({zone(0, 0, 0.6, 1), zone(0.5, 0, 0.5, 1)})), kOverlap},
        LayoutCase{"overlap within 1e-07", layout_with(Json::array({zone(0, 0, 0.50000005, 1), zone(0.5, 0, 0.5, 1)})), nullptr},
        LayoutCase{"w 0.5000001 fits", layout_with(Json::array({zone(0.5, 0, 0.5000001, 1)})), nullptr},
        LayoutCase{"w 0.5000002 does not", layout_with(Json::array({zone(0.5, 0, 0.5000002, 1)})), kOutside},
        LayoutCase{"zero width", layout_with(Json::array({zone(0, 0, 0, 1)})), kOutside},
        LayoutCase{"zero height", layout_with(Json::array({zone(0, 0, 1, 0)})), kOutside},
        LayoutCase{"too low", layout_with(Json::array({zone(0, 0.5, 1, 0.6)})), kOutside},
        // Every zone is converted before the size and overlap checks.
        LayoutCase{"range before overlap", layout_with(Json::array({zone(0, 0, 1, 1), zone(0, 0, 1, 1), zone(2, 0, 1, 1)})),
                   "Zone coordinate must be between 0 and 1."},
        LayoutCase{"negative coordinate", layout_with(Json::array({zone(-0.1, 0, 0.5, 1)})),
                   "Zone coordinate must be between 0 and 1."},
        LayoutCase{"no zones", layout_with(Json::array()), "A layout needs at least one zone."},
        LayoutCase{"zones not a list", layout_with(Json::object()), "A layout needs at least one zone."},
        LayoutCase{"zones missing", Json{{"margins", Json::object()}, {"gap", 1}}, "A layout needs at least one zone."},
        LayoutCase{"margins 50 + 45", with(layout_with(kHalves), "margins", {{"left", 50}, {"right", 45}, {"top", 0}, {"bottom", 0}}), kSpace},
        LayoutCase{"margins 50 + 44.9", with(layout_with(kHalves), "margins", {{"left", 50}, {"right", 44.9}, {"top", 0}, {"bottom", 0}}), nullptr},
        LayoutCase{"vertical margins", with(layout_with(kHalves), "margins", {{"left", 0}, {"right", 0}, {"top", 60}, {"bottom", 35}}), kSpace},
        LayoutCase{"left margin range", with(layout_with(kHalves), "margins", {{"left", 96}, {"right", 0}, {"top", 0}, {"bottom", 0}}),
                   "Left margin must be between 0 and 95."},
        LayoutCase{"right margin range", with(layout_with(kHalves), "margins", {{"left", 0}, {"right", -1}, {"top", 0}, {"bottom", 0}}),
                   "Right margin must be between 0 and 95."},
        LayoutCase{"top margin range", with(layout_with(kHalves), "margins", {{"left", 0}, {"right", 0}, {"top", 100}, {"bottom", 0}}),
                   "Top margin must be between 0 and 95."},
        LayoutCase{"bottom margin range", with(layout_with(kHalves), "margins", {{"left", 0}, {"right", 0}, {"top", 0}, {"bottom", "99"}}),
                   "Bottom margin must be between 0 and 95."},
        LayoutCase{"gap range", with(layout_with(kHalves), "gap", 201), "Window gap must be between 0 and 200."},
        LayoutCase{"gap as text", with(layout_with(kHalves), "gap", "12.5"), nullptr}));

// Unknown keys survive at the top level only; "extra" in a zone and "unit" in the margins are
// dropped. Other kinds are converted: the gap true becomes 1.0, protect 0 becomes false, together
// "yes" becomes true and monitor 2 becomes "2".
TEST(ValidateLayout, RebuildsZonesMarginsGapAndFlagsKeepingOtherKeys) {
    const Json input = Json::parse(R"({"name_hint":"mine","zones":[{"h":1,"w":"0.5","x":0,"y":0,"extra":1}],
        "margins":{"bottom":10,"top":6,"right":7,"left":7,"unit":"%"},"gap":true,"protect":0,"together":"yes",
        "monitor":2})");
    const Json copy = input;
    const Json result = validate_layout(input);
    EXPECT_EQ(input, copy);  // the argument is not changed
    // Comparing the dumped text also pins the key order and the number kind, which == would miss
    // because 0 equals 0.0. Keys already present keep their place, and the two missing flags are
    // appended at the end.
    EXPECT_EQ(result.dump(),
              R"({"name_hint":"mine","zones":[{"x":0.0,"y":0.0,"w":0.5,"h":1.0}],)"
              R"("margins":{"left":7.0,"right":7.0,"top":6.0,"bottom":10.0},"gap":1.0,"protect":false,)"
              R"("together":true,"monitor":"2","expand_outer":true,"expand_inner":false})");
}

TEST(ValidateLayout, MissingFlagsAndMonitorTakeTheirDefaults) {
    const Json result = validate_layout(layout_with(kHalves));
    EXPECT_EQ(result["protect"], true);
    EXPECT_EQ(result["together"], false);
    EXPECT_EQ(result["expand_outer"], true);
    EXPECT_EQ(result["expand_inner"], false);
    EXPECT_EQ(result["monitor"], "");
}

// Here the wording is left open: the text only has to be there and end with a full stop.
TEST(ValidateLayout, ImpossibleKindsAreConversionErrorsWithASentence) {
    Json no_gap = layout_with(kHalves);
    no_gap.erase("gap");
    Json no_margins = layout_with(kHalves);
    no_margins.erase("margins");
    Json zone_without_x = layout_with(Json::array({Json{{"y", 0}, {"w", 1}, {"h", 1}}}));
    // The cases cover missing keys, values of a kind that cannot be converted, and a layout that
    // is not an object at all. A list of zones holding plain numbers belongs here, whereas an
    // empty list is a ValidationError in the table above.
    const Json cases[] = {
        no_gap,
        no_margins,
        zone_without_x,
        with(layout_with(kHalves), "gap", Json::object()),
        with(layout_with(kHalves), "margins", Json::array({1, 2, 3, 4})),
        with(layout_with(kHalves), "margins", {{"left", 1}, {"right", 1}, {"top", 1}}),
        with(layout_with(kHalves), "monitor", Json::array()),
        layout_with(Json::array({1, 2})),
        layout_with(Json::array({zone(Json::object(), 0, 1, 1)})),
        Json("not a layout"),
        Json::array(),
    };
    for (const Json& layout : cases) {
        try {
            validate_layout(layout);
            ADD_FAILURE() << "accepted: " << layout.dump();
        } catch (const ConversionError& error) {
            const std::string text = error.what();
            EXPECT_FALSE(text.empty());
            EXPECT_EQ(text.back(), '.') << text;
        }
    }
}

}  // namespace
}  // namespace tessiva
