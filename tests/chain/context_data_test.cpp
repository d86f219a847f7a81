/*
 * Checks the keyed data that travels with a chain link: which entries it holds, in what order, and
 * what a reader gets back. Entries are written by key or by initializer list, then read through
 * the container or through the typed helpers. The container's own lookup throws on a missing key,
 * while the helpers answer with null or an empty optional. The last test covers keys made from
 * text at run time.
 */
#include "chain/context_data.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "model/card_model.h"
#include "model/unit_on_board.h"
#include "support/unit_fixtures.h"

namespace quorvane {
namespace {

// Walks the container in iteration order, so comparing the result with a literal list checks both
// which keys exist and their order.
std::vector<std::string> keysOf(const ContextData& data) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : data)
        keys.emplace_back(key.text());
    return keys;
}

TEST(ContextDataTest, KeepsTheOrderOfFirstSettingThroughOverwritesAndPastItsInlineEntries) {
    ContextData data;
    data["trapId"] = std::string("trap_pit");
    data["damage"] = 3;
    data["attacker"] = true;
    data["damage"] = 5;  // overwritten in place, not moved to the end
    data["spell"] = std::monostate{};
    data["phase"] = std::string("mainPhaseStart");
    data["caster"] = Player::player2;  // beyond the entries held inline
    EXPECT_EQ(keysOf(data), (std::vector<std::string>{"trapId", "damage", "attacker", "spell", "phase", "caster"}));
    EXPECT_EQ(data.size(), 6u);
    EXPECT_EQ(contextValue<int>(data, "damage"), 5);

    // A copy and a move keep every entry, and the copy is independent of the original.
    ContextData copy = data;
    copy["damage"] = 9;
    EXPECT_EQ(copy, copy);
    EXPECT_NE(copy, data);
    // The copy is not read after the move; the lines below compare the moved-to object with the
    // untouched original, where damage is still 5.
    ContextData moved = std::move(copy);
    EXPECT_EQ(keysOf(moved), keysOf(data));
    EXPECT_EQ(contextValue<int>(moved, "damage"), 9);
    EXPECT_EQ(contextValue<int>(data, "damage"), 5);
    EXPECT_EQ(contextValue<std::string>(moved, "phase"), "mainPhaseStart");
    EXPECT_EQ(contextValue<Player>(moved, "caster"), Player::player2);
}

// A repeated key in an initializer list keeps the first value, unlike assignment by key, which
// overwrites: killed stays 1 and the later 7 is dropped.
TEST(ContextDataTest, FindsOnlyKeysThatWereSetAndListsTheFirstOfARepeatedKey) {
    const ContextData data{{"killed", 1}, {"damage", 2}, {"killed", 7}};
    EXPECT_EQ(keysOf(data), (std::vector<std::string>{"killed", "damage"}));
    EXPECT_EQ(std::get<int>(data.at("killed")), 1);
    EXPECT_TRUE(data.contains("damage"));
    EXPECT_EQ(data.find("healed"), data.end());
    EXPECT_THROW((void)data.at("healed"), std::out_of_range);
    EXPECT_TRUE(ContextData{}.empty());
}

TEST(ContextDataTest, TypedReadsGiveNothingForAMissingKeyOrAValueOfAnotherKind) {
    auto unit = std::make_shared<UnitOnBoard>(testing::makeUnit());
    const ContextData data{
        {"attacker", unit},           {"spell", unit->card},          {"damage", 4},
        {"source", std::string("4")}, {"champion", std::monostate{}}, {"trapPosition", Json{{"row", 1}}}};

    EXPECT_EQ(contextUnit(data, "attacker"), unit);
    EXPECT_EQ(contextCard(data, "spell"), unit->card);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(contextValue<Json>(data, "trapPosition"), (Json{{"row", 1}}));
    // Another kind under the key: a unit is not a card, a number is not a text nor a truth.
    EXPECT_EQ(contextCard(data, "attacker"), nullptr);
    EXPECT_EQ(contextUnit(data, "spell"), nullptr);
    EXPECT_EQ(contextValue<std::string>(data, "damage"), std::nullopt);
    EXPECT_EQ(contextValue<bool>(data, "damage"), std::nullopt);
    // Text is not parsed as a number: "4" stored as a string gives no int.
    EXPECT_EQ(contextValue<int>(data, "source"), std::nullopt);
    // Missing, or present with nothing.
    EXPECT_EQ(contextUnit(data, "defender"), nullptr);
    EXPECT_EQ(contextValue<int>(data, "killed"), std::nullopt);
    EXPECT_TRUE(contextHas(data, "damage"));
    // A key set to monostate is present in the container, yet counts as having nothing.
    EXPECT_FALSE(contextHas(data, "champion"));
    EXPECT_FALSE(contextHas(data, "defender"));
}

TEST(ContextDataTest, InternedKeysAreOneKeyPerText) {
    const ContextKey probe = ContextKey::intern("probeCount");
    EXPECT_EQ(ContextKey::intern("probeCount"), probe);
    EXPECT_NE(ContextKey::intern("probeTotal"), probe);
    EXPECT_EQ(probe.text(), "probeCount");
    // The text of a built-in key interns to that same key.
    EXPECT_EQ(ContextKey::intern("attacker"), ContextKey("attacker"));
    EXPECT_EQ(ContextKey("attacker").text(), "attacker");
    EXPECT_NE(ContextKey("attacker"), ContextKey("defender"));

    ContextData data{{"damage", 1}};
    // A run-time key works as an index like a built-in one and takes its place after the entries
    // already set.
    data[probe] = 2;
    EXPECT_EQ(keysOf(data), (std::vector<std::string>{"damage", "probeCount"}));
    EXPECT_EQ(contextValue<int>(data, ContextKey::intern("probeCount")), 2);
}

}  // namespace
}  // namespace quorvane
