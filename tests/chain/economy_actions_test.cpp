/*
 * Resolves chain links for actions that move gold and Flow, rally allies, raise the champion's HP
 * or disarm traps, and checks the result message, the log lines and the changed state. Links come
 * either from a bare action name with a value or from a real packaged card, whose source unit can
 * change who is affected and what is announced. Resources are checked at their limits, so amounts
 * below zero, above what the opponent owns or near the largest int all have expected results.
 * Actions that cannot apply report a fizzle and leave the state alone. The last test runs a series
 * of actions with presentation switched off.
 */
#include <limits>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "effect_action_fixture.h"
#include "model/card_model.h"
#include "model/unit_on_board.h"
#include "presentation/action_log_sink.h"
#include "presentation/game_action_log.h"
#include "support/packaged_cards.h"

namespace quorvane {
namespace {

using testing::effectOf;
using testing::packagedCard;

constexpr int kMaxInt = std::numeric_limits<int>::max();

class EconomyActionsTest : public testing::EffectActionTest {
protected:
    // Returned by reference, so the tests can set gold directly on the match's own state.
    PlayerState& alice() { return match->player1; }
    PlayerState& bob() { return match->player2; }
};

// One row of the table: an action and its value, the purses before it, and the message and purses
// expected after it.
struct PurseCase {
    const char* action;
    std::optional<Json> value;
    int aliceGold, bobGold, aliceFlow;  // before
    std::string message;
    int aliceGoldAfter, bobGoldAfter, aliceFlowAfter;
};

// A missing value counts as 1, and so does a value of text: refunding "3" gives 1 Flow. Negative
// amounts become 0. Taking is limited by the opponent's purse: stealing 5 from 3 moves 3. A refund
// may pass the Flow cap, from 10 to 12 with a cap of 10, and the cap itself stays unchanged.
TEST_F(EconomyActionsTest, GoldAndFlowMoveByBoundedAmounts) {
    // The int limit shows up differently by action. Stealing 4 with one below the maximum still
    // reports 4 and takes 4 from Bob, while Alice stops at the maximum. Gaining the maximum on top
    // of 10 reports only the part that fits, the maximum minus 10, and the Flow refund does the
    // same.
    const std::vector<PurseCase> cases{
        {"steal_gold", Json(5), 0, 3, 0, "Alice stole 3 Gold", 3, 0, 0},
        {"steal_gold", Json(2), 4, 0, 0, "Alice stole 0 Gold", 4, 0, 0},
        {"steal_gold", std::nullopt, 0, 3, 0, "Alice stole 1 Gold", 1, 2, 0},
        {"steal_gold", Json(-3), 5, 5, 0, "Alice stole 0 Gold", 5, 5, 0},
        {"steal_gold", Json(4), kMaxInt - 1, 10, 0, "Alice stole 4 Gold", kMaxInt, 6, 0},
        {"drain_gold", Json(2), 0, 10, 0, "Drained 2 Gold from Bob", 0, 8, 0},
        {"drain_gold", Json{{"amount", 9}}, 0, 4, 0, "Drained 4 Gold from Bob", 0, 0, 0},
        {"drain_gold", Json(-2), 0, 4, 0, "Drained 0 Gold from Bob", 0, 4, 0},
        {"gain_gold", std::nullopt, 2, 0, 0, "Alice gained 1 Gold", 3, 0, 0},
        {"gain_gold", Json(-5), 7, 0, 0, "Alice gained 0 Gold", 7, 0, 0},
        {"gain_gold", Json(kMaxInt), 10, 0, 0, "Alice gained " + std::to_string(kMaxInt - 10) + " Gold", kMaxInt, 0, 0},
        {"refund_flow", Json(2), 0, 0, 10, "Alice refunded 2 Flow", 0, 0, 12},
        {"refund_flow", "3", 0, 0, 4, "Alice refunded 1 Flow", 0, 0, 5},
        {"refund_flow", Json(-4), 0, 0, 6, "Alice refunded 0 Flow", 0, 0, 6},
        {"refund_flow", Json(kMaxInt), 0, 0, 9, "Alice refunded " + std::to_string(kMaxInt - 9) + " Flow", 0, 0,
         kMaxInt},
    };
    for (const PurseCase& c : cases) {
        SCOPED_TRACE(std::string(c.action) + " " + (c.value ? c.value->dump() : "none"));
        // Every row sets all three purses afresh, so no row depends on the one before it.
        match.flow(Player::player1, c.aliceFlow, 10);
        alice().gold = c.aliceGold;
        bob().gold = c.bobGold;
        EffectResolutionResult result = resolve(link(c.action, c.value));
        EXPECT_TRUE(result.isSuccess);
        EXPECT_EQ(result.message, c.message);
        EXPECT_FALSE(result.data.has_value());
        EXPECT_EQ(alice().gold, c.aliceGoldAfter);
        EXPECT_EQ(bob().gold, c.bobGoldAfter);
        EXPECT_EQ(alice().flow, c.aliceFlowAfter);
        EXPECT_EQ(alice().flowCap, 10);
    }
}

// The indexes 1, 4, 7 and 10 rest on each resolution adding three lines, with the action's own
// line second. A further log line per link would shift them all.
TEST_F(EconomyActionsTest, GoldLinesNameBothSides) {
    bob().gold = 3;
    resolve(link("steal_gold", Json(2)));
    EXPECT_EQ(lines[1], "Alice stole 2 Gold from Bob");
    // Bob has 1 left after the theft, and draining removes it without paying Alice: her total of 5
    // below is 2 stolen plus 3 gained.
    resolve(link("drain_gold"));
    EXPECT_EQ(lines[4], "Bob lost 1 Gold");
    resolve(link("gain_gold", Json(3)));
    EXPECT_EQ(lines[7], "Alice gained 3 Gold (now 5)");
    match.flow(Player::player1, 1);
    resolve(link("refund_flow"));
    EXPECT_EQ(lines[10], "Alice refunded 1 Flow (now 2)");
}

// The units cover each reason to be picked or skipped: the source itself, an ordinary ally, a
// structure, an ally that a test can bring to 0 HP, and an enemy. They are placed as members are
// initialized, before each test body.
class RallyTest : public EconomyActionsTest {
protected:
    UnitRef herald = match.place({.cardRef = packagedCard("minor_arcana/unit_white_006"), .at = {7, 7}});
    UnitRef knight = match.place({.card = {.name = "Knight", .atk = 3}, .at = {8, 7}});
    UnitRef tower = match.place({.card = {.name = "Tower", .isStructure = true}, .at = {8, 8}});
    UnitRef fallen = match.place({.card = {.name = "Fallen", .atk = 1}, .at = {9, 7}});
    UnitRef foe = match.place({.card = {.name = "Foe", .atk = 2}, .owner = Player::player2, .at = {3, 3}});

