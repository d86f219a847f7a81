/*
 * Covers CardStats, which is read from JSON and then answers questions worked out from its raw
 * fields: values per kind, attack setup, level gains and terrain. Each test builds small stats
 * with only the fields that matter, hp being the one that is always given. The last test fixes the
 * defaults, the number of written keys and the round trip.
 */
#include "model/card_stats.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace quorvane {
namespace {

CardStats statsFrom(const char* text) {
    return CardStats::fromJson(Json::parse(text));
}

using IntMap = tsl::ordered_map<std::string, int>;
using RealMap = tsl::ordered_map<std::string, double>;

TEST(CardStatsPerKind, MapsHoldOnlyPositiveValuesInKindOrder) {
    // Poison is given before fire, yet fire must come first: tsl::ordered_map equality depends on
    // order, so the fixed kind order is tested too. Slash at 0 and stab at -1 drop out of the
    // attack map. Weapon effectiveness is read as an int, so 1.9 becomes 1 and is reported as 1.0.
    CardStats stats = statsFrom(R"({"hp": 5, "poisonAtk": 2, "slashAtk": 0, "fireAtk": 3, "stabAtk": -1,
                                    "voidDef": 4, "slashDef": 1, "healingEffectiveness": 2,
                                    "weaponEffectiveness": 1.9, "fireEffectiveness": 0})");
    EXPECT_EQ(stats.manifestAtk(), (IntMap{{"fire", 3}, {"poison", 2}}));
    EXPECT_EQ(stats.manifestDef(), (IntMap{{"slash", 1}, {"void", 4}}));
    EXPECT_EQ(stats.effectiveness(), (RealMap{{"healing", 2.0}, {"weapon", 1.0}}));

    CardStats plain = statsFrom(R"({"hp": 5, "atk": 3})");
    EXPECT_TRUE(plain.manifestAtk().empty());
    EXPECT_TRUE(plain.effectiveness().empty());
}

TEST(CardStatsAttacks, ConfiguredOrInferredAttackConfigurations) {
    struct Case {
        const char* label;
        const char* stats;
        const char* kind;
        std::optional<ManifestAttackConfig> expected;
    };
    // A configured entry is used as it is, even for a kind outside the basic list, and attackRange
    // 3 does not flow into it: its range stays at the default 1. Otherwise a basic kind gets an
    // inferred entry, whose flag is true for range 3 or for a projectile at range 1. The
    // projectile type is preferred to the melee type when projectiles are used, and the kind's own
    // name fills in when neither is set. Attack points alone, as in the last row, give nothing.
    const Case cases[] = {
        {"ranged basic kind", R"({"hp": 1, "basicAttackManifests": ["fire"], "attackRange": 3})", "fire",
         ManifestAttackConfig{3, true, "fire", std::nullopt}},
        {"melee basic kind", R"({"hp": 1, "basicAttackManifests": ["fire"]})", "fire",
         ManifestAttackConfig{1, false, "fire", std::nullopt}},
        {"projectile type", R"({"hp": 1, "basicAttackManifests": ["stab"], "uses_projectile": true,
                               "projectile_attack_type": "arrow", "melee_attack_type": "stab"})",
         "stab", ManifestAttackConfig{1, true, "arrow", std::nullopt}},
        {"melee type", R"({"hp": 1, "basicAttackManifests": ["crush"], "melee_attack_type": "melee_strike"})", "crush",
         ManifestAttackConfig{1, false, "melee_strike", std::nullopt}},
        {"configured wins", R"({"hp": 1, "basicAttackManifests": ["fire"], "attackRange": 3,
                               "manifestAttackConfigs": {"fire": {"gfx_type": "flame", "sound_type": "roar"}}})",
         "fire", ManifestAttackConfig{1, false, "flame", "roar"}},
        {"configured but not basic", R"({"hp": 1, "manifestAttackConfigs": {"void": {"gfx_type": "rift"}}})", "void",
         ManifestAttackConfig{1, false, "rift", std::nullopt}},
        {"neither configured nor basic", R"({"hp": 1, "atk": 4, "fireAtk": 2})", "fire", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(statsFrom(c.stats).getAttackConfig(c.kind), c.expected);
    }
}

