/*
 * Covers the actions that take HP away: single hits, revenge on a killer, area hits and hits on
 * the enemy side as a whole. A test places units, runs an action by name through the fixture and
 * then compares the result message, the units' HP and the numbers or effects shown. The actions
 * differ in whom they skip and in how they count defence, so similar set-ups give different totals
 * from one action to the next. Shared rules run through the tests as well: a negative amount never
 * heals, and an immune unit is still counted and shown as hit. Many tests run several actions in a
 * row on one board, so their expected HP depends on the order of the calls.
 */
#include <gtest/gtest.h>

#include "resolver_action_fixture.h"

namespace quorvane {
namespace {

using testing::LinkParts;
using testing::MatchFixture;
using testing::ResolverActionTest;
using testing::UnitCardRecipe;
using Names = std::vector<std::string>;

using DamageActionsTest = ResolverActionTest;

// Immunity is an ordinary status effect, and it stops only the HP loss. The tests rely on an
// immune unit still being reported as hit with the full amount.
void makeDamageImmune(UnitOnBoard& unit) {
    unit.addStatusEffect("damage_immune");
}

// A spell card whose effects name damage kinds as the spell executor reads them.
std::shared_ptr<const CardModel> spellWith(std::vector<CardEffect> effects, std::optional<std::string> impact = {}) {
    // Without an impact id the card gets no effect configuration at all, which is a different case
    // from a configuration that lacks the key.
    auto card = std::make_shared<CardModel>();
    card->id = "spell_bolt";
    card->name = "Bolt";
    card->type = "spell";
    card->effects = std::move(effects);
    if (impact)
        card->vfxConfig = Json{{"impact_vfx_id", *impact}};
    return card;
}

// A damage kind can sit in the value map under "damage_type" or among the tags, and a test picks
// one place or neither. An empty tag list leaves the field unset.
CardEffect damageEffect(std::string id, std::optional<std::string> valueMapKind, std::vector<std::string> tags = {}) {
    CardEffect effect = testing::makeEffect("on_play", std::move(id), Json(2));
    if (valueMapKind)
        effect.valueMap = Json{{"damage_type", *valueMapKind}};
    if (!tags.empty())
        effect.tags = std::move(tags);
    return effect;
}

// Two hits under both action names and both value forms, a plain number and a map with "amount".
// HP goes 5 to 3, then 3 minus 4 stops at 0, while the message keeps the full 4.
TEST_F(DamageActionsTest, DealDamageHitsTheTargetAndRemovesItAtZero) {
    auto caster = match.place({.card = {.name = "Mage"}, .at = {9, 7}});
    auto goblin = match.place({.card = {.name = "Goblin", .hp = 5, .def = 3}, .owner = Player::player2});
    EffectResolutionResult result = run("deal_damage", {.value = Json(2), .source = caster, .target = goblin});
    EXPECT_EQ(result.message, "Dealt 2 damage to Goblin");  // no damage kind: DEF plays no part
    EXPECT_EQ(goblin->currentHp, 3);
    EXPECT_EQ(contextValue<bool>(*result.data, "killed"), false);
    // The key is stored even when there is no kind, but without a usable value: contains finds it
    // while contextHas says no.
    EXPECT_TRUE(result.data->contains("damage_type"));
    EXPECT_FALSE(contextHas(*result.data, "damage_type"));
    EXPECT_EQ(shown(), (Names{"rawDamage 2 " + goblin->instanceId}));
    EXPECT_EQ(damageEffects, (Names{"default_damage, position=Position(7, 7)"}));

    EffectResolutionResult lethal = run("damage", {.value = Json{{"amount", 4}}, .source = caster, .target = goblin});
    EXPECT_EQ(lethal.message, "Dealt 4 damage to Goblin (destroyed)");
    EXPECT_EQ(goblin->currentHp, 0);
    EXPECT_EQ(match->getUnitAt({7, 7}), nullptr);
    EXPECT_EQ(match->player2.scrapPile.size(), 1u);
    // The test still holds the goblin, so the pointer is valid; the action fizzles because the
    // unit has left the board.
    EXPECT_EQ(run("deal_damage", {.value = Json(1), .target = goblin}).message,
              "Effect fizzled: Target no longer exists");
}

// Only damage effects with a kind the game knows count, and the first of those wins: the fire of a
// "heal" and the kind "holy" are both passed over. Defence then lowers the amount but leaves at
// least 1: 2 slash against 4 gives 1, 2 fire against 1 gives 1, and 2 crush against no defence
// stays 2. With no kind, defence is ignored.
TEST_F(DamageActionsTest, DealDamageTakesTheKindOfTheCardsFirstDamageEffect) {
    struct Case {
        std::vector<CardEffect> effects;
        std::optional<std::string> kind;
        int dealt;
    };
    // Against 4 slash DEF and 1 fire DEF (one of them from a buff), an amount of 2.
    const std::vector<Case> cases = {
        {{damageEffect("deal_damage", "slash")}, "slash", 1},
        {{damageEffect("damage", std::nullopt, {"aoe", "fire"})}, "fire", 1},
        {{damageEffect("heal", "fire"), damageEffect("deal_damage", "slash")}, "slash", 1},
        {{damageEffect("deal_damage", "holy"), damageEffect("damage", "crush")}, "crush", 2},
        {{damageEffect("deal_damage", std::nullopt)}, std::nullopt, 2},
    };
    for (const Case& c : cases) {
        // A fresh board for each case gives the knight its full 9 HP again, which the check of 9
        // minus the damage needs.
        MatchFixture board;
        showNumbersOf(board);
        auto knight =
            board.place({.card = {.name = "Knight", .hp = 9, .manifestDef = {{"slash", 4}}}, .owner = Player::player2});
        // The knight's fire defence comes from this buff alone, so the "fire" case fails if
        // deal_damage reads only the defence printed on the card. The area action below does
        // ignore buffs.
        knight->addBuff(BuffDebuffInstance{.id = "bd_ward", .name = "Ward", .manifestDefModifiers = {{"fire", 1}}});
        EffectResolutionResult result = resolver.resolve(
            testing::makeLink("deal_damage", {.value = Json(2), .target = knight, .sourceCard = spellWith(c.effects)}),
            board.state());
        const std::string kindText = c.kind ? " " + *c.kind : "";
        EXPECT_EQ(result.message, "Dealt " + std::to_string(c.dealt) + kindText + " damage to Knight");
        EXPECT_EQ(knight->currentHp, 9 - c.dealt);
        EXPECT_EQ(contextValue<std::string>(*result.data, "damage_type"), c.kind);
        // A hit with a kind is shown as "damage" with the kind at the end, and one without as
        // "rawDamage". Only the newest number is compared, so earlier cases do not matter.
        const std::string expectedNumber =
            c.kind ? "damage " + std::to_string(c.dealt) + " " + knight->instanceId + " " + *c.kind
                   : "rawDamage 2 " + knight->instanceId;
        EXPECT_EQ(shown().back(), expectedNumber);
    }
}

TEST_F(DamageActionsTest, DealDamageNeverHealsAndShowsImmuneHits) {
    auto goblin = match.place({.card = {.name = "Goblin", .hp = 5}, .owner = Player::player2});
    // At 3 of 5 HP there is room to heal, so an amount of -4 applied as it stands would show as a
    // rise.
    goblin->currentHp = 3;
    EXPECT_EQ(run("deal_damage", {.value = Json(-4), .target = goblin}).message, "Dealt 0 damage to Goblin");
    EXPECT_EQ(goblin->currentHp, 3);

    makeDamageImmune(*goblin);
    // The message and the number both carry the 7 although no HP is lost; neither can be used to
    // tell whether a unit was really hurt.
    EXPECT_EQ(run("deal_damage", {.value = Json(7), .target = goblin}).message, "Dealt 7 damage to Goblin");
    EXPECT_EQ(goblin->currentHp, 3);
    EXPECT_EQ(shown().back(), "rawDamage 7 " + goblin->instanceId);
}

// The killer in the link's context takes precedence over the link's target. The bystander is
// passed as the target in each case to prove it, and its HP must still be 8 at the end.
TEST_F(DamageActionsTest, DamageKillerHitsTheKillerNamedByTheDeath) {
    auto killer = match.place({.card = {.name = "Assassin", .hp = 8}, .owner = Player::player2, .at = {5, 5}});
    auto bystander = match.place({.card = {.name = "Bystander", .hp = 8}, .owner = Player::player2, .at = {6, 6}});
    // This unit is never placed on the board and reaches the action only through the context. Its
    // ATK of 4 differs from the 5 stored beside it, so the result tells which of the two was read.
    auto fallen =
        std::make_shared<UnitOnBoard>(testing::makeUnitCard({.atk = 4}), "dead_1", Player::player1, Position{9, 9});
    struct Case {
        std::optional<Json> value;
        ContextData context;
        int dealt;
        const char* logLine;
    };
    // For "equal_to_unit_atk" the ATK stored in the context comes first (5), then that of the dead
    // unit (4), then a fallback of 3, which also serves when there is no value. A number is taken
    // as it is, and a negative one becomes 0.
    const std::vector<Case> cases = {
        {Json("equal_to_unit_atk"),
         {{"killerUnit", killer}, {"deadUnitAtk", 5}, {"deadUnit", fallen}},
         5,
         "[EffectResolver] Using dead unit ATK from context: 5"},
        {Json("equal_to_unit_atk"),
         {{"killerUnit", killer}, {"deadUnit", fallen}},
         4,
         "[EffectResolver] Using dead unit ATK from unit: 4"},
        {Json("equal_to_unit_atk"), {{"killerUnit", killer}}, 3, nullptr},
        {std::nullopt, {{"killerUnit", killer}}, 3, nullptr},
        {Json(2), {{"killerUnit", killer}}, 2, nullptr},
        {Json(-6), {{"killerUnit", killer}}, 0, nullptr},  // never heals the killer
    };
    for (const Case& c : cases) {
        // HP and log are reset so that a case is measured from 8 and cannot pass on a line logged
        // by an earlier one.
        killer->currentHp = 8;
        lines.clear();
        EffectResolutionResult result =
            run("damage_killer", {.value = c.value, .target = bystander, .linkContext = c.context});
        EXPECT_EQ(result.message, "Dealt " + std::to_string(c.dealt) + " vengeful damage to Assassin");
        EXPECT_EQ(killer->currentHp, 8 - c.dealt);
        EXPECT_EQ(contextValue<int>(*result.data, "damage"), c.dealt);
        EXPECT_EQ(contextValue<bool>(*result.data, "killed"), false);
        // A null log line means that nothing is checked here, not that the action logged nothing.
        if (c.logLine) {
            EXPECT_TRUE(logged(c.logLine)) << c.logLine;
        }
    }
    EXPECT_EQ(bystander->currentHp, 8);

    // Without a killer in the context the link's target is hit; a killer that left the board fizzles.
    bystander->currentHp = 2;
    // No value is given, so the fallback of 3 applies and is enough for the 2 HP left.
    EXPECT_EQ(run("damage_killer", {.target = bystander}).message, "Dealt 3 vengeful damage to Bystander (destroyed)");
    EXPECT_EQ(match->getUnitAt({6, 6}), nullptr);
    match->removeUnit(killer);
    // The context still points to a living object after the removal, so this checks presence on
    // the board and not a null pointer.
    EXPECT_EQ(run("damage_killer", {.linkContext = ContextData{{"killerUnit", killer}}}).message,
              "Effect fizzled: Killer unit no longer exists or not found");
}

// Puts one caster in the middle of the test, at (7, 7), and measures everything from there. The
// tests place their units relative to that cell, so moving the caster changes which of them are in
// range or behind a wall.
class DealDamageAreaTest : public DamageActionsTest {
protected:
    void SetUp() override {
        // An override replaces the base version, so the base set-up has to be called by hand, and
        // before anything is placed.
        DamageActionsTest::SetUp();
        caster = match.place({.card = {.name = "Caster", .hp = 10}, .at = {7, 7}});
    }
    // No target is passed: the area spreads from the source unit, which is also the one it spares.
    EffectResolutionResult area(Json value) {
        return run("deal_damage_area", {.value = std::move(value), .source = caster});
    }
    std::shared_ptr<UnitOnBoard> caster;
};

// Ally, enemy, champion and wall all stand one cell from the caster, so range cannot explain why
// the last two are spared. Only "Far", three cells away, is out of range 2.
TEST_F(DealDamageAreaTest, HitsBothSidesWithinRangeButNeverTheCasterOrAChampion) {
    auto ally = match.place({.card = {.name = "Ally", .hp = 5}, .at = {7, 8}});
    auto enemy = match.place({.card = {.name = "Enemy", .hp = 5}, .owner = Player::player2, .at = {6, 7}});
    auto far = match.place({.card = {.name = "Far", .hp = 5}, .owner = Player::player2, .at = {7, 10}});
    auto champion = match.placeChampion(Player::player2, {7, 6});
    auto wall = match.place({.card = {.name = "Wall", .hp = 5, .isStructure = true},
                             .owner = Player::player2,
                             .at = {8, 7},
                             .placement = {.category = UnitCategory::building}});

    EffectResolutionResult result = area({{"damage", 2}, {"range", 2}});
    EXPECT_EQ(result.message, "Dealt 2 damage to 2 units within range 2 (0 destroyed)");
    EXPECT_EQ(ally->currentHp, 3);
    EXPECT_EQ(enemy->currentHp, 3);
    EXPECT_EQ(far->currentHp, 5);
    EXPECT_EQ(caster->currentHp, 10);
    EXPECT_EQ(champion->currentHp, champion->maxHp());
    EXPECT_EQ(wall->currentHp, 5);
    EXPECT_EQ(contextValue<int>(*result.data, "killed"), 0);
    EXPECT_FALSE(contextHas(*result.data, "damage_type"));

    // Allowing structures adds the wall as the third unit, which drops from 5 to 4. The champion
    // next to the caster is still left out.
    EXPECT_EQ(area({{"damage", 1}, {"range", 2}, {"hits_structures", true}}).message,
              "Dealt 1 damage to 3 units within range 2 (0 destroyed)");
    EXPECT_EQ(wall->currentHp, 4);
}

TEST_F(DealDamageAreaTest, AKindSubtractsTheStoredDefenceOfThatKindOnly) {
    auto warm = match.place(
        {.card = {.name = "Warm", .hp = 9, .manifestDef = {{"fire", 1}}}, .owner = Player::player2, .at = {6, 7}});
    auto hot = match.place(
        {.card = {.name = "Hot", .hp = 9, .manifestDef = {{"fire", 5}}}, .owner = Player::player2, .at = {8, 7}});
    warm->addBuff(BuffDebuffInstance{.id = "bd_ward", .name = "Ward", .manifestDefModifiers = {{"fire", 2}}});

    // Worked through: Warm loses 3 - 1 = 2 and ends at 7, while Hot has 5 against 3 and loses
    // nothing. Unlike deal_damage there is no minimum of 1 here. The message names the amount
    // before defence, and it mentions no range because none was given.
    EffectResolutionResult result = area({{"damage", 3}, {"damage_type", "fire"}});
    EXPECT_EQ(result.message, "Dealt 3 fire damage to 2 units (0 destroyed)");
    EXPECT_EQ(warm->currentHp, 7);  // the buff's fire DEF is not counted
    EXPECT_EQ(hot->currentHp, 9);   // hit for 0, counted, nothing shown
    EXPECT_EQ(contextValue<std::string>(*result.data, "damage_type"), "fire");
    EXPECT_EQ(shown(), (Names{"rawDamage 2 " + warm->instanceId}));
}

// The wall at (5, 7) stands on the straight line between the caster and Hidden at (3, 7), while
// the way to Open at (7, 4) is free.
TEST_F(DealDamageAreaTest, WallsBlockTheLineOfSightButBuildingsAreAlwaysReached) {
    auto wall = match.place({.card = {.name = "Wall", .hp = 9, .isStructure = true},
                             .owner = Player::player2,
                             .at = {5, 7},
                             .placement = {.category = UnitCategory::building}});
    auto hidden = match.place({.card = {.name = "Hidden", .hp = 9}, .owner = Player::player2, .at = {3, 7}});
    auto open = match.place({.card = {.name = "Open", .hp = 9}, .owner = Player::player2, .at = {7, 4}});

    // The two units are Open and the wall itself: a wall stops the line to what lies behind it but
    // can still be hit.
    EXPECT_EQ(area({{"damage", 1}, {"blocked_by_walls", true}, {"hits_structures", true}}).message,
              "Dealt 1 damage to 2 units (0 destroyed)");
    EXPECT_EQ(hidden->currentHp, 9);
    EXPECT_EQ(open->currentHp, 8);
    EXPECT_EQ(wall->currentHp, 8);

    // The other option name blocks in the same way. Structures are no longer hit, so Open is the
    // only one left.
    EXPECT_EQ(area({{"damage", 1}, {"blocked_by_structures", true}}).message,
              "Dealt 1 damage to 1 units (0 destroyed)");
    // Only a boolean switches the option on. The text "yes" leaves blocking off, so Hidden takes
    // its first damage, from 9 to 8.
    EXPECT_EQ(area({{"damage", 1}, {"blocked_by_walls", "yes"}}).message, "Dealt 1 damage to 2 units (0 destroyed)");
    EXPECT_EQ(hidden->currentHp, 8);
}

// The two units stand side by side and differ only in whether player 1 sees their cell, so neither
// range nor walls can explain the result.
TEST_F(DealDamageAreaTest, OnlySeenCellsWhenVisibilityIsRequired) {
    auto seen = match.place({.card = {.name = "Seen", .hp = 9}, .owner = Player::player2, .at = {3, 3}});
    auto unseen = match.place({.card = {.name = "Unseen", .hp = 9}, .owner = Player::player2, .at = {3, 4}});
    match.sees(Player::player1, {{3, 3}});
    EXPECT_EQ(area({{"damage", 2}, {"requires_visibility", true}}).message, "Dealt 2 damage to 1 units (0 destroyed)");
    EXPECT_EQ(seen->currentHp, 7);
    EXPECT_EQ(unseen->currentHp, 9);
}

// Three units are hit for 2: First drops to 0 and is removed, Second goes from 5 to 3, and Immune
// keeps its 2 HP but is counted in the message all the same.
TEST_F(DealDamageAreaTest, TheFallenLeaveAfterEveryoneWasHit) {
    match.place({.card = {.name = "First", .hp = 2}, .owner = Player::player2, .at = {6, 7}});
    auto immune = match.place({.card = {.name = "Immune", .hp = 2}, .owner = Player::player2, .at = {6, 8}});
    auto second = match.place({.card = {.name = "Second", .hp = 5}, .owner = Player::player2, .at = {6, 6}});
    makeDamageImmune(*immune);
    EffectResolutionResult result = area({{"damage", 2}});
    EXPECT_EQ(result.message, "Dealt 2 damage to 3 units (1 destroyed)");
    EXPECT_EQ(contextValue<int>(*result.data, "killed"), 1);
    EXPECT_EQ(match->getUnitAt({6, 7}), nullptr);
    EXPECT_EQ(immune->currentHp, 2);
    EXPECT_EQ(second->currentHp, 3);
    EXPECT_EQ(shown().size(), 3u);  // an immune unit still shows the number
}

// A negative amount, a text in place of the number and a value that is no map all end as 0 damage,
// and the action still succeeds. The huge amount has to come last, since it takes the enemy to 0
// HP.
TEST_F(DealDamageAreaTest, MalformedNegativeOrHugeDamageNeverHeals) {
    auto enemy = match.place({.card = {.name = "Enemy", .hp = 9}, .owner = Player::player2, .at = {6, 7}});
    enemy->currentHp = 5;
    struct Case {
        Json value;
        std::int64_t hpAfter;
    };
    for (const Case& c : {Case{{{"damage", -3}}, 5}, Case{{{"damage", "lots"}}, 5}, Case{Json("text"), 5},
                          Case{{{"damage", 1e300}, {"range", 1e300}}, 0}}) {
        EXPECT_TRUE(area(c.value).isSuccess) << c.value.dump();
        EXPECT_EQ(enemy->currentHp, c.hpAfter) << c.value.dump();
    }
}

// The enemy stands in the corner of the board, far from the caster, because a value without a
// range reaches everything.
TEST_F(DealDamageAreaTest, APlainValueIsTheDamageWithEveryOptionOff) {
    auto enemy = match.place({.card = {.name = "Enemy", .hp = 9}, .owner = Player::player2, .at = {0, 0}});
    EXPECT_EQ(area(Json(2)).message, "Dealt 2 damage to 1 units (0 destroyed)");
    EXPECT_EQ(enemy->currentHp, 7);
}

// Three enemies count: Seen, the champion and the immune unit. Unlike deal_damage_area, this
// action does hit champions. Only Seen, with 2 HP, is destroyed.
TEST_F(DamageActionsTest, DamageAllVisibleEnemiesHitsWhatTheCasterSees) {
    auto caster = match.place({.card = {.name = "Plaguebringer"}, .at = {9, 7}});
    auto seen = match.place({.card = {.name = "Seen", .hp = 2}, .owner = Player::player2, .at = {5, 5}});
    auto champion = match.placeChampion(Player::player2, {5, 6});
    auto immune = match.place({.card = {.name = "Immune", .hp = 2}, .owner = Player::player2, .at = {5, 7}});
    auto bushed = match.place({.card = {.name = "Bushed", .hp = 2}, .owner = Player::player2, .at = {5, 9}});
    auto castle = match.placeCastle(Player::player2, {2, 7});
    auto unseen = match.place({.card = {.name = "Unseen", .hp = 2}, .owner = Player::player2, .at = {4, 4}});
    makeDamageImmune(*immune);
    match->getTile({5, 9})->type = TileType::bush;
    // The cells of the bushed unit and of the castle are listed as seen on purpose. What spares
    // them is then the bush and being a castle, not missing sight; only Unseen at (4, 4) is left
    // out for want of sight.
    match.sees(Player::player1, {{5, 5}, {5, 6}, {5, 7}, {5, 9}, {2, 7}});

    EffectResolutionResult result = run("damage_all_visible_enemies", {.value = Json(2), .source = caster});
    EXPECT_EQ(result.message, "Dealt 2 damage to 3 visible enemy units (1 destroyed)");
    EXPECT_EQ(contextValue<int>(*result.data, "killed"), 1);
    EXPECT_TRUE(logged("[EffectResolver] Plague Storm: Dealt 2 damage to 3 visible enemies"));
    EXPECT_EQ(match->getUnitAt({5, 5}), nullptr);
    EXPECT_EQ(champion->currentHp, champion->maxHp() - 2);
    EXPECT_EQ(immune->currentHp, 2);
    EXPECT_EQ(bushed->currentHp, 2);
    EXPECT_EQ(unseen->currentHp, 2);
    EXPECT_EQ(castle->currentHp, castle->maxHp());
    EXPECT_EQ(shown(), (Names{"rawDamage 2 " + seen->instanceId, "rawDamage 2 " + champion->instanceId,
                              "rawDamage 2 " + immune->instanceId}));
    // The link names a source unit but no source card, and this burst is what plays in that case.
    EXPECT_EQ(played, (Names{"burst_plague_storm"}));
}

// Far is not in sight, so nobody is hit, yet the card's own impact plays. The second run has
// neither card nor source unit and adds no effect.
TEST_F(DamageActionsTest, DamageAllVisibleEnemiesPlaysTheCardsImpactOnlyWithACard) {
    match.place({.card = {.name = "Far"}, .owner = Player::player2, .at = {1, 1}});
    EXPECT_EQ(
        run("damage_all_visible_enemies", {.value = Json(1), .sourceCard = spellWith({}, "plague_cloud")}).message,
        "Dealt 1 damage to 0 visible enemy units (0 destroyed)");
    EXPECT_EQ(played, (Names{"plague_cloud"}));
    run("damage_all_visible_enemies", {.value = Json(1)});
    EXPECT_EQ(played.size(), 1u);
}

TEST_F(DamageActionsTest, DealDamageAllEnemiesSkipsBuildingsAndNeedsNoSight) {
    auto goblin = match.place({.card = {.name = "Goblin", .hp = 3}, .owner = Player::player2, .at = {1, 1}});
    auto ogre = match.place({.card = {.name = "Ogre", .hp = 9}, .owner = Player::player2, .at = {1, 2}});
    auto castle = match.placeCastle(Player::player2, {2, 7});
    auto own = match.place({.card = {.name = "Own", .hp = 9}, .at = {9, 9}});
    // The order of the pairs matters. The first action kills the goblin and takes the ogre from 9
    // to 6; the second finds one enemy left and takes it from 6 to 3.
    for (auto [action, message] :
         {std::pair{"deal_damage_all_enemies", "Dealt 3 damage to 2 enemy units (1 destroyed)"},
          std::pair{"damage_all_enemies", "Dealt 3 damage to 1 enemy units (0 destroyed)"}})
        EXPECT_EQ(run(action, {.value = Json(3)}).message, message);
    EXPECT_EQ(match->getUnitAt({1, 1}), nullptr);
    EXPECT_EQ(ogre->currentHp, 3);
    EXPECT_EQ(castle->currentHp, castle->maxHp());
    EXPECT_EQ(own->currentHp, 9);
    EXPECT_TRUE(played.empty());
    // A negative amount becomes 0, but the ogre is still counted as hit.
    EXPECT_EQ(run("deal_damage_all_enemies", {.value = Json(-5)}).message,
              "Dealt 0 damage to 1 enemy units (0 destroyed)");
    EXPECT_EQ(ogre->currentHp, 3);
}

// Game results must not depend on having numbers or effects to show: the goblin takes 1 from each
// of the two actions and goes from 5 to 3.
TEST_F(DamageActionsTest, DamageWorksWithoutPresentation) {
    withoutPresentation();
    auto caster = match.place({.card = {.name = "Mage"}, .at = {9, 7}});
    auto goblin = match.place({.card = {.name = "Goblin", .hp = 5}, .owner = Player::player2});
    // The goblin was placed without a cell and stands at the default (7, 7), which has to be in
    // sight for the second action to find it.
    match.sees(Player::player1, {{7, 7}});
    EXPECT_EQ(run("deal_damage", {.value = Json(1), .source = caster, .target = goblin}).message,
              "Dealt 1 damage to Goblin");
    EXPECT_EQ(run("damage_all_visible_enemies", {.value = Json(1), .source = caster}).message,
              "Dealt 1 damage to 1 visible enemy units (0 destroyed)");
    EXPECT_EQ(goblin->currentHp, 3);
    EXPECT_TRUE(numbers.activeHitsplats().empty());
}

}  // namespace
}  // namespace quorvane
