/*
 * Reads card animation settings from two JSON forms into the same records: a nested form with an
 * object per animation, and a flat one with texts such as attack_vfx. The keys present choose the
 * form, and the other form's animation entries are then ignored. Writing gives the nested form in
 * a fixed key order, whichever was read. Further tests cover the defaults, which malformed values
 * are passed over and which throw JsonFormatError, and the lookup of an attack by kind.
 */
#include "model/card_animation_config.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace quorvane {
namespace {

CardAnimationConfig configFrom(const char* text) {
    return CardAnimationConfig::fromJson(Json::parse(text));
}

TEST(CardAnimationConfigForm, TheKeysPresentChooseNestedOrFlat) {
    struct Case {
        const char* label;
        const char* json;
        bool typedAttack;  // whether "attack_vfx" (flat) came through
        bool hasSummon;
    };
    const Case cases[] = {
        {"flat texts", R"({"attack_vfx": "a", "summon_vfx": "s"})", true, true},
        {"a null nested key selects nested", R"({"summon": null, "attack_vfx": "a"})", false, false},
        {"a text projectile stays flat", R"({"projectile": "p", "attack_vfx": "a"})", true, false},
        {"an object impact selects nested", R"({"impact": {"vfx_id": "i"}, "attack_vfx": "a"})", false, false},
        {"only level_up, tether, per-kind and ability entries stay flat",
         R"({"level_up": {"vfx_id": "l"}, "tether": {"vfx_id": "t"}, "manifest_attacks": {"fire": {"vfx_id": "f"}},
             "ability": {"a": {"vfx_id": "x"}}, "attack_vfx": "a"})",
         true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        CardAnimationConfig config = configFrom(c.json);
        // attack_vfx is read in the flat form alone, so a missing attack record reveals that the
        // nested form was chosen.
        EXPECT_EQ(config.attack.has_value(), c.typedAttack);
        EXPECT_EQ(config.summon.has_value(), c.hasSummon);
        // The last row holds all of these entries, but they do not select the nested form, and the
        // flat form passes them over.
        EXPECT_FALSE(config.levelUp || config.tether);
        EXPECT_TRUE(config.manifestAttacks.empty());
        EXPECT_TRUE(config.abilities.empty());
    }
}

TEST(CardAnimationConfigForm, FlatTextsBuildRecordsWithTheirDefaults) {
    CardAnimationConfig config = configFrom(R"({"cast_vfx": "c", "cast_sfx": "cs", "projectile_vfx": "p",
        "impact_vfx": "i", "death_vfx": "d", "attack_vfx": null, "status_vfx": "st"})");
    // The text gives no numbers, so those in these records are defaults, such as a casting time of
    // 300 ms and a projectile speed of 500.
    EXPECT_EQ(config.casting, (CastingAnimation{"c", "cs", 300}));
    EXPECT_EQ(config.projectile, (ProjectileAnimation{"p", std::nullopt, 500.0, std::nullopt, false}));
    EXPECT_EQ(config.impact, (ImpactAnimation{"i", std::nullopt, false, std::nullopt, 0.3, 400}));
    EXPECT_EQ(config.death, (DeathAnimation{"d", std::nullopt, 500, std::nullopt}));
    // A null text counts as absent, so no record is built.
    EXPECT_FALSE(config.attack.has_value());
    EXPECT_FALSE(config.summon.has_value());
    EXPECT_EQ(config.statusVfx, "st");
}

