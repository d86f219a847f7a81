/*
 * Resolves the actions that raise or lower stats and checks the unit's fields, the message and the
 * log. Stats change in two ways: most forms write the stored values of the unit directly, while
 * the instance form of buff_adjacent adds an entry to `buffs` that shows only in the effective
 * values. The amounts come from loosely typed JSON, so many rows feed in fractions, strings or
 * unknown names and expect them to be left out instead of failing the action. The tests of
 * buff_adjacent share a ring of units around a captain.
 */
#include <gtest/gtest.h>

#include "resolver_action_fixture.h"

namespace quorvane {
namespace {

using testing::LinkParts;
using testing::MatchFixture;
using testing::ResolverActionTest;
using Names = std::vector<std::string>;

using StatActionsTest = ResolverActionTest;

// buff_stats takes a bare number for both stats or a map with an amount per stat, while
// debuff_target reads only the map.
TEST_F(StatActionsTest, BuffStatsAndDebuffTargetReadTheirAmounts) {
    struct Case {
        const char* action;
        std::optional<Json> value;
        std::int64_t atkAfter;
        std::int64_t defAfter;
        const char* message;
    };
    // From ATK 3 and DEF 2.
    for (const Case& c : {
             // From 3/2, a bare 2 gives 5/4 under buff_stats but nothing under debuff_target. The
             // fraction 1.5, the string "2" and a value near the top of the 64-bit range read as
             // 0. A debuff of 5 stops ATK at 0 though the message still says 5, and a debuff of -1
             // raises DEF from 2 to 3, printed as "--1".
             Case{"buff_stats", Json(2), 5, 4, "Buffed Knight +2/+2"},
             Case{"buff_stats", Json{{"atk", 1}}, 4, 2, "Buffed Knight +1/+0"},
             Case{"buff_stats", Json{{"atk", 1.5}, {"def", "2"}}, 3, 2, "Buffed Knight +0/+0"},
             Case{"buff_stats", Json("big"), 3, 2, "Buffed Knight +0/+0"},
             Case{"buff_stats", Json{{"atk", 9'000'000'000'000'000'000LL}}, 3, 2, "Buffed Knight +0/+0"},
             Case{"debuff_target", Json(2), 3, 2, "Debuffed Knight -0/-0"},
             Case{"debuff_target", Json{{"atk", 5}}, 0, 2, "Debuffed Knight -5/-0"},
             Case{"debuff_target", Json{{"atk", 1}, {"def", -1}}, 2, 3, "Debuffed Knight -1/--1"},
         }) {
        // A new board per row, so that the changes of one row don't shift the 3/2 from which the
        // next one starts.
        MatchFixture board;
        auto knight = board.place({.card = {.name = "Knight", .atk = 3, .def = 2}, .owner = Player::player2});
        EffectResolutionResult result =
            resolver.resolve(testing::makeLink(c.action, {.value = c.value, .target = knight}), board.state());
        EXPECT_EQ(result.message, c.message);
        EXPECT_FALSE(result.data);
        EXPECT_EQ(knight->atk, c.atkAfter) << c.message;
        EXPECT_EQ(knight->def, c.defAfter) << c.message;
    }
}

// The limits are applied even when the amount is 0: ATK 1500 comes down to 999, while DEF 4 lies
// within the range and stays.
TEST_F(StatActionsTest, DebuffTargetKeepsStatsBetweenZeroAndTheCap) {
    auto titan = match.place({.card = {.name = "Titan", .atk = 1500, .def = 4}, .owner = Player::player2});
    EXPECT_EQ(run("debuff_target", {.value = Json{{"def", 0}}, .target = titan}).message, "Debuffed Titan -0/-0");
    EXPECT_EQ(titan->atk, 999);
    EXPECT_EQ(titan->def, 4);
}

// The stored values change at once: slash attack 1 + 2 = 3, HP 5 + 3 = 8 and ATK 3 - 1 = 2. Unlike
// debuff_target, this action accepts stats per attack kind, HP, speed and move as well.
TEST_F(StatActionsTest, BuffTargetAppliesEachKnownStatDirectly) {
    auto knight = match.place({.card = {.name = "Knight", .hp = 5, .atk = 3, .manifestAtk = {{"slash", 1}}}});
    EffectResolutionResult result = run("buff_target", {.value = Json{{"slashAtk", 2},
                                                                      {"hp", 3},
                                                                      {"range", 4},
                                                                      {"fireDef", 1},
                                                                      {"speed", 1},
                                                                      {"move", 2},
                                                                      {"atk", -1},
                                                                      {"def", 0},
                                                                      {"stabAtk", 1.5}},
                                                        .target = knight});
    // The parts follow the order in which the value lists them. The unknown "range", the zero
    // "def" and the fractional "stabAtk" leave no part, and a negative amount keeps the plus sign
    // in front, hence "+-1 ATK".
    EXPECT_EQ(result.message, "Buffed Knight: +2 slashAtk, +3 HP, +1 fireDef, +1 Speed, +2 Move, +-1 ATK");
    EXPECT_EQ(knight->getManifestAtk("slash"), 3);
    EXPECT_EQ(knight->getManifestDef("fire"), 1);
    EXPECT_EQ(knight->getManifestAtk("stab"), 0);
    EXPECT_EQ(knight->currentHp, 8);  // above the maximum, which stays
    EXPECT_EQ(knight->maxHp(), 5);
    EXPECT_EQ(knight->atk, 2);

    // A per-kind value brought to 0 leaves the map.
    EXPECT_EQ(run("buff_target", {.value = Json{{"slashAtk", -3}}, .target = knight}).message,
              "Buffed Knight: +-3 slashAtk");
    EXPECT_FALSE(knight->manifestAtk.contains("slash"));

    // A map without a usable stat succeeds and changes nothing, but a bare number, which
    // buff_stats would accept, fizzles here.
    EXPECT_EQ(run("buff_target", {.value = Json{{"range", 1}}, .target = knight}).message, "Buffed Knight: no stats");
    EXPECT_EQ(run("buff_target", {.value = Json(2), .target = knight}).message,
              "Effect fizzled: Invalid buff value format");
    match->removeUnit(knight);
    EXPECT_EQ(run("buff_target", {.value = Json{{"atk", 1}}, .target = knight}).message,
              "Effect fizzled: Target no longer exists");
}

// Captain stands at (7, 7) with one ally beside him, one ally on the diagonal and an enemy
// directly above. The usual count of adjacent allies is therefore 2.
class BuffAdjacentTest : public StatActionsTest {
protected:
    void SetUp() override {
        // The override replaces the parent's version, so the parent's set-up has to be called by
        // hand, and before the units are placed.
        StatActionsTest::SetUp();
        captain = match.place({.card = {.id = "unit_captain", .name = "Captain", .atk = 1}, .at = {7, 7}});
        left = match.place({.card = {.name = "Left", .atk = 1, .def = 1}, .at = {7, 6}});
        diagonal = match.place({.card = {.name = "Diagonal", .atk = 1, .def = 1}, .at = {8, 8}});
        enemy = match.place({.card = {.name = "Enemy", .atk = 1, .def = 1}, .owner = Player::player2, .at = {6, 7}});
    }
    // Captain goes in as the source, since the action has no target and works outward from its
    // source. An empty optional stands for an effect without a value.
    EffectResolutionResult buff(std::optional<Json> value) {
        return run("buff_adjacent", {.value = std::move(value), .source = captain});
    }
    std::shared_ptr<UnitOnBoard> captain, left, diagonal, enemy;
};

// The three allies are Left, Diagonal and the castle at (6, 6). The source doesn't buff itself and
// the enemy is passed over.
TEST_F(BuffAdjacentTest, AWholeNumberRaisesAttackAndDefenceOfEachAlly) {
    auto castle = match.placeCastle(Player::player1, {6, 6});
    // Read before the buff, because the fixture and not this test sets the castle's defence.
    const std::int64_t castleDef = castle->def;
    EXPECT_EQ(buff(Json(1)).message, "Buffed 3 adjacent allies: +1/+1");
    EXPECT_EQ(left->atk, 2);
    EXPECT_EQ(diagonal->def, 2);
    EXPECT_EQ(castle->def, castleDef + 1);  // buildings of the side count as allies
    EXPECT_EQ(captain->atk, 1);
    EXPECT_EQ(enemy->atk, 1);
    // The log has a fixed order: the resolver's general line first, then the action's own trace of
    // source, value and chosen form.
    EXPECT_EQ(lines.front(), "[EffectResolver] Resolving: Test Effect (action: buff_adjacent)");
    EXPECT_EQ(lines[1], "[EffectResolver] === _resolveBuffAdjacent CALLED ===");
    EXPECT_EQ(lines[2], "[EffectResolver]   Source: Captain at Position(7, 7)");
    EXPECT_EQ(lines[3], "[EffectResolver]   Effect value type: integer");
    EXPECT_EQ(lines[4], "[EffectResolver]   Effect value: 1");
    EXPECT_EQ(lines[5], "[EffectResolver]   isNewFormat: false");
    EXPECT_EQ(lines[6], "[EffectResolver]   vfxController is null: false");
}

// Each listed stat is added to the stored value, so DEF goes from 1 to 3 and no buff entry
// appears. The unknown "luck" is skipped, and a missing value still succeeds with "no stats".
TEST_F(BuffAdjacentTest, AStatMapIsAppliedDirectlyWithEachPartOnce) {
    EXPECT_EQ(buff(Json{{"def", 2}, {"fireAtk", 1}, {"luck", 3}}).message,
              "Buffed 2 adjacent allies: +2 DEF, +1 fireAtk");
    EXPECT_EQ(left->def, 3);
    EXPECT_EQ(diagonal->getManifestAtk("fire"), 1);
    EXPECT_TRUE(left->buffs.empty());
    EXPECT_EQ(buff(std::nullopt).message, "Buffed 2 adjacent allies: no stats");
}

// In this form the stored ATK stays 1 and the bonus lives in a separate instance per ally, with
// its own id and remaining duration.
TEST_F(BuffAdjacentTest, TheInstanceFormGivesEachAllyABuffOfItsOwn) {
    // Sets the turn that the new buffs must record as the moment they were applied.
    match.turn(4);
    EffectResolutionResult result = buff(Json{{"name", "Rally"},
                                              {"duration", 2},
                                              {"duration_mode", "turn_based"},
                                              {"category", "physical"},
                                              {"icon_id", "buff_rally"},
                                              {"stats", {{"atk", 1}, {"note", "x"}}}});
    EXPECT_EQ(result.message, "Buffed 2 adjacent allies: for 2 turns");
    ASSERT_EQ(left->buffs.size(), 1u);
    const BuffDebuffInstance& rally = left->buffs[0];
    EXPECT_EQ(rally.name, "Rally");
    EXPECT_EQ(rally.category, BuffDebuffCategory::physical);
    EXPECT_EQ(rally.durationMode, DurationMode::turnBased);
    EXPECT_EQ(rally.remainingDuration, 2);
    EXPECT_EQ(rally.maxDuration, 2);
    EXPECT_EQ(rally.iconId, "buff_rally");
    // The text entry "note" is dropped, since only numbers can be stat modifiers.
    EXPECT_EQ(rally.statModifiers, (StatMap{{"atk", 1}}));
    EXPECT_EQ(rally.sourceCardId, "unit_captain");
    EXPECT_EQ(rally.sourceName, "Captain");
    EXPECT_EQ(rally.appliedTurn, 4);
    EXPECT_EQ(rally.appliedBattlePhase, 4);
    EXPECT_TRUE(rally.id.starts_with("bd_"));
    EXPECT_NE(rally.id, diagonal->buffs.at(0).id);
    // Stored 1 plus the buff's 1 gives 2, while the stored value on the next line is unchanged.
    EXPECT_EQ(left->effectiveAtkWithItems(), 2);
    EXPECT_EQ(left->atk, 1);
    EXPECT_TRUE(logged("[EffectResolver]   >>> VFX SKIPPED: controller=true, vfxApply=null"));

    // The same name merges into the buff already there.
    buff(Json{{"name", "Rally"}, {"duration", 2}});
    // Applying Rally again leaves one entry, not two, so repeated casts don't pile up.
    EXPECT_EQ(left->buffs.size(), 1u);
}

// Odd input is replaced, not refused: the name 7 becomes the text "7", the unknown category
// becomes magical and the unknown duration mode becomes permanent, which carries no remaining
// duration.
TEST_F(BuffAdjacentTest, TheInstanceFormFallsBackOnDefaultsAndSummarisesKinds) {
    EffectResolutionResult result = buff(Json{{"name", 7},
                                              {"category", "holy"},
                                              {"duration_mode", "forever"},
                                              {"manifest_atk", {{"fire", 2.7}}},
                                              {"manifest_def", {{"void", 1}}},
                                              {"vfx_apply", "rally_glow"}});
    EXPECT_EQ(result.message, "Buffed 2 adjacent allies: +2 fireAtk, +1 voidDef");
    const BuffDebuffInstance& buffOnLeft = left->buffs.at(0);
    EXPECT_EQ(buffOnLeft.name, "7");
    EXPECT_EQ(buffOnLeft.category, BuffDebuffCategory::magical);
    EXPECT_EQ(buffOnLeft.durationMode, DurationMode::permanent);
    EXPECT_FALSE(buffOnLeft.remainingDuration);
    EXPECT_EQ(buffOnLeft.applyVfxId, "rally_glow");
    // The amount 2.7 is cut to 2 here, whereas buff_target drops a fraction altogether.
    EXPECT_EQ(left->getEffectiveManifestAtk("fire"), 2);
    // The visual effect plays once for each of the two buffed allies.
    EXPECT_EQ(played, (Names{"rally_glow", "rally_glow"}));
    EXPECT_TRUE(logged("[EffectResolver]   >>> PLAYING VFX: rally_glow at Position(7, 6)"));
}

TEST_F(BuffAdjacentTest, ATwoCellAllyIsBuffedOnce) {
    match->removeUnit(left);
    // Enemy stands on (6, 7), one of the two cells that Giant needs.
    match->removeUnit(enemy);
    auto giant = match.place({.card = {.name = "Giant", .atk = 1, .width = 2}, .at = {6, 6}});  // (6,6) and (6,7)
    // Giant and Diagonal make 2. Both of Giant's cells touch the captain, so counting by cell
    // would give 3 and raise his ATK twice.
    EXPECT_EQ(buff(Json(1)).message, "Buffed 2 adjacent allies: +1/+1");
    EXPECT_EQ(giant->atk, 2);
}

// The buff must land even when there is nothing to play a visual effect with; the skipped effect
// is merely logged. The message says "no stats" because the value lists none, yet the buff is
// still attached.
TEST_F(BuffAdjacentTest, WorksWithoutPresentationAndFizzlesWithoutItsSource) {
    withoutPresentation();
    EXPECT_EQ(buff(Json{{"name", "Rally"}, {"vfx_apply", "rally_glow"}}).message, "Buffed 2 adjacent allies: no stats");
    EXPECT_TRUE(logged("[EffectResolver]   vfxController is null: true"));
    EXPECT_TRUE(logged("[EffectResolver]   >>> VFX SKIPPED: controller=false, vfxApply=rally_glow"));
    EXPECT_EQ(left->buffs.size(), 1u);

    // Captain is now off the board while the test still holds him, so the check has to ask the
    // board.
    match->removeUnit(captain);
    EXPECT_EQ(run("buff_adjacent", {.value = Json(1), .source = captain}).message,
              "Effect fizzled: Source unit no longer on field");
}

}  // namespace
}  // namespace quorvane
