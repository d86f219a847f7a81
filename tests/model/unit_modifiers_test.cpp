/*
 * Exercises the layers that buffs, debuffs and shields put on a unit, and the frozen copy taken
 * for fog. Adding, removing, dispelling or ticking an instance edits a list on the unit and
 * refreshes a cached bonus struct; the tests check both which ids went and what the cached totals
 * then say. The two local builders give a buff +1 atk and a debuff -1 def, so the totals work as a
 * head count of what is left. Some tests write to lists or counters directly, which leaves the
 * cached bonus stale until it is recalculated.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "model/unit_on_board.h"
#include "support/unit_fixtures.h"

namespace quorvane {
namespace {

using testing::makeEffect;
using testing::makeItemCard;
using testing::makeUnit;

// Gives +1 atk per stack, so buffBonus.atk equals the number of active stacks built here. An
// omitted remaining count stays nullopt, which the expiry tests treat as a separate case from 0.
BuffDebuffInstance buff(std::string id, std::string name, DurationMode mode = DurationMode::permanent,
                        std::optional<std::int64_t> remaining = std::nullopt) {
    return {.id = std::move(id),
            .name = std::move(name),
            .durationMode = mode,
            .remainingDuration = remaining,
            .statModifiers = {{"atk", 1}}};
}

// Starts from the buff builder and then replaces type and modifiers, so the +1 atk does not leak
// into a debuff. The -1 makes buffBonus.def count debuffs downwards.
BuffDebuffInstance debuff(std::string id, std::string name, DurationMode mode = DurationMode::permanent,
                          std::optional<std::int64_t> remaining = std::nullopt) {
    BuffDebuffInstance instance = buff(std::move(id), std::move(name), mode, remaining);
    instance.type = BuffDebuffType::debuff;
    instance.statModifiers = {{"def", -1}};
    return instance;
}

using Ids = std::vector<std::string>;

// The second instance only adds a stack, and the id and limits of the first stay. Two adds give 2
// stacks under a limit of 3 or none, and a limit of 1 holds the count at 1.
TEST(UnitBuffs, SameNameMergesStacksAndRefreshesTheDuration) {
    struct Case {
        const char* label;
        std::optional<std::int64_t> maxStacks;
        std::int64_t stacks;
    };
    for (const Case& c : {Case{"up to 3", 3, 2}, Case{"no limit", std::nullopt, 2}, Case{"non-stacking", 1, 1}}) {
        SCOPED_TRACE(c.label);
        UnitOnBoard unit = makeUnit({.atk = 0});
        BuffDebuffInstance first = buff("bd_first", "Rage", DurationMode::turnBased, 3);
        first.maxDuration = 3;
        first.maxStacks = c.maxStacks;
        unit.addBuff(first);
        // Winds the counter down from 3 to 1 by hand so that the refresh is visible. The merge
        // must bring back 3 from the first instance, since the second carries no duration.
        unit.buffs[0].remainingDuration = 1;

        BuffDebuffInstance& onUnit = unit.addBuff(buff("bd_second", "Rage"));
        EXPECT_EQ(onUnit.id, "bd_first");
        ASSERT_EQ(unit.buffs.size(), 1u);
        EXPECT_EQ(unit.buffs[0].stacks, c.stacks);
        EXPECT_EQ(unit.buffs[0].remainingDuration, 3);
        // Base atk is 0 and a stack gives 1, so the stack count and the effective attack are the
        // same number.
        EXPECT_EQ(unit.effectiveAtkWithItems(), c.stacks);
    }

    // Buffs and debuffs of the same name live in separate lists.
    UnitOnBoard unit = makeUnit();
    unit.addBuff(buff("bd_1", "Mark"));
    unit.addDebuff(debuff("bd_2", "Mark"));
    EXPECT_EQ(unit.buffs.size(), 1u);
    EXPECT_EQ(unit.debuffs.size(), 1u);
    EXPECT_TRUE(unit.hasDebuffNamed("Mark"));
    EXPECT_FALSE(unit.hasDebuffNamed("Rage"));
}

TEST(UnitBuffs, RemovalByIdAndByName) {
    UnitOnBoard unit = makeUnit();
    unit.addBuff(buff("bd_1", "Rage"));
    unit.addBuff(buff("bd_2", "Haste"));
    unit.addDebuff(debuff("bd_3", "Weak"));
    // Holds atk 2 and def -1; the failed removals below must leave it equal.
    const BuffBonus before = unit.buffBonus;

    EXPECT_FALSE(unit.removeBuff("bd_3").has_value());  // a debuff's id is not a buff's
    EXPECT_FALSE(unit.removeBuff("bd_missing").has_value());
    EXPECT_EQ(unit.buffBonus, before);

    auto removed = unit.removeDebuff("bd_3");
    ASSERT_TRUE(removed.has_value());
    EXPECT_EQ(removed->name, "Weak");
    EXPECT_EQ(unit.buffBonus.def, 0);

    // A name that is a buff and a status: every such buff and the first status go.
    unit.buffs.push_back(buff("bd_4", "Rage"));  // a duplicate that did not come through addBuff
    // Two equal statuses show that one call drops a single entry, while both Rage buffs go.
    unit.statusEffects = {"Rage", "flying", "Rage"};
    // The return value counts buffs: bd_1 and bd_4 make 2, and the dropped status is not added.
    EXPECT_EQ(unit.removeBuffsByName("Rage"), 2);
    EXPECT_EQ(unit.statusEffects, (std::vector<std::string>{"flying", "Rage"}));
    ASSERT_EQ(unit.buffs.size(), 1u);
    // The bonus still stood at 2 after bd_4 was pushed in directly, so subtracting two removed
    // buffs would give 0. Getting 1 means the layer follows from the remaining list, which holds
    // Haste alone.
    EXPECT_EQ(unit.buffBonus.atk, 1);

    // No buff of that name: the status still goes.
    unit.statusEffects = {"Shrouded"};
    EXPECT_EQ(unit.removeBuffsByName("Shrouded"), 0);
    EXPECT_TRUE(unit.statusEffects.empty());
}

// An instance has to match the category and be dispellable. Of the three magical buffs the sealed
// one stays, and Brawn stays because it was not made magical, which leaves 2 atk.
TEST(UnitBuffs, DispelAndCleanseTakeOnlyDispellableInstancesOfTheCategory) {
    UnitOnBoard unit = makeUnit();
    BuffDebuffInstance sealed = buff("bd_sealed", "Sealed");
    sealed.category = BuffDebuffCategory::magical;
    sealed.canBeDispelled = false;
    BuffDebuffInstance arcane = buff("bd_arcane", "Arcane");
    arcane.category = BuffDebuffCategory::magical;
    BuffDebuffInstance brawn = buff("bd_brawn", "Brawn");
    BuffDebuffInstance arcane2 = buff("bd_arcane2", "Arcane Ward");
    arcane2.category = BuffDebuffCategory::magical;
    // The insertion order here is the order in which the dispel below reports its ids.
    for (auto* instance : {&sealed, &arcane, &brawn, &arcane2})
        unit.addBuff(*instance);
    BuffDebuffInstance venom = debuff("bd_venom", "Venom");
    venom.category = BuffDebuffCategory::poison;
    unit.addDebuff(venom);

    EXPECT_EQ(unit.dispelBuffs(BuffDebuffCategory::magical), (Ids{"bd_arcane", "bd_arcane2"}));
    EXPECT_EQ(unit.buffs.size(), 2u);
    EXPECT_EQ(unit.buffBonus.atk, 2);
    // Venom is poison but sits in the debuff list, so a buff dispel does not find it.
    EXPECT_TRUE(unit.dispelBuffs(BuffDebuffCategory::poison).empty());
    EXPECT_TRUE(unit.cleanseDebuffs(BuffDebuffCategory::curse).empty());
    EXPECT_EQ(unit.cleanseDebuffs(BuffDebuffCategory::poison), Ids{"bd_venom"});
    EXPECT_EQ(unit.buffBonus.def, 0);
}

// The mode decides what the counter means. Permanent ignores a 0, untilAction goes at 0 but stays
// while unset, turnBased goes when unset, and endOfTurn goes without any counter. Stacking with 1
// left stays.
TEST(UnitBuffs, EndOfTurnExpiry) {
    UnitOnBoard unit = makeUnit();
    unit.addBuff(buff("bd_perm", "Permanent", DurationMode::permanent, 0));
    unit.addBuff(buff("bd_act", "Until action", DurationMode::untilAction));
    unit.addBuff(buff("bd_act0", "Acted", DurationMode::untilAction, 0));
    unit.addBuff(buff("bd_turn_unset", "Turn unset", DurationMode::turnBased));
    unit.addBuff(buff("bd_turn2", "Turn two", DurationMode::turnBased, 2));
    unit.addBuff(buff("bd_battle0", "Battle done", DurationMode::battleBased, 0));
    unit.addDebuff(debuff("bd_eot", "Stagger", DurationMode::endOfTurn));
    unit.addDebuff(debuff("bd_stack", "Stacking", DurationMode::stacking, 1));

    // Expired ids come back with buffs first and debuffs after them, each group in insertion
    // order.
    EXPECT_EQ(unit.expireEndOfTurnBuffs(), (Ids{"bd_act0", "bd_turn_unset", "bd_battle0", "bd_eot"}));
    Ids left;
    for (const auto& instance : unit.buffs)
        left.push_back(instance.id);
    for (const auto& instance : unit.debuffs)
        left.push_back(instance.id);
    EXPECT_EQ(left, (Ids{"bd_perm", "bd_act", "bd_turn2", "bd_stack"}));
    // bd_perm, bd_act and bd_turn2 give 1 each.
    EXPECT_EQ(unit.buffBonus.atk, 3);
    EXPECT_EQ(unit.buffBonus.def, -1);
}

TEST(UnitBuffs, TurnAndBattlePhaseTicks) {
    UnitOnBoard unit = makeUnit();
    unit.addBuff(buff("bd_turn1", "Turn one", DurationMode::turnBased, 1));
    unit.addBuff(buff("bd_battle1", "Battle one", DurationMode::battleBased, 1));
    unit.addBuff(buff("bd_battle_unset", "Battle unset", DurationMode::battleBased));
    unit.addDebuff(debuff("bd_stack2", "Stacking", DurationMode::stacking, 2));
    unit.addDebuff(debuff("bd_battle2", "Battle two", DurationMode::battleBased, 2));

    // The turn tick takes bd_turn1 from 1 to 0 and bd_stack2 from 2 to 1. The battle-phase tick
    // that follows leaves bd_stack2 alone, so it needs the second turn tick to go; bd_battle2
    // likewise needs two battle-phase ticks.
    EXPECT_EQ(unit.tickBuffsDebuffsTurn(), Ids{"bd_turn1"});
    EXPECT_EQ(unit.tickBuffsDebuffsBattlePhase(), Ids{"bd_battle1"});
    EXPECT_EQ(unit.tickBuffsDebuffsTurn(), Ids{"bd_stack2"});
    EXPECT_EQ(unit.tickBuffsDebuffsBattlePhase(), Ids{"bd_battle2"});
    // A battleBased buff without a count has nothing to run down, so repeated ticks leave it on
    // the unit.
    for (int phase = 0; phase < 5; ++phase)
        EXPECT_TRUE(unit.tickBuffsDebuffsBattlePhase().empty());
    ASSERT_EQ(unit.buffs.size(), 1u);
    EXPECT_EQ(unit.buffs[0].id, "bd_battle_unset");
    EXPECT_EQ(unit.buffBonus.atk, 1);
    EXPECT_EQ(unit.buffBonus.def, 0);
}

// New shields go to the front of the list, so the order is Fading, Timed, Old. The ids returned by
// the tick follow that order too.
TEST(UnitShields, NewestFirstTicksAndBreakdown) {
    UnitOnBoard unit = makeUnit();
    unit.addShield(
        ShieldInstance::createPermanentShield({.value = 4, .displayName = "Old", .grantedStats = {{"def", 1}}}));
    unit.addShield(ShieldInstance::createTimedShield(
        {.value = 2, .displayName = "Timed", .manifestFilter = {{"fire"}}, .grantedStats = {{"def", 2}}}, 1));
    unit.addShield(ShieldInstance::createDecayingShield({.value = 3, .displayName = "Fading"}));
    ASSERT_EQ(unit.shields.size(), 3u);
    EXPECT_EQ(*unit.shields[0].displayName, "Fading");
    EXPECT_EQ(unit.shieldBonus.def, 3);
    // The result is the damage that got past the shields. Fading takes both points, 3 - 2 = 1, so
    // 0 is left over.
    EXPECT_EQ(unit.processShieldedDamage(2, "slash"), 0);
    EXPECT_EQ(unit.shields[0].currentValue, 1);  // the newest absorbed first

    // The ids are copied before the tick because the tick erases both shields from the list.
    const std::string timedId = unit.shields[1].id;
    const std::string fadingId = unit.shields[0].id;
    // Fading has 1 point left and decays away, and Timed runs out its duration of 1. Their grants
    // leave with them, so def falls from 3 to 1.
    EXPECT_EQ(unit.tickShieldsBattlePhase(), (Ids{fadingId, timedId}));
    ASSERT_EQ(unit.shields.size(), 1u);
    EXPECT_EQ(unit.shieldBonus.def, 1);

    const auto breakdown = unit.getShieldBreakdown();
    ASSERT_EQ(breakdown.size(), 1u);
    // Compares serialized text, so key order, the null filter and the duration wording are all
    // pinned. The id is spliced in because the test does not choose it.
    EXPECT_EQ(breakdown[0].dump(), R"({"id":")" + unit.shields[0].id +
                                       R"(","type":"permanent","value":4,"maxValue":4,"isUniversal":true,)"
                                       R"("manifestFilter":null,"duration":"Permanent","displayName":"Old"})");

    // A lone permanent shield that does not expire leaves the layer as it is.
    unit.shieldBonus.atk = 42;  // a marker a rebuild would clear
    EXPECT_TRUE(unit.tickShieldsBattlePhase().empty());
    EXPECT_EQ(unit.shieldBonus.atk, 42);
}

// Values such as zIndex 15 and visionRange 6 differ from the defaults, so a field missed by
// copyForFog shows up as a mismatch.
TEST(UnitFogCopy, SnapshotSharesNothingMutable) {
    UnitOnBoard unit = makeUnit({.hp = 12,
                                 .atk = 2,
                                 .manifestAtk = {{"slash", 2}},
                                 .basicAttackManifests = {"slash"},
                                 .itemSlots = 2,
                                 .width = 2,
                                 .height = 2},
                                "u9", Player::player2, {3, 3},
                                {.category = UnitCategory::champion, .zIndex = 15, .blocksMovement = true});
    CardEffect kill = makeEffect("on_equipped_unit_kills", "stack", Json::parse(R"({"atk": 1})"));
    // The item goes into slot 1 while slot 0 stays empty, so the copy has to keep the slot
    // position as well.
    ASSERT_TRUE(unit.equipItem(makeItemCard({.uses = 3, .activateCost = 1, .effects = {kill}}), 1, true));
    unit.getEquippedItem(1)->killStacks = 2;
    unit.getEquippedItem(1)->use();
    // The kill stacks were written directly, so the item layer must be rebuilt before the copy is
    // taken: 2 stacks at 1 atk each add 2.
    unit.recalculateItemBonuses(true);
    unit.addBuff({.name = "Rage", .stacks = 2, .manifestAtkModifiers = {{"slash", 1}}});
    unit.addDebuff({.type = BuffDebuffType::debuff, .name = "Venom", .dotDamage = 1});
    unit.addShield(ShieldInstance::createPermanentShield({.value = 3, .grantedStats = {{"def", 1}}}));
    unit.statusEffects = {"flying"};
    unit.socketBonus.atk = 1;
    unit.auraBonus.healPerTurn = 2;
    unit.permanentBonus.manifestAtk = {{"fire", 1}};
    unit.hasMoved = true;
    unit.extraAttacks = 1;
    unit.currentHp = 9;
    unit.exp = 4;
    unit.visionRange = 6;

    const UnitOnBoard copy = unit.copyForFog();
    EXPECT_EQ(copy.instanceId, "u9");
    EXPECT_EQ(copy.card, unit.card);
    EXPECT_EQ(copy.owner, Player::player2);
    EXPECT_EQ(copy.category, UnitCategory::champion);
    EXPECT_EQ(copy.zIndex, 15);
    EXPECT_TRUE(copy.blocksMovement);
    EXPECT_EQ(copy.visionRange, 6);
    EXPECT_EQ(copy.width, 2);
    EXPECT_EQ(copy.currentHp, 9);
    EXPECT_EQ(copy.exp, 4);
    EXPECT_TRUE(copy.hasMoved);
    EXPECT_EQ(copy.extraAttacks, 1);
    // Effective values are compared, not just raw fields, because they depend on the bonus layers
    // having been copied too.
    EXPECT_EQ(copy.effectiveAtkWithItems(), unit.effectiveAtkWithItems());
    EXPECT_EQ(copy.effectiveManifestAtk(), unit.effectiveManifestAtk());
    EXPECT_EQ(copy.effectiveDefWithItems(), unit.effectiveDefWithItems());
    EXPECT_EQ(copy.buffBonus, unit.buffBonus);
    EXPECT_EQ(copy.auraBonus, unit.auraBonus);
    ASSERT_NE(copy.getEquippedItem(1), nullptr);
    EXPECT_EQ(copy.getEquippedItem(1)->remainingUses, 2);
    EXPECT_EQ(copy.getEquippedItem(1)->killStacks, 2);
    EXPECT_EQ(copy.calculateDoT(), unit.calculateDoT());

    // Later changes of the live unit never reach the snapshot.
    unit.applyDamage(5);
    // Uses up exactly the 3 points of the live shield, while the copy must still report one shield
    // at 3.
    unit.processShieldedDamage(3, std::nullopt);
    // Merges into the existing Rage by name, so it changes the live instance in place instead of
    // adding a new one.
    unit.addBuff({.name = "Rage"});
    // An equipped item is reached through a pointer. Copying that pointer alone would let this 7
    // show up in the snapshot.
    unit.getEquippedItem(1)->killStacks = 7;
    unit.statusEffects.push_back("waterlogged");
    unit.permanentBonus.manifestAtk["fire"] = 9;
    EXPECT_EQ(copy.currentHp, 9);
    EXPECT_EQ(copy.shields.size(), 1u);
    EXPECT_EQ(copy.shields[0].currentValue, 3);
    EXPECT_EQ(copy.buffs[0].stacks, 2);
    EXPECT_EQ(copy.getEquippedItem(1)->killStacks, 2);
    EXPECT_EQ(copy.statusEffects, std::vector<std::string>{"flying"});
    EXPECT_EQ(copy.permanentBonus.manifestAtk, (StatMap{{"fire", 1}}));
}

TEST(UnitBuffState, VerificationMatchesTheLayerAndSpotsADrift) {
    UnitOnBoard unit = makeUnit();
    unit.addDebuff(
        {.type = BuffDebuffType::debuff, .name = "Blunt", .stacks = 2, .manifestAtkModifiers = {{"crush", -1}}});
    unit.addBuff({.name = "Flame", .manifestAtkModifiers = {{"fire", 2}}});
    EXPECT_TRUE(unit.debugVerifyBuffState());
    // Flame at 3 stacks would be worth fire 6, but the cached layer still holds 2.
    unit.buffs[0].stacks = 3;  // changed behind the unit's back
    EXPECT_FALSE(unit.debugVerifyBuffState());
    // The rebuild takes the edited stack count as the truth, so layer and lists agree again.
    unit.recalculateBuffDebuffBonuses();
    EXPECT_TRUE(unit.debugVerifyBuffState());
}

}  // namespace
}  // namespace quorvane