TEST(CardAnimationConfigForm, NestedFormReadsEveryRecordAndSkipsNonObjects) {
    // An entry that is not an object is dropped without an error: the casting text, the "void"
    // number and the "skip" array produce no record. The "fire" attack survives and loses just its
    // projectile.
    CardAnimationConfig config = configFrom(R"({
        "casting": "ignored", "summon": {"vfx_id": "s", "spawn_delay_ms": 100},
        "attack": {"vfx_id": "a", "projectile": {"vfx_id": "arrow", "speed": 800, "arc_height": 20}},
        "death": {"vfx_id": "d", "corpse_vfx_id": "bones"}, "level_up": {"vfx_id": "l"},
        "manifest_attacks": {"fire": {"vfx_id": "f", "projectile": "not an object"}, "void": 3},
        "socket": {"vfx_id": "so"}, "passive": {"vfx_id": "pa", "loop": false}, "tether": {"vfx_id": "t"},
        "ability": {"heal": {"vfx_id": "h", "impact": {"vfx_id": "hi", "screen_shake": true}}, "skip": []}})");
    EXPECT_FALSE(config.casting.has_value());
    // The delay of 100 comes from the text, while 600 is the default duration.
    EXPECT_EQ(config.summon, (SummonAnimation{"s", std::nullopt, 600, 100}));
    ASSERT_TRUE(config.attack && config.attack->projectile);
    EXPECT_EQ(config.attack->projectile->speed, 800.0);
    EXPECT_EQ(config.attack->projectile->arcHeight, 20.0);
    EXPECT_EQ(config.death->corpseVfxId, "bones");
    EXPECT_EQ(config.levelUp->durationMs, 600);
    ASSERT_EQ(config.manifestAttacks.size(), 1u);
    EXPECT_FALSE(config.manifestAttacks.at("fire").projectile.has_value());
    EXPECT_FALSE(config.passive->loop);
    EXPECT_EQ(config.tether->staggerMs, 80);
    ASSERT_EQ(config.abilities.size(), 1u);
    EXPECT_EQ(config.abilities.at("heal").targets, "self");
    EXPECT_TRUE(config.abilities.at("heal").impact->screenShake);
}

