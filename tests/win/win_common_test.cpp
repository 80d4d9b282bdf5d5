// The shared Win32 helpers: UTF-8 <-> UTF-16, the system's error text and the
// handle owners' out-parameter accessor.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "win/common/text_conversion.h"
#include "win/common/win_error.h"
#include "win/common/win_handles.h"

namespace tessiva {
namespace {

// Checks the small helpers that other Windows code builds on. Text conversion is run in both
// directions over the same pairs, so a loss in either shows up. Error texts are compared in form
// and not in wording, since the system supplies them in its language. The handle test follows one
// owner through giving up its handle and receiving another.
TEST(TextConversion, RoundTripsUtf8AndUtf16) {
    const std::pair<std::string, std::wstring> cases[] = {
        {"", L""},
        {"plain", L"plain"},
        {"Z\xC3\xBC" "rich", L"Z\u00FCrich"},
        {"\xE6\x9D\xB1\xE4\xBA\xAC", L"\u6771\u4EAC"},
        {"\xF0\x9F\x98\x80", L"\xD83D\xDE00"},  // outside the BMP: a surrogate pair
        {std::string("a\0b", 3), std::wstring(L"a\0b", 3)},
    };
    // The pair with a null in the middle passes only if both directions go by the string's length
    // and do not stop at the null.
    for (const auto& [utf8, utf16] : cases) {
        EXPECT_EQ(widen(utf8), utf16) << utf8;
        EXPECT_EQ(narrow(utf16), utf8) << utf8;
    }
}

TEST(SystemMessage, IsTheSystemsTextWithoutTheLineEnd) {
    const std::string text = system_message(ERROR_FILE_NOT_FOUND);
    ASSERT_FALSE(text.empty());
    EXPECT_NE(text.back(), '\n');
    EXPECT_NE(text.back(), '\r');
    EXPECT_NE(text.back(), ' ');
    EXPECT_EQ(text.find("Unknown error"), std::string::npos);
    EXPECT_EQ(os_error(ERROR_FILE_NOT_FOUND).system_text(), text);
}

TEST(SystemMessage, NamesTheCodeTheSystemHasNoTextFor) {
    // The code is printed in decimal: 0x2FFFFFFF is 805306367.
    EXPECT_EQ(system_message(0x2FFFFFFFu), "Unknown error 805306367.");
}

TEST(UniqueWin32, PutClosesTheHeldHandleAndTakesTheNewOne) {
    UniqueHandle held(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    ASSERT_TRUE(held);
    const HANDLE first = held.get();
    UniqueHandle source(CreateEventW(nullptr, TRUE, TRUE, nullptr));
    ASSERT_TRUE(source);

    HANDLE* slot = held.put();
    DWORD flags = 0;
    // Checked before any new handle is made, because Windows may reuse the closed value and the
    // call would then succeed.
    EXPECT_FALSE(GetHandleInformation(first, &flags));  // closed before the call writes
    EXPECT_EQ(*slot, nullptr);
    ASSERT_TRUE(DuplicateHandle(GetCurrentProcess(), source.get(), GetCurrentProcess(), slot, 0, FALSE,
                                DUPLICATE_SAME_ACCESS));
    ASSERT_TRUE(held);
    // The source event was created signalled and the first one was not, so a zero wait that
    // succeeds proves which event is held now.
    EXPECT_EQ(WaitForSingleObject(held.get(), 0), WAIT_OBJECT_0);  // the signalled event's duplicate
}

}  // namespace
}  // namespace tessiva
