#include "model/status_list.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace quorvane {
namespace {

// The fixed-meaning tests must follow the texts through every change of the list, duplicates included.
TEST(StatusList, KnownStatusesFollowTheTextsThroughEveryChange) {
    StatusList list{"feral", "burn_aura", "feral"};
    EXPECT_TRUE(list.has(StatusId::feral));
    EXPECT_TRUE(list.has("burn_aura"));
    EXPECT_FALSE(list.has(StatusId::flying));

    EXPECT_TRUE(list.removeFirst("feral"));
    EXPECT_TRUE(list.has(StatusId::feral));  // the second entry is still there
    list.removeAll("feral");
    EXPECT_FALSE(list.has(StatusId::feral));
    EXPECT_FALSE(list.has("feral"));
    EXPECT_FALSE(list.removeFirst(StatusId::feral));
    EXPECT_EQ(list, (std::vector<std::string>{"burn_aura"}));

    list.add("Stealthed");
    list.add("Stealthed");
    list.push_back("hover");
    EXPECT_EQ(list, (std::vector<std::string>{"burn_aura", "Stealthed", "hover"}));
    EXPECT_TRUE(list.has(StatusId::stealthed));
    EXPECT_TRUE(list.has(StatusId::hover));
    EXPECT_FALSE(list.has("stealthed"));  // texts are compared exactly
    EXPECT_TRUE(list.removeFirst(StatusId::stealthed));
    EXPECT_FALSE(list.has(StatusId::stealthed));

    list = std::vector<std::string>{"waterlogged"};
    EXPECT_TRUE(list.has(StatusId::waterlogged));
    EXPECT_FALSE(list.has(StatusId::hover));
    list.clear();
    EXPECT_FALSE(list.has(StatusId::waterlogged));
    EXPECT_TRUE(list.empty());
}

}  // namespace
}  // namespace quorvane