TEST(CardAnimationConfigFlash, ColourTexts) {
    struct Case {
        const char* text;
        std::optional<std::uint32_t> colour;
    };
    // Six digits get full alpha: ff8800 becomes 0xFFFF8800. Eight are taken as they stand, alpha
    // first, and three give no colour.
    const Case cases[] = {
        {R"("#ff8800")", 0xFFFF8800}, {R"("80112233")", 0x80112233},
        {R"("#abc")", std::nullopt},  {R"("12#3456")", 0xFF123456},  // the first "#" goes wherever it stands
        {"12", std::nullopt},                                        // not a text
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The rows bring their own quotes, so that the last one can put a bare number into the
        // JSON.
        std::string json = std::string(R"({"impact": {"vfx_id": "i", "screen_flash": )") + c.text + "}}";
        EXPECT_EQ(configFrom(json.c_str()).impact->screenFlash, c.colour);
    }
}

TEST(CardAnimationConfigErrors, MalformedContentFailsTheRead) {
    // An animation object needs a text vfx_id, and 250.0 is refused as a duration although it is
    // whole. 18446744073709551615 is 2^64 - 1, too large for a signed 64-bit integer. "#gg0000"
    // has the right length but is not hexadecimal, so it throws, where "#abc" merely gives no
    // colour. The null summon in the ability row selects the nested form; with ability alone the
    // text would be read as flat and the bad targets value passed over.
    const char* cases[] = {
        R"({"attack": {"sfx_id": "s"}})",
        R"({"attack": {"vfx_id": 3}})",
        R"({"attack": {"vfx_id": "a", "sfx_id": 3}})",
        R"({"attack": {"vfx_id": "a", "duration_ms": 250.0}})",
        R"({"attack": {"vfx_id": "a", "duration_ms": 18446744073709551615}})",
        R"({"passive": {"vfx_id": "a", "loop": "yes"}})",
        R"({"attack": {"vfx_id": "a", "projectile": {"vfx_id": "p", "speed": "fast"}}})",
        R"({"impact": {"vfx_id": "i", "screen_flash": "#gg0000"}})",
        R"({"summon": null, "ability": {"x": {"vfx_id": "a", "targets": 1}}})",
        R"({"death": {"vfx_id": "d", "corpse_vfx_id": false}})",
        R"({"summon": {"vfx_id": "s"}, "status_vfx": 1})",
        R"({"attack_vfx": 1})",
        R"({"attack_vfx": "a", "attack_sfx": true})",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        EXPECT_THROW(configFrom(text), JsonFormatError);
    }
}

TEST(CardAnimationConfigJson, WritesTheNestedFormAndReadsBackEqual) {
    EXPECT_EQ(CardAnimationConfig::empty().toJson().dump(), "{}");
    // A null value and an empty object both read as the empty configuration.
    EXPECT_EQ(CardAnimationConfig::fromJson(Json()), CardAnimationConfig::empty());
    EXPECT_EQ(CardAnimationConfig::fromJson(Json::object()), CardAnimationConfig::empty());

    // Durations are written even when they are defaults, 400 and 250 here, while an absent sound
    // or flash is left out.
    CardAnimationConfig flat = configFrom(R"({"impact_vfx": "i", "attack_vfx": "a", "status_sfx": "s"})");
    EXPECT_EQ(
        flat.toJson().dump(),
        R"({"impact":{"vfx_id":"i","duration_ms":400},"attack":{"vfx_id":"a","duration_ms":250},"status_sfx":"s"})");
    EXPECT_EQ(CardAnimationConfig::fromJson(flat.toJson()), flat);

    // The ability stands first in this text and last in the output, which shows that the order of
    // writing does not come from the input.
    CardAnimationConfig nested = configFrom(R"({
        "ability": {"b": {"vfx_id": "b", "projectile": {"vfx_id": "p", "homing": true}}},
        "manifest_attacks": {"void": {"vfx_id": "v"}},
        "impact": {"vfx_id": "i", "screen_flash": "80112233", "screen_flash_intensity": 0.5, "sfx_id": "boom"},
        "passive": {"vfx_id": "pa"}, "tether": {"vfx_id": "t", "duration_ms": 9}})");
    EXPECT_EQ(
        nested.toJson().dump(),
        R"({"impact":{"vfx_id":"i","sfx_id":"boom","screen_flash":"#112233","screen_flash_intensity":0.5,)"
        R"("duration_ms":400},"manifest_attacks":{"void":{"vfx_id":"v","duration_ms":250}},)"
        R"("passive":{"vfx_id":"pa","loop":true},"tether":{"vfx_id":"t","duration_ms":9,"stagger_ms":80},)"
        R"("ability":{"b":{"vfx_id":"b","targets":"self","projectile":{"vfx_id":"p","speed":500.0,"homing":true},)"
        R"("duration_ms":400}}})");
    // The second comparison is made on text because the first write changes a value: 0x80112233
    // goes out as "#112233" and comes back as 0xFF112233. Writing again then gives the same text.
    CardAnimationConfig again = CardAnimationConfig::fromJson(nested.toJson());
    EXPECT_EQ(again.impact->screenFlash, 0xFF112233u);  // the alpha is not written
    EXPECT_EQ(again.toJson().dump(), nested.toJson().dump());
}

TEST(CardAnimationConfigQueries, PerKindAttackFallsBackToTheGeneralOne) {
    // The null summon is there to choose the nested form, since manifest_attacks alone would be
    // read as flat and dropped.
    CardAnimationConfig perKindOnly = configFrom(R"({"summon": null, "manifest_attacks": {"fire": {"vfx_id": "f"}}})");
    EXPECT_EQ(perKindOnly.getAttackForManifest("fire")->vfxId, "f");
    // With no "void" entry and no general attack to fall back on, the lookup gives nothing.
    EXPECT_FALSE(perKindOnly.getAttackForManifest("void").has_value());

    CardAnimationConfig both =
        configFrom(R"({"attack": {"vfx_id": "a"}, "manifest_attacks": {"fire": {"vfx_id": "f"}}})");
    EXPECT_EQ(both.getAttackForManifest("void")->vfxId, "a");
    // Without a kind the general attack applies, even though a "fire" entry exists.
    EXPECT_EQ(both.getAttackForManifest(std::nullopt)->vfxId, "a");
}

}  // namespace
}  // namespace quorvane
