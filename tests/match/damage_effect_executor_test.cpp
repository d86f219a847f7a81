/*
 * Checks how a damage effect becomes lost hit points, log lines, damage numbers, visual effects,
 * deaths and the end of the match. Tests build a CardEffect, pass it to DamageEffectExecutor with
 * a target or a null one, and read back what the fixture collected. Calls on the fixture's
 * executor within one test act on the same match, so wounds carry over from call to call. The log
 * helper returns just the lines added since it was last asked, which makes the order of calls and
 * checks matter. Meteors use a second entry point that takes a cell instead of a seat and a
 * target.
 */
#include "match/damage_effect_executor.h"

#include <nlohmann/json.hpp>

#include "executor_fixture.h"
#include "model/card_effect.h"
#include "model/tile_upgrade.h"
#include "support/packaged_cards.h"

namespace quorvane {
namespace {

using testing::ExecutorFixture;
using testing::makeEffect;
using testing::makeSpellCard;
using testing::packagedCard;
using Lines = std::vector<std::string>;

// Builds the effect under test. An absent target, value or kind stays absent rather than getting a
// default, so the tests can see what the executor makes of the gap.
CardEffect damageEffect(std::string id, std::optional<std::string> target, std::optional<Json> value,
                        std::optional<std::string> kind = std::nullopt) {
    CardEffect effect = makeEffect("on_play", std::move(id), std::move(value));
    effect.target = std::move(target);
    // The value map is set just for a typed hit. Without it the executor finds no damage kind and
    // deals plain damage that ignores defence.
    if (kind)
        effect.valueMap = Json{{"damage_type", *kind}};
    return effect;
}

class DamageEffectTest : public ExecutorFixture {
protected:
    // Declared before the executor, which is given its address: members are built in order and
    // destroyed in reverse, so the hooks outlive it. Tests fill in single hooks after
    // construction, and the executor still picks them up because it holds the pointer.
    testing::SlotExecutorHooks hooks;
    DamageEffectExecutor executor{match.state(), diagnosticsSink(), &hooks};
    std::shared_ptr<const CardModel> spell = makeSpellCard(2, "black", "bolt");
};

TEST_F(DamageEffectTest, ASingleTargetTakesTheAmountLessItsDefenceOfTheKindOrThePlainAmountUntyped) {
    struct Case {
        std::optional<Json> value;
        std::optional<std::string> kind;
        int fireDef;
        std::string line;
        std::string number;
    };
    // With a kind, the hit is the amount less the defence of that kind, but at least 1: 5 - 2 = 3,
    // while 5 - 7 is lifted to 1. Without a kind the defence of 7 is ignored and all 5 goes
    // through. An absent amount counts as 0, which deals 1 when typed and 0 when untyped. The last
    // row gives -4 as text and also ends at the floor of 1.
    const std::vector<Case> cases{
        {5, "fire", 2, "  → Dealt 3 fire damage to Goblin (10 → 7)", "damage 3 fire on goblin"},
        {5, "fire", 7, "  → Dealt 1 fire damage to Goblin (10 → 9)", "damage 1 fire on goblin"},
        {5, std::nullopt, 7, "  → Dealt 5 damage to Goblin (10 → 5)", "rawDamage 5 on goblin"},
        {std::nullopt, "fire", 0, "  → Dealt 1 fire damage to Goblin (10 → 9)", "damage 1 fire on goblin"},
        {std::nullopt, std::nullopt, 0, "  → Dealt 0 damage to Goblin (10 → 10)", "rawDamage 0 on goblin"},
        // A negative amount from card data deals nothing; it never heals.
        {-4, std::nullopt, 0, "  → Dealt 0 damage to Goblin (10 → 10)", "rawDamage 0 on goblin"},
        {"-4", "fire", 0, "  → Dealt 1 fire damage to Goblin (10 → 9)", "damage 1 fire on goblin"},
    };
    for (const Case& c : cases) {
        // A board for each case lets every goblin start from 10 and keeps the log and numbers of
        // one case out of the next.
        testing::MatchFixture board;
        HitsplatController numbers;
        testing::presentEvents(board.context())->numbers = &numbers;
        showEffectsOf(board);
        // This executor gets the state alone, with no diagnostics sink and no hooks, so the cases
        // also show that both are optional.
        DamageEffectExecutor local{board.state()};
        auto goblin = board.place({.card = {.name = "Goblin", .manifestDef = {{"fire", c.fireDef}}},
                                   .owner = Player::player2,
                                   .id = "goblin"});
        local.execute(damageEffect("damage", "target_enemy_unit", c.value, c.kind), Player::player1, goblin, *spell);
        SCOPED_TRACE(c.line);
        EXPECT_EQ(board->log, Lines{c.line});
        // Asserted rather than expected, because the next line reads the first entry and would be
        // undefined on an empty map. It also requires a number on screen when the damage is 0.
        ASSERT_EQ(numbers.activeHitsplats().size(), 1u);
        const HitsplatEvent& shown = numbers.activeHitsplats().begin()->second;
        // The number carries the damage after defence, not the card's amount. Its kind is present
        // for a typed hit alone, so the text is "damage 3 fire on goblin" for one and "rawDamage 5
        // on goblin" for the other.
        EXPECT_EQ(std::string(enumName(shown.type)) + " " + std::to_string(*shown.value) +
                      (shown.manifest ? " " + *shown.manifest : "") + " on " + shown.unitId,
                  c.number);
    }
}

TEST_F(DamageEffectTest, ATypedHitReadsTheEffectiveDefenceWritesItsArithmeticAndPlaysTheImpactEffect) {
    auto goblin = match.place({.card = {.name = "Goblin", .manifestDef = {{"fire", 2}}}, .owner = Player::player2});
    // The buff adds 1 to the card's own fire defence of 2, so the hit must subtract 3. Reading the
    // card alone would give 5 - 2 = 3 damage instead of 2.
    goblin->addBuff({.name = "Ward", .manifestDefModifiers = {{"fire", 1}}});
    auto card = testing::makeUnitCard({}, [](CardModel& c) {
        c.type = "spell";
        c.vfxConfig = Json{{"impact_vfx_id", "fireball_hit"}};
    });
    executor.execute(damageEffect("damage", "target_unit", 5, "fire"), Player::player1, goblin, *card);
    // The whole list is compared, so the order counts too: the kind is settled and the effect
    // played before the damage is worked out and applied. These lines use a plain "->", unlike the
    // arrow of the match log.
    EXPECT_EQ(diagnostics,
              (Lines{"[SpellDamage] executeDamageEffect: value=5, effect.effect=damage, "
                     "effect.target=target_unit, target=Goblin",
                     "[SpellDamage]   -> Damage manifest: fire", "[SpellDamage]   -> Playing VFX: fireball_hit",
                     "[SpellDamage]   -> fire damage: 5 - 3 DEF = 2",
                     "[SpellDamage]   -> Dealt 2 damage to Goblin (10 -> 8)"}));
    // The goblin was placed without a cell, and the fixture's default is the one named here. The
    // effect plays on the target's cell.
    EXPECT_EQ(played(), Lines{"fireball_hit at Position(7, 7)"});
}

TEST(DamageManifest, TheValueMapsDamageTypeThenTheFirstKindAmongTheTags) {
    auto effect = [](std::optional<Json> map, std::optional<std::vector<std::string>> tags) {
        CardEffect e = makeEffect("on_play", "damage");
        e.valueMap = std::move(map);
        e.tags = std::move(tags);
        return DamageEffectExecutor::getDamageManifest(e);
    };
    using Tags = std::vector<std::string>;
    // The map's kind wins over the tags when it is a known one. "holy" is not, so the search falls
    // to the tags, where "spell" is passed over and "shock" comes before "fire". A number in place
    // of text yields no kind instead of an error, and "Fire" does not match because the comparison
    // heeds case.
    EXPECT_EQ(effect(Json{{"damage_type", "void"}}, Tags{"fire"}), "void");
    EXPECT_EQ(effect(Json{{"damage_type", "holy"}}, Tags{"spell", "shock", "fire"}), "shock");
    EXPECT_EQ(effect(Json{{"damage_type", 3}}, std::nullopt), std::nullopt);
    EXPECT_EQ(effect(std::nullopt, Tags{"physical", "Fire"}), std::nullopt);
    EXPECT_EQ(effect(std::nullopt, std::nullopt), std::nullopt);
}

TEST_F(DamageEffectTest, ASingleTargetWinsOverEnemiesWideDamageWhenATargetIsGiven) {
    auto target = match.place({.card = {.name = "Orc"}, .owner = Player::player2, .at = {3, 3}});
    auto other = match.place({.card = {.name = "Troll"}, .owner = Player::player2, .at = {3, 5}});
    // The effect id asks for all enemies while the target field asks for one unit. The same effect
    // is played twice, so the unit passed to execute is the sole difference between the two
    // results.
    const CardEffect effect = damageEffect("damage_all_enemies", "target_unit", 2);

    executor.execute(effect, Player::player1, target, *spell);
    EXPECT_EQ(newLog(), Lines{"  → Dealt 2 damage to Orc (10 → 8)"});

    executor.execute(effect, Player::player1, nullptr, *spell);
    EXPECT_EQ(newLog(), (Lines{"  → Dealt 2 damage to Orc (8 → 6)", "  → Dealt 2 damage to Troll (10 → 8)"}));
    // The troll has lost 2 in total, which shows that the first, single-target play did not touch
    // it.
    EXPECT_EQ(other->currentHp, 8);
}

TEST_F(DamageEffectTest, EnemiesWideDamageSkipsStructuresUnlessAskedAndSkipsSpellImmuneUnits) {
    auto own = match.place({.card = {.name = "Knight"}, .at = {9, 9}});
    auto tower = match.place({.card = {.name = "Tower", .isStructure = true}, .owner = Player::player2, .at = {3, 3}});
    auto ghost = match.place({.card = {.name = "Ghost"}, .owner = Player::player2, .at = {3, 4}});
    ghost->addStatusEffect("immunity");
    auto orc = match.place({.card = {.name = "Orc"}, .owner = Player::player2, .at = {3, 5}});

    // Three enemies stand on the board, but the tower is dropped as a structure and the ghost as
    // immune, leaving the orc. The diagnostics are read before the second play, while their
    // positions still belong to this one.
    executor.execute(damageEffect("damage_all_enemies", std::nullopt, 3), Player::player1, nullptr, *spell);
    EXPECT_EQ(newLog(), Lines{"  → Dealt 3 damage to Orc (10 → 7)"});
    EXPECT_EQ(diagnostics[1], "[SpellDamage]   -> Filtering out 1 structure(s) from AOE");
    EXPECT_EQ(diagnostics[2], "[SpellDamage]   -> 1 unit(s) are immune to spells");
    EXPECT_EQ(played(), Lines{"explosion_shadow at Position(3, 5)"});

    executor.execute(damageEffect("damage_all_enemies", "all_enemies_with_structures", 3), Player::player1, nullptr,
                     *spell);
    // The target name lifts the structure filter but not the immunity: the tower now takes 3, the
    // orc goes from 7 to 4, and the ghost still has 10 at the end.
    EXPECT_EQ(newLog(), (Lines{"  → Dealt 3 damage to Tower (10 → 7)", "  → Dealt 3 damage to Orc (7 → 4)"}));
    EXPECT_EQ(own->currentHp, 10);
    EXPECT_EQ(ghost->currentHp, 10);
}

TEST_F(DamageEffectTest, VisionBasedDamageHitsOnlyWhatTheCasterSeesAndFizzlesWithoutAny) {
    auto storm = packagedCard("spell_black_048");  // Plague Storm: 2 to every visible enemy
    auto seen = match.place({.card = {.name = "Orc"}, .owner = Player::player2, .at = {6, 6}});
    auto hidden = match.place({.card = {.name = "Troll"}, .owner = Player::player2, .at = {1, 1}});
    match.place({.card = {.name = "Knight"}, .at = {10, 10}});

    // Player 1 has been given no sight yet, so neither enemy counts as visible. The effect ends
    // with its own line and harms nobody.
    executor.execute(storm->effects[0], Player::player1, nullptr, *storm);
    EXPECT_EQ(newLog(), Lines{"  → No visible enemies to damage!"});

    // Sight now covers the orc's cell and the caster's own knight, but not the troll at (1, 1).
    // The knight's cell is included to show that being visible is not enough to be hit.
    match.sees(Player::player1, {{6, 6}, {10, 10}});
    executor.execute(storm->effects[0], Player::player1, nullptr, *storm);
    EXPECT_EQ(newLog(), Lines{"  → Dealt 2 damage to Orc (10 → 8)"});
    EXPECT_EQ(hidden->currentHp, 10);
    EXPECT_EQ(seen->currentHp, 8);
    EXPECT_EQ(numbers(), Lines{"rawDamage 2 on " + seen->instanceId});
}

TEST_F(DamageEffectTest, EnemiesWideDamageRemovesTheFallenAfterEveryHitThenEndsTheMatchOnce) {
    // Both seats get their main pieces, so the match is decided by Bob's champion alone. His keep
    // is a structure, is skipped by the effect and adds no log line.
    match.placeChampion(Player::player1, {12, 7});
    match.placeCastle(Player::player1, {13, 7});
    match.placeCastle(Player::player2, {1, 7}, {.name = "Keep", .hp = 20, .isStructure = true});
    auto champion = match.placeChampion(Player::player2, {2, 2}, {.name = "Bob's King", .hp = 2});
    auto imp = match.place({.card = {.name = "Imp", .hp = 1}, .owner = Player::player2, .at = {3, 3}});
    auto orc = match.place({.card = {.name = "Orc"}, .owner = Player::player2, .at = {3, 4}});

    executor.execute(damageEffect("damage_all_enemies", std::nullopt, 2), Player::player1, nullptr, *spell);
    // All hits land before the first removal, and the result is announced last. Removing units
    // during the hits would mix the "was destroyed" lines with the damage lines. Hit points stop
    // at 0: 2 damage on the imp's single point reads 1 → 0.
    EXPECT_EQ(newLog(), (Lines{"  → Dealt 2 damage to Bob's King (2 → 0)", "  → Dealt 2 damage to Imp (1 → 0)",
                               "  → Dealt 2 damage to Orc (10 → 8)", "  → Bob's King was destroyed!",
                               "  → Imp was destroyed!", "Bob's Champion was defeated!"}));
    EXPECT_EQ(match->phase, GamePhase::gameOver);
    EXPECT_EQ(match->getUnitById(imp->instanceId), nullptr);
    EXPECT_EQ(match->getUnitById(champion->instanceId), nullptr);
    EXPECT_EQ(match->player2.scrapPile.size(), 2u);
    EXPECT_NE(match->getUnitById(orc->instanceId), nullptr);
}

TEST_F(DamageEffectTest, ADrawIsLeftToTheTurnLoopAndTheFacadesCheckReplacesTheSpellsOwn) {
    auto mine = match.placeChampion(Player::player1, {12, 7}, {.name = "Alice's King", .hp = 1});
    auto theirs = match.placeChampion(Player::player2, {2, 2}, {.name = "Bob's King", .hp = 1});
    // Alice's champion is brought to 0 by hand and stays on the board. The bolt then fells Bob's,
    // so both are down when the executor checks for the end, and it must leave the phase alone.
    mine->currentHp = 0;
    match.phase(GamePhase::mainPhase);
    executor.execute(damageEffect("damage", "target_enemy_unit", 5), Player::player1, theirs, *spell);
    EXPECT_EQ(match->phase, GamePhase::mainPhase);
    EXPECT_EQ(newLog().back(), "  → Bob's King was destroyed!");

    int checks = 0;
    // With this hook set, the executor asks it once after the kill instead of judging the end of
    // the match itself.
    hooks.onCheckGameOver = [&checks] { ++checks; };
    auto orc = match.place({.card = {.name = "Orc", .hp = 1}, .owner = Player::player2});
    executor.execute(damageEffect("damage", "target_enemy_unit", 5), Player::player1, orc, *spell);
    EXPECT_EQ(checks, 1);
}

TEST_F(DamageEffectTest, KillsLeaveThroughTheDeathPathWithTheirLine) {
    Lines defeated;
    hooks.onUnitDefeated = [&](const UnitRef& unit, const UnitRef&) {
        defeated.push_back(unit->card->name);
        // The hook stands in for the death path and takes the unit off the board itself. The
        // destroyed line still comes from the executor, and both the single hit and the wide one
        // must pass through here.
        match->removeUnit(unit);
    };
    auto imp = match.place({.card = {.name = "Imp", .hp = 1}, .owner = Player::player2, .at = {3, 3}});
    match.place({.card = {.name = "Gnat", .hp = 1}, .owner = Player::player2, .at = {3, 5}});
    executor.execute(damageEffect("damage", "target_enemy_unit", 3), Player::player1, imp, *spell);
    executor.execute(damageEffect("damage_all_enemies", std::nullopt, 2), Player::player1, nullptr, *spell);
    EXPECT_EQ(newLog(), (Lines{"  → Dealt 3 damage to Imp (1 → 0)", "  → Imp was destroyed!",
                               "  → Dealt 2 damage to Gnat (1 → 0)", "  → Gnat was destroyed!"}));
    EXPECT_EQ(defeated, (Lines{"Imp", "Gnat"}));
}

TEST_F(DamageEffectTest, ImmuneTargetsAndUnknownTargetsChangeNothing) {
    auto ghost = match.place(
        {.card = {.name = "Ghost", .effects = {makeEffect("passive", "immunity")}}, .owner = Player::player2});
    executor.execute(damageEffect("damage", "target_enemy_unit", 5), Player::player1, ghost, *spell);
    // A unit is passed, but "all_allies" is neither a single-target nor an enemies-wide name, so
    // the effect fizzles instead of falling back on that unit.
    executor.execute(damageEffect("damage", "all_allies", 5), Player::player1, ghost, *spell);
    EXPECT_EQ(newLog(), (Lines{"  → Ghost is immune to spell effects!",
                               "  → Damage effect fizzled: unknown target type \"all_allies\""}));
    EXPECT_EQ(ghost->currentHp, 10);
    EXPECT_TRUE(numbers().empty());
    EXPECT_EQ(diagnostics.back(), "[SpellDamage]   -> isSingleTarget=false, isAllEnemies=false");
}

TEST_F(DamageEffectTest, AUnitAlreadyTakenOffTheBoardIsNotRemovedTwice) {
    auto imp = match.place({.card = {.name = "Imp", .hp = 1}, .owner = Player::player2});
    const CardEffect bolt = damageEffect("damage", "target_enemy_unit", 3);
    executor.execute(bolt, Player::player1, imp, *spell);
    // The test still holds the imp after the first bolt removed it. The second bolt must not add
    // another card to the scrap pile or another destroyed line.
    executor.execute(bolt, Player::player1, imp, *spell);
    EXPECT_EQ(match->player2.scrapPile.size(), 1u);
    // Kept in a variable because a second call to newLog would return a different list, and the
    // two iterators must come from the same one.
    const Lines log = newLog();
    EXPECT_EQ(std::count(log.begin(), log.end(), "  → Imp was destroyed!"), 1);
}

TEST_F(DamageEffectTest, AMeteorHitsTheCentreWithFireAndCrushAndTheRingWithSplash) {
    CardEffect meteor = makeEffect("on_play", "damage_tile_area");
    meteor.intValue = 4;
    auto centre = match.place({.card = {.name = "Orc"}, .owner = Player::player2, .at = {5, 5}});
    auto beside = match.place({.card = {.name = "Imp", .hp = 1}, .owner = Player::player2, .at = {4, 5}});
    auto blessed = match.place({.card = {.name = "Saint"}, .at = {6, 6}});
    blessed->addStatusEffect("damage_immune");

    executor.executeTileAreaDamage(meteor, {5, 5}, *spell);
    // The centre takes 4 fire and 1 crush: the crush amount is 0 in the diagnostics, but a typed
    // hit deals at least 1, so 10 - 5 = 5. The ring takes the default splash of 1 and spares
    // neither seat. Saint's damage immunity keeps it at 10, though its line and number still
    // appear. The imp is removed after all hits.
    EXPECT_EQ(newLog(), (Lines{"  → Meteor struck Orc for 4 fire + 1 crush damage (10 → 5)",
                               "  → Meteor splash dealt 1 fire damage to Imp (1 → 0)",
                               "  → Meteor splash dealt 1 fire damage to Saint (10 → 10)", "  → Imp was destroyed!"}));
    EXPECT_EQ(centre->currentHp, 5);
    EXPECT_EQ(match->getUnitById(beside->instanceId), nullptr);
    EXPECT_EQ(numbers(), (Lines{"damage 5 fire on " + centre->instanceId, "damage 1 fire on " + beside->instanceId,
                                "damage 1 fire on " + blessed->instanceId}));
    const Lines effects = played();
    // One impact at the centre and one explosion for each of the eight ring cells, empty ones
    // included.
    ASSERT_EQ(effects.size(), 9u);
    EXPECT_EQ(effects[0], "meteor_impact at Position(5, 5)");
    EXPECT_EQ(effects[1], "explosion_fire at Position(4, 5)");
    EXPECT_EQ(effects[8], "explosion_fire at Position(6, 6)");
    EXPECT_EQ(diagnostics[0], "[TileAreaDamage] Center=Position(5, 5), fire=4, crush=0, splash=1");
}

TEST_F(DamageEffectTest, MeteorCallHitsALargeUnitOnceForEachCellItCoversAndDamagesUpgrades) {
    auto meteor = packagedCard("spell_neutral_meteor_call");  // 3 fire, 1 crush, 1 splash
    auto dragon = match.place({.card = {.name = "Dragon", .hp = 30, .width = 2, .height = 2},
                               .owner = Player::player2,
                               .at = {5, 5}});  // covers (5,5), (5,6), (6,5), (6,6)
    ASSERT_TRUE(dragon->occupiesPosition({6, 6}));
    match->getTile({2, 2})->upgrade = TileUpgrade::woodBridge();
    match->getTile({1, 2})->upgrade = TileUpgrade::bush();
    match->getTile({1, 2})->upgrade->hp = 1;

    // The centre cell costs the dragon 3 fire + 1 crush = 4, and each of its three other cells 1
    // splash, so 30 falls to 23. Every covered cell writes its own line, hence four.
    executor.executeTileAreaDamage(meteor->effects[0], {5, 5}, *meteor);
    // The centre, then three ring cells: below, right and below-right.
    EXPECT_EQ(dragon->currentHp, 30 - 4 - 3);
    EXPECT_EQ(newLog().size(), 4u);

    executor.executeTileAreaDamage(meteor->effects[0], {2, 2}, *meteor);
    // The bridge at the centre takes 3 + 1 = 4 and keeps 4, while the bush in the ring loses its
    // last point and is cleared from its tile.
    EXPECT_EQ(newLog(), (Lines{"  → Wood Bridge took 4 damage", "  → Bush destroyed by meteor splash!"}));
    EXPECT_EQ(match->getTile({2, 2})->upgrade->hp, 4);
    EXPECT_FALSE(match->getTile({1, 2})->upgrade.has_value());

    match->getTile({2, 2})->upgrade->hp = 3;
    executor.executeTileAreaDamage(meteor->effects[0], {2, 2}, *meteor);
    EXPECT_EQ(newLog(), Lines{"  → Wood Bridge took 4 damage — destroyed!"});
    EXPECT_FALSE(match->getTile({2, 2})->upgrade.has_value());
}

TEST_F(DamageEffectTest, AnImmuneCentreIsSparedWhileTheRingIsStillHit) {
    auto ghost = match.place({.card = {.name = "Ghost"}, .owner = Player::player2, .at = {5, 5}});
    ghost->addStatusEffect("immunity");
    auto orc =
        match.place({.card = {.name = "Orc", .manifestDef = {{"shock", 3}}}, .owner = Player::player2, .at = {5, 6}});
    CardEffect meteor = makeEffect("on_play", "damage_tile_area");
    // The splash of 2.9 cannot get past 3 shock defence, so the floor of 1 applies. The huge crush
    // amount does not fit an integer, and the immune centre is the only cell it was meant for.
    meteor.valueMap = Json{{"splash_damage", 2.9}, {"splash_damage_type", "shock"}, {"crush_damage", 1e300}};
    executor.executeTileAreaDamage(meteor, {5, 5}, *spell);
    EXPECT_EQ(newLog(), (Lines{"  → Ghost is immune to spell effects!",
                               "  → Meteor splash dealt 1 fire damage to Orc (10 → 9)"}));
    EXPECT_EQ(numbers(), Lines{"damage 1 shock on " + orc->instanceId});
}

}  // namespace
}  // namespace quorvane
