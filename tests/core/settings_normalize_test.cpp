/*
 * Runs whole settings documents through normalize_config and pins both outcomes: the rewritten
 * document, or the exact exception type and sentence. Many inputs start from defaults() and have
 * one part changed by a JSON merge patch or a direct assignment, while the older schemas and the
 * full document come from fixture files. The function hands back its result and leaves the
 * argument alone, so the tests compare the input with a copy taken before the call. Several checks
 * compare dumped text instead of values, because only the text shows whether a number is an
 * integer or a real.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "core/common/errors.h"
#include "core/settings/settings_document.h"

namespace tessiva {
namespace {

// The stream check does not stop the helper, since a fatal gtest assertion cannot be used in a
// function that returns a value. With an unreadable file the parse that follows throws, and the
// test fails with the file name already reported.
Json fixture(const char* name) {
    std::ifstream in(std::string(TESSIVA_TEST_DATA) + "/settings/" + name, std::ios::binary);
    EXPECT_TRUE(in.good()) << name;
    return Json::parse(in);
}

Json base_document() {
    Json document = defaults();
    // Erasing by key does nothing when the key is absent, so this works whether or not the
    // defaults carry an archive.
    document.erase("archived_layouts");
    return document;
}

// The label only identifies the case in failure output. The message is compared in full, so a
// changed word or number in a sentence breaks its case.
struct RejectCase {
    const char* label;
    const char* patch;  // merged into a valid document (null removes a key)
    const char* message;
};

class NormalizeRejects : public ::testing::TestWithParam<RejectCase> {};

TEST_P(NormalizeRejects, WithTheSentence) {
    Json document = base_document();
    // A merge patch merges objects member by member but replaces arrays whole.
    // {"highlight":{"thickness":0}} therefore keeps the other highlight members, while a slots
    // patch has to spell out all its entries, and nulls inside that array stay as nulls.
    document.merge_patch(Json::parse(GetParam().patch));
    // Taken before the call so that the last check can show a refused document comes back
    // untouched, with no half-finished conversions in it.
    const Json before = document;
    try {
        normalize_config(document);
        // Reached only when nothing was thrown. An exception other than ValidationError is not
        // caught here and fails the test through gtest.
        ADD_FAILURE() << GetParam().label << ": accepted";
    } catch (const ValidationError& error) {
        EXPECT_STREQ(error.what(), GetParam().message) << GetParam().label;
    }
    EXPECT_EQ(document, before);
}

// Covers a preset named in two slots as well as an entry that is neither text nor null, such as
// the number 4.
constexpr const char* kOneSlot = "Each preset must have its own numbered slot.";
// Used in both directions: a slot naming "Ghost", which has no layout, and nine empty slots that
// leave "My workspace" without a place.
constexpr const char* kMismatch = "Preset slots and saved layouts do not match.";
// Concerns the list as a whole: not an array, no entries, three entries, or the same key twice as
// in [16,16].
constexpr const char* kActivation = "Choose one or two different activation keys.";
// Concerns a single key code, whether it stands in the activation list or in preset_modifier. [7]
// has an acceptable length but a code below the lowest allowed one, so it gets this sentence and
// not the one about the list.
constexpr const char* kKey = "Choose a keyboard key.";
// Given when no usable program text remains: missing, not text, blank, containing a NUL character,
// or nothing but quotes and spaces.
constexpr const char* kIdentity = "A program rule needs an executable identity.";
// Programs are compared after normalising, so C:\Apps\Tool.exe and c:/apps/TOOL.EXE both become
// c:\apps\tool.exe and collide.
constexpr const char* kDuplicate = "Each program can have only one remembered rule.";
// The schema has to be an integer of a supported version: 3.0, "3" and true are refused just like
// 0 and 4.
constexpr const char* kVersion = "Unsupported settings version.";

// Joins adjacent string literals, so the arguments must be literals and not variables. RULES("5")
// would give {"program_rules":[5]}.
#define RULES(...) "{\"program_rules\":[" __VA_ARGS__ "]}"

// Range cases mostly sit one step outside a limit, such as spread 61 against 60 or border width 11
// against 10, so a shifted bound shows up. The shade opacity "-5" is text on purpose: it is
// converted first and then refused by the range, not by its kind. The last case shows that the
// checks reach inside each layout. When a sentence in normalize_config changes, its row or the
// shared constant above has to change with it.
INSTANTIATE_TEST_SUITE_P(
    Cases, NormalizeRejects,
    ::testing::Values(
        RejectCase{"schema 4", R"({"schema":4})", kVersion}, RejectCase{"schema 0", R"({"schema":0})", kVersion},
        RejectCase{"schema missing", R"({"schema":null})", kVersion},
        RejectCase{"schema as text", R"({"schema":"3"})", kVersion},
        RejectCase{"schema as real", R"({"schema":3.0})", kVersion},
        RejectCase{"schema true", R"({"schema":true})", kVersion},
        RejectCase{"presets as text", R"({"layouts":"My workspace"})", "Keep at least one preset."},
        RejectCase{"presets as a list", R"({"layouts":[1]})", "Keep at least one preset."},
        RejectCase{"selected missing", R"({"selected":"Other"})", "Selected layout is missing."},
        RejectCase{"selected not text", R"({"selected":3})", "Selected layout is missing."},
        RejectCase{"eight slots", R"({"slots":["My workspace",null,null,null,null,null,null,null]})",
                   "Preset slots must contain exactly nine positions."},
        RejectCase{"slots as text", R"({"slots":"My workspace"})", "Preset slots must contain exactly nine positions."},
        RejectCase{"slot twice", R"({"slots":["My workspace",null,null,null,"My workspace",null,null,null,null]})", kOneSlot},
        RejectCase{"slot not text", R"({"slots":["My workspace",4,null,null,null,null,null,null,null]})", kOneSlot},
        RejectCase{"slot unknown", R"({"slots":["My workspace","Ghost",null,null,null,null,null,null,null]})", kMismatch},
        RejectCase{"preset without slot", R"({"slots":[null,null,null,null,null,null,null,null,null]})", kMismatch},
        RejectCase{"three-digit colour", R"({"highlight":{"color":"#fff"}})",
                   "Enter a six-digit HEX colour, such as #000000."},
        RejectCase{"overlay colour", R"({"overlay":{"shade":"black"}})", "Enter a six-digit HEX colour, such as #000000."},
        RejectCase{"thickness 0", R"({"highlight":{"thickness":0}})", "thickness must be between 1 and 20."},
        RejectCase{"spread", R"({"highlight":{"spread":61}})", "spread must be between 0 and 60."},
        RejectCase{"strength", R"({"highlight":{"strength":-1}})", "strength must be between 0 and 100."},
        RejectCase{"highlight radius", R"({"highlight":{"corner_radius":33}})", "corner_radius must be between 0 and 32."},
        RejectCase{"fill opacity", R"({"overlay":{"fill_opacity":101}})", "fill_opacity must be between 0 and 100."},
        RejectCase{"shade opacity", R"({"overlay":{"shade_opacity":"-5"}})", "shade_opacity must be between 0 and 100."},
        RejectCase{"border width", R"({"overlay":{"border_width":11}})", "Border width must be between 1 and 10."},
        RejectCase{"overlay radius", R"({"overlay":{"corner_radius":40}})", "Corner radius must be between 0 and 32."},
        RejectCase{"placement as list", R"({"placement":[true]})", "Invalid automatic placement settings."},
        RejectCase{"overflow target", R"({"placement":{"overflow_target":[0.5]}})", "Choose a destination zone."},
        RejectCase{"overflow range", R"({"placement":{"overflow_target":[0.5,2]}})", "Zone destination must be between 0 and 1."},
        RejectCase{"rules as object", R"({"program_rules":{"a":1}})", "Program rules must be a priority list."},
        RejectCase{"rule not object", RULES("\"C:\\\\a.exe\""), "Invalid program rule."},
        RejectCase{"blank program", RULES(R"({"program":"   ","target":[0,0]})"), kIdentity},
        RejectCase{"no program", RULES(R"({"target":[0,0]})"), kIdentity},
        RejectCase{"program not text", RULES(R"({"program":5,"target":[0,0]})"), kIdentity},
        RejectCase{"program with NUL", RULES(R"({"program":"C:\\a\u0000.exe","target":[0,0]})"), kIdentity},
        RejectCase{"program only quotes", RULES(R"({"program":" \"\" ","target":[0,0]})"), kIdentity},
        RejectCase{"same program", RULES(R"({"program":"C:\\Apps\\Tool.exe","target":[0,0]},)"
                                         R"({"program":"c:/apps/TOOL.EXE","target":[1,1]})"), kDuplicate},
        RejectCase{"name not text", RULES(R"({"program":"C:\\a.exe","name":["x"],"target":[0,0]})"), "Invalid program name."},
        RejectCase{"rule target", RULES(R"({"program":"C:\\a.exe"})"), "Choose a destination zone."},
        RejectCase{"activation twice", R"({"activation":[16,16]})", kActivation},
        RejectCase{"activation empty", R"({"activation":[]})", kActivation},
        RejectCase{"activation three", R"({"activation":[16,17,18]})", kActivation},
        RejectCase{"activation number", R"({"activation":16})", kActivation},
        RejectCase{"activation 7", R"({"activation":[7]})", kKey},
        RejectCase{"activation true", R"({"activation":[true]})", kKey},
        RejectCase{"activation real", R"({"activation":[16.0]})", kKey},
        RejectCase{"modifier", R"({"preset_modifier":300})", kKey},
        RejectCase{"modifier missing value", R"({"preset_modifier":"Alt"})", kKey},
        RejectCase{"tolerance", R"({"snap_tolerance":41})", "Alignment tolerance must be between 0 and 40."},
        RejectCase{"layout inside", R"({"layouts":{"My workspace":{"gap":300}}})", "Window gap must be between 0 and 200."}));

TEST(NormalizeConfig, EmptyPresetsAreRefused) {
    Json document = base_document();
    // Assigned directly because a merge patch could not do this: merging {} into an existing
    // object leaves all its members in place.
    document["layouts"] = Json::object();
    try {
        normalize_config(document);
        ADD_FAILURE() << "accepted";
    } catch (const ValidationError& error) {
        EXPECT_STREQ(error.what(), "Keep at least one preset.");
    }
}

TEST(NormalizeConfig, TopLevelListIsAnUnsupportedVersion) {
    // The text {} is an object without a schema, the others are not objects at all. Each has to be
    // refused before a member is looked up, or the JSON library would throw its own type error.
    for (const char* text : {"[]", "[1,2]", "3", "\"settings\"", "null", "{}"}) {
        try {
            normalize_config(Json::parse(text));
            ADD_FAILURE() << text;
        } catch (const ValidationError& error) {
            EXPECT_STREQ(error.what(), "Unsupported settings version.");
        }
    }
}

TEST(NormalizeConfig, DefaultsAreNormalAlready) {
    const Json normalized = normalize_config(defaults());
    EXPECT_EQ(normalized, defaults());  // integers and reals compare by value
    // The equality above cannot tell 10 from 10.0, so these two lines record the difference: the
    // defaults hold the gap as an integer and normalising turns it into a real.
    EXPECT_TRUE(normalized["layouts"]["My workspace"]["gap"].is_number_float());
    EXPECT_TRUE(defaults()["layouts"]["My workspace"]["gap"].is_number_integer());
}

TEST(NormalizeConfig, DefaultsAreAFreshCopyEachTime) {
    Json first = defaults();
    // Writes at the top level and deep inside a layout. If defaults() handed out shared storage,
    // "black" and 99 would show up in the later calls.
    first["theme"] = "black";
    first["layouts"]["My workspace"]["gap"] = 99;
    EXPECT_EQ(defaults()["theme"], "light-gray");
    EXPECT_EQ(defaults()["layouts"]["My workspace"]["gap"], 10);
    EXPECT_EQ(defaults()["layouts"]["My workspace"]["zones"],
              Json::parse(R"([{"x":0.0,"y":0.0,"w":0.5,"h":0.5},{"x":0.5,"y":0.0,"w":0.5,"h":0.5},)"
                          R"({"x":0.0,"y":0.5,"w":0.5,"h":0.5},{"x":0.5,"y":0.5,"w":0.5,"h":0.5}])"));
}

TEST(NormalizeConfig, FullDocumentIsNormalisedInPlaceOrder) {
    const Json file = fixture("schema3_full.json");
    const Json copy = file;
    const Json document = normalize_config(file);
    EXPECT_EQ(file, copy);

    // Collected in iteration order, so a section that is lost, added or moved fails here even when
    // its contents are right.
    std::vector<std::string> keys;
    for (const auto& [key, value] : document.items()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"schema", "theme", "selected", "slots", "activation", "preset_modifier",
                                              "snap_tolerance", "overlay", "placement", "program_rules", "layouts",
                                              "highlight", "shortcuts", "future_top"}));
    // A top-level key carried through as it was read, compared with the input instead of a
    // literal.
    EXPECT_EQ(document["future_top"], copy["future_top"]);
    EXPECT_EQ(document["theme"], "light-gray");
    EXPECT_EQ(document["activation"], Json::array({17, 16}));
    EXPECT_EQ(document["preset_modifier"], 91);
    // The dumped text would be "12.0" for a real, so this holds the tolerance to an integer,
    // unlike the gap and the zone coordinates.
    EXPECT_EQ(document["snap_tolerance"].dump(), "12");
    // Comparing the dump fixes member order and number kinds along with the values, and shows that
    // glyph remains after the checked members.
    EXPECT_EQ(document["overlay"].dump(),
              R"({"border":"#ffb300","fill":"#ffffff","fill_opacity":35,"shade":"#000000","shade_opacity":50,)"
              R"("border_width":2,"corner_radius":8,"glyph":"round"})");
    EXPECT_EQ(document["placement"].dump(), R"({"enabled":false,"overflow_target":[1.0,0.5],"strategy":"later"})");
    // The stored program text is lower case, Cyrillic letters included, while the name "Viewer"
    // keeps its capital. Each doubled backslash in the dump stands for a single one in the value.
    // Targets are written as reals even when they are zero.
    EXPECT_EQ(document["program_rules"].dump(),
              R"([{"program":"c:\\apps\\editor.exe","name":"editor.exe","target":[0.25,0.75],"keep":true,"enabled":true},)"
              R"({"program":"d:\\другой\\просмотр.exe","name":"Viewer","target":[0.0,0.0],"keep":false,"enabled":false}])");
    // Text under enabled and an empty list under glow remain as they are and are not turned into
    // true or false. Code that reads them has to cope with any kind of value.
    EXPECT_EQ(document["highlight"].dump(),
              R"({"enabled":"yes","color":"#ffb300","thickness":2,"glow":[],"spread":12,"strength":65,)"
              R"("corner_radius":8,"pulse":true})");
    EXPECT_EQ(document["shortcuts"], 0);
    EXPECT_EQ(document["layouts"]["Work"]["colour_hint"], "blue");
    EXPECT_EQ(document["layouts"]["Work"]["monitor"], "\\\\.\\DISPLAY1");
    // The margins are reals after normalising, so zero is written as 0.0.
    EXPECT_EQ(document["layouts"]["Écran 2"]["margins"].dump(), R"({"left":0.0,"right":0.0,"top":0.0,"bottom":0.0})");
    EXPECT_FALSE(document.contains("wallpaper"));
    EXPECT_EQ(document["slots"], copy["slots"]);
}

TEST(NormalizeConfig, SchemaOneWithTwelvePresetsArchivesTheRest) {
    const Json document = normalize_config(fixture("schema1_twelve.json"));
    EXPECT_EQ(document["schema"], 3);
    EXPECT_EQ(document["selected"], "P11");
    // Nine slots cannot hold twelve presets. P1 to P8 keep their places and the selected P11 takes
    // the ninth, since the selection must stay available. That leaves P9, P10 and P12 for the
    // archive.
    EXPECT_EQ(document["slots"], Json::parse(R"(["P1","P2","P3","P4","P5","P6","P7","P8","P11"])"));
    std::vector<std::string> active;
    for (const auto& [name, record] : document["layouts"].items()) active.push_back(name);
    EXPECT_EQ(active, (std::vector<std::string>{"P1", "P2", "P3", "P4", "P5", "P6", "P7", "P8", "P11"}));
    std::vector<std::string> archived;
    for (const auto& [name, record] : document["archived_layouts"].items()) archived.push_back(name);
    // Added to the existing archive; a name already there is overwritten with the validated record.
    EXPECT_EQ(archived, (std::vector<std::string>{"Old", "P10", "P9", "P12"}));
    // The real 10.0 shows that a newly archived preset has been through the layout checks, whereas
    // the integer 0 of "Old" below shows that an entry already in the archive has not.
    EXPECT_EQ(document["archived_layouts"]["P10"]["gap"].dump(), "10.0");
    EXPECT_EQ(document["archived_layouts"]["P12"]["protect"], true);
    EXPECT_EQ(document["archived_layouts"]["Old"]["gap"].dump(), "0");  // carried unchecked
}

TEST(NormalizeConfig, SchemaOneWithThreePresetsFillsSlotsInFileOrder) {
    const Json document = normalize_config(fixture("schema1_three.json"));
    // Three presets take the first three slots and the other six are null. The selected B stays
    // third: with room for all, the selection does not affect the order.
    EXPECT_EQ(document["slots"], Json::parse(R"(["C","A","B",null,null,null,null,null,null])"));
    EXPECT_EQ(document["selected"], "B");
    // With nothing left over, no empty archive is added.
    EXPECT_FALSE(document.contains("archived_layouts"));
}

TEST(NormalizeConfig, SchemaOneIgnoresItsOwnSlots) {
    Json file = fixture("schema1_three.json");
    // The same text would be refused in a schema 3 document. Here the slots are rebuilt from the
    // layouts, so the value is never checked.
    file["slots"] = "nonsense";
    EXPECT_EQ(normalize_config(file)["slots"][0], "C");
}

TEST(NormalizeConfig, SchemaTwoWithoutSlotsNeedsTheDefaultPresetName) {
    const Json document = normalize_config(fixture("schema2_without_slots.json"));
    EXPECT_EQ(document["schema"], 3);
    // Missing slots are filled from the defaults and not from the file's own layouts. That fits
    // only when the file uses the default preset name, and with another name the usual comparison
    // of slots and layouts refuses it.
    EXPECT_EQ(document["slots"], defaults()["slots"]);
    try {
        normalize_config(fixture("schema2_without_slots_other_name.json"));
        ADD_FAILURE() << "accepted";
    } catch (const ValidationError& error) {
        EXPECT_STREQ(error.what(), "Preset slots and saved layouts do not match.");
    }
}

TEST(NormalizeConfig, RuleNamesFallBackToTheFileName) {
    Json document = base_document();
    // An empty name, the number 0 and a missing name all count as no name. A non-empty value of
    // the wrong kind, such as ["x"], is refused instead, as the table of rejected cases shows.
    document["program_rules"] = Json::parse(R"([{"program":"C:\\Apps\\Tool.EXE","name":"","target":[0,0]},
        {"program":"relative.exe","name":0,"target":[0,0]},{"program":"\\\\Server\\Share\\Run.exe","target":[0,0]}])");
    // Kept as a copy: a reference into the temporary result would dangle after this statement.
    const Json rules = normalize_config(document)["program_rules"];
    // Taken from the normalised program, not from the original spelling: C:\Apps\Tool.EXE becomes
    // c:\apps\tool.exe, and the part after the last backslash is tool.exe.
    EXPECT_EQ(rules[0]["name"], "tool.exe");
    // Without a separator the whole program text serves as the name.
    EXPECT_EQ(rules[1]["name"], "relative.exe");
    EXPECT_EQ(rules[2]["name"], "run.exe");
    EXPECT_EQ(rules[2]["program"], "\\\\server\\share\\run.exe");
}

TEST(NormalizeConfig, DoublyQuotedProgramsGetAStableKey) {
    Json document = base_document();
    document["program_rules"] = Json::parse(R"([{"program":"\"\"C:\\Apps\\A.exe\"\"","target":[0,0]}])");
    const Json once = normalize_config(document);
    EXPECT_EQ(once["program_rules"][0]["program"], "c:\\apps\\a.exe");
    // Both layers of quotes have to go in one pass. If one were left, a second run would strip it
    // and the key would change between saves.
    EXPECT_EQ(normalize_config(once), once);
    // The new rule goes into the original document, beside the quoted spelling. Both come down to
    // c:\apps\a.exe, so the duplicate check has to see the cleaned keys.
    document["program_rules"].push_back(Json{{"program", "C:/Apps/A.EXE"}, {"target", {0, 0}}});
    EXPECT_THROW(normalize_config(document), ValidationError);
}

// Values of an impossible kind end in a ConversionError with a sentence, never
// in an exception of the JSON library or a crash.
TEST(NormalizeConfig, ImpossibleKindsGiveConversionErrors) {
    // In a merge patch null removes the member, so the gap and margins cases with null test a
    // missing field, not a null value. The zone without x works differently: the array replaces
    // the whole zone list.
    const char* patches[] = {
        R"({"layouts":{"My workspace":{"gap":{"px":10}}}})",
        R"({"layouts":{"My workspace":{"gap":null}}})",
        R"({"layouts":{"My workspace":{"margins":null}}})",
        R"({"layouts":{"My workspace":{"zones":[{"y":0,"w":1,"h":1}]}}})",
        R"({"layouts":{"My workspace":{"zones":["x"]}}})",
        R"({"layouts":{"My workspace":{"margins":"7"}}})",
        R"({"layouts":{"My workspace":"preset"}})",
        R"({"layouts":{"My workspace":{"monitor":{"id":1}}}})",
        R"({"highlight":"on"})",
        R"({"overlay":[1]})",
        R"({"snap_tolerance":{"value":3}})",
        R"({"snap_tolerance":"ten"})",
        R"({"highlight":{"thickness":[2]}})",
        R"({"placement":{"overflow_target":[{},0]}})",
    };
    for (const char* patch : patches) {
        Json document = base_document();
        document.merge_patch(Json::parse(patch));
        try {
            normalize_config(document);
            ADD_FAILURE() << "accepted: " << patch;
        } catch (const ConversionError& error) {
            const std::string text = error.what();
            EXPECT_FALSE(text.empty());
            EXPECT_EQ(text.back(), '.') << text;
        } catch (const std::exception& other) {
            // Catching the wrong kind here ties the failure to its patch and lets the loop go on
            // with the remaining ones.
            ADD_FAILURE() << patch << " gave another error: " << other.what();
        }
    }
}

}  // namespace
}  // namespace tessiva
