/*
 * Checks the zodiac sign lookup: letter case does not matter, and an unknown sign gives no data
 * while its colour and symbol fall back to a grey and a question mark.
 */
#include "content/zodiac_utils.h"

#include <gtest/gtest.h>

namespace quorvane {
namespace {

TEST(ZodiacUtils, SignsMatchInAnyCaseAndUnknownSignsGetDefaults) {
    auto leo = ZodiacUtils::getData("leo");
    ASSERT_TRUE(leo.has_value());
    EXPECT_EQ(leo->name, "Leo");
    EXPECT_EQ(leo->symbol, "\u264C");
    EXPECT_EQ(leo->element, ZodiacElement::fire);
    EXPECT_EQ(leo->color, 0xFFFFD700u);
    EXPECT_EQ(ZodiacUtils::getData("LEO"), leo);
    EXPECT_EQ(ZodiacUtils::getData("Leo"), leo);

    EXPECT_EQ(ZodiacUtils::getData("Sagittarius")->color, 0xFF9370DBu);
    EXPECT_EQ(ZodiacUtils::getSymbol("pisces"), "\u2653");

    // "leo " differs from a known sign only by its trailing space, so the lookup does not trim.
    for (const char* unknown : {"ophiuchus", "", "leo "}) {
        SCOPED_TRACE(unknown);
        EXPECT_FALSE(ZodiacUtils::getData(unknown).has_value());
        EXPECT_EQ(ZodiacUtils::getColor(unknown), 0xFF9E9E9Eu);
        EXPECT_EQ(ZodiacUtils::getSymbol(unknown), "?");
    }
}

}  // namespace
}  // namespace quorvane
