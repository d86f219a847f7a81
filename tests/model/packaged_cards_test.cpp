// The tests' one lookup of a packaged card: one card per card file, whether a test names the file by its path
// or by its bare id, so that a hand built by path holds the very card an act named by id.

#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/card_model.h"
#include "support/packaged_cards.h"

namespace quorvane::testing {
namespace {

TEST(PackagedCards, APathAndABareIdGiveTheSameCard) {
    struct Case {
        const char* path;
        const char* id;
    };
    const std::vector<Case> cases{
        {"minor_arcana/unit_white_016", "unit_white_016"},
        {"major_arcana/major_00_the_fool", "major_00_the_fool"},
        {"tokens/token_zombie", "token_zombie"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const auto byId = packagedCard(c.id);
        const auto byPath = packagedCard(c.path);
        ASSERT_NE(byPath, nullptr);
        EXPECT_EQ(byPath.get(), byId.get());
        EXPECT_EQ(packagedCard(c.path).get(), byPath.get());
        EXPECT_EQ(byPath->id, c.id);
    }
    EXPECT_EQ(packagedToken("token_zombie").get(), packagedCard("token_zombie").get());
}

TEST(PackagedCards, AMissingCardThrows) {
    EXPECT_THROW(packagedCard("unit_nowhere_999"), std::logic_error);
    EXPECT_EQ(packagedToken("token_nowhere"), nullptr);
}

}  // namespace
}  // namespace quorvane::testing