    ChainLink heraldLink() {
        ActivatableEffect effect = effectOf(herald->card);
        effect.sourceUnit = herald;
        return linkOf(effect);
    }
};

TEST_F(RallyTest, RallyBuffsTheSourcesOtherLivingUnitsUntilEndOfTurn) {
    // At 0 HP the unit is still on the board, so the rally has to skip it by its HP and not by its
    // absence.
    fallen->currentHp = 0;
    match.turn(3);
    ChainLink chainLink = heraldLink();
    chainLink.activatingPlayer = Player::player2;  // the source's side counts, not the activating player

    EffectResolutionResult result = resolve(chainLink);
    EXPECT_EQ(result.message, "Rally: 1 allies gained +2 ATK until end of turn");
    EXPECT_EQ(lines[1], "Rally: Knight gained +2 ATK until end of turn");
    EXPECT_EQ(knight->effectiveAtkWithItems(), 5);
    EXPECT_TRUE(herald->buffs.empty());
    EXPECT_TRUE(tower->buffs.empty());
    EXPECT_TRUE(fallen->buffs.empty());
    EXPECT_TRUE(foe->buffs.empty());

    ASSERT_EQ(knight->buffs.size(), 1u);
    const BuffDebuffInstance& buff = knight->buffs[0];
    // The id joins the source and the receiver, so a second rally from the same herald finds the
    // same buff.
    EXPECT_EQ(buff.id, "rally_" + herald->instanceId + "_" + knight->instanceId);
    EXPECT_EQ(buff.category, BuffDebuffCategory::physical);
    EXPECT_EQ(buff.description, "+2 ATK until end of turn");
    EXPECT_EQ(buff.sourceCardId, herald->card->id);
    EXPECT_EQ(buff.sourceName, herald->card->name);
    EXPECT_EQ(buff.iconId, "buff_rally");
    EXPECT_EQ(buff.durationMode, DurationMode::endOfTurn);
    EXPECT_EQ(buff.remainingDuration, std::nullopt);
    EXPECT_EQ(buff.appliedTurn, 3);
    EXPECT_EQ(buff.appliedBattlePhase, 0);

    // The repeat adds a stack instead of a second buff: 3 base attack plus 2 times 2 gives 7.
    // Expiry then removes both stacks at once, back to 3.
    resolve(chainLink);
    ASSERT_EQ(knight->buffs.size(), 1u);
    EXPECT_EQ(knight->buffs[0].stacks, 2);
    EXPECT_EQ(knight->effectiveAtkWithItems(), 7);
    knight->expireEndOfTurnBuffs();
    EXPECT_EQ(knight->effectiveAtkWithItems(), 3);
}

TEST_F(RallyTest, RallyWithoutASourceGoesByTheActivatingPlayer) {
    EffectResolutionResult result = resolve(link("rally", Json(1)));
    // With no source nobody is left out as the rallying unit, so the herald counts too: herald,
    // knight and fallen make 3. Here the last of these still has its HP. The tower stays out as a
    // structure and the foe by its side.
    EXPECT_EQ(result.message, "Rally: 3 allies gained +1 ATK until end of turn");
    ASSERT_EQ(herald->buffs.size(), 1u);
    EXPECT_EQ(herald->buffs[0].id, "rally_unknown_" + herald->instanceId);
    EXPECT_EQ(herald->buffs[0].sourceName, "Rally");
    EXPECT_EQ(herald->buffs[0].sourceCardId, std::nullopt);
    EXPECT_TRUE(foe->buffs.empty());

    // This leaves the herald and the tower on Alice's side, and neither can receive the herald's
    // own rally.
    match->removeUnit(knight);
    match->removeUnit(fallen);
    EXPECT_EQ(resolve(heraldLink()).message, "Rally resolved but no allies to buff");
}

class ChampionHpTest : public EconomyActionsTest {
protected:
    ChampionHpTest() {
        // This replaces the match's event sink, so the floating numbers are attached again on the
        // next line. The members declared further down are already built when the constructor body
        // runs, so taking their address here is valid.
        match.context().events = std::make_shared<ActionLogSink>(&actions);
        testing::presentEvents(match.context())->numbers = &hitsplats;
        heard.onSpecialNotification = [this](const std::shared_ptr<const CardModel>& card, Position cell,
                                             const std::string& text, const std::optional<Json>& popup, Player player) {
            notices.push_back({card, cell, text, popup, player});
        };
    }
    struct Notice {
        std::shared_ptr<const CardModel> card;
        Position cell;
        std::string text;
        std::optional<Json> popup;
        Player player;
    };

