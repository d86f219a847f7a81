/*
 * Checks how the JSON of a passive aura effect becomes typed aura parameters. Each JSON text goes
 * through readEffect, which parses it and lets CardEffect::fromJson fill effect.aura.params; the
 * tests then look at family, target, radius, amount and modifier maps. Odd values fall back to
 * defaults and do not throw. The parameters are derived from the effect's other fields, so they
 * stay out of equality and come back after a JSON round trip.
 */
#include "model/aura_params.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "model/card_effect.h"

namespace quorvane {
namespace {

// Fills in the passive trigger only when the text has none, so a case can still name another
// trigger and show that no parameters are built for it.
CardEffect readEffect(const char* fields) {
    Json object = Json::parse(fields);
    if (!object.contains("trigger"))
        object["trigger"] = "passive";
    return CardEffect::fromJson(object);
}

TEST(AuraParamsTest, OddRadiiValuesAndTargetsReadAsTheRulesUseThem) {
    struct Case {
        const char* effect;
        AuraFamily family;
        AuraTargetKind target;
        std::int64_t radius;
        std::int64_t amount;
        StatMap stats;
    };
    // Values and radii convert by different rules. A numeric value is cut toward zero (2.9 gives
    // 2, -2.9 gives -2), text gives 0, and nested "amount" objects are followed down to the
    // number. A radius may be whole-number text ("3", " -2"), but 2.5, "2x", true and null all
    // give 1. An unknown target word selects nobody, while a missing one means adjacent allies.
    const Case cases[] = {
        {R"({"effect":"aura_atk","value":2})", AuraFamily::attack, AuraTargetKind::adjacentAllies, 1, 2, {{"atk", 2}}},
        {R"({"effect":"aura_atk","value":2.9,"radius":"3"})",
         AuraFamily::attack,
         AuraTargetKind::adjacentAllies,
         3,
         2,
         {{"atk", 2}}},
        {R"({"effect":"aura_atk","value":-2.9,"radius":" -2"})",
         AuraFamily::attack,
         AuraTargetKind::adjacentAllies,
         -2,
         -2,
         {{"atk", -2}}},
        {R"({"effect":"aura_def","value":{"amount":{"amount":4}},"radius":2.5})",
         AuraFamily::defence,
         AuraTargetKind::adjacentAllies,
         1,
         4,
         {{"def", 4}}},
        {R"({"effect":"aura_def","value":{"amount":"4"},"radius":"2x"})",
         AuraFamily::defence,
         AuraTargetKind::adjacentAllies,
         1,
         0,
         {{"def", 0}}},
        {R"({"effect":"aura_speed","value":"3","radius":true})",
         AuraFamily::speed,
         AuraTargetKind::adjacentAllies,
         1,
         0,
         {{"speed", 0}}},
        {R"({"effect":"aura_speed_boost","value":[3],"radius":null,"target":"all_enemies"})",
         AuraFamily::speed,
         AuraTargetKind::allEnemies,
         1,
         0,
         {{"speed", 0}}},
        {R"({"effect":"aura_atk","value":false,"target":"everyone"})",
         AuraFamily::attack,
         AuraTargetKind::nobody,
         1,
         0,
         {{"atk", 0}}},
        {R"({"effect":"enemy_def_reduction","value":2,"target":"adjacent_enemies"})",
         AuraFamily::enemyDefReduction,
         AuraTargetKind::adjacentEnemies,
         1,
         2,
         {{"def", -2}}},
        {R"({"effect":"aura_buff_all_black","value":{"def":1,"atk":"2","amount":5}})",
         AuraFamily::buffAll,
         AuraTargetKind::adjacentAllies,
         1,
         5,
         {{"atk", 0}, {"def", 1}}},
        {R"({"effect":"aura_buff_all","value":3})",
         AuraFamily::buffAll,
         AuraTargetKind::adjacentAllies,
         1,
         3,
         {{"atk", 3}, {"def", 3}}},
        {R"({"effect":"aura_manifest_atk","value":7})", AuraFamily::none, AuraTargetKind::adjacentAllies, 1, 7, {}},
        {R"({"effect":"aura_mystery","value":1})", AuraFamily::none, AuraTargetKind::adjacentAllies, 1, 1, {}},
    };
    for (const Case& c : cases) {
        const CardEffect effect = readEffect(c.effect);
        ASSERT_TRUE(effect.aura.params) << c.effect;
        const AuraParams& aura = *effect.aura.params;
        EXPECT_EQ(aura.family, c.family) << c.effect;
        EXPECT_EQ(aura.targetKind, c.target) << c.effect;
        EXPECT_EQ(aura.radius, c.radius) << c.effect;
        EXPECT_EQ(aura.amount, c.amount) << c.effect;
        EXPECT_EQ(aura.statModifiers, c.stats) << c.effect;
        // The parameters stored while parsing must match a direct read of the finished effect, or
        // the two ways of getting them would drift apart.
        EXPECT_EQ(aura, AuraParams::read(effect)) << c.effect;
    }
}

TEST(AuraParamsTest, PerKindMapsKeepTheirOrderAndSkipWhatIsNotANumber) {
    // The "Def" suffix is cut off to get the kind, so "shockDef" gives "shock" and a bare "Def"
    // gives an empty kind. "voidDef" is dropped because its value is text, and "fireAtk" because
    // its suffix belongs to the other map.
    const CardEffect def =
        readEffect(R"({"effect":"aura_manifest_def","value":{"shockDef":1,"fireDef":2.5,"Def":3,"voidDef":"x",
                      "fireAtk":5,"ooze_sproutDef":1}})");
    EXPECT_EQ(def.aura.params->manifestDefModifiers, (StatMap{{"shock", 1}, {"fire", 2}, {"", 3}, {"ooze_sprout", 1}}));
    EXPECT_TRUE(def.aura.params->manifestAtkModifiers.empty());

    // Here each map comes from its own nested object. A list in place of the object leaves that
    // map empty, and a null entry is skipped without losing its neighbour.
    const CardEffect all =
        readEffect(R"({"effect":"aura_manifest_all","value":{"manifest_def":{"stab":1,"x":null},"manifest_atk":[1]}})");
    EXPECT_EQ(all.aura.params->family, AuraFamily::manifestAll);
    EXPECT_TRUE(all.aura.params->manifestAtkModifiers.empty());
    EXPECT_EQ(all.aura.params->manifestDefModifiers, (StatMap{{"stab", 1}}));
}

TEST(AuraParamsTest, OnlyPassiveAurasCarryParametersAndTheyTakeNoPartInEquality) {
    EXPECT_FALSE(readEffect(R"({"trigger":"on_play","effect":"aura_atk","value":1})").aura.params);
    EXPECT_FALSE(readEffect(R"({"effect":"deal_damage","value":1})").aura.params);
    EXPECT_TRUE(readEffect(R"({"effect":"enemy_atk_reduction"})").aura.params);

    // Clearing the derived part must not make the effects differ, so an effect built in code can
    // equal a loaded one.
    const CardEffect loaded = readEffect(R"({"effect":"aura_atk","value":1})");
    CardEffect built = loaded;
    built.aura = {};
    EXPECT_EQ(loaded, built);
    EXPECT_EQ(CardEffect::fromJson(loaded.toJson()).aura.params, loaded.aura.params);
}

}  // namespace
}  // namespace quorvane
