/*
 * Checks that OsError keeps its code and text and joins them in what(), and that Json writes keys
 * in their original order.
 */
#include <gtest/gtest.h>
#include "core/common/errors.h"
#include "core/common/json.h"

namespace tessiva {
TEST(Errors, OsErrorCarriesCodeAndText) {
    OsError e(5, "Access is denied.");
    EXPECT_EQ(e.code(), 5u);
    EXPECT_EQ(e.system_text(), "Access is denied.");
    EXPECT_EQ(std::string(e.what()), "[Error 5] Access is denied.");
}
TEST(Json, KeepsKeyOrder) {
    Json j = Json::parse(R"({"b":1,"a":2.0})");
    EXPECT_EQ(j.dump(), R"({"b":1,"a":2.0})");
}
}  // namespace tessiva
