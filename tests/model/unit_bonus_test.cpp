/*
 * Covers the containers that carry stat bonuses: an insertion-ordered map from stat name to
 * number, the interned keys behind it, and a flat record with one field per unit stat. Names
 * arrive as text and become keys, whether they are common ones or appear only in content. Order is
 * part of a map's value, since it decides both equality and the JSON output.
 */
#include "model/unit_bonus.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

#include <nlohmann/json.hpp>

namespace quorvane {
namespace {

TEST(StatMapTest, KeepsInsertionOrderForKnownAndContentNamedKinds) {
    StatMap map;
    addStat(map, "fire", 2);
    addStat(map, "frost_shard", 1);  // a kind only content names
    // Assembling the name at run time shows that keys match by text, not by the address of a
    // literal.
    addStat(map, std::string("sla") + "sh", 4);
    // Adding to an existing kind sums, 2 - 5 = -3, and keeps its first position, so fire still
    // leads the output.
    addStat(map, "fire", -5);
    addStat(map, std::string("frost") + "_shard", 2);

    EXPECT_EQ(statOf(map, "fire"), -3);
    EXPECT_EQ(statOf(map, "frost_shard"), 3);
    EXPECT_EQ(statOf(map, "slash"), 4);
    // A missing kind reads as 0 and is not inserted by the lookup; the dump below has three
    // entries.
    EXPECT_EQ(statOf(map, "stab"), 0);
    EXPECT_EQ(statOf(map, "never_named_anywhere"), 0);
    EXPECT_EQ(statMapToJson(map).dump(), R"({"fire":-3,"frost_shard":3,"slash":4})");
    EXPECT_EQ(statMapToJson(StatMap{}).dump(), "{}");

    std::vector<std::string> keys;
    for (const auto& [key, value] : map)
        keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"fire", "frost_shard", "slash"}));
}

TEST(StatMapTest, EqualityFollowsEntriesAndOrder) {
    const StatMap fireThenStab{{"fire", 1}, {"stab", 2}};
    EXPECT_EQ(fireThenStab, (StatMap{{"fire", 1}, {"stab", 2}}));
    EXPECT_NE(fireThenStab, (StatMap{{"stab", 2}, {"fire", 1}}));
    EXPECT_NE(fireThenStab, (StatMap{{"fire", 1}, {"stab", 3}}));
    EXPECT_NE(fireThenStab, (StatMap{{"fire", 1}}));
    // A key given twice keeps its first value, and a zero entry is an entry.
    EXPECT_EQ((StatMap{{"fire", 1}, {"fire", 9}}), (StatMap{{"fire", 1}}));
    EXPECT_NE((StatMap{{"fire", 0}}), StatMap{});
}

TEST(StatMapTest, LookupInsertAndEraseByText) {
    StatMap map{{"slash", 1}, {"my_counter", 2}, {"void", 3}};
    EXPECT_TRUE(map.contains("my_counter"));
    EXPECT_FALSE(map.contains("my_count"));
    EXPECT_EQ(map.at("void"), 3);
    // Unlike statOf(), at() treats a missing key as an error. The cast discards the result
    // explicitly.
    EXPECT_THROW((void)map.at("fire"), std::out_of_range);

    map["fire"] += 4;  // appended at the end
    // insert() does not overwrite: slash keeps 1 and the false reports that nothing was added.
    EXPECT_FALSE(map.insert({"slash", 7}).second);
    // erase() returns how many entries went, and those that remain keep their order.
    EXPECT_EQ(map.erase("my_counter"), 1u);
    EXPECT_EQ(map.erase("my_counter"), 0u);
    EXPECT_EQ(map, (StatMap{{"slash", 1}, {"void", 3}, {"fire", 4}}));

    StatMap copy = map;
    copy["slash"] = 5;
    EXPECT_EQ(statOf(map, "slash"), 1) << "a copy shares nothing";
}

TEST(StatMapTest, AddStatsMultipliesAndAppendsInSourceOrder) {
    StatMap target{{"stab", 1}};
    // The factor applies to the source only: stab becomes 1 + (-1 * 3) = -2 in its old place, then
    // fire and ooze are appended as 6 and 3.
    addStats(target, StatMap{{"fire", 2}, {"stab", -1}, {"ooze", 1}}, 3);
    EXPECT_EQ(target, (StatMap{{"stab", -2}, {"fire", 6}, {"ooze", 3}}));
}

TEST(StatKeyTest, SameTextIsTheSameKeyAcrossThreads) {
    // Every thread interns the same names that no table held before; all must agree.
    std::vector<std::vector<StatKey>> seen(4);
    // The outer vector already has its final size, so the references held by the threads stay
    // valid, and no two threads write to the same inner vector.
    std::vector<std::thread> threads;
    for (auto& keys : seen)
        threads.emplace_back([&keys] {
            for (int i = 0; i < 200; ++i)
                keys.emplace_back("threaded_kind_" + std::to_string(i));
        });
    // The key lists may be read only after the joins; before that the threads may still be
    // writing.
    for (auto& thread : threads)
        thread.join();
    for (const auto& keys : seen)
        for (int i = 0; i < 200; ++i) {
            EXPECT_TRUE(keys[i] == seen[0][i]);
            EXPECT_EQ(keys[i].text(), "threaded_kind_" + std::to_string(i));
        }
    EXPECT_FALSE(StatKey("fire") == StatKey("fir"));
    EXPECT_TRUE(StatKey("") == StatKey());
}

TEST(FlatStatBonusTest, AddNamedReadsTheSevenStatNamesOnly) {
    struct Case {
        // A pointer to member lets one loop set and check a different field per row.
        const char* name;
        std::int64_t FlatStatBonus::*field;
    };
    const Case named[] = {
        {"atk", &FlatStatBonus::atk},
        {"def", &FlatStatBonus::def},
        {"speed", &FlatStatBonus::speed},
        {"move", &FlatStatBonus::move},
        {"visionRange", &FlatStatBonus::visionRange},
        {"stealthVisionRange", &FlatStatBonus::stealthVisionRange},
        {"invisibilityVisionRange", &FlatStatBonus::invisibilityVisionRange},
    };
    for (const Case& c : named) {
        FlatStatBonus byText;
        EXPECT_TRUE(byText.addNamed(std::string_view(c.name), 3)) << c.name;
        FlatStatBonus byKey;
        // Two calls, 2 and then 1, must add up to the 3 that the text form adds at once, so
        // addNamed() accumulates instead of assigning.
        EXPECT_TRUE(byKey.addNamed(StatKey(c.name), 2)) << c.name;
        EXPECT_TRUE(byKey.addNamed(StatKey(c.name), 1)) << c.name;
        FlatStatBonus expected;
        expected.*c.field = 3;
        EXPECT_EQ(byText, expected) << c.name;
        EXPECT_EQ(byKey, expected) << c.name;
    }
    // Near misses in case, spacing and spelling are included because names must match exactly.
    for (const char* other : {"Atk", "hp", "fire", "fireAtk", "", "atk ", "vision_range", "weapon"}) {
        FlatStatBonus bonus;
        EXPECT_FALSE(bonus.addNamed(std::string_view(other), 1)) << other;
        EXPECT_FALSE(bonus.addNamed(StatKey(other), 1)) << other;
        // A refused name must leave the whole record untouched, not just answer false.
        EXPECT_EQ(bonus, FlatStatBonus{}) << other;
    }
}

}  // namespace
}  // namespace quorvane
