/*
 * Checks how a match remembers enemy units once they leave a seat's sight. The tests place units
 * on an all-grass board, run calculateVision for one seat, change the board or the turn, run it
 * again and read the memory back through the game state. Memory is taken during a pass, so a move
 * or a wound after it stays unknown until the unit is in sight at a later one. Fog copies,
 * last-seen turns and remembered buildings are filled under different conditions, and the checks
 * pin down where they part.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/fog_memory.h"
#include "model/game_state.h"
#include "rules/unit_move.h"
#include "rules/vision_pass.h"
#include "support/match_fixture.h"

namespace quorvane {
namespace {

using testing::MatchFixture;
using testing::UnitCardRecipe;

constexpr Player kMe = Player::player1;
constexpr Player kEnemy = Player::player2;

// A main-phase match on an all-grass board.
MatchFixture grassMatch() {
    MatchFixture match;
    for (auto it = match->tiles.begin(); it != match->tiles.end(); ++it)
        it.value() = Tile(it->first, TileType::grass);
    match.phase(GamePhase::mainPhase);
    return match;
}

UnitRef place(MatchFixture& match, Player owner, Position at, int vision, std::string name = "Test Unit") {
    return match.place(
        {.card = UnitCardRecipe{.name = std::move(name), .visionRange = vision}, .owner = owner, .at = at});
}

// Ages of zero and below count as just seen. Confidence falls by 0.1 a turn up to age 3, then in
// steps: 0.5 for 4 and 5, 0.3 for 6 and 7, 0.2 at 8 and 10, 0.1 at 11. The row for 60 shows that
// it does not reach zero.
TEST(FogMemory, ConfidenceFadesWithTheTurnsSinceLastSeen) {
    const std::vector<std::pair<int, double>> table{{-2, 1.0}, {0, 1.0},  {1, 0.9}, {2, 0.8}, {3, 0.7},
                                                    {4, 0.5},  {5, 0.5},  {6, 0.3}, {7, 0.3}, {8, 0.2},
                                                    {10, 0.2}, {11, 0.1}, {60, 0.1}};
    for (const auto& [age, confidence] : table) {
        SCOPED_TRACE(age);
        EXPECT_DOUBLE_EQ(foggedConfidenceForAge(age), confidence);
    }
}

TEST(FogMemory, AnEnemyThatLeavesSightIsRememberedAsLastSeen) {
    MatchFixture match = grassMatch();
    place(match, kMe, {7, 3}, 2);
    UnitRef scout = place(match, kEnemy, {7, 5}, 1, "Scout");
    UnitRef lurker = place(match, kEnemy, {0, 14}, 1, "Lurker");

    // Never seen: unknown, and the computer player knows nothing.
    EXPECT_EQ(match->getUnitVisibilityState(*scout, kMe), UnitVisibilityState::unknown);
    EXPECT_TRUE(match->getKnownEnemyUnitsForAI(kMe).empty());
    EXPECT_EQ(match->getFoggedUnitConfidence(scout->instanceId, kMe), 0.0);

    calculateVision(match.state(), kMe);
    EXPECT_EQ(match->getUnitVisibilityState(*scout, kMe), UnitVisibilityState::visible);
    EXPECT_EQ(match->getUnitLastSeenTurn(scout->instanceId, kMe), 1);
    EXPECT_FALSE(match->getUnitLastSeenTurn(lurker->instanceId, kMe).has_value());
    auto known = match->getKnownEnemyUnitsForAI(kMe);
    ASSERT_EQ(known.size(), 1u);
    // While a unit is in sight the list hands out the live unit; once it is fogged, it hands out
    // the stored copy instead.
    EXPECT_EQ(known[0].unit, scout);
    EXPECT_EQ(known[0].toString(), "AIUnitMemory(Scout @ Position(7, 5), VISIBLE)");

    // It walks off and is hurt out of sight; three turns later the seat looks again.
    ASSERT_TRUE(moveUnit(match.state(), scout, {7, 12}));
    scout->currentHp = 3;
    match.turn(4);
    calculateVision(match.state(), kMe);

    EXPECT_EQ(match->getUnitVisibilityState(*scout, kMe), UnitVisibilityState::fogged);
    EXPECT_EQ(match->getUnitVisibilityState(*lurker, kMe), UnitVisibilityState::unknown);
    EXPECT_EQ(match->getUnitVisibilityState(*scout, kEnemy), UnitVisibilityState::visible);  // its own seat
    // The copy dates from turn 1 and the match is at turn 4, so the age is 3 and the confidence
    // 0.7. Its old cell and 10 hit points show that neither the move nor the wound reached it.
    const auto copy = match->getLastKnownUnitState(scout->instanceId);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy.get(), scout.get());
    EXPECT_EQ(copy->position, Position(7, 5));
    EXPECT_EQ(copy->currentHp, 10);
    EXPECT_DOUBLE_EQ(match->getFoggedUnitConfidence(scout->instanceId, kMe), 0.7);

    known = match->getKnownEnemyUnitsForAI(kMe);
    ASSERT_EQ(known.size(), 1u);
    EXPECT_FALSE(known[0].isVisible);
    EXPECT_EQ(known[0].unit, copy);
    EXPECT_EQ(known[0].position, Position(7, 5));
    EXPECT_EQ(known[0].toString(), "AIUnitMemory(Scout @ Position(7, 5), FOGGED, 70% conf)");

    // A dead unit drops out of the computer player's memory; its fog copy stays.
    scout->currentHp = 0;
    // The copy still holds 10 hit points, so the list has to look at the live unit to drop it.
    EXPECT_TRUE(match->getKnownEnemyUnitsForAI(kMe).empty());
    EXPECT_TRUE(match->hasLastKnownState(scout->instanceId));
}

// Passes that walk no line of sight again still take a new fog copy of an enemy in sight that changed,
// and keep the copy of one that did not.
TEST(FogMemory, AnEnemyInSightThatChangesBetweenPassesIsCopiedAnew) {
    // The changes pile up on one scout, so their order matters: the buff stacks entry reads
    // buffs.front() and needs the buff entry before it. The wound takes the scout from 10 to 6,
    // which keeps it alive.
    const std::vector<std::pair<const char*, std::function<void(UnitOnBoard&)>>> changes{
        {"hurt", [](UnitOnBoard& unit) { unit.currentHp -= 4; }},
        {"status", [](UnitOnBoard& unit) { unit.addStatusEffect("waterlogged"); }},
        {"counter", [](UnitOnBoard& unit) { addStat(unit.counters, "stealth_buildup", 1); }},
        {"buff",
         [](UnitOnBoard& unit) {
             unit.addBuff({.id = "bd_1", .name = "Rage", .statModifiers = {{"atk", 2}}});
         }},
        {"buff stacks", [](UnitOnBoard& unit) { unit.buffs.front().stacks = 2; }},
        {"shield", [](UnitOnBoard& unit) { unit.addShield(ShieldInstance::createPermanentShield({.value = 3})); }},
        {"aura", [](UnitOnBoard& unit) { unit.auraBonus.damageReduction = 1; }},
        {"turn flag", [](UnitOnBoard& unit) { unit.hasAttacked = true; }},
    };
    MatchFixture match = grassMatch();
    place(match, kMe, {7, 3}, 2);
    UnitRef scout = place(match, kEnemy, {7, 5}, 1, "Scout");
    calculateVision(match.state(), kMe);
    for (const auto& [label, change] : changes) {
        SCOPED_TRACE(label);
        // Holding the old copy keeps its memory in use, so a new copy cannot land at the same
        // address and pass for the old one.
        const auto before = match->getLastKnownUnitState(scout->instanceId);
        calculateVision(match.state(), kMe);
        EXPECT_EQ(match->getLastKnownUnitState(scout->instanceId), before);  // unchanged: kept

        change(*scout);
        calculateVision(match.state(), kMe);
        const auto copy = match->getLastKnownUnitState(scout->instanceId);
        ASSERT_NE(copy, nullptr);
        EXPECT_NE(copy, before);
        EXPECT_TRUE(scout->matchesFogCopy(*copy));
        EXPECT_EQ(copy->currentHp, scout->currentHp);
        EXPECT_EQ(copy->buffs.size(), scout->buffs.size());
    }
}

// The first unit is placed before the second yet comes last in the list, so visibility decides the
// order and not placement. Seen on turn 1 and asked about on turn 2, it has age 1 and thus
// confidence 0.9.
TEST(FogMemory, VisibleEnemiesComeFirstThenRememberedOnes) {
    MatchFixture match = grassMatch();
    UnitRef watcher = place(match, kMe, {7, 3}, 2);
    UnitRef first = place(match, kEnemy, {7, 5}, 1, "First");
    UnitRef second = place(match, kEnemy, {8, 5}, 1, "Second");
    calculateVision(match.state(), kMe);
    ASSERT_TRUE(moveUnit(match.state(), first, {7, 12}));
    match.turn(2);
    calculateVision(match.state(), kMe);

    const auto known = match->getKnownEnemyUnitsForAI(kMe);
    ASSERT_EQ(known.size(), 2u);
    EXPECT_EQ(known[0].unit, second);
    EXPECT_TRUE(known[0].isVisible);
    EXPECT_DOUBLE_EQ(known[0].confidence, 1.0);
    EXPECT_EQ(known[1].unit->instanceId, first->instanceId);
    EXPECT_DOUBLE_EQ(known[1].confidence, 0.9);
    EXPECT_EQ(match->getUnitLastSeenTurn(second->instanceId, kMe), 2);
}

// The bush lies two cells from the viewer, so its cell is in sight while the unit in it is
// concealed. Such a unit counts as fogged, yet it gets no last-seen turn and stays out of the
// computer player's list.
TEST(FogMemory, AConcealedEnemyLeavesAFogCopyButIsNotCountedAsSeen) {
    MatchFixture match = grassMatch();
    match->tiles[{7, 5}].type = TileType::bush;
    place(match, kMe, {7, 3}, 3);
    UnitRef hidden = place(match, kEnemy, {7, 5}, 1);
    calculateVision(match.state(), kMe);
    ASSERT_TRUE(match->isVisibleTo({7, 5}, kMe));
    EXPECT_TRUE(match->hasLastKnownState(hidden->instanceId));
    EXPECT_EQ(match->getUnitVisibilityState(*hidden, kMe), UnitVisibilityState::fogged);
    EXPECT_FALSE(match->getUnitLastSeenTurn(hidden->instanceId, kMe).has_value());
    EXPECT_TRUE(match->getKnownEnemyUnitsForAI(kMe).empty());
}

TEST(FogMemory, BuildingsChampionsAndCastles) {
    MatchFixture match = grassMatch();
    UnitRef watcher = place(match, kMe, {7, 3}, 3);
    // The own castle gets range 0 so that it lights no more than its own cell and cannot keep the
    // enemy castle in view once the watcher leaves.
    UnitRef ownCastle = match.placeCastle(kMe, {7, 1}, UnitCardRecipe{.visionRange = 0});
    UnitRef castle = match.placeCastle(kEnemy, {6, 5});
    UnitRef champion = match.placeChampion(kEnemy, {8, 5});

    EXPECT_EQ(match->getLastKnownEnemyChampion(kMe), nullptr);  // never seen
    calculateVision(match.state(), kMe);
    // The building memory returns the castle itself, unlike the unit memory, which returns a
    // separate copy.
    EXPECT_EQ(match->getLastKnownBuilding({6, 5}), castle);
    EXPECT_EQ(match->getLastKnownBuilding({8, 5}), nullptr);  // a champion is no building
    EXPECT_FALSE(match->isBuildingFogged({6, 5}, kMe));       // visible now
    EXPECT_EQ(match->getVisibleEnemyCastle(kMe), castle);
    EXPECT_EQ(match->getVisibleEnemyChampion(kMe), champion);
    // The last-known queries answer null for a unit in plain view, so a caller has to ask the
    // visible query too.
    EXPECT_EQ(match->getLastKnownEnemyChampion(kMe), nullptr);
    EXPECT_EQ(match->getLastKnownEnemyCastle(kMe), nullptr);

    // In a bush two cells away the champion hides; the castle does not.
    match->tiles[{8, 5}].type = TileType::bush;
    match->tiles[{6, 5}].type = TileType::bush;
    calculateVision(match.state(), kMe);
    EXPECT_EQ(match->getVisibleEnemyChampion(kMe), nullptr);
    EXPECT_EQ(match->getVisibleEnemyCastle(kMe), castle);
    ASSERT_NE(match->getLastKnownEnemyChampion(kMe), nullptr);
    EXPECT_EQ(match->getLastKnownEnemyChampion(kMe)->instanceId, champion->instanceId);

    // The watcher walks away: the castle's cell is fogged, also after the castle falls.
    ASSERT_TRUE(moveUnit(match.state(), watcher, {14, 0}));
    calculateVision(match.state(), kMe);
    EXPECT_TRUE(match->isBuildingFogged({6, 5}, kMe));
    EXPECT_EQ(match->getVisibleEnemyCastle(kMe), nullptr);
    ASSERT_NE(match->getLastKnownEnemyCastle(kMe), nullptr);
    match->removeUnit(castle);
    calculateVision(match.state(), kMe);
    EXPECT_TRUE(match->isBuildingFogged({6, 5}, kMe));
    EXPECT_EQ(match->getLastKnownBuilding({6, 5}), castle);

    // The seat's own buildings are never fogged for it; the enemy remembers them only once seen.
    match->lastKnownBuildings[{7, 1}] = ownCastle;
    EXPECT_FALSE(match->isBuildingFogged({7, 1}, kMe));
    EXPECT_TRUE(match->isBuildingFogged({7, 1}, kEnemy));
    EXPECT_FALSE(match->isBuildingFogged({3, 3}, kEnemy));
}

}  // namespace
}  // namespace quorvane
