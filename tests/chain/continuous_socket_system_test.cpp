/*
 * Drives the system that turns face-up continuous sockets into stat bonuses, visible buffs and
 * start-of-turn gains. Each test sockets cards into a match and places units, then runs a pass and
 * inspects the units, the players and the collected log lines. A passive pass leaves two traces on
 * a unit: the amounts in its socket bonus and one descriptive buff per socket. Since passes are
 * repeated, the tests also check that a new pass replaces the result of the last one instead of
 * adding to it. Separate calls cover start-of-turn effects, stat name parsing and the preview for
 * a card not yet socketed.
 */
#include "chain/continuous_socket_system.h"

#include <gtest/gtest.h>

#include "chain_test_support.h"
#include "support/match_fixture.h"
#include "support/packaged_cards.h"

namespace quorvane {
namespace {

using testing::effectOf;
using testing::MatchFixture;
using testing::packagedCard;
using testing::socketInto;

// Builds on a unit card and turns it into a socket card that is not one-shot. The callback
// captures the effects by reference, so it has to run before this function returns.
std::shared_ptr<const CardModel> continuousCard(std::string name, std::vector<CardEffect> effects) {
    return testing::makeUnitCard({.id = "socket_" + name, .name = name}, [&effects](CardModel& card) {
        card.type = "lumenar_socket";
        LumenarSocketConfig config;
        config.oneShot = false;
        card.socketConfig = config;
        card.effects = effects;
    });
}

CardEffect passive(std::string action, Json value, std::optional<std::string> target = std::nullopt) {
    CardEffect effect = effectOf("passive", std::move(action), std::move(target));
    effect.value = std::move(value);
    return effect;
}

// Returns null when no buff has the id. The pointer goes into the unit's own buff list, so it must
// not be kept across another pass, which may change that list.
const BuffDebuffInstance* buffWithId(const UnitOnBoard& unit, const std::string& id) {
    for (const BuffDebuffInstance& buff : unit.buffs)
        if (buff.id == id)
            return &buff;
    return nullptr;
}

class ContinuousSocketSystemTest : public ::testing::Test {
protected:
    MatchFixture match;
    std::vector<std::string> lines;
    // The callback writes to the lines declared just above; that order means they exist before the
    // system and outlive it.
    ContinuousSocketSystem system{[this](const std::string& line) { lines.push_back(line); }};
    void SetUp() override {
        system.setGameState(&match.state());
        // The turn set here is the one the tests expect back as a buff's applied turn.
        match.turn(4);
    }
    UnitRef unit(Player owner, Position at, bool structure = false) {
        return match.place({.card = {.name = "Soldier", .isStructure = structure}, .owner = owner, .at = at});
    }
};

TEST_F(ContinuousSocketSystemTest, ABannerRaisesTheAtkOfItsOwnersNonStructuresOnceWithOneBuffEach) {
    SocketedCard& banner = socketInto(match.state(), Player::player1, packagedCard("socket_white_067"), 0, true);
    auto soldier = unit(Player::player1, {10, 7});
    auto wall = unit(Player::player1, {10, 8}, true);
    auto castle = match.placeCastle(Player::player1, {13, 7});
    auto enemy = unit(Player::player2, {3, 7});
    const std::int64_t baseAtk = soldier->effectiveAtkWithItems();

    // Two passes in a row must equal one: attack ends at base + 1, not base + 2, and the soldier
    // still has a single buff.
    system.applyPassiveModifiers();
    system.applyPassiveModifiers();

    EXPECT_EQ(soldier->effectiveAtkWithItems(), baseAtk + 1);
    for (const UnitRef& untouched : {wall, castle, enemy}) {
        EXPECT_EQ(untouched->socketBonus, SocketBonus{});
        EXPECT_TRUE(untouched->buffs.empty());
    }
    ASSERT_EQ(soldier->buffs.size(), 1u);
    const BuffDebuffInstance& buff = soldier->buffs[0];
    EXPECT_EQ(buff.id, "aura_" + banner.instanceId + "_" + soldier->instanceId);
    EXPECT_EQ(buff.name, "Battle Banner");
    EXPECT_EQ(buff.sourceName, "Battle Banner");
    EXPECT_EQ(buff.sourceCardId, "socket_white_067");
    EXPECT_EQ(buff.description, "+1 atk");
    EXPECT_EQ(buff.iconId, "buff_aura");
    EXPECT_EQ(buff.category, BuffDebuffCategory::magical);
    EXPECT_FALSE(buff.canBeDispelled);
    EXPECT_EQ(buff.appliedTurn, 4);
    // The buff describes the bonus but carries no modifier of its own. The amount sits in the
    // unit's socket bonus, so a modifier here would count the +1 twice.
    EXPECT_TRUE(buff.statModifiers.empty());
    EXPECT_EQ(lines.front(), "[ContinuousSocketSystem] Applied atk +1 to Soldier from socket " + banner.instanceId);
}

TEST_F(ContinuousSocketSystemTest, TheLayerFollowsTheSocketsActiveAtEachPass) {
    SocketedCard& banner = socketInto(match.state(), Player::player1, packagedCard("socket_white_067"), 0, true);
    auto soldier = unit(Player::player1, {10, 7});
    // This buff shares the "aura_" id prefix with the socket buffs but comes from another source.
    // Clearing by prefix alone would remove it as well.
    BuffDebuffInstance auraRule;
    auraRule.id = "aura_heal_totem";
    auraRule.sourceCardId = "aura:totem";
    soldier->buffs.push_back(auraRule);
    system.applyPassiveModifiers();

    auto latecomer = unit(Player::player1, {10, 5});
    system.applyPassiveModifiers();
    EXPECT_EQ(latecomer->socketBonus.atk, 1) << "a unit summoned later gets the bonus in the next pass";
    EXPECT_EQ(latecomer->buffs.size(), 1u);

    // Turning the socket face down takes nothing away by itself; the bonus returns to 0 in the
    // pass that follows.
    banner.isFaceUp = false;
    system.applyPassiveModifiers();
    EXPECT_EQ(soldier->socketBonus.atk, 0);
    ASSERT_EQ(soldier->buffs.size(), 1u);
    EXPECT_EQ(soldier->buffs[0].id, "aura_heal_totem") << "the aura rules' buffs are left alone";

    banner.isFaceUp = true;
    system.applyPassiveModifiers();
    // An emptied slot must clear its bonus just as a face-down card does. The banner reference
    // belongs to this slot and is not used again.
    match->player1.sockets[0].reset();
    system.applyPassiveModifiers();
    EXPECT_EQ(latecomer->socketBonus.atk, 0);
    EXPECT_TRUE(latecomer->buffs.empty());
}

TEST_F(ContinuousSocketSystemTest, PerKindModifiersOfOneSocketShareOneBuff) {
    // The value's keys join a kind and a stat: fireAtk 2 becomes 2 under "fire" in the manifest
    // attack map. An amount of 0 leaves no entry, and the non-numeric "odd" is passed over.
    SocketedCard& fire = socketInto(
        match.state(), Player::player1,
        continuousCard("Fire Lens", {passive("modify_manifest_stats",
                                             Json{{"fireAtk", 2}, {"fireDef", 1}, {"iceAtk", 0}, {"odd", "x"}})}),
        0, true);
    SocketedCard& curse =
        socketInto(match.state(), Player::player1, continuousCard("Curse", {[] {
                                                                      CardEffect effect =
                                                                          passive("modify_stat", Json(-1), "all_units");
                                                                      // The value is a bare number and no stat is set, so
                                                                      // this text is what makes the modifier an attack
                                                                      // one.
                                                                      effect.description = "Lowers attack";
                                                                      return effect;
                                                                  }()}),
                   1, true);
    auto soldier = unit(Player::player1, {10, 7});
    system.applyPassiveModifiers();

    EXPECT_EQ(soldier->socketBonus.manifestAtk.at("fire"), 2);
    EXPECT_EQ(soldier->socketBonus.manifestDef.at("fire"), 1);
    EXPECT_FALSE(soldier->socketBonus.manifestAtk.contains("ice"));
    EXPECT_EQ(soldier->socketBonus.atk, -1);
    // Buffs are counted per socket, not per modifier: three modifiers from two sockets give two
    // buffs, and the lens lists both of its amounts in one description.
    ASSERT_EQ(soldier->buffs.size(), 2u);
    EXPECT_EQ(buffWithId(*soldier, "aura_" + fire.instanceId + "_" + soldier->instanceId)->description,
              "+2 fireAtk, +1 fireDef");
    EXPECT_EQ(buffWithId(*soldier, "aura_" + curse.instanceId + "_" + soldier->instanceId)->description, "-1 atk");
}

// Each effect names its stat in one place only: the stat field, the value map or the description.
// In the last case the word Vision maps to visionRange, and with no name anywhere the result is
// empty.
TEST_F(ContinuousSocketSystemTest, StatNamesComeFromTheStatTheValueOrTheDescription) {
    CardEffect byStat = passive("modify_stat", Json(1));
    byStat.stat = "move";
    CardEffect byValue = passive("modify_stat", Json{{"stat", "speed"}});
    CardEffect byText = passive("modify_stat", Json(1));
    byText.description = "Grants +1 Vision";
    CardEffect unnamed = passive("modify_stat", Json(1));
    EXPECT_EQ(ContinuousSocketSystem::parseStatName(byStat), "move");
    EXPECT_EQ(ContinuousSocketSystem::parseStatName(byValue), "speed");
    EXPECT_EQ(ContinuousSocketSystem::parseStatName(byText), "visionRange");
    EXPECT_EQ(ContinuousSocketSystem::parseStatName(unnamed), std::nullopt);

    socketInto(match.state(), Player::player2, continuousCard("Mixed", {byValue, byStat}), 0, true);
    auto modifiers = system.getActiveStatModifiers(Player::player2);
    ASSERT_EQ(modifiers.size(), 1u) << "a map value names a statistic but adds nothing";
    EXPECT_EQ(modifiers[0].stat, "move");
}

TEST_F(ContinuousSocketSystemTest, StartOfTurnEffectsGiveFlowCardsAndHealing) {
    socketInto(match.state(), Player::player1, continuousCard("Spring", {effectOf("start_of_turn", "gain_flow")}), 0,
               true);
    socketInto(match.state(), Player::player1, packagedCard("socket_neutral_077"), 1, true);  // Scholar's Lamp
    socketInto(match.state(), Player::player1, packagedCard("socket_white_078"), 2, true);    // Verdant Shrine
    SocketedCard& trigger = socketInto(match.state(), Player::player1, packagedCard("socket_black_073"), 3);
    trigger.triggersThisTurn = 1;
    auto hurt = unit(Player::player1, {10, 7});
    hurt->currentHp = 9;
    auto full = match.placeCastle(Player::player1, {13, 7});
    // One below the cap, so Spring's single Flow fills it exactly. The second start of turn
    // further down finds it full and it stays at 10.
    match.flow(Player::player1, 9, 10);

    system.processStartOfTurnEffects(Player::player1);
    EXPECT_EQ(match->player1.flow, 10);
    EXPECT_EQ(hurt->currentHp, 10);
    EXPECT_EQ(full->currentHp, full->maxHp());
    // The start of turn also clears the trigger count of a socket that has no start-of-turn effect
    // to run.
    EXPECT_EQ(trigger.triggersThisTurn, 0);
    EXPECT_EQ(lines, (std::vector<std::string>{"[ContinuousSocketSystem] Spring: Gained 1 Flow (now 10)",
                                               "[ContinuousSocketSystem] Verdant Shrine: Healed all units for 1"}))
        << "an empty deck draws nothing and says nothing";

    // With one card in the deck the same call now draws it, which shows that the earlier silence
    // came from the empty deck.
    match.deck(Player::player1, {testing::makeSpellCard()});
    system.processStartOfTurnEffects(Player::player1);
    EXPECT_EQ(match->player1.flow, 10);
    EXPECT_EQ(match->player1.hand.size(), 1u);
}

// The cards are passed in without being socketed, and the answer depends on each card's target:
// "all_units" reaches the castle too, another card reaches the soldier alone, and one without a
// matching passive reaches nobody. The enemy is never listed for player one.
TEST_F(ContinuousSocketSystemTest, ThePreviewListsTheUnitsAPassiveStatCardWouldReach) {
    auto soldier = unit(Player::player1, {10, 7});
    auto castle = match.placeCastle(Player::player1, {13, 7});
    unit(Player::player2, {3, 7});
    auto everyone = continuousCard("Everyone", {passive("modify_stat", Json(1), "all_units")});
    EXPECT_EQ(system.getAffectedUnitsForCard(*everyone, Player::player1),
              (std::vector<std::shared_ptr<UnitOnBoard>>{soldier, castle}));
    EXPECT_EQ(system.getAffectedUnitsForCard(*packagedCard("socket_neutral_075"), Player::player1),
              std::vector<std::shared_ptr<UnitOnBoard>>{soldier});
    EXPECT_TRUE(system.getAffectedUnitsForCard(*packagedCard("socket_white_076"), Player::player1).empty());
}

}  // namespace
}  // namespace quorvane