    UnitRef champion = match.placeChampion(Player::player1, {12, 7}, {.name = "Queen", .hp = 20});
    GameActionLog actions;
    std::vector<Notice> notices;
};

// Both current and maximum HP rise, 20 to 23. The source unit adds a match log entry, an entry in
// the action log and a notice at the acolyte's cell.
TEST_F(ChampionHpTest, TheChampionGainsHpForGoodAndTheAcolyteAnnouncesIt) {
    auto acolyte = match.place({.cardRef = packagedCard("minor_arcana/unit_white_028"), .at = {10, 7}});
    ActivatableEffect effect = effectOf(acolyte->card);
    effect.sourceUnit = acolyte;

    EffectResolutionResult result = resolve(linkOf(effect));
    EXPECT_EQ(result.message, "Queen gained +3 HP (now 23/23)");
    EXPECT_EQ(champion->currentHp, 23);
    EXPECT_EQ(champion->maxHp(), 23);
    EXPECT_EQ(lines[1], "Queen gained +3 HP from Lantern Acolyte");
    EXPECT_EQ(numbersShown(), (std::vector<std::string>{"+3"}));

    // The expected text is read from the packaged card, so rewording the card does not break the
    // test.
    const std::string notice = acolyte->card->effects[0].description;
    ASSERT_FALSE(match->log.empty());
    EXPECT_EQ(match->log.back(), "Lantern Acolyte: " + notice);
    ASSERT_EQ(actions.actions().size(), 1u);
    EXPECT_EQ(actions.actions()[0].category, ActionCategory::effect);
    EXPECT_EQ(actions.actions()[0].message, "Lantern Acolyte: +3 HP to Queen");
    EXPECT_EQ(actions.actions()[0].card, acolyte->card);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].card, acolyte->card);
    EXPECT_EQ(notices[0].cell, (Position{10, 7}));
    EXPECT_EQ(notices[0].text, notice);
    EXPECT_EQ(notices[0].player, Player::player1);

