/*
 * Follows hit points through damage, shields, healing and damage over time on a single unit.
 * Damage calls answer with an amount and change currentHp, while shield processing works on the
 * shield list and answers with what is left over; the two are called separately here. Bonus layers
 * matter at certain points: granted immunity stops damage, shield grants feed shieldBonus, and
 * permanent HP raises the healing cap.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "model/unit_on_board.h"
#include "support/unit_fixtures.h"

namespace quorvane {
namespace {

using testing::makeCardWithoutStats;
using testing::makeEffect;
using testing::makeUnit;

TEST(UnitDamage, TakeDamageUsesOnlyTheBaseDefenceAndDealsAtLeastOne) {
    struct Case {
        std::int64_t def;
        std::int64_t amount;
        std::int64_t dealt;
        std::int64_t hpLeft;
    };
    // Dealt is the amount minus def, but at least 1: 0 - 5 gives 1, 10 - 3 gives 7, and a negative
    // def adds, 1 + 2 = 3. In the third row 15 is reported as dealt although the unit had 10 HP,
    // while currentHp stops at 0.
    for (const Case& c : {Case{5, 0, 1, 9}, Case{3, 10, 7, 3}, Case{0, 15, 15, 0}, Case{-2, 1, 3, 7}}) {
        SCOPED_TRACE(::testing::Message() << "def " << c.def << ", amount " << c.amount);
        UnitOnBoard unit = makeUnit({.hp = 10});
        unit.def = c.def;
        unit.buffBonus.def = 100;  // bonus layers do not reduce it
        EXPECT_EQ(unit.takeDamage(c.amount), c.dealt);
        EXPECT_EQ(unit.currentHp, c.hpLeft);
    }
}

TEST(UnitDamage, RawAndAppliedDamageIgnoreDefenceAndAnswerTheAmount) {
    UnitOnBoard unit = makeUnit({.hp = 5, .def = 4});
    // The answer is the full 8, not the 5 HP actually lost, and def 4 plays no part.
    EXPECT_EQ(unit.takeRawDamage(8), 8);
    EXPECT_EQ(unit.currentHp, 0);

    UnitOnBoard hidden = makeUnit({.hp = 5});
    hidden.statusEffects = {"Stealthed", "Invisible", "flying"};
    EXPECT_EQ(hidden.applyDamage(0), 0);
    EXPECT_EQ(hidden.statusEffects.size(), 3u);  // no damage, still hidden
    // Damage above zero reveals the unit: both hiding statuses are removed and the unrelated one
    // stays.
    EXPECT_EQ(hidden.applyDamage(1), 1);
    EXPECT_EQ(hidden.currentHp, 4);
    EXPECT_EQ(hidden.statusEffects, std::vector<std::string>{"flying"});
}

TEST(UnitDamage, ImmuneUnitsTakeNothingAndStayHidden) {
    UnitOnBoard unit = makeUnit({.hp = 6});
    unit.statusEffects = {"Stealthed"};
    // The ability is written straight into the shield layer, so immunity is seen to come from a
    // bonus layer without a real shield on the unit.
    unit.shieldBonus.grantedAbilities = {"damage_immune"};
    EXPECT_EQ(unit.takeDamage(5), 0);
    EXPECT_EQ(unit.takeRawDamage(5), 0);
    EXPECT_EQ(unit.applyDamage(5), 0);
    EXPECT_EQ(unit.currentHp, 6);
    EXPECT_TRUE(unit.hasStealth());
}

// Shields [A: 3 universal (newest), B: 5 against fire only].
UnitOnBoard shieldedUnit() {
    // B is added first because new shields go to the front, which leaves A at index 0. The
    // different grants, def from B and atk from A, let a test see which shields still count.
    UnitOnBoard unit = makeUnit({.hp = 10});
    unit.addShield(ShieldInstance::createPermanentShield(
        {.value = 5, .displayName = "B", .manifestFilter = {{"fire"}}, .grantedStats = {{"def", 2}}}));
    unit.addShield(
        ShieldInstance::createPermanentShield({.value = 3, .displayName = "A", .grantedStats = {{"atk", 1}}}));
    return unit;
}

TEST(UnitShieldAbsorption, NewestFirstWithKindFilters) {
    struct Case {
        const char* label;
        std::int64_t amount;
        std::optional<std::string> kind;
        std::int64_t remaining;
        std::vector<std::pair<std::string, std::int64_t>> shieldsLeft;  // display name, value
    };
    // For 6 fire, A absorbs 3 and the other 3 come off B, leaving it at 2. For 10 untyped damage
    // only A may absorb, so 7 remains and B is untouched. An emptied shield leaves the list, and
    // zero or negative amounts come back unchanged without using up any shield.
    const Case cases[] = {
        {"slash empties A, B ignores it", 6, "slash", 3, {{"B", 5}}},
        {"fire empties A and dents B", 6, "fire", 0, {{"B", 2}}},
        {"exactly A's value", 3, "slash", 0, {{"B", 5}}},
        {"less than A", 2, "fire", 0, {{"A", 1}, {"B", 5}}},
        {"untyped damage skips filtered shields", 10, std::nullopt, 7, {{"B", 5}}},
        {"fire through both", 10, "fire", 2, {}},
        {"nothing to absorb", 0, "fire", 0, {{"A", 3}, {"B", 5}}},
        {"negative damage", -4, "fire", -4, {{"A", 3}, {"B", 5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        UnitOnBoard unit = shieldedUnit();
        std::optional<std::string_view> kind;
        // The view points into the text held by the table row, which outlives both calls below.
        if (c.kind)
            kind = *c.kind;
        // The preview has to come first, since processing uses up the shields it would look at.
        const auto preview = unit.previewShieldedDamage(c.amount, kind);
        EXPECT_EQ(unit.shields[0].currentValue, 3);  // the preview changes nothing
        const std::int64_t remaining = unit.processShieldedDamage(c.amount, kind);
        EXPECT_EQ(remaining, c.remaining);
        // The preview answers a pair, absorbed and then remaining: 10 untyped gives 3 and 7.
        EXPECT_EQ(preview, std::make_pair(c.amount - c.remaining, c.remaining));

        std::vector<std::pair<std::string, std::int64_t>> left;
        for (const auto& shield : unit.shields)
            left.emplace_back(*shield.displayName, shield.currentValue);
        EXPECT_EQ(left, c.shieldsLeft);
        // The shield layer follows the shields that are left.
        std::int64_t expectedAtk = 0, expectedDef = 0;
        // Rebuilds the expected layer from the surviving shields, so an emptied A must take its
        // atk along while a merely dented B keeps its full def.
        for (const auto& shield : unit.shields) {
            expectedAtk += statOf(shield.grantedStats, "atk");
            expectedDef += statOf(shield.grantedStats, "def");
        }
        EXPECT_EQ(unit.shieldBonus.atk, expectedAtk);
        EXPECT_EQ(unit.shieldBonus.def, expectedDef);
    }
    UnitOnBoard bare = makeUnit();
    EXPECT_EQ(bare.processShieldedDamage(4, "fire"), 4);
    EXPECT_EQ(bare.previewShieldedDamage(4, "fire"), (std::pair<std::int64_t, std::int64_t>{0, 4}));
}

TEST(UnitHealing, CapsAtTheMaximumUnlessOverhealing) {
    struct Case {
        const char* label;
        std::int64_t hp;
        std::int64_t permanentHp;
        std::int64_t amount;
        bool overheal;
        std::int64_t after;
    };
    // The cap is the base 10 plus permanent HP, so 8 + 5 stops at 12 when 2 were gained. The cap
    // applies to the result, not to the gain: at 12 HP, healing 1 without overheal lowers the unit
    // to 10. At the other end, 2 - 5 stops at 0.
    const Case cases[] = {
        {"partial", 4, 0, 3, false, 7},
        {"capped", 8, 0, 5, false, 10},
        {"permanent gains raise the cap", 8, 2, 5, false, 12},
        {"overheal passes the cap", 9, 0, 5, true, 14},
        {"an overhealed unit comes down to its maximum", 12, 0, 1, false, 10},
        {"negative healing stops at 0", 2, 0, -5, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        UnitOnBoard unit = makeUnit({.hp = 10});
        unit.currentHp = c.hp;
        unit.permanentBonus.hp = c.permanentHp;
        unit.heal(c.amount, c.overheal);
        EXPECT_EQ(unit.currentHp, c.after);
    }
    // Without stats the maximum is the current HP itself.
    UnitOnBoard bare(makeCardWithoutStats(), "b", Player::player1, {0, 0});
    // With 1 HP the cap is 1 as well, so this healing changes nothing.
    bare.heal(5);
    EXPECT_EQ(bare.currentHp, 1);
}

TEST(UnitHealing, RuneAbsorptionHealsFromListedKinds) {
    // The number in the list is there to be skipped, as only texts can name a kind, and 2.7 is cut
    // to 2 rather than rounded. A rune without heal_amount heals 1, one without a list heals
    // nothing, and one with another trigger is not run.
    CardEffect rune = makeEffect("on_damaged", "rune_absorption");
    rune.valueMap = Json::parse(R"({"absorb_types": ["fire", 3, "shock"], "heal_amount": 2.7})");
    CardEffect plainRune = makeEffect("on_damaged", "rune_absorption");
    plainRune.valueMap = Json::parse(R"({"absorb_types": ["fire"]})");
    CardEffect noList = makeEffect("on_damaged", "rune_absorption");
    noList.valueMap = Json::parse(R"({"heal_amount": 5})");
    CardEffect otherTrigger = makeEffect("passive", "rune_absorption");
    otherTrigger.valueMap = plainRune.valueMap;

    struct Case {
        const char* label;
        std::int64_t hp;
        std::optional<std::string> kind;
        std::int64_t after;
    };
    const Case cases[] = {
        {"fire: both runes heal", 4, "fire", 4 + 2 + 1},
        {"shock: one rune", 4, "shock", 6},
        {"a kind not listed", 4, "slash", 4},
        {"no kind", 4, std::nullopt, 4},
        {"a dead unit does not heal", 0, "fire", 0},
        {"healing stops at the maximum", 9, "fire", 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Several runes on one unit add up: fire heals 2 from the first and 1 from the last, 4 to
        // 7. At 9 HP the same 3 points stop at 10.
        UnitOnBoard unit = makeUnit({.hp = 10, .effects = {rune, noList, otherTrigger, plainRune}});
        unit.currentHp = c.hp;
        std::optional<std::string_view> kind;
        if (c.kind)
            kind = *c.kind;
        unit.processOnDamaged(kind);
        EXPECT_EQ(unit.currentHp, c.after);
    }
}

TEST(UnitDamageOverTime, OneEntryPerDamagingDebuffTimesItsStacks) {
    UnitOnBoard unit = makeUnit();
    // Damage is multiplied by stacks, 2 * 3 = 6, and the entry carries the debuff's id and damage
    // kind.
    unit.addDebuff({.id = "bd_poison",
                    .type = BuffDebuffType::debuff,
                    .name = "Venom",
                    .stacks = 3,
                    .dotDamage = 2,
                    .dotManifest = "poison"});
    // A zero amount gives no entry at all, just like the next debuff, which has no damage over
    // time set.
    unit.addDebuff({.id = "bd_none", .type = BuffDebuffType::debuff, .name = "Inert", .dotDamage = 0});
    unit.addDebuff({.id = "bd_weak", .type = BuffDebuffType::debuff, .name = "Weak", .statModifiers = {{"atk", -1}}});
    unit.addDebuff({.id = "bd_bleed", .type = BuffDebuffType::debuff, .name = "Bleed", .dotDamage = 1});
    unit.addBuff({.id = "bd_buff", .name = "Thorns", .dotDamage = 5});  // buffs deal no damage over time
    // Entries come in the order the debuffs were added. Bleed counts as one stack when none is
    // given, and its missing kind stays empty.
    EXPECT_EQ(unit.calculateDoT(),
              (std::vector<DamageOverTimeEntry>{{6, "bd_poison", "poison"}, {1, "bd_bleed", std::nullopt}}));
}

}  // namespace
}  // namespace quorvane
