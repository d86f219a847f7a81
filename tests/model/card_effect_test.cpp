/*
 * Checks how a CardEffect is read from JSON, queried and written back. Nearly every test builds
 * its effect through one helper that lays extra keys over a small valid effect, so a test states
 * just the fields it is about. The groups cover the JSON round trip, the conversion of trigger and
 * effect texts into ids, the lookups that pick a value or filter entry, and the defaults of nested
 * parts such as visuals, sound and cost.
 */
#include "model/card_effect.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace quorvane {
namespace {

// Lays the keys of `extra` over a valid base object. A key that is already there is replaced, so a
// case can also swap the trigger or effect itself; `extra` has to be a JSON object, as the loop
// uses its keys.
CardEffect effectFrom(const std::string& extra) {
    Json object = Json::parse(R"({"trigger": "on_play", "effect": "draw_cards"})");
    Json more = Json::parse(extra);
    for (const auto& [key, value] : more.items())
        object[key] = value;
    return CardEffect::fromJson(object);
}

TEST(CardEffectJson, MinimalEffectTakesDefaults) {
    CardEffect effect = effectFrom("{}");
    EXPECT_EQ(effect.description, "");
    EXPECT_FALSE(effect.overheal);
    EXPECT_FALSE(effect.target || effect.value || effect.intValue || effect.valueMap || effect.statMods ||
                 effect.chainedEffects || effect.tags);
    Json written = effect.toJson();
    // The writer emits a key for unset fields too, so even the smallest effect has 34. A field
    // added to or dropped from toJson must change this number, and a new last field must change
    // the key checked below.
    EXPECT_EQ(written.size(), 34u);
    EXPECT_EQ(written.begin().key(), "trigger");
    EXPECT_EQ((--written.end()).key(), "stat");
}

TEST(CardEffectJson, ChainedEffectsNestToAnyDepthAndWriteBackUnchanged) {
    CardEffect effect = effectFrom(R"({"chained_effects": [{"trigger": "a", "effect": "b", "chained_effects": [
        {"trigger": "c", "effect": "d", "chained_effects": [{"trigger": "e", "effect": "f", "value": [1, "x"]}]}]}]})");
    // Each `*` opens an optional list and each `[0]` takes its one entry: from the outer effect to
    // a/b, then c/d, then e/f.
    const CardEffect& deepest = (*(*(*effect.chainedEffects)[0].chainedEffects)[0].chainedEffects)[0];
    EXPECT_EQ(deepest.effect, "f");
    Json written = effect.toJson();
    CardEffect again = CardEffect::fromJson(written);
    EXPECT_EQ(again, effect);
    // The text comparison adds what value equality leaves open: key order and whether a number is
    // an integer or a real, down to the mixed list [1, "x"].
    EXPECT_EQ(again.toJson().dump(), written.dump());
}