TEST(CardStatsAttacks, AttackEffectIdFollowsTheAttackStyle) {
    // The id is attack_ plus the type of the style in use. Without a type, melee falls back to
    // slash and projectiles to generic.
    EXPECT_EQ(statsFrom(R"({"hp": 1})").effectiveAttackVfxId(), "attack_slash");
    EXPECT_EQ(statsFrom(R"({"hp": 1, "melee_attack_type": "crush"})").effectiveAttackVfxId(), "attack_crush");
    EXPECT_EQ(statsFrom(R"({"hp": 1, "uses_projectile": true})").effectiveAttackVfxId(), "attack_generic");
    EXPECT_EQ(statsFrom(R"({"hp": 1, "uses_projectile": true, "projectile_attack_type": "magic_bolt"})")
                  .effectiveAttackVfxId(),
              "attack_magic_bolt");
}

TEST(CardStatsLevels, OnlyChampionsGainLevels) {
    // The need grows with the level: 20 at level 2, against 10 when no level is given. Units that
    // are not heroes get 0 and no gains, even with a level set.
    CardStats hero = statsFrom(R"({"hp": 20, "isHeroUnit": true, "level": 2})");
    EXPECT_EQ(hero.expToLevel(), 20);
    EXPECT_EQ(hero.getGainsForLevel(), (IntMap{{"atk", 1}, {"def", 1}, {"hp", 2}}));
    EXPECT_EQ(statsFrom(R"({"hp": 20, "isHeroUnit": true})").expToLevel(), 10);  // no level reads as 1
    CardStats plain = statsFrom(R"({"hp": 20, "level": 3})");
    EXPECT_EQ(plain.expToLevel(), 0);
    EXPECT_FALSE(plain.getGainsForLevel().has_value());
}

TEST(CardStatsTerrain, StructuresBlockVisionUnlessTheySayOtherwise) {
    EXPECT_TRUE(statsFrom(R"({"hp": 1, "is_structure": true})").structureBlocksVision());
    EXPECT_FALSE(statsFrom(R"({"hp": 1, "is_structure": true, "blocksVision": false})").structureBlocksVision());
    // The flag has no effect on its own, as a unit that is no structure never blocks vision.
    EXPECT_FALSE(statsFrom(R"({"hp": 1, "blocksVision": true})").structureBlocksVision());

    EXPECT_TRUE(statsFrom(R"({"hp": 1, "movementTerrain": ["water"]})").hasWaterMovement());
    // A list that is present but empty grants no movement on water.
    EXPECT_FALSE(statsFrom(R"({"hp": 1, "movementTerrain": []})").hasWaterMovement());
    EXPECT_TRUE(statsFrom(R"({"hp": 1, "placementTerrain": ["river"]})").hasPlacementTerrain());
    EXPECT_FALSE(statsFrom(R"({"hp": 1})").hasPlacementTerrain());
}

TEST(CardStatsJson, DefaultsAndKeyCount) {
    CardStats stats = statsFrom(R"({"hp": 3})");
    EXPECT_EQ(stats.width, 1);
    EXPECT_EQ(stats.height, 1);
    EXPECT_TRUE(stats.basicAttackManifests.empty());
    EXPECT_FALSE(stats.blocksVision.has_value());
    Json written = stats.toJson();
    // Unset fields are written as well, so the count is the same for any stats; a new field in
    // toJson must raise it.
    EXPECT_EQ(written.size(), 66u);
    EXPECT_EQ(written.begin().key(), "atk");
    EXPECT_EQ((--written.end()).key(), "gold_on_kill");
    EXPECT_EQ(CardStats::fromJson(written), stats);

    // The height is truncated before its limit is checked, so 15.9 becomes 15 and passes.
    CardStats widest = statsFrom(R"({"hp": 3, "width": 15, "height": 15.9})");
    EXPECT_EQ(widest.width, 15);
    EXPECT_EQ(widest.height, 15);
}

}  // namespace
}  // namespace quorvane