    // A large heal afterwards stops at 23, so the bonus moved the maximum and did not merely
    // overfill the current HP.
    champion->heal(100);
    EXPECT_EQ(champion->currentHp, 23);
}

// The same action without a source unit still raises the HP, but leaves the match log, the action
// log and the notices empty.
TEST_F(ChampionHpTest, WithoutASourceUnitOnlyTheChampionChanges) {
    EffectResolutionResult result = resolve(link("buff_starting_champion_hp", Json(5)));
    EXPECT_EQ(result.message, "Queen gained +5 HP (now 25/25)");
    EXPECT_TRUE(match->log.empty());
    EXPECT_EQ(actions.actions().size(), 0u);
    EXPECT_TRUE(notices.empty());

    // A negative amount would wound the champion outside the death rules: it gains nothing.
    EXPECT_EQ(resolve(link("buff_starting_champion_hp", Json(-30))).message, "Queen gained +0 HP (now 25/25)");
    EXPECT_EQ(champion->currentHp, 25);
}

TEST_F(ChampionHpTest, AFallenChampionFizzlesWithoutAnyNotice) {
    auto acolyte = match.place({.cardRef = packagedCard("minor_arcana/unit_white_028"), .at = {10, 7}});
    ActivatableEffect effect = effectOf(acolyte->card);
    effect.sourceUnit = acolyte;
    // The champion object still exists; 0 HP alone makes the effect treat it as absent, so it
    // cannot be revived by the bonus.
    champion->currentHp = 0;
    EXPECT_EQ(resolve(linkOf(effect)).message, "Effect fizzled: Starting champion not on field");
    EXPECT_EQ(champion->currentHp, 0);
    EXPECT_TRUE(match->log.empty());
    EXPECT_TRUE(notices.empty());
    EXPECT_TRUE(numbersShown().empty());

    // Player two has no champion placed at all, and the message is the same as for a fallen one.
    ChainLink forBob = link("buff_starting_champion_hp");
    forBob.activatingPlayer = Player::player2;
    EXPECT_EQ(resolve(forBob).message, "Effect fizzled: Starting champion not on field");
}

