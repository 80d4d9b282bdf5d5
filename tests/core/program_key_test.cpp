/*
 * Two tables of literal input and output pairs each drive one parameterised body: the first checks
 * the path form that program_key gives, the second the letter mapping of lower_invariant by
 * itself. The plain tests cover what the tables leave out: Json arguments, keys that must differ,
 * and a path that needs trimming, separator folding and non-ASCII lower-casing at once. The tests
 * share no state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include "core/placement/program_key.h"

namespace tessiva {
namespace {

struct KeyCase {
    const char* input;
    const char* key;
};

class ProgramKeyTable : public ::testing::TestWithParam<KeyCase> {};

// The cast picks the text form of program_key; a bare const char* converts to Json as well as to a
// view.
TEST_P(ProgramKeyTable, GivesTheCanonicalPath) {
    EXPECT_EQ(program_key(std::string_view(GetParam().input)), GetParam().key) << "input: " << GetParam().input;
}

// Steps read off the cases: trim, drop one pair of quotes, trim again (a quoted space gives the
// empty key), turn slashes round, resolve dots, lower-case. "C:a\..\..\b.exe" has a drive but no
// root, so the first ".." cancels "a" and the second stays: "c:..\b.exe". A share belongs to the
// root, so ".." cannot remove it. A closing backslash survives only on a root. The literal split
// after \xA0 stops the hex escape from swallowing the "C".
INSTANTIATE_TEST_SUITE_P(
    Paths, ProgramKeyTable,
    ::testing::Values(
        KeyCase{"", ""}, KeyCase{"    ", ""}, KeyCase{"\"\"", ""}, KeyCase{"  \" \"  ", ""},
        KeyCase{"  \"C:/Tools/../Apps/Editor.EXE\"  ", "c:\\apps\\editor.exe"},
        KeyCase{"C:\\Tools\\..\\Apps\\\\Editor.EXE\\", "c:\\apps\\editor.exe"},
        KeyCase{"C:\\Apps\\Tool.exe", "c:\\apps\\tool.exe"}, KeyCase{"c:/apps/TOOL.EXE", "c:\\apps\\tool.exe"},
        KeyCase{"D:\\Other\\Tool.exe", "d:\\other\\tool.exe"},
        // A quote at one end only is part of the path.
        KeyCase{"\"C:\\Apps\\Tool.exe", "\"c:\\apps\\tool.exe"},
        KeyCase{"C:\\Apps\\Tool.exe\"", "c:\\apps\\tool.exe\""},
        // Only one pair of quotes goes.
        KeyCase{"\"\"C:\\A.exe\"\"", "\"c:\\a.exe\""},
        KeyCase{"C:\\.\\a\\.\\b.exe", "c:\\a\\b.exe"},
        KeyCase{"C:\\..\\..\\a.exe", "c:\\a.exe"},  // never above the root
        KeyCase{"\\..\\a.exe", "\\a.exe"},
        KeyCase{"..\\..\\a\\b.exe", "..\\..\\a\\b.exe"},  // a relative path keeps leading ".."
        KeyCase{"a\\..\\..\\b.exe", "..\\b.exe"},
        KeyCase{"C:a\\..\\..\\b.exe", "c:..\\b.exe"},
        KeyCase{"a\\..", "."}, KeyCase{".", "."}, KeyCase{"./", "."},
        KeyCase{"C:\\", "c:\\"}, KeyCase{"C:/", "c:\\"}, KeyCase{"C:", "c:"}, KeyCase{"/", "\\"},
        KeyCase{"//Server/Share/Apps//Tool.exe", "\\\\server\\share\\apps\\tool.exe"},
        KeyCase{"\\\\server\\share\\..\\x.exe", "\\\\server\\share\\x.exe"},
        KeyCase{"\\\\server\\share\\", "\\\\server\\share\\"},
        KeyCase{"\\\\?\\UNC\\Server\\Share\\A\\..\\B.exe", "\\\\?\\unc\\server\\share\\b.exe"},
        KeyCase{"\t\xC2\xA0" "C:\\A.exe\xE3\x80\x80 ", "c:\\a.exe"},  // Unicode spaces trimmed too
        KeyCase{"C:\\Apps\\My Tool.exe", "c:\\apps\\my tool.exe"}));

// An array is not unwrapped, even when its one element is a path.
TEST(ProgramKey, NonTextGivesTheEmptyKey) {
    for (const Json& value : {Json(nullptr), Json(5), Json(true), Json::array({"C:\\a.exe"}), Json::object()}) {
        EXPECT_EQ(program_key(value), "") << value.dump();
    }
    EXPECT_EQ(program_key(Json("C:/A.EXE")), "c:\\a.exe");
}

TEST(ProgramKey, SameFileNameInDifferentFoldersStaysDistinct) {
    EXPECT_NE(program_key(std::string_view("C:\\Apps\\Tool.exe")), program_key(std::string_view("D:\\Other\\Tool.exe")));
}

// The same literal expectations hold in the native build (own case table)
// and in the Windows build (the system's invariant-locale mapping).
struct LowerCase {
    const char* input;
    const char* lowered;
};

class InvariantLowerCase : public ::testing::TestWithParam<LowerCase> {};

TEST_P(InvariantLowerCase, MatchesTheExpectedLetters) {
    EXPECT_EQ(lower_invariant(GetParam().input), GetParam().lowered) << "input: " << GetParam().input;
}

// Ÿ maps to ÿ, which lies outside its block, so a fixed offset between capital and small letters
// would not do. Letters without a capital here, such as ß and µ, and scripts without case must
// pass through unchanged. The raw letters need UTF-8 as the compiler's source and execution
// character set.
INSTANTIATE_TEST_SUITE_P(
    Letters, InvariantLowerCase,
    ::testing::Values(
        LowerCase{"ABCDEFGHIJKLMNOPQRSTUVWXYZ abcxyz 0123456789 .-_~[]@", "abcdefghijklmnopqrstuvwxyz abcxyz 0123456789 .-_~[]@"},
        LowerCase{"ÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏÐÑÒÓÔÕÖØÙÚÛÜÝÞ", "àáâãäåæçèéêëìíîïðñòóôõöøùúûüýþ"},
        LowerCase{"× ÷ ß ÿ µ", "× ÷ ß ÿ µ"},
        LowerCase{"ĀĂĄĆĈĊČĎĐĒĔĖĘĚĜĞĠĢĤĦĨĪĬĮĲĴĶĹĻĽĿŁŃŅŇŊŌŎŐŒŔŖŘŚŜŞŠŢŤŦŨŪŬŮŰŲŴŶŸŹŻŽ",
                  "āăąćĉċčďđēĕėęěĝğġģĥħĩīĭįĳĵķĺļľŀłńņňŋōŏőœŕŗřśŝşšţťŧũūŭůűųŵŷÿźżž"},
        LowerCase{"Dvořák Łódź Ørsted Ærø Œuvre", "dvořák łódź ørsted ærø œuvre"},
        LowerCase{"ΑΒΓΔΕΖΗΘΙΚΛΜΝΞΟΠΡΣΤΥΦΧΨΩ", "αβγδεζηθικλμνξοπρστυφχψω"},
        LowerCase{"ΆΈΉΊΌΎΏΪΫ", "άέήίόύώϊϋ"},
        LowerCase{"ΟΔΟΣ", "οδοσ"},  // no final-sigma context rule
        LowerCase{"АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ", "абвгдежзийклмнопрстуфхцчшщъыьэюя"},
        LowerCase{"ЀЁЂЃЄЅІЇЈЉЊЋЌЍЎЏҐ", "ѐёђѓєѕіїјљњћќѝўџґ"},
        LowerCase{"Программы\\Редактор.EXE", "программы\\редактор.exe"},
        LowerCase{"漢字 カナ € ✓ \xF0\x9F\x98\x80", "漢字 カナ € ✓ \xF0\x9F\x98\x80"},
        LowerCase{"", ""}));

TEST(ProgramKey, LowerCasesAccentedGreekAndCyrillicPaths) {
    EXPECT_EQ(program_key(std::string_view("  \"C:/Programme/ÉDITEUR/Ωmega/Редактор.EXE\" ")),
              "c:\\programme\\éditeur\\ωmega\\редактор.exe");
}

}  // namespace
}  // namespace tessiva