TEST(CardEffectJson, TriggerAndEffectIdAreReadIntoValuesAndUnknownTextsAreKept) {
    struct Case {
        const char* trigger;
        const char* effect;
        EffectTrigger triggerId;
        EffectId effectId;
    };
    // Matching is exact, so On_Play with capitals becomes unknown although on_play is known. The
    // id and the text are separate results: an unknown id still leaves the original text to be
    // written back, and an empty effect text is accepted as unknown rather than refused.
    const Case cases[] = {
        {"on_play", "draw_cards", EffectTrigger::onPlay, EffectId::drawCards},
        {"onSummon", "damage", EffectTrigger::trapOnSummon, EffectId::damage},
        {"On_Play", "Deal_Damage", EffectTrigger::unknown, EffectId::unknown},
        {"on_sneeze", "", EffectTrigger::unknown, EffectId::unknown},
    };
    for (const Case& c : cases) {
        // The texts are pasted between JSON quotes without escaping, so a new case must not hold a
        // quote or a backslash.
        const CardEffect effect =
            effectFrom(std::string(R"({"trigger": ")") + c.trigger + R"(", "effect": ")" + c.effect + R"("})");
        EXPECT_EQ(effect.trigger.id(), c.triggerId) << c.trigger;
        EXPECT_EQ(effect.effect.id(), c.effectId) << c.effect;
        EXPECT_EQ(effect.toJson()["trigger"], c.trigger);
        EXPECT_EQ(effect.toJson()["effect"], c.effect);
    }
    // Setting a text reads its value again.
    CardEffect changed = effectFrom("{}");
    // One assignment takes a literal and the other a std::string, so both forms have to refresh
    // the id along with the text.
    changed.effect = "heal";
    changed.trigger = std::string("teleport");
    EXPECT_EQ(changed.effect.id(), EffectId::heal);
    EXPECT_EQ(changed.trigger.id(), EffectTrigger::unknown);
    EXPECT_EQ(changed.trigger, "teleport");
}

TEST(CardEffectValues, EffectiveIntValueReadsIntegersAndIntegerTexts) {
    struct Case {
        const char* json;
        std::optional<int> expected;
    };
    // A text counts only if all of it is one int with at most one sign: "+7" gives 7, while " 3",
    // "3.5" and "+-3" give nothing, as does 99999999999, which is beyond a 32-bit int. A real in
    // `value` is refused even when whole (3.0), yet `int_value` is truncated on reading, so 2.9
    // gives 2. When both are present, `int_value` wins.
    const Case cases[] = {
        {R"({"value": 3})", 3},
        {R"({"value": -4})", -4},
        {R"({"value": "3"})", 3},
        {R"({"value": "-12"})", -12},
        {R"({"value": "+7"})", 7},
        {R"({"value": "three"})", std::nullopt},
        {R"({"value": "3.5"})", std::nullopt},
        {R"({"value": " 3"})", std::nullopt},
        {R"({"value": "+-3"})", std::nullopt},
        {R"({"value": "99999999999"})", std::nullopt},
        {R"({"value": 3.0})", std::nullopt},
        {R"({"value": true})", std::nullopt},
        {R"({"value": [3]})", std::nullopt},
        {R"({"value": {"n": 3}})", std::nullopt},
        {R"({})", std::nullopt},
        {R"({"int_value": 2, "value": 5})", 2},
        {R"({"int_value": 2.9})", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(effectFrom(c.json).effectiveIntValue(), c.expected);
    }
}

TEST(CardEffectValues, EffectiveValueTakesTheFirstPresentField) {
    // All three sources are present here, so the 0 shows that int_value comes before value_map and
    // value.
    EffectValue fromInt = effectFrom(R"({"int_value": 0, "value_map": {"a": 1}, "value": 9})").effectiveValue();
    ASSERT_TRUE(std::holds_alternative<Json>(fromInt));
    EXPECT_EQ(std::get<Json>(fromInt).dump(), "0");  // presence decides, not truth

    EffectValue fromMap = effectFrom(R"({"value_map": {"materials": ["wood"]}, "value": 9})").effectiveValue();
    EXPECT_EQ(std::get<Json>(fromMap).dump(), R"({"materials":["wood"]})");

    // Stat mods come back as their own type instead of JSON, so callers must ask the variant which
    // alternative it holds. An effect with none of the fields gives monostate, as the last check
    // shows.
    EffectValue fromMods = effectFrom(R"({"stat_mods": {"stat_changes": {"atk": 2}}, "value": 9})").effectiveValue();
    ASSERT_TRUE(std::holds_alternative<StatModTemplate>(fromMods));
    EXPECT_EQ(std::get<StatModTemplate>(fromMods).statChanges.at("atk"), 2);

    EXPECT_EQ(std::get<Json>(effectFrom(R"({"value": "x"})").effectiveValue()).dump(), R"("x")");
    EXPECT_TRUE(std::holds_alternative<std::monostate>(effectFrom("{}").effectiveValue()));
}

TEST(CardEffectValues, TargetFilterAnswersOnlyForWellFormedEntries) {
    using Kinds = std::vector<std::string>;
    // A filter entry of the wrong JSON type is treated as absent and raises no error: the plain
    // text "fire" is not taken as a list of one, and the text "true" does not count as the flag.
    EXPECT_EQ(effectFrom(R"({"target_filter": {"require_manifest": ["fire", "void"]}})").filterRequiredManifests(),
              (Kinds{"fire", "void"}));
    EXPECT_EQ(effectFrom(R"({"target_filter": {"require_manifest": "fire"}})").filterRequiredManifests(), Kinds{});
    EXPECT_EQ(effectFrom("{}").filterRequiredManifests(), Kinds{});
    EXPECT_TRUE(effectFrom(R"({"target_filter": {"exclude_structures": true}})").filterExcludesStructures());
    EXPECT_FALSE(effectFrom(R"({"target_filter": {"exclude_structures": "true"}})").filterExcludesStructures());
    EXPECT_FALSE(effectFrom("{}").filterExcludesStructures());
}

TEST(CardEffectParts, OptionalPartsTakeTheirDefaults) {
    // Each part carries little more than its required keys, so the values checked below come from
    // the readers' defaults. The last part is an empty object and must still read as present.
    CardEffect effect = effectFrom(R"({"stat_mods": {"stat_changes": {"atk": 2}},
                                       "vfx": {"vfx_id": "x", "duration_ms": 400},
                                       "sfx": {"sfx_id": "s"},
                                       "projectile": {"type": "arrow"},
                                       "cost_config": {"type": "pay_flow"},
                                       "effect_condition": {"type": "turn_interval"},
                                       "abilityVfxConfig": {}})");
    EXPECT_EQ(effect.statMods->durationType, "turn_based");
    EXPECT_EQ(effect.statMods->stackType, "replace");
    EXPECT_FALSE(effect.statMods->stackable);
    EXPECT_EQ(effect.vfx->spawnPoint, "target");
    EXPECT_EQ(effect.vfx->scale, 1.0);
    EXPECT_EQ(effect.vfx->delayMs, 0);
    EXPECT_EQ(effect.sfx->volume, 0.8);
    EXPECT_TRUE(effect.sfx->positional);
    EXPECT_EQ(effect.projectile->travelSpeed, 1000);
    EXPECT_EQ(effect.projectile->rotation, "face_direction");
    EXPECT_EQ(effect.costConfig->amount, 1);
    EXPECT_TRUE(effect.costConfig->isCost);
    EXPECT_TRUE(effect.effectCondition->params.is_object() && effect.effectCondition->params.empty());
    EXPECT_EQ(effect.abilityVfxConfig->toVfxConfigMap().dump(), R"({"useProjectile":false})");
}

TEST(CardEffectParts, AbilityVisualsMapHoldsOnlyTheSetFields) {
    // The input order differs from the expected one, which shows that the writer sets the order.
    // Scale comes out as 2.0 because it is held as a real, and fields left unset get no key at
    // all, unlike the nulls written by CardEffect::toJson.
    AbilityVFXConfig vfx = AbilityVFXConfig::fromJson(
        Json::parse(R"({"colorTint": "#fff", "targetEffectId": "heal_glow", "scale": 2, "useProjectile": true})"));
    EXPECT_EQ(vfx.toVfxConfigMap().dump(),
              R"({"targetEffectId":"heal_glow","useProjectile":true,"scale":2.0,"colorTint":"#fff"})");
}

}  // namespace
}  // namespace quorvane