TEST_F(EconomyActionsTest, DisarmTrapTakesOnlyTheEnemysTrap) {
    auto trapOf = [](Player owner, std::string name) {
        TileTrap trap;
        trap.id = "trap_" + name;
        trap.cardName = std::move(name);
        trap.owner = owner;
        return trap;
    };
    Tile* tile = match->getTile({6, 4});
    ASSERT_NE(tile, nullptr);
    // The player's own trap is added first, so an action that simply took the first trap on the
    // tile would fail here.
    tile->addTrap(trapOf(Player::player1, "Own Snare"));
    tile->addTrap(trapOf(Player::player2, "Spike Pit"));

    // Index 1 picks the card's second effect, the one that disarms.
    ActivatableEffect effect = effectOf(packagedCard("minor_arcana/unit_white_016"), 1);
    effect.targetPosition = Position{6, 4};
    EffectResolutionResult result = resolve(linkOf(effect));
    EXPECT_EQ(result.message, "Disarmed Spike Pit");
    EXPECT_EQ(lines[1], "Disarmed trap \"Spike Pit\" at (6, 4)");
    ASSERT_EQ(tile->traps.size(), 1u);
    EXPECT_EQ(tile->traps[0].cardName, "Own Snare");

    // The same link again finds just the player's own trap, which must stay.
    EXPECT_EQ(resolve(linkOf(effect)).message, "Effect fizzled: No enemy trap at target position");
    EXPECT_EQ(tile->traps.size(), 1u);
    // A cell with no tile gets a different message from a tile without an enemy trap, and a link
    // with no position gets a third.
    effect.targetPosition = Position{15, 3};
    EXPECT_EQ(resolve(linkOf(effect)).message, "Effect fizzled: Invalid tile position");
    effect.targetPosition.reset();
    EXPECT_EQ(resolve(linkOf(effect)).message, "Effect fizzled: No target position for disarm_trap");
}

// Every action of these groups does its work without floating numbers, effects, overlays or notices.
TEST_F(EconomyActionsTest, ActionsWorkWithoutPresentation) {
    // Comes before any unit is placed or link resolved, so nothing reaches the presentation
    // objects and their counts can be checked for zero at the end.
    withoutPresentation();
    auto champion = match.placeChampion(Player::player1, {12, 7}, {.name = "Queen", .hp = 20});
    auto knight = match.place({.card = {.name = "Knight", .hp = 10}, .at = {7, 7}});
    auto raider = match.place({.card = {.name = "Raider", .hp = 2}, .owner = Player::player2, .at = {6, 7}});
    auto acolyte = match.place({.cardRef = packagedCard("minor_arcana/unit_white_028"), .at = {10, 7}});
    ActivatableEffect acolyteEffect = effectOf(acolyte->card);
    acolyteEffect.sourceUnit = acolyte;

    // The order matters for the checks below: the dispel runs after the debuff and the shield,
    // which both survive it, and before the immunity, which it therefore cannot touch.
    std::vector<ChainLink> links{
        link("apply_buff", Json{{"name", "Might"}, {"vfx_apply", "shield_apply"}}, knight),
        link("apply_debuff", Json{{"name", "Hex"}}, knight),
        link("apply_shield", Json{{"amount", 2}}, knight),
        link("dispel_buffs", std::nullopt, knight),
        link("grant_damage_immunity", std::nullopt, knight),
        link("prevent_damage", std::nullopt, knight),
        link("rally"),
        linkOf(acolyteEffect),
    };
    ChainLink burst = link("spirit_light_burst");
    // The burst takes its cell from the context data instead of a target unit. The raider stands
    // diagonally next to that cell with 2 HP, and must be gone from the match afterwards, not just
    // at 0 HP.
    burst.contextData = ContextData{{"effectPosition", Position{7, 6}}};
    links.push_back(burst);
    for (const ChainLink& chainLink : links)
        EXPECT_TRUE(resolve(chainLink).isSuccess) << chainLink.effect.action;

    EXPECT_EQ(knight->debuffs.size(), 1u);
    EXPECT_EQ(knight->shields.size(), 1u);
    EXPECT_TRUE(knight->isDamageImmune());
    EXPECT_EQ(champion->currentHp, 23);
    EXPECT_EQ(match->getUnitById(raider->instanceId), nullptr);
    EXPECT_EQ(overlays.overlayCount(), 0u);
    EXPECT_TRUE(effectsPlayed().empty());
    EXPECT_TRUE(numbersShown().empty());
}

}  // namespace
}  // namespace quorvane
