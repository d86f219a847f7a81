/*
 * Checks which units a heal picks, how much HP it gives and what it reports. The effect goes in
 * with its caster, an optional target and the source card; the executor then changes HP, writes
 * log lines and shows numbers over the units. A heal on one chosen unit logs a line even when
 * nothing changes, while a lowest-ally heal can pass in silence.
 */
#include "match/heal_effect_executor.h"

#include <nlohmann/json.hpp>

#include "executor_fixture.h"
#include "model/card_effect.h"
#include "support/packaged_cards.h"

namespace quorvane {
namespace {

using testing::ExecutorFixture;
using testing::makeEffect;
using testing::makeSpellCard;
using testing::packagedCard;
using Lines = std::vector<std::string>;

// An absent value is passed on as absent, and the executor has to treat that as a heal of 0.
CardEffect healEffect(std::string id, std::optional<std::string> target, std::optional<Json> value) {
    CardEffect effect = makeEffect("on_play", std::move(id), std::move(value));
    effect.target = std::move(target);
    return effect;
}

class HealEffectTest : public ExecutorFixture {
protected:
    HealEffectExecutor executor{match.state()};
    std::shared_ptr<const CardModel> spell = makeSpellCard(2, "white", "mend");
};

TEST_F(HealEffectTest, OneUnitHealsUpToItsMaximumAndNeverLosesHp) {
    struct Case {
        std::optional<Json> value;
        int hp;
        int hpAfter;
        std::string line;
        Lines numbers;
    };
    // From 10, a heal of 4 would reach 14, so it stops at 12 and reports 2. A missing value heals
    // nothing and gives the full-HP line even at 6 of 12. Adding the largest int to 1 would
    // overflow, so the amount must be limited to the 11 missing HP first or summed in a wider
    // type.
    const std::vector<Case> cases{
        {4, 10, 12, "  → Healed Squire for 2 HP (10 → 12)", {"healing 2 on squire"}},
        {4, 12, 12, "  → Squire is already at full HP", {}},
        {std::nullopt, 6, 6, "  → Squire is already at full HP", {}},
        // Card data cannot turn a heal into damage, nor pull an overhealed unit down to its maximum.
        {-5, 6, 6, "  → Squire is already at full HP", {}},
        {4, 15, 15, "  → Squire is already at full HP", {}},
        {2147483647, 1, 12, "  → Healed Squire for 11 HP (1 → 12)", {"healing 11 on squire"}},
    };
    for (const Case& c : cases) {
        // A new board for each case keeps log lines and numbers from piling up. It needs its own
        // executor, since the fixture's one is bound to another match.
        testing::MatchFixture board;
        HitsplatController numbers;
        testing::presentEvents(board.context())->numbers = &numbers;
        showEffectsOf(board);
        HealEffectExecutor local{board.state()};
        auto squire = board.place({.card = {.name = "Squire", .hp = 12}, .id = "squire"});
        squire->currentHp = c.hp;
        local.execute(healEffect("heal", "target_ally", c.value), Player::player1, squire, *spell);
        SCOPED_TRACE(c.line);
        EXPECT_EQ(board->log, Lines{c.line});
        EXPECT_EQ(squire->currentHp, c.hpAfter);
        Lines shown;
        for (const auto& [id, event] : numbers.activeHitsplats())
            shown.push_back(std::string(enumName(event.type)) + " " + std::to_string(*event.value) + " on " +
                            event.unitId);
        EXPECT_EQ(shown, c.numbers);
    }
    EXPECT_EQ(played().front(), "heal_burst");
}

TEST_F(HealEffectTest, HolyLightHealsItsTargetAndFizzlesWithoutOne) {
    auto holyLight = packagedCard("spell_white_041");  // heal_target 4
    auto squire = match.place({.card = {.name = "Squire", .hp = 12}});
    squire->currentHp = 5;
    executor.execute(holyLight->effects[0], Player::player1, squire, *holyLight);
    executor.execute(holyLight->effects[0], Player::player1, nullptr, *holyLight);
    EXPECT_EQ(newLog(), (Lines{"  → Healed Squire for 4 HP (5 → 9)", "  → Heal fizzled: no valid target"}));
}

TEST_F(HealEffectTest, AllAlliesWinsOverTheTargetAndHealsEveryOwnUnit) {
    auto target = match.place({.card = {.name = "Squire"}, .at = {9, 9}});
    auto other = match.place({.card = {.name = "Archer"}, .at = {9, 10}});
    auto enemy = match.place({.card = {.name = "Orc"}, .owner = Player::player2, .at = {3, 3}});
    for (const UnitRef& unit : {target, other, enemy})
        unit->currentHp = 5;
    executor.execute(healEffect("heal", "all_allies", 3), Player::player1, target, *spell);
    auto massHeal = packagedCard("spell_white_044");
    // A group heal needs no target. Both allies go from 5 to 8 and then to 10, and neither heal
    // plays a visual effect.
    executor.execute(massHeal->effects[0], Player::player1, nullptr, *massHeal);
    EXPECT_EQ(newLog(), (Lines{"  → Healed Squire for 3 HP", "  → Healed Archer for 3 HP", "  → Healed Squire for 2 HP",
                               "  → Healed Archer for 2 HP"}));
    EXPECT_EQ(enemy->currentHp, 5);
    EXPECT_EQ(numbers().size(), 4u);
    EXPECT_TRUE(played().empty());
}

TEST_F(HealEffectTest, TheLowestAllyIsTheLastOfEqualHpAndAFullWallTakesTheHealSilently) {
    auto gentleRain = packagedCard("spell_white_042");  // heal_lowest_ally 3
    auto first = match.place({.card = {.name = "Squire"}, .at = {9, 9}});
    auto second = match.place({.card = {.name = "Archer"}, .at = {9, 10}});
    first->currentHp = 3;
    second->currentHp = 3;
    // Both stand at 3 HP and the later placed Archer wins the tie, so changing how the search
    // compares equal values would change who is healed.
    executor.execute(gentleRain->effects[0], Player::player1, nullptr, *gentleRain);
    EXPECT_EQ(newLog(), Lines{"  → Healed Archer for 3 HP"});
    EXPECT_EQ(first->currentHp, 3);

    // At 1 HP the wall is below the Squire's 3, and the choice goes by current HP, not by missing
    // HP. The heal is then spent on a full unit without a log line.
    match.place({.card = {.name = "Wall", .hp = 1, .isStructure = true}, .at = {11, 4}});
    executor.execute(gentleRain->effects[0], Player::player1, nullptr, *gentleRain);
    EXPECT_TRUE(newLog().empty());
    EXPECT_EQ(first->currentHp, 3);
}

}  // namespace
}  // namespace quorvane
