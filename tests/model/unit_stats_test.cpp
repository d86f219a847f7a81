/*
 * Checks how a unit's effective numbers are put together from its base stats and the item, shield,
 * buff, socket and permanent layers, and how attack kinds are then chosen from them. Equipping,
 * unequipping and adding a buff or shield rebuild the matching layer, while some tests assign a
 * layer directly to isolate one rule. The item layer also depends on the Sun or Moon phase, which
 * the caller passes in at each rebuild. Kill stacks written by hand therefore count only after a
 * recalculation.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "model/unit_on_board.h"
#include "support/unit_fixtures.h"

namespace quorvane {
namespace {

using testing::ItemCardRecipe;
using testing::makeEffect;
using testing::makeItemCard;
using testing::makeUnit;
using testing::makeUnitCard;

// Names for the bool that equipItem, unequipItem and recalculateItemBonuses take as the phase:
// true is Sun, false is Moon.
constexpr bool kSunCycle = true;
constexpr bool kMoon = false;

// Builds an item with one passive effect whose value is the given JSON object. Leaving the phase
// out gives an effect that counts in both phases.
std::shared_ptr<const CardModel> passiveItem(const char* valueJson, std::optional<std::string> phase = {}) {
    CardEffect effect = makeEffect("passive", "stat_bonus", Json::parse(valueJson));
    effect.phaseCondition = std::move(phase);
    return makeItemCard({.effects = {effect}});
}

// Two Rage stacks give +2 and Weak gives -1, so attack is 3 + 2 + 1 + 2 - 1 = 7. The aura's damage
// reduction of 2 must not appear in the defence, which stays at 4.
TEST(UnitEffectiveStats, EveryStatLayerAddsAndAurasDoNot) {
    UnitOnBoard unit = makeUnit({.atk = 3, .def = 1, .speed = 2, .itemSlots = 1});
    ASSERT_TRUE(unit.equipItem(passiveItem(R"({"atk": 2, "def": 1})"), 0, kSunCycle));
    unit.addShield(ShieldInstance::createPermanentShield({.value = 5, .grantedStats = {{"atk", 1}, {"speed", 3}}}));
    unit.addBuff({.name = "Rage", .stacks = 2, .statModifiers = {{"atk", 1}}});
    unit.addDebuff({.type = BuffDebuffType::debuff, .name = "Weak", .statModifiers = {{"atk", -1}}});
    unit.socketBonus.def = 2;
    unit.permanentBonus.speed = 1;
    unit.auraBonus = {.healPerTurn = 4, .damageReduction = 2};

    EXPECT_EQ(unit.effectiveAtkWithItems(), 3 + 2 + 1 + 2 - 1);
    EXPECT_EQ(unit.effectiveDefWithItems(), 1 + 1 + 2);
    EXPECT_EQ(unit.effectiveSpeedWithItems(), 2 + 3 + 1);
    unit.atk = -10;  // nothing is clamped
    // The layers still add 4 on top of the new base: -10 + 4 = -6.
    EXPECT_EQ(unit.effectiveAtkWithItems(), -6);
}

// The cap of 1 applies after the item bonus: 3 + 1 = 4 becomes 1, not 1 + 1 = 2. Flying and hover
// lift the cap only while they are not removed, so the last case is capped although both statuses
// are in the list.
TEST(UnitEffectiveStats, WaterloggedCapsMoveUnlessTheUnitFliesHoversOrSwims) {
    struct Case {
        const char* label;
        std::vector<std::string> statuses;
        bool waterMovement;
        std::int64_t move;
        std::int64_t moveWithItems;
        std::vector<std::string> removedAbilities;
    };
    const Case cases[] = {
        {"dry", {}, false, 3, 4, {}},
        {"waterlogged", {"waterlogged"}, false, 1, 1, {}},
        {"waterlogged but flying", {"waterlogged", "flying"}, false, 3, 4, {}},
        {"waterlogged but hovering", {"waterlogged", "hover"}, false, 3, 4, {}},
        {"waterlogged with water movement", {"waterlogged"}, true, 3, 4, {}},
        {"waterlogged, flying and hovering taken away",
         {"waterlogged", "flying", "hover"},
         false,
         1,
         1,
         {"flying", "hover"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        auto card = makeUnitCard({.move = 3}, [&](CardModel& card) {
            if (c.waterMovement)
                card.stats->movementTerrain = std::vector<std::string>{"water"};
        });
        UnitOnBoard unit(card, "u", Player::player1, {7, 7});
        unit.statusEffects = c.statuses;
        // Assigned straight to the layer, which holds because nothing after it rebuilds the buff
        // bonus.
        unit.buffBonus.removedAbilities = c.removedAbilities;
        unit.itemBonus.move = 1;
        EXPECT_EQ(unit.effectiveMove(), c.move);
        EXPECT_EQ(unit.effectiveMoveWithItems(), c.moveWithItems);
    }
}

// Layers add per key, and a key missing from the base is created. Slash becomes 2 + 1 = 3 from
// base and socket, while void, fire and crush come from the socket, buff and permanent layers.
TEST(UnitEffectiveStats, PerKindMapsComposeInLayerOrder) {
    UnitOnBoard unit = makeUnit({.manifestAtk = {{"slash", 2}}, .manifestDef = {{"stab", 1}}});
    unit.addBuff({.name = "Ember", .manifestAtkModifiers = {{"fire", 1}}});
    EXPECT_EQ(unit.effectiveManifestAtk(), (StatMap{{"slash", 2}, {"fire", 1}}));

    unit.socketBonus.manifestAtk = {{"void", 1}, {"slash", 1}};
    unit.permanentBonus.manifestAtk = {{"crush", 2}};
    // Stab defence adds up the same way: 1 from the card and 2 from the shield layer make 3.
    unit.shieldBonus.manifestDef = {{"stab", 2}};
    EXPECT_EQ(unit.effectiveManifestAtk(), (StatMap{{"slash", 3}, {"void", 1}, {"fire", 1}, {"crush", 2}}));
    EXPECT_EQ(unit.getEffectiveManifestAtk("slash"), 3);
    // A kind found in no layer reads as 0.
    EXPECT_EQ(unit.getEffectiveManifestAtk("psychic"), 0);
    EXPECT_EQ(unit.getEffectiveManifestDef("stab"), 3);
    EXPECT_EQ(unit.effectiveManifestDef(), (StatMap{{"stab", 3}}));
}

// The key decides where a value goes: the endings Atk and Def select the per-kind maps, and both
// Effectiveness and Eff select the effectiveness map. A value must be a JSON integer, so the text
// "2" for crush leaves no entry, and the unknown key mystery lands in none of the checked maps.
TEST(UnitItemLayer, EffectValuesSplitIntoFlatPerKindAndEffectiveness) {
    UnitOnBoard unit = makeUnit({.itemSlots = 1});
    ASSERT_TRUE(
        unit.equipItem(passiveItem(R"({"slashAtk": 2, "fireEffectiveness": 10, "stabEff": 5, "atk": 1.5, "voidDef": 3,
                        "visionRange": 1, "invisibilityVisionRange": 2, "mystery": 4, "crushAtk": "2"})"),
                       0, kSunCycle));
    EXPECT_EQ(unit.itemBonus.manifestAtk, (StatMap{{"slash", 2}}));
    EXPECT_EQ(unit.itemBonus.manifestDef, (StatMap{{"void", 3}}));
    EXPECT_EQ(unit.itemBonus.effectiveness, (StatMap{{"fire", 10}, {"stab", 5}}));
    EXPECT_EQ(unit.itemBonus.atk, 0);  // 1.5 is not an integer
    EXPECT_EQ(unit.itemBonus.visionRange, 1);
    EXPECT_EQ(unit.itemBonus.invisibilityVisionRange, 2);
    // The unit has no effectiveness of its own, so the effective values equal those of the item.
    EXPECT_EQ(unit.getEffectiveEffectiveness("fire"), 10);
    EXPECT_EQ(unit.effectiveEffectiveness(), (StatMap{{"fire", 10}, {"stab", 5}}));
}

// Sun and moon restrict an effect to their phase. No condition, or an unknown word such as dusk,
// leaves it active in both.
TEST(UnitItemLayer, PhaseConditionsFollowTheGivenPhase) {
    struct Case {
        std::optional<std::string> phase;
        bool isSun;
        std::int64_t atk;
    };
    const Case cases[] = {
        {std::nullopt, kSunCycle, 2}, {std::nullopt, kMoon, 2}, {"sun", kSunCycle, 2},  {"sun", kMoon, 0},
        {"moon", kSunCycle, 0},       {"moon", kMoon, 2},       {"dusk", kSunCycle, 2}, {"dusk", kMoon, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.phase.value_or("none") + (c.isSun ? " in Sun" : " in Moon"));
        UnitOnBoard unit = makeUnit({.itemSlots = 1});
        ASSERT_TRUE(unit.equipItem(passiveItem(R"({"atk": 2})", c.phase), 0, c.isSun));
        EXPECT_EQ(unit.itemBonus.atk, c.atk);
        // Flips the phase without touching the slot, as a Sun/Moon shift would.
        unit.recalculateItemBonuses(!c.isSun);
        // A sun or moon effect swaps between 2 and 0, so the expected value is 2 - c.atk: 2 turns
        // into 0, and 0 into 2. The other cases stay at 2.
        EXPECT_EQ(unit.itemBonus.atk, c.phase && (*c.phase == "sun" || *c.phase == "moon") ? 2 - c.atk : 2);
    }
}

TEST(UnitItemLayer, EquippingDuringMoonKeepsMoonEffects) {
    // Equipping at night must not switch a Moon item off until the next Sun/Moon shift.
    UnitOnBoard unit = makeUnit({.itemSlots = 2});
    ASSERT_TRUE(unit.equipItem(passiveItem(R"({"def": 2})", "moon"), 0, kMoon));
    // Filling slot 1 rebuilds the layer for both slots. With the wrong phase here the moon item in
    // slot 0 would lose its def 2.
    ASSERT_TRUE(unit.equipItem(passiveItem(R"({"atk": 1})"), 1, kMoon));
    EXPECT_EQ(unit.itemBonus.def, 2);
    // Unequipping rebuilds too, so it needs the current phase for the item that stays behind.
    unit.unequipItem(1, kMoon);
    EXPECT_EQ(unit.itemBonus.def, 2);
    EXPECT_EQ(unit.itemBonus.atk, 0);
}

// One item carries three effects with different rules. Kill-stack values are multiplied by the
// stacks, the values of other triggers such as on_attack are ignored while their abilities still
// count, and a passive ability follows the phase.
TEST(UnitItemLayer, KillStacksAbilitiesAndOtherTriggers) {
    CardEffect onKill = makeEffect("on_equipped_unit_kills", "stack", Json::parse(R"({"atk": 1, "slashAtk": 2,
                                                                                      "fireEffectiveness": 3})"));
    onKill.phaseCondition = "moon";  // kill stacks know no phase
    CardEffect granting = makeEffect("on_attack", "glow", Json::parse(R"({"atk": 9})"));
    // The ability is listed twice to show that the layer keeps a single copy.
    granting.abilities = std::vector<std::string>{"first_strike", "first_strike"};
    CardEffect moonAbility = makeEffect("passive", "night_eyes");
    moonAbility.phaseCondition = "moon";
    moonAbility.abilities = std::vector<std::string>{"night_vision"};
    auto item = makeItemCard({.effects = {onKill, granting, moonAbility}});

    UnitOnBoard unit = makeUnit({.itemSlots = 1});
    ASSERT_TRUE(unit.equipItem(item, 0, kSunCycle));
    EXPECT_EQ(unit.itemBonus.atk, 0);  // no stacks yet; "on_attack" values never count
    EXPECT_EQ(unit.itemBonus.grantedAbilities, std::vector<std::string>{"first_strike"});

    // Setting the counter does not update the layer, so the recalculation must follow. Three
    // stacks give atk 3 * 1 = 3 and slash 3 * 2 = 6, while effectiveness does not grow with kills.
    // The moon condition on this effect has no say although the phase is Sun.
    unit.getEquippedItem(0)->killStacks = 3;
    unit.recalculateItemBonuses(kSunCycle);
    EXPECT_EQ(unit.itemBonus.atk, 3);
    EXPECT_EQ(unit.itemBonus.manifestAtk, (StatMap{{"slash", 6}}));
    EXPECT_TRUE(unit.itemBonus.effectiveness.empty());
    EXPECT_TRUE(unit.hasAnyAbility("first_strike"));
    EXPECT_FALSE(unit.hasAnyAbility("night_vision"));
    unit.recalculateItemBonuses(kMoon);
    EXPECT_TRUE(unit.hasAnyAbility("night_vision"));
}

// The attack part of a conditioned buff is kept out of the cached layer and asked for per
// defender, since the layer cannot know who will be hit.
TEST(UnitBuffLayer, ConditionalAttackCountsOnlyAgainstDefendersThatMeetIt) {
    UnitOnBoard attacker = makeUnit({.manifestAtk = {{"slash", 2}}, .basicAttackManifests = {"slash"}});
    attacker.addBuff({.name = "Smite the Wicked",
                      .stacks = 2,
                      .statModifiers = {{"def", 1}},
                      .manifestAtkModifiers = {{"slash", 3}},
                      .manifestDefModifiers = {{"slash", 1}},
                      .combatCondition = CombatCondition{.targetKarma = "black"}});
    attacker.addBuff({.name = "Edge", .manifestAtkModifiers = {{"slash", 1}}});
    UnitOnBoard wicked = makeUnit({.karma = "black"}, "w");
    UnitOnBoard righteous = makeUnit({.karma = "white"}, "r");

    // The conditioned attack stays out of the layer; the rest of that buff counts as usual.
    EXPECT_EQ(attacker.getEffectiveManifestAtk("slash"), 2 + 1);
    // Defence from the same buff is not held back: 2 stacks at 1 each give 2, flat and for slash.
    EXPECT_EQ(attacker.effectiveDefWithItems(), 2);
    EXPECT_EQ(attacker.getEffectiveManifestDef("slash"), 2);
    // Two stacks at slash 3 give 6 against the black defender. Edge has no condition and is
    // already in the layer, so it is not counted again.
    EXPECT_EQ(attacker.getCombatConditionalManifestAtk("slash", wicked), 6);
    EXPECT_EQ(attacker.getCombatConditionalManifestAtk("slash", righteous), 0);
    EXPECT_EQ(attacker.getCombatConditionalManifestAtk("fire", wicked), 0);
    // The consistency check has to leave the conditioned attack out as well, or it would report a
    // mismatch here.
    EXPECT_TRUE(attacker.debugVerifyBuffState());

    // Debuffs are never conditional attack: theirs counts in the layer, condition or not.
    attacker.addDebuff({.type = BuffDebuffType::debuff,
                        .name = "Dull",
                        .manifestAtkModifiers = {{"slash", -1}},
                        .combatCondition = CombatCondition{.targetKarma = "black"}});
    // The layer goes from 3 to 2 through the debuff, and the conditional 6 stays as it was, so the
    // -1 is not applied twice.
    EXPECT_EQ(attacker.getEffectiveManifestAtk("slash"), 2);
    EXPECT_EQ(attacker.getCombatConditionalManifestAtk("slash", wicked), 6);
    EXPECT_TRUE(attacker.debugVerifyBuffState());
}

// What marks a modifier as coming from an aura is the source id starting with "aura:". Blessing
// has aura at the end of its id and must survive.
TEST(UnitBuffLayer, ClearingAurasDropsOnlyAuraModifiers) {
    UnitOnBoard unit = makeUnit({.atk = 1});
    unit.auraBonus = {.healPerTurn = 2, .damageReduction = 1};
    unit.addBuff({.name = "Banner", .sourceCardId = "aura:unit_white_007", .statModifiers = {{"atk", 2}}});
    unit.addDebuff({.type = BuffDebuffType::debuff,
                    .name = "Dread",
                    .sourceCardId = "aura:unit_black_003",
                    .statModifiers = {{"atk", -1}}});
    unit.addBuff({.name = "Blessing", .sourceCardId = "spell_white_aura", .statModifiers = {{"atk", 1}}});
    unit.addBuff({.name = "Plain", .statModifiers = {{"atk", 1}}});
    // 1 base + 2 Banner - 1 Dread + 1 Blessing + 1 Plain = 4.
    EXPECT_EQ(unit.effectiveAtkWithItems(), 4);

    // Resets the aura bonus and also takes Banner and Dread out of the lists, then the buff layer
    // matches what is left: 1 + 1 + 1 = 3.
    unit.clearAuraBonuses();
    EXPECT_EQ(unit.auraBonus, AuraBonus{});
    ASSERT_EQ(unit.buffs.size(), 2u);
    EXPECT_TRUE(unit.debuffs.empty());
    EXPECT_EQ(unit.effectiveAtkWithItems(), 3);
}

// With one reachable kind there is nothing to compare, so it is returned even at attack 0. With
// two, a kind needs attack above 0 to win, and a tie keeps the earlier entry of the basic list.
// The poison entry gives the unit a per-kind attack without adding to slash or fire.
TEST(UnitAttackChoice, BestKindForATarget) {
    struct Case {
        const char* label;
        tsl::ordered_map<std::string, int> atk;
        std::vector<std::string> basic;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"two kinds without attack", {{"poison", 1}}, {"slash", "fire"}, std::nullopt},
        {"one kind without attack is still chosen", {{"poison", 1}}, {"slash"}, "slash"},
        {"equal attacks keep the first", {{"slash", 2}, {"fire", 2}}, {"slash", "fire"}, "slash"},
        {"the strongest wins", {{"slash", 1}, {"fire", 3}}, {"slash", "fire"}, "fire"},
        {"no basic attack", {{"slash", 1}}, {}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        UnitOnBoard unit = makeUnit({.manifestAtk = c.atk, .basicAttackManifests = c.basic});
        EXPECT_EQ(unit.selectBestManifestForTarget({7, 8}), c.expected);
        // Must agree with the choice above: a position can be attacked exactly when a kind was
        // found for it.
        EXPECT_EQ(unit.canAttackPosition({7, 8}), c.expected.has_value());
    }
}

// Stab has attack 2 against 4 for fire, so picking it at distance 1 shows that the card's
// preference comes before strength. Stab reaches 1 and fire 3, so distance 2 falls back to fire
// and distance 5 leaves nothing.
TEST(UnitAttackChoice, RetaliationPrefersTheCardsKindOnlyWhenItReaches) {
    auto card = makeUnitCard({.manifestAtk = {{"slash", 1}, {"fire", 4}, {"stab", 2}},
                              .basicAttackManifests = {"slash", "fire", "stab"},
                              .retaliateManifest = "stab"},
                             [](CardModel& c) {
                                 c.stats->manifestAttackConfigs = tsl::ordered_map<std::string, ManifestAttackConfig>{
                                     {"fire", {3, true, "bolt", {}}}};
                             });
    UnitOnBoard unit(card, "r", Player::player1, {7, 7});
    EXPECT_EQ(unit.selectRetaliateManifest({7, 8}), "stab");  // adjacent: the preferred kind reaches
    EXPECT_EQ(unit.selectRetaliateManifest({7, 9}), "fire");  // only fire reaches
    EXPECT_EQ(unit.selectRetaliateManifest({7, 12}), std::nullopt);

    // Without a preferred kind the strongest one in reach is taken, here fire with 4 against 1.
    UnitOnBoard plain =
        makeUnit({.manifestAtk = {{"slash", 1}, {"fire", 4}}, .basicAttackManifests = {"slash", "fire"}});
    EXPECT_EQ(plain.selectRetaliateManifest({7, 8}), "fire");
}

}  // namespace
}  // namespace quorvane
