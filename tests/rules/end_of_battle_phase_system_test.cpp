/*
 * Runs the end-of-battle-phase pass over small hand-built boards and checks the units' hit points,
 * the per-unit result maps, the messages and the log lines. The units are shared pointers that the
 * pass changes in place, so a test reads its outcome from the same objects it handed in. The order
 * of the list matters, because a unit felled by an earlier one no longer acts and an HP tie can go
 * to the first ally. The fixture's system logs into `lines`, which keeps growing when one test
 * runs several passes.
 */
#include "rules/end_of_battle_phase_system.h"

#include <gtest/gtest.h>

#include <set>

#include <nlohmann/json.hpp>

#include "foundation/random.h"
#include "model/card_model.h"
#include "model/shield.h"
#include "support/packaged_cards.h"
#include "support/unit_fixtures.h"

namespace quorvane {
namespace {

using testing::makeEffect;
using testing::packagedCard;
using testing::UnitCardRecipe;
using Units = EndOfBattlePhaseSystem::Units;
using Lines = std::vector<std::string>;

// Ties the effect to the trigger this system handles. Leaving out `value` gives an effect with no
// amount at all.
CardEffect atPhaseEnd(std::string id, std::optional<Json> value = std::nullopt) {
    return makeEffect("end_of_battle_phase", std::move(id), std::move(value));
}

// `hp` is the current value and `maxHp` the card's, so a unit can start wounded or already fallen.
// The name also serves as the unit's id, which is why the tests look up the result maps by name.
std::shared_ptr<UnitOnBoard> unit(std::string name, Position at, Player owner, int hp = 10,
                                  std::vector<CardEffect> effects = {}, int maxHp = 10) {
    UnitCardRecipe recipe{.id = "card_" + name, .name = name, .hp = maxHp, .effects = std::move(effects)};
    auto made = std::make_shared<UnitOnBoard>(testing::makeUnitCard(recipe), name, owner, at);
    made->currentHp = hp;
    return made;
}

// `random` and `lines` are declared before `system` because members are built in that order and
// the system's initializer uses `random`, while its callback writes to `lines`.
class EndOfBattlePhaseTest : public ::testing::Test {
protected:
    Random random{3};
    Lines lines;
    EndOfBattlePhaseSystem system{random, [this](const std::string& line) { lines.push_back(line); }};
};

TEST_F(EndOfBattlePhaseTest, PackagedCollapseHitsEveryLivingEnemyThroughDefenceAndShields) {
    auto tower = std::make_shared<UnitOnBoard>(packagedCard("major_arcana/major_16_the_tower"), "tower",
                                               Player::player1, Position{12, 7});
    // Defence 6 and a shield of 5 would each absorb the 1 damage. HP going from 5 to 4 with the
    // shield still at 5 shows that the collapse passes both.
    auto armoured = unit("Armoured", {3, 3}, Player::player2, 5);
    armoured->def = 6;
    armoured->addShield(ShieldInstance::createPermanentShield({.value = 5, .id = "shield_1"}));
    auto lastBreath = unit("LastBreath", {3, 4}, Player::player2, 1);
    auto fallen = unit("Fallen", {3, 5}, Player::player2, 0);
    auto ward = unit("Ward", {3, 6}, Player::player2, 4);
    // The immune unit is still a target: it loses no HP but is recorded and reported with 0
    // damage. The fallen unit, at 0 HP from the start, gets neither an entry nor a message.
    ward->addStatusEffect("damage_immune");
    auto ally = unit("Ally", {12, 8}, Player::player1, 4);

    EndOfBattlePhaseResult result =
        system.processEndOfBattlePhaseEffects({tower, armoured, lastBreath, fallen, ward, ally});
    EXPECT_EQ(armoured->currentHp, 4);
    EXPECT_EQ(armoured->shields.front().currentValue, 5);
    EXPECT_EQ(lastBreath->currentHp, 0);
    EXPECT_EQ(fallen->currentHp, 0);
    EXPECT_EQ(ward->currentHp, 4);
    EXPECT_EQ(ally->currentHp, 4);
    EXPECT_EQ(result.damageByUnitId,
              (tsl::ordered_map<std::string, std::int64_t>{{"Armoured", 1}, {"LastBreath", 1}, {"Ward", 0}}));
    EXPECT_TRUE(result.healsByUnitId.empty());
    EXPECT_TRUE(result.vfxByUnitId.empty());
    EXPECT_EQ(result.messages, (Lines{"The Tower dealt 1 damage to Armoured", "The Tower dealt 1 damage to LastBreath",
                                      "The Tower dealt 0 damage to Ward"}));
    EXPECT_EQ(lines, (Lines{"[EndOfBattlePhaseSystem] Processing end_of_battle_phase effects for 6 units",
                            "[EndOfBattlePhaseSystem]   Processing damage_all_enemies from The Tower"}));
}

TEST_F(EndOfBattlePhaseTest, LaterEntriesReplaceEarlierOnesAndTheFallenActNoMore) {
    // 2.9 is cut to 2, exactly enough to fell Doomed before its turn in the list comes, so its 5
    // damage never reaches First or Second.
    auto first = unit("First", {12, 6}, Player::player1, 10, {atPhaseEnd("damage_all_enemies", Json{{"damage", 2.9}})});
    auto second = unit("Second", {12, 7}, Player::player1, 10, {atPhaseEnd("damage_all_enemies", 2)});
    auto doomed = unit("Doomed", {3, 3}, Player::player2, 2, {atPhaseEnd("damage_all_enemies", 5)});
    auto sturdy = unit("Sturdy", {3, 4}, Player::player2, 9);
    EndOfBattlePhaseResult result = system.processEndOfBattlePhaseEffects({first, second, doomed, sturdy});
    // Both hits land: 9 - 2 - 2 = 5.
    EXPECT_EQ(sturdy->currentHp, 5);
    EXPECT_EQ(doomed->currentHp, 0);
    EXPECT_EQ(first->currentHp, 10) << "a unit felled earlier in the pass uses no effect";
    // Sturdy shows 2 and not 4, since the map holds the last hit on a unit, not the sum. The
    // messages below keep both hits.
    EXPECT_EQ(result.damageByUnitId, (tsl::ordered_map<std::string, std::int64_t>{{"Doomed", 2}, {"Sturdy", 2}}));
    EXPECT_EQ(result.messages, (Lines{"First dealt 2 damage to Doomed", "First dealt 2 damage to Sturdy",
                                      "Second dealt 2 damage to Sturdy"}));
}

TEST_F(EndOfBattlePhaseTest, DamageAmountsReadNumbersAndTheFirstPresentKey) {
    // A bare number is cut to an integer, while a bare string is not parsed. In a map, `amount`
    // comes before `damage`, and the first key present decides even when its value is no number:
    // "x" gives 0 instead of falling through to 4. `heal_amount` is accepted for damage too, but
    // `value` is not a known key.
    const std::pair<std::optional<Json>, std::int64_t> cases[] = {
        {Json(3), 3},
        {Json(2.7), 2},
        {Json{{"amount", 1}, {"damage", 4}}, 1},
        {Json{{"amount", "x"}, {"damage", 4}}, 0},
        {Json{{"heal_amount", 3}}, 3},
        {Json{{"value", 3}}, 0},
        {Json("3"), 0},
        {std::nullopt, 0},
    };
    for (const auto& [value, expected] : cases) {
        auto source = unit("Source", {12, 7}, Player::player1, 10, {atPhaseEnd("damage_all_enemies", value)});
        auto enemy = unit("Enemy", {3, 3}, Player::player2, 10);
        EndOfBattlePhaseResult result = system.processEndOfBattlePhaseEffects({source, enemy});
        // `at` throws for a missing key, so this also requires an entry for the cases that deal 0.
        EXPECT_EQ(result.damageByUnitId.at("Enemy"), expected) << (value ? value->dump() : "none");
        EXPECT_EQ(enemy->currentHp, 10 - expected) << (value ? value->dump() : "none");
    }
}

TEST_F(EndOfBattlePhaseTest, HealsTheMostWoundedAdjacentAllyButNeverItselfOrTheUnhurt) {
    // Medic has 1 HP, as low as anyone on the board, so the heal would stay with it if the source
    // were not left out.
    auto medic = unit("Medic", {10, 7}, Player::player1, 1, {atPhaseEnd("heal_lowest_hp_ally", 3)});
    // One row and one column away: range 1 includes diagonal neighbours.
    auto scratched = unit("Scratched", {11, 8}, Player::player1, 9);
    auto wounded = unit("Wounded", {9, 6}, Player::player1, 5);
    // Distant is two columns away and Enemy is on the other side. With Unhurt at 10 of 10 skipped
    // as well, Scratched and Wounded are the 2 candidates in the log, and Wounded wins with 5
    // against 9.
    auto distant = unit("Distant", {10, 9}, Player::player1, 1);
    auto enemy = unit("Enemy", {10, 8}, Player::player2, 1);
    auto unhurt = unit("Unhurt", {9, 7}, Player::player1, 10);
    EndOfBattlePhaseResult result =
        system.processEndOfBattlePhaseEffects({medic, scratched, wounded, distant, enemy, unhurt});
    EXPECT_EQ(wounded->currentHp, 8);
    EXPECT_EQ(medic->currentHp, 1);
    EXPECT_EQ(result.healsByUnitId, (tsl::ordered_map<std::string, std::int64_t>{{"Wounded", 3}}));
    EXPECT_EQ(result.vfxByUnitId, (tsl::ordered_map<std::string, std::string>{{"Wounded", "heal_pulse"}}));
    EXPECT_EQ(result.messages, Lines{"Medic healed Wounded for 3 HP"});
    EXPECT_EQ(lines, (Lines{"[EndOfBattlePhaseSystem] Processing end_of_battle_phase effects for 6 units",
                            "[EndOfBattlePhaseSystem]   Processing heal_lowest_hp_ally from Medic",
                            "[EndOfBattlePhaseSystem]     Heal amount: 3, range: 1, excludeFullHp: true",
                            "[EndOfBattlePhaseSystem]     Found 2 candidates",
                            "[EndOfBattlePhaseSystem]     Healed Wounded for 3 HP"}));

    // Healing stops at the maximum and reports what was gained.
    wounded->currentHp = 9;
    // Scratched is now full and drops out, leaving Wounded as the only candidate. 9 + 3 is held at
    // 10, so the recorded heal is 1.
    scratched->currentHp = 10;
    result = system.processEndOfBattlePhaseEffects({medic, scratched, wounded});
    EXPECT_EQ(wounded->currentHp, 10);
    EXPECT_EQ(result.healsByUnitId.at("Wounded"), 1);
}

TEST_F(EndOfBattlePhaseTest, HealSettingsFromAMapMayPickAnAllyAtFullHp) {
    const Json settings = {{"heal_amount", 2}, {"aura_range", 3}, {"exclude_full_hp", false}};
    auto shrine = unit("Shrine", {10, 7}, Player::player1, 10, {atPhaseEnd("heal_lowest_hp_ally", settings)});
    // Three rows and three columns away, just inside `aura_range` 3. Outside is four columns away,
    // so its 1 HP does not win over Full's 6.
    auto full = unit("Full", {13, 4}, Player::player1, 6, {}, 6);
    auto outside = unit("Outside", {10, 11}, Player::player1, 1);
    EndOfBattlePhaseResult result = system.processEndOfBattlePhaseEffects({shrine, full, outside});
    EXPECT_EQ(full->currentHp, 6);
    // A heal that gains nothing is still recorded, with its visual and its message.
    EXPECT_EQ(result.healsByUnitId, (tsl::ordered_map<std::string, std::int64_t>{{"Full", 0}}));
    EXPECT_EQ(result.vfxByUnitId.at("Full"), "heal_pulse");
    EXPECT_EQ(result.messages, Lines{"Shrine healed Full for 0 HP"});
    EXPECT_EQ(lines.at(2), "[EndOfBattlePhaseSystem]     Heal amount: 2, range: 3, excludeFullHp: false");
}

TEST_F(EndOfBattlePhaseTest, WithoutCandidatesOrForUnknownEffectsNothingIsRecorded) {
    // The log below shows 2.5 read as a heal of 1, unlike damage, where 2.7 is cut to 2. The third
    // effect has another trigger, so it is passed over without even a log line, whereas the
    // unknown `summon_token` is logged and then ignored.
    auto lonely = unit("Lonely", {10, 7}, Player::player1, 3,
                       {atPhaseEnd("heal_lowest_hp_ally", 2.5), atPhaseEnd("summon_token", 1),
                        makeEffect("end_of_turn", "damage_all_enemies", 4)});
    auto enemy = unit("Enemy", {10, 8}, Player::player2, 1);
    EndOfBattlePhaseResult result = system.processEndOfBattlePhaseEffects({lonely, enemy});
    EXPECT_TRUE(result.healsByUnitId.empty());
    EXPECT_TRUE(result.damageByUnitId.empty());
    EXPECT_TRUE(result.messages.empty());
    EXPECT_EQ(enemy->currentHp, 1);
    EXPECT_EQ(lines, (Lines{"[EndOfBattlePhaseSystem] Processing end_of_battle_phase effects for 2 units",
                            "[EndOfBattlePhaseSystem]   Processing heal_lowest_hp_ally from Lonely",
                            "[EndOfBattlePhaseSystem]     Heal amount: 1, range: 1, excludeFullHp: true",
                            "[EndOfBattlePhaseSystem]     No valid targets found",
                            "[EndOfBattlePhaseSystem]   Processing summon_token from Lonely",
                            "[EndOfBattlePhaseSystem]     Unknown end_of_battle_phase effect: summon_token"}));
}

TEST_F(EndOfBattlePhaseTest, TiesGoToTheFirstAllyOrToTheGivenGenerator) {
    auto healOf = [](bool randomOnTie) {
        return atPhaseEnd("heal_lowest_hp_ally", Json{{"heal_amount", 1}, {"random_on_tie", randomOnTie}});
    };
    // Builds the generator and the units anew on each call, so a result depends only on the seed
    // and the flag. Left and Right tie at 4 HP; Healthier, at 5, must never be picked.
    auto healedWith = [&](std::uint64_t seed, bool randomOnTie) {
        Random generator(seed);
        EndOfBattlePhaseSystem seeded(generator);
        auto priest = unit("Priest", {10, 7}, Player::player1, 10, {healOf(randomOnTie)});
        auto left = unit("Left", {10, 6}, Player::player1, 4);
        auto right = unit("Right", {10, 8}, Player::player1, 4);
        auto healthier = unit("Healthier", {9, 7}, Player::player1, 5);
        // Only one ally is healed per effect, so the first key names the one picked.
        return seeded.processEndOfBattlePhaseEffects({priest, left, right, healthier}).healsByUnitId.begin()->first;
    };
    std::set<std::string> picked;
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        EXPECT_EQ(healedWith(seed, false), "Left") << seed;
        const std::string name = healedWith(seed, true);
        // A second generator with the same seed foretells the pick: the system must make one
        // `nextInt` over the two tied allies as its first draw. An extra draw before it, or
        // counting Healthier in, would break the match.
        Random probe(seed);
        EXPECT_EQ(name, probe.nextInt(2) == 0 ? "Left" : "Right") << seed;
        EXPECT_EQ(healedWith(seed, true), name) << "the same seed picks alike";
        picked.insert(name);
    }
    // Over 20 seeds both names must turn up, so a pick that always lands on one side fails.
    EXPECT_EQ(picked, (std::set<std::string>{"Left", "Right"}));
}

}  // namespace
}  // namespace quorvane
