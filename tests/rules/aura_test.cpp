/*
 * Puts units on a plain list, runs the aura system over it and checks the buffs, debuffs and
 * bonuses found on the units afterwards. Effects come from aura(), units from source() and unit(),
 * and no match is involved: reach follows from the positions, owners and card traits the test
 * sets. The units are shared pointers, so a test reads the results from the same objects it passed
 * in. Healing takes two calls, recalculateAuras first and then processAuraHeals on the same units.
 */
#include "rules/aura_system.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "model/card_model.h"
#include "support/unit_fixtures.h"

namespace quorvane {
namespace {

using testing::makeEffect;
using testing::UnitCardRecipe;

// Without a target or radius the boosts tested below reach allies within one cell, diagonals
// included. Value and radius are raw JSON, so text, fractions and maps can be tried as well as
// whole numbers.
CardEffect aura(std::string id, std::optional<Json> value, std::optional<std::string> target = std::nullopt,
                std::optional<Json> radius = std::nullopt) {
    CardEffect effect = makeEffect("passive", std::move(id), std::move(value));
    effect.target = std::move(target);
    effect.radius = std::move(radius);
    return effect;
}

// The id becomes the instance id, while the card's id and name are derived from it and replace
// whatever the recipe held: "src" gives the card id card_src and the name Card src. The
// expectations use this to tell the three apart.
std::shared_ptr<UnitOnBoard> unit(std::string id, Position at, Player owner = Player::player1,
                                  UnitCardRecipe recipe = {}) {
    recipe.id = "card_" + id;
    recipe.name = "Card " + id;
    return std::make_shared<UnitOnBoard>(testing::makeUnitCard(recipe), id, owner, at);
}

std::shared_ptr<UnitOnBoard> source(std::vector<CardEffect> effects, Position at = {7, 7}) {
    return unit("src", at, Player::player1, {.effects = std::move(effects)});
}

class AuraTest : public ::testing::Test {
protected:
    AuraSystem auras;
};

TEST_F(AuraTest, DefenceAuraReachesAdjacentAlliesOnly) {
    auto banner = source({aura("aura_def_boost", 2)});
    auto diagonal = unit("diag", {6, 6});
    auto far = unit("far", {5, 7});
    auto enemy = unit("enemy", {7, 8}, Player::player2);
    auras.recalculateAuras({banner, diagonal, far, enemy}, 3, 3);

    EXPECT_EQ(diagonal->effectiveDefWithItems(), 2);
    ASSERT_EQ(diagonal->buffs.size(), 1u);
    const BuffDebuffInstance& buff = diagonal->buffs.front();
    // The id joins aura_, the effect id, the source's instance id and the target's. The effect id
    // starts with aura_ itself, hence the doubled prefix.
    EXPECT_EQ(buff.id, "aura_aura_def_boost_src_diag");
    EXPECT_EQ(buff.name, "Defensive Aura");
    EXPECT_EQ(buff.sourceCardId, "aura:card_src");
    EXPECT_EQ(buff.description, "From Card src");
    EXPECT_EQ(buff.iconId, "buff_power");
    EXPECT_EQ(buff.appliedTurn, 3);
    // The banner is listed here because an aura with the default target does not reach its own
    // source.
    for (const auto& untouched : {banner, far, enemy})
        EXPECT_TRUE(untouched->buffs.empty()) << untouched->instanceId;
}

// Aura buffs are taken off and granted anew on every run, so two runs leave the ally at +1 ATK and
// not +2, while buffs from elsewhere stay.
TEST_F(AuraTest, RecalculationRemovesOnlyAuraInstancesAndNeverAccumulates) {
    auto banner = source({aura("aura_atk_boost", 1)});
    auto ally = unit("ally", {7, 6});
    auto bystander = unit("bystander", {12, 12});
    ally->addBuff(BuffDebuffInstance{.name = "Blessing", .statModifiers = {{"def", 1}}});
    bystander->addBuff(BuffDebuffInstance{.name = "Shield Song", .statModifiers = {{"def", 1}}});
    const AuraSystem::Units all{banner, ally, bystander};
    auras.recalculateAuras(all, 1, 1);
    auras.recalculateAuras(all, 1, 1);
    EXPECT_EQ(ally->effectiveAtkWithItems(), 1);
    EXPECT_EQ(ally->buffs.size(), 2u);

    // Setting the position changes no buff by itself. The next recalculation measures the distance
    // again, finds the ally out of reach and drops the +1.
    banner->position = {2, 2};
    auras.recalculateAuras(all, 2, 2);
    EXPECT_EQ(ally->effectiveAtkWithItems(), 0);
    ASSERT_EQ(ally->buffs.size(), 1u);
    EXPECT_EQ(ally->buffs.front().name, "Blessing");
    EXPECT_EQ(bystander->buffs.size(), 1u);
    EXPECT_EQ(bystander->effectiveDefWithItems(), 1);
}

// Equal auras from different units do not replace one another: the middle unit holds one instance
// per source, 2 + 2 = 4.
TEST_F(AuraTest, TwoSourcesStack) {
    auto left = unit("left", {7, 6}, Player::player1, {.effects = {aura("aura_atk", 2)}});
    auto right = unit("right", {7, 8}, Player::player1, {.effects = {aura("aura_atk", 2)}});
    auto middle = unit("middle", {7, 7});
    auras.recalculateAuras({left, right, middle}, 1, 1);
    EXPECT_EQ(middle->buffs.size(), 2u);
    EXPECT_EQ(middle->effectiveAtkWithItems(), 4);
}

TEST_F(AuraTest, EnemyAuraPutsADebuffOnAdjacentEnemies) {
    // The value is a positive 1 and the system turns it into a loss, so the enemy's 3 ATK becomes
    // 2.
    auto hexer = source({aura("enemy_atk_reduction", 1, "adjacent_enemies")});
    auto enemy = unit("enemy", {8, 8}, Player::player2, {.atk = 3});
    auto ally = unit("ally", {6, 7}, Player::player1, {.atk = 3});
    auras.recalculateAuras({hexer, enemy, ally}, 1, 1);
    ASSERT_EQ(enemy->debuffs.size(), 1u);
    EXPECT_TRUE(enemy->buffs.empty());
    const BuffDebuffInstance& debuff = enemy->debuffs.front();
    EXPECT_EQ(debuff.name, "Suppression Aura");
    EXPECT_EQ(debuff.type, BuffDebuffType::debuff);
    EXPECT_EQ(debuff.category, BuffDebuffCategory::curse);
    EXPECT_EQ(debuff.iconId, "debuff_weak");
    EXPECT_EQ(enemy->effectiveAtkWithItems(), 2);
    EXPECT_TRUE(ally->debuffs.empty());
}

TEST_F(AuraTest, ValuesAndRadii) {
    struct Case {
        const char* name;
        CardEffect effect;
        Position allyAt;
        std::int64_t expectedAtk;
    };
    // Amounts and radii are read by different rules. As an amount, 2.9 is cut to 2 and text counts
    // 0; as a radius, the text "2" works and reaches {5, 7}, two rows from the caster at {7, 7}. A
    // radius that is a fraction or unreadable text falls back to 1, which misses that cell. The
    // range 2 target keeps its own distance even when the radius says 0.
    const Case cases[] = {
        {"map amount", aura("aura_atk", Json{{"amount", 3}}, "allies_in_range", 1), {7, 6}, 3},
        {"text value counts 0", aura("aura_atk", "3", "allies_in_range", 1), {7, 6}, 0},
        {"real value truncated", aura("aura_atk", 2.9, "allies_in_range", 1), {7, 6}, 2},
        {"text radius", aura("aura_atk", 1, "allies_in_range", "2"), {5, 7}, 1},
        {"real radius counts 1", aura("aura_atk", 1, "allies_in_range", 2.5), {5, 7}, 0},
        {"bad text radius counts 1", aura("aura_atk", 1, "allies_in_range", "two"), {5, 7}, 0},
        {"range 2 ignores radius", aura("aura_atk", 1, "nearby_allies_range_2", 0), {5, 9}, 1},
        {"all allies", aura("aura_atk", 1, "all_allies"), {0, 0}, 1},
        {"unknown target", aura("aura_atk", 1, "everyone"), {7, 6}, 0},
        {"unknown aura", aura("aura_mystery", 1), {7, 6}, 0},
        {"buff all with a map", aura("aura_buff_all", Json{{"atk", 2}, {"def", 1}}), {7, 6}, 2},
        {"buff all with a number", aura("aura_buff_all_white", 1), {7, 6}, 1},
    };
    for (const Case& c : cases) {
        auto caster = source({c.effect});
        auto ally = unit("ally", c.allyAt);
        auras.recalculateAuras({caster, ally}, 1, 1);
        EXPECT_EQ(ally->effectiveAtkWithItems(), c.expectedAtk) << c.name;
    }
    EXPECT_EQ(AuraSystem::parseIntValue(nullptr), 0);
}

// The parameters read with a card and those read from an effect built in code give the same auras.
TEST_F(AuraTest, LoadedAndBuiltEffectsGiveTheSameAuras) {
    const char* effects[] = {
        R"({"effect":"aura_def_boost","value":2,"radius":"2","target":"allies_in_range"})",
        R"({"effect":"aura_heal","value":{"amount":1.5},"target":"all_allies_including_self"})",
        R"({"effect":"aura_damage_reduction","value":{"amount":1},"target":"adjacent_units"})",
        R"({"effect":"aura_damage_reduction","value":"1","target":"adjacent_units"})",
        R"({"effect":"enemy_def_reduction","value":1,"target":"all_enemies"})",
        R"({"effect":"aura_manifest_atk","value":{"fireAtk":1,"oozeAtk":2},"target":"nearby_allies_range_2"})",
        R"({"effect":"aura_manifest_def","value":[1],"target":"all_allies"})",
        R"({"effect":"aura_buff_all_white","value":{"atk":1},"target":"all_white_units","radius":1.5})",
        R"({"effect":"aura_speed","value":1,"target":"all_non_structure_allies"})",
    };
    // Returns the state of five fresh units in list order, so the indexes used further down mean 0
    // src, 1 near, 2 two, 3 far and 4 foe.
    auto play = [&](bool loaded) {
        std::vector<CardEffect> list;
        for (const char* text : effects) {
            Json object = Json::parse(text);
            object["trigger"] = "passive";
            // fromJson fills in the aura parameters from the card text. Blanking them when loaded
            // is false leaves the system with the effect's other fields, as for an effect built in
            // code.
            CardEffect effect = CardEffect::fromJson(object);
            if (!loaded)
                effect.aura = {};
            list.push_back(std::move(effect));
        }
        AuraSystem::Units units{unit("src", {3, 3}, Player::player1, {.karma = "white", .effects = list}),
                                unit("near", {4, 4}, Player::player1, {.karma = "white"}),
                                unit("two", {5, 3}, Player::player1, {.isStructure = true}), unit("far", {9, 9}),
                                unit("foe", {2, 3}, Player::player2, {.karma = "white"})};
        AuraSystem system;
        system.recalculateAuras(units, 4, 2);
        Json state = Json::array();
        for (const auto& each : units) {
            Json entry = {{"heal", each->auraBonus.healPerTurn},
                          {"reduction", each->auraBonus.damageReduction},
                          {"atk", each->effectiveAtkWithItems()},
                          {"def", each->effectiveDefWithItems()},
                          {"speed", each->effectiveSpeedWithItems()},
                          {"manifestAtk", statMapToJson(each->effectiveManifestAtk())},
                          {"buffs", Json::array()},
                          {"debuffs", Json::array()}};
            for (const auto& buff : each->buffs)
                entry["buffs"].push_back(buff.toJson());
            for (const auto& debuff : each->debuffs)
                entry["debuffs"].push_back(debuff.toJson());
            state.push_back(std::move(entry));
        }
        return state;
    };
    const Json loaded = play(true);
    EXPECT_EQ(loaded, play(false));
    // Spot checks that the auras took hold at all.
    EXPECT_EQ(loaded[1]["def"], 2);
    EXPECT_EQ(loaded[1]["heal"], 1);
    EXPECT_EQ(loaded[1]["manifestAtk"]["ooze"], 2);
    EXPECT_EQ(loaded[4]["debuffs"][0]["id"], "aura_enemy_def_reduction_src_foe");
    // Two adjacent_units auras reach the foe, with amount 1 and with the text "1". Text counts 0,
    // so the sum is 1 and not 2.
    EXPECT_EQ(loaded[4]["reduction"], 1);
    // The manifest defence aura has no distance limit either, but its value is a list where a map
    // is needed, so it leaves no third buff here.
    ASSERT_EQ(loaded[3]["buffs"].size(), 2u);
    EXPECT_EQ(loaded[3]["buffs"][0]["name"], "Healing Aura");
    EXPECT_EQ(loaded[3]["buffs"][1]["name"], "Haste Aura");
}

// The white target word takes in the caster as well, and it asks for the owner besides the karma:
// the white enemy gets nothing.
TEST_F(AuraTest, TargetKindsThatIncludeTheSourceOrFilter) {
    auto whiteCaster =
        unit("src", {7, 7}, Player::player1, {.karma = "white", .effects = {aura("aura_atk", 1, "all_white_units")}});
    auto whiteAlly = unit("w", {0, 0}, Player::player1, {.karma = "white"});
    auto blackAlly = unit("b", {0, 1}, Player::player1, {.karma = "black"});
    auto whiteEnemy = unit("e", {0, 2}, Player::player2, {.karma = "white"});
    auras.recalculateAuras({whiteCaster, whiteAlly, blackAlly, whiteEnemy}, 1, 1);
    EXPECT_EQ(whiteCaster->effectiveAtkWithItems(), 1);
    EXPECT_EQ(whiteAlly->effectiveAtkWithItems(), 1);
    EXPECT_EQ(blackAlly->effectiveAtkWithItems(), 0);
    EXPECT_EQ(whiteEnemy->effectiveAtkWithItems(), 0);

    // This target word, by contrast, leaves out the source, and distance plays no part in it.
    auto mason = source({aura("aura_def", 1, "all_non_structure_allies")});
    auto tower = unit("tower", {0, 0}, Player::player1, {.isStructure = true});
    auto soldier = unit("soldier", {0, 1});
    auras.recalculateAuras({mason, tower, soldier}, 1, 1);
    EXPECT_EQ(tower->effectiveDefWithItems(), 0);
    EXPECT_EQ(soldier->effectiveDefWithItems(), 1);
    EXPECT_EQ(mason->effectiveDefWithItems(), 0);
}

// The suffix of a map key is stripped on the way, so fireDef 2 becomes fire 2. A defence aura
// passes over fireAtk, an entry whose value is text is dropped, and in the combined aura the half
// that is a plain number yields nothing.
TEST_F(AuraTest, ManifestAurasReadTheirMaps) {
    auto banner = source({aura("aura_manifest_def", Json{{"fireDef", 2}, {"shockDef", 1}, {"fireAtk", 5}}),
                          aura("aura_manifest_atk", Json{{"slashAtk", 1}, {"stabAtk", "x"}}),
                          aura("aura_manifest_all", Json{{"manifest_atk", {{"crush", 2}}}, {"manifest_def", 3}}),
                          aura("aura_manifest_def", 4)});
    auto ally = unit("ally", {7, 6});
    auras.recalculateAuras({banner, ally}, 1, 1);
    // Four auras give three buffs, since the last one carries the number 4 in place of a map. The
    // buffs follow the order of the effects.
    ASSERT_EQ(ally->buffs.size(), 3u);
    EXPECT_EQ(ally->buffs[0].name, "Protective Aura");
    EXPECT_EQ(ally->buffs[0].manifestDefModifiers, (StatMap{{"fire", 2}, {"shock", 1}}));
    EXPECT_EQ(ally->buffs[1].name, "War Banner");
    EXPECT_EQ(ally->buffs[1].manifestAtkModifiers, (StatMap{{"slash", 1}}));
    EXPECT_EQ(ally->buffs[2].name, "Commander Aura");
    EXPECT_EQ(ally->buffs[2].manifestAtkModifiers, (StatMap{{"crush", 2}}));
    EXPECT_TRUE(ally->buffs[2].manifestDefModifiers.empty());
    EXPECT_EQ(ally->getEffectiveManifestDef("fire"), 2);
    EXPECT_EQ(ally->getEffectiveManifestAtk("crush"), 2);
}

TEST_F(AuraTest, HealAndProtectionAmountsAndTurnStartHealing) {
    auto healer = source({aura("aura_heal", 2), aura("aura_damage_reduction", 1)});
    auto hurt = unit("hurt", {7, 6}, Player::player1, {.hp = 10});
    auto whole = unit("whole", {7, 8}, Player::player1, {.hp = 10});
    hurt->currentHp = 9;
    auras.recalculateAuras({healer, hurt, whole}, 1, 1);
    EXPECT_EQ(hurt->auraBonus.healPerTurn, 2);
    EXPECT_EQ(hurt->auraBonus.damageReduction, 1);
    ASSERT_EQ(hurt->buffs.size(), 2u);
    // These two ids use the short words heal and dr where a stat aura's id has the effect id.
    EXPECT_EQ(hurt->buffs[0].id, "aura_heal_src_hurt");
    EXPECT_EQ(hurt->buffs[0].category, BuffDebuffCategory::spiritual);
    EXPECT_EQ(hurt->buffs[0].description, "+2 HP per turn from Card src");
    EXPECT_EQ(hurt->buffs[1].id, "aura_dr_src_hurt");
    EXPECT_EQ(hurt->buffs[1].description, "-1 damage taken from Card src");
    EXPECT_EQ(hurt->buffs[1].iconId, "buff_shield");

    // At 9 of 10 HP just 1 of the 2 points fits, and the report counts that 1. The unit at full HP
    // is not reported.
    AuraHealResult healed = auras.processAuraHeals({healer, hurt, whole});
    EXPECT_EQ(hurt->currentHp, 10);
    EXPECT_EQ(healed.healedByUnitId, (tsl::ordered_map<std::string, std::int64_t>{{"hurt", 1}}));
    EXPECT_EQ(healed.messages, std::vector<std::string>{"Card hurt healed 1 HP from aura"});

    auras.recalculateAuras({hurt, whole}, 2, 2);  // the healer left the board
    // The stored amounts must return to their defaults along with the buffs, or a unit would go on
    // healing from a source that is gone.
    EXPECT_EQ(hurt->auraBonus, AuraBonus{});
    EXPECT_TRUE(hurt->buffs.empty());
}

}  // namespace
}  // namespace quorvane
