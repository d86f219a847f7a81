/*
 * Exercises CardModel from its JSON form up to the questions that play rules ask of a card. The
 * first half starts from fixture files: a full card is written and read again, and a minimal one
 * is damaged in one place at a time to see which key the error names. The second half builds small
 * cards from inline JSON and checks kinds, targeting, suits, attack kinds and visual lookups. In
 * both halves a card is made by a read from JSON, so each query is tested on what the reader
 * really produces.
 */
#include "model/card_model.h"

#include <fstream>
#include <functional>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include "build_paths.h"

namespace quorvane {
namespace {

// Loads one card file from the cards folder of the test data as a single text and parses it. The
// file name is handed to the parser together with the text.
Json fixture(const std::string& name) {
    std::ifstream in(std::string(QUORVANE_TEST_DATA_DIR) + "/cards/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return json::parse(text.str(), name);
}

// The minimal valid card with `change` applied to its JSON.
Json spellWith(const std::function<void(Json&)>& change) {
    // The fixture is read anew on each call, so a change made for one case can't leak into the
    // next.
    Json object = fixture("minimal_spell.json");
    change(object);
    return object;
}

// Reads the card just for its failure and returns the path of the key that the error carries. Only
// JsonFormatError is caught; another exception type would escape and fail the test instead of
// passing as a format error.
std::string errorKeyOf(const Json& object) {
    try {
        CardModel::fromJson(object);
    } catch (const JsonFormatError& error) {
        return error.key();
    }
    // Returned when nothing was thrown. The text can't be mistaken for a key in the table, so a
    // bad card that is accepted shows up as a plain mismatch.
    return "<read succeeded>";
}

TEST(CardModelJson, WritesAllKeysInOrderAndReadsBackTheSameCard) {
    CardModel card = CardModel::fromJson(fixture("full_unit.json"));
    Json written = card.toJson();

    // The keys are gathered in the order the object yields them, so the comparison below checks
    // order as well as presence. This relies on Json keeping insertion order.
    std::vector<std::string> keys;
    for (const auto& item : written.items())
        keys.push_back(item.key());
    // A key that is added, removed or moved in CardModel::toJson has to change here too.
    const std::vector<std::string> expected{"id",
                                            "name",
                                            "type",
                                            "subtype",
                                            "unit_subtypes",
                                            "karma",
                                            "cost",
                                            "rarity",
                                            "suit",
                                            "stats",
                                            "effects",
                                            "description",
                                            "flavor_text",
                                            "artist",
                                            "card_number",
                                            "is_major_arcana",
                                            "special_condition",
                                            "lore",
                                            "strategy_notes",
                                            "deck_limit",
                                            "is_starting_unit",
                                            "ai_tags",
                                            "vfx_config",
                                            "art",
                                            "socket_config",
                                            "item_config",
                                            "cast_cost",
                                            "material",
                                            "basicAttackManifests",
                                            "trap_config"};
    EXPECT_EQ(keys, expected);
    // An absent value is written as null, not left out, so the list of keys stays the same from
    // card to card.
    EXPECT_TRUE(written["lore"].is_null());
    EXPECT_TRUE(written["trap_config"].is_null());

    CardModel again = CardModel::fromJson(written);
    // The text form tells integers from reals (2 from 2.0), which JSON value equality does not.
    EXPECT_EQ(again.toJson().dump(), written.dump());
    // The text comparison above already covers the whole card; these narrow a failure down to the
    // part that differs and exercise the equality operators of the parts.
    EXPECT_EQ(again.stats, card.stats);
    EXPECT_EQ(again.effects, card.effects);
    EXPECT_EQ(again.aiTags, card.aiTags);
    EXPECT_EQ(again.castCost, card.castCost);
    EXPECT_EQ(again.vfxConfig, card.vfxConfig);
}

TEST(CardModelJson, NumbersKeepTheirKindsWhenWritten) {
    CardModel card = CardModel::fromJson(fixture("full_unit.json"));
    Json written = card.toJson();
    const Json& effect = written["effects"][0];
    // Truncation happens once, on reading, so what is written is the integer that the card really
    // holds. Fields held as reals print with a decimal point, even for whole numbers such as 1.0.
    EXPECT_EQ(effect["cost_config"]["amount"].dump(), "2");  // integer read from 2.5
    EXPECT_EQ(effect["vfx"]["scale"].dump(), "1.0");         // real default
    EXPECT_EQ(effect["vfx"]["custom_position"].dump(), R"({"x":1.0,"y":0.5})");
    EXPECT_EQ(effect["value"].dump(), "2");                          // carried as read
    EXPECT_EQ(written["stats"]["weaponEffectiveness"].dump(), "1");  // integer read from 1.9
}

TEST(CardModelJson, OmittedOptionalKeysTakeTheirDefaults) {
    // The fixture leaves out the optional keys, so absent stats and lore must stay empty optionals
    // and not turn into objects or texts with default content.
    CardModel card = CardModel::fromJson(fixture("minimal_spell.json"));
    EXPECT_FALSE(card.stats.has_value());
    EXPECT_TRUE(card.effects.empty());
    EXPECT_FALSE(card.lore.has_value());
    Json written = card.toJson();
    EXPECT_TRUE(written["lore"].is_null());
    // The written form holds explicit nulls where the fixture had no key, so this also proves that
    // null reads the same as a missing key for optional fields.
    EXPECT_EQ(CardModel::fromJson(written).toJson().dump(), written.dump());
}

TEST(CardModelJson, IntegersAcceptRealsAndTruncateTowardZero) {
    // The negative case separates truncation from rounding down: -2.9 gives -2, where a floor
    // would give -3. The rule reaches nested objects too, as 12.7 for hp becomes 12.
    EXPECT_EQ(CardModel::fromJson(spellWith([](Json& o) { o["cost"] = 2.9; })).cost, 2);
    EXPECT_EQ(CardModel::fromJson(spellWith([](Json& o) { o["cost"] = -2.9; })).cost, -2);
    EXPECT_EQ(CardModel::fromJson(spellWith([](Json& o) { o["stats"] = {{"hp", 12.7}}; })).stats->hp, 12);
}

// Each case damages a valid card in one place, so the reported key can come from that change
// alone. Paths are built from the card downwards, with a dot before a member and a zero-based
// index in brackets for a list entry, as in effects[0].vfx.duration_ms.
TEST(CardModelJson, BadInputFailsTheWholeReadNamingTheKey) {
    struct Case {
        const char* label;
        std::function<void(Json&)> change;
        const char* key;
    };
    // The early rows cover missing, null and wrongly typed members at the top level; later ones go
    // into nested parts, where the path must name each level. 4294967296 is 2 to the power 32,
    // which a 32-bit int can't hold and a careless cast would turn into 0.
    const Case cases[] = {
        {"missing id", [](Json& o) { o.erase("id"); }, "id"},
        {"missing name", [](Json& o) { o.erase("name"); }, "name"},
        {"missing type", [](Json& o) { o.erase("type"); }, "type"},
        {"missing karma", [](Json& o) { o.erase("karma"); }, "karma"},
        {"null cost", [](Json& o) { o["cost"] = nullptr; }, "cost"},
        {"missing rarity", [](Json& o) { o.erase("rarity"); }, "rarity"},
        {"missing effects", [](Json& o) { o.erase("effects"); }, "effects"},
        {"missing description", [](Json& o) { o.erase("description"); }, "description"},
        {"missing card number", [](Json& o) { o.erase("card_number"); }, "card_number"},
        {"text cost", [](Json& o) { o["cost"] = "2"; }, "cost"},
        {"real too large for an integer", [](Json& o) { o["cost"] = 1e300; }, "cost"},
        {"integer too large", [](Json& o) { o["deck_limit"] = 4294967296LL; }, "deck_limit"},
        {"number suit", [](Json& o) { o["suit"] = 3; }, "suit"},
        {"text flag", [](Json& o) { o["is_major_arcana"] = "yes"; }, "is_major_arcana"},
        {"number in a text list",
         [](Json& o) {
             // The braces build the list ["a", 1], since its entries are not key and value pairs.
             // The first entry is good, so the error has to carry index 1.
             o["strategy_notes"] = {"a", 1};
         },
         "strategy_notes[1]"},
        {"text where an object goes", [](Json& o) { o["special_condition"] = "x"; }, "special_condition"},
        {"effects not a list", [](Json& o) { o["effects"] = Json::object(); }, "effects"},
        {"stats without hp",
         [](Json& o) {
             // Stats are optional as a whole, but once the object is there, hp is required.
             o["stats"] = {{"atk", 1}};
         },
         "stats.hp"},
        {"stats hp beyond range",
         [](Json& o) {
             // Reals are accepted for hp, so the refusal comes from the range alone: -1e12 is far
             // below the smallest int.
             o["stats"] = {{"hp", -1e12}};
         },
         "stats.hp"},
        // A unit must fit on the board.
        {"stats width 0",
         [](Json& o) {
             // Zero is the nearest value below the smallest legal width, which is the default of
             // 1.
             o["stats"] = {{"hp", 3}, {"width", 0}};
         },
         "stats.width"},
        {"stats width 100000",
         [](Json& o) {
             o["stats"] = {{"hp", 3}, {"width", 100000}};
         },
         "stats.width"},
        {"stats height beyond the board",
         [](Json& o) {
             // The first height past the limit; 15 is still accepted.
             o["stats"] = {{"hp", 3}, {"height", 16}};
         },
         "stats.height"},
        {"stats height negative",
         [](Json& o) {
             o["stats"] = {{"hp", 3}, {"height", -1}};
         },
         "stats.height"},
        // Numbers that the rules read from an effect's free values must fit an int.
        {"effect value beyond an int",
         [](Json& o) { o["effects"] = Json::parse(R"([{"trigger": "a", "effect": "b", "value": 99999999999}])"); },
         "effects[0].value"},
        {"buff value beyond an int",
         [](Json& o) { o["effects"] = Json::parse(R"([{"trigger": "a", "effect": "b", "value": {"atk": 1e300}}])"); },
         "effects[0].value.atk"},
        {"radius beyond an int",
         [](Json& o) { o["effects"] = Json::parse(R"([{"trigger": "a", "effect": "b", "radius": -3000000000}])"); },
         "effects[0].radius"},
        {"conditional value beyond an int",
         [](Json& o) {
             // 18446744073709551615 is the largest unsigned 64-bit number. Converted to a signed
             // type without a check it would become -1 and pass as a small int, so the range check
             // has to treat unsigned values separately. The 1 before it is fine, hence index 1 in
             // the path, and the condition shows that the check goes down through objects and
             // lists.
             o["effects"] = Json::parse(R"([{"trigger": "a", "effect": "b", "conditional_values": [
                 {"condition": {"min": [1, 18446744073709551615]}, "value": 1}]}])");
         },
         "effects[0].conditional_values[0].condition.min[1]"},
        {"attack config without gfx type",
         [](Json& o) { o["stats"] = Json::parse(R"({"hp": 3, "manifestAttackConfigs": {"fire": {"range": 2}}})"); },
         "stats.manifestAttackConfigs.fire.gfx_type"},
        {"effect without id",
         [](Json& o) {
             // The first effect is valid, so the index must follow the failing entry instead of
             // staying at 0.
             o["effects"] = Json::parse(R"([{"trigger": "on_play", "effect": "x"}, {"trigger": "on_play"}])");
         },
         "effects[1].effect"},
        {"invalid chained effect",
         [](Json& o) {
             // Three effects sit inside each other and just the innermost lacks its trigger. Each
             // level has to put its own key and index in front of the path for the full name to
             // come out.
             o["effects"] = Json::parse(
                 R"([{"trigger": "a", "effect": "b", "chained_effects": [{"trigger": "c", "effect": "d",
                     "chained_effects": [{"effect": "e"}]}]}])");
         },
         "effects[0].chained_effects[0].chained_effects[0].trigger"},
        {"real stat change",
         [](Json& o) {
             // Stat changes are stricter than costs: 1.0 is refused although it is whole, while a
             // cost of 2.9 is truncated to 2.
             o["effects"] =
                 Json::parse(R"([{"trigger": "a", "effect": "b", "stat_mods": {"stat_changes": {"atk": 1.0}}}])");
         },
         "effects[0].stat_mods.stat_changes.atk"},
        {"stat mods without changes",
         [](Json& o) { o["effects"] = Json::parse(R"([{"trigger": "a", "effect": "b", "stat_mods": {}}])"); },
         "effects[0].stat_mods.stat_changes"},
        {"vfx without duration",
         [](Json& o) { o["effects"] = Json::parse(R"([{"trigger": "a", "effect": "b", "vfx": {"vfx_id": "x"}}])"); },
         "effects[0].vfx.duration_ms"},
        {"custom position with a text",
         [](Json& o) {
             // Everything vfx requires is present, so the text "1" is what fails: number texts are
             // not converted for a position.
             o["effects"] = Json::parse(
                 R"([{"trigger": "a", "effect": "b", "vfx": {"vfx_id": "x", "duration_ms": 1, "custom_position": {"x": "1"}}}])");
         },
         "effects[0].vfx.custom_position.x"},
        {"projectile without type",
         [](Json& o) { o["effects"] = Json::parse(R"([{"trigger": "a", "effect": "b", "projectile": {}}])"); },
         "effects[0].projectile.type"},
        {"cast cost without type",
         [](Json& o) {
             // A single key and value pair in braces makes an object, here {"count": 1}. A count
             // without a type doesn't say what has to be paid.
             o["cast_cost"] = {{"count", 1}};
         },
         "cast_cost.type"},
        {"ai tags with a number synergy",
         [](Json& o) {
             // The inner braces give the list ["x", 3], so the error must point at the entry and
             // not just at synergies.
             o["ai_tags"] = {{"synergies", {"x", 3}}};
         },
         "ai_tags.synergies[1]"},
        {"art without path",
         [](Json& o) {
             // The flag alone is no artwork; once an art object is given, its path is required.
             o["art"] = {{"isTemp", true}};
         },
         "art.imagePath"},
        {"trap triggers not a list",
         [](Json& o) {
             // A single trigger written as a text is not taken as a list of one.
             o["trap_config"] = {{"triggers", "onSummon"}};
         },
         "trap_config.triggers"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // errorKeyOf returns a value in every case, so the loop goes on after a mismatch and one
        // run can report all the failing rows, each under its label.
        EXPECT_EQ(errorKeyOf(spellWith(c.change)), c.key);
    }
}

TEST(CardModelJson, SharedReadsAreDistinctCards) {
    Json object = fixture("minimal_spell.json");
    auto first = CardModel::sharedFromJson(object);
    auto second = CardModel::sharedFromJson(object);
    // This compares pointers: reading the same JSON twice must give two objects, not one shared by
    // id, while the next line shows that their content agrees.
    EXPECT_NE(first, second);
    EXPECT_EQ(first->id, second->id);
}

}  // namespace
}  // namespace quorvane

namespace quorvane {
namespace {

// Builds a card from a complete inline spell, with the keys of `extraJson` laid on top. Replaced
// keys, such as type or effects, take the new value whole; nothing is merged inside them. The
// result still goes through the full read, so an invalid extra throws here.
CardModel cardFrom(const char* extraJson) {
    Json object = Json::parse(R"({"id": "c", "name": "C", "type": "spell", "karma": "neutral", "cost": 1,
                                  "rarity": "common", "effects": [], "description": "", "card_number": "1"})");
    Json extra = Json::parse(extraJson);
    for (const auto& [key, value] : extra.items())
        object[key] = value;
    return CardModel::fromJson(object);
}

TEST(CardModelKinds, PredicatesFollowTypeRarityAndStats) {
    struct Case {
        const char* json;
        bool unit, item, equipment, socket, trap, relic, token;
    };
    // Kinds can overlap or be absent. A major arcana card counts as a unit only if it also has
    // stats, and stats without the flag don't make a spell a unit. Equipment is an item as well,
    // but a possessed item is not equipment. Token follows the rarity and not the type, so a unit
    // can be a token while a card of type token is not.
    const Case cases[] = {
        {R"({"type": "unit"})", true, false, false, false, false, false, false},
        {R"({"type": "spell", "is_major_arcana": true, "stats": {"hp": 5}})", true, false, false, false, false, false,
         false},
        {R"({"type": "spell", "is_major_arcana": true})", false, false, false, false, false, false, false},
        {R"({"type": "spell", "is_major_arcana": false, "stats": {"hp": 5}})", false, false, false, false, false, false,
         false},
        {R"({"type": "item"})", false, true, false, false, false, false, false},
        {R"({"type": "equipment", "item_config": {}})", false, true, true, false, false, false, false},
        {R"({"type": "item", "item_config": {"possessed": true}})", false, true, false, false, false, false, false},
        {R"({"type": "socket"})", false, false, false, true, false, false, false},
        {R"({"type": "lumenar_socket"})", false, false, false, true, false, false, false},
        {R"({"type": "trap"})", false, false, false, false, true, false, false},
        {R"({"type": "relic"})", false, false, false, false, false, true, false},
        {R"({"type": "unit", "rarity": "token"})", true, false, false, false, false, false, true},
        {R"({"type": "token", "rarity": "common"})", false, false, false, false, false, false, false},
    };
    // All seven predicates are asked of each card, so a row also fails when a card is claimed by a
    // kind it should not have.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        CardModel card = cardFrom(c.json);
        EXPECT_EQ(card.isUnit(), c.unit);
        EXPECT_EQ(card.isItem(), c.item);
        EXPECT_EQ(card.isEquipment(), c.equipment);
        EXPECT_EQ(card.isSocket(), c.socket);
        EXPECT_EQ(card.isTrap(), c.trap);
        EXPECT_EQ(card.isRelic(), c.relic);
        EXPECT_EQ(card.isToken(), c.token);
    }
}

TEST(CardModelTargeting, TheFirstEffectNamesTheTargetAndOnPlayEffectsAskForPlacement) {
    CardModel none = cardFrom("{}");
    EXPECT_FALSE(none.targetingRequirement().has_value());
    EXPECT_FALSE(none.requiresUnitTarget() || none.requiresTilePlacement() || none.requiresVisibleTileTarget() ||
                 none.requiresDualLumenarSocketTarget() || none.requiresLumenarSocketTarget() ||
                 none.requiresFaceUpLumenarSocketTarget() || none.requiresSwapTarget());

    // The two questions look at different effects. targetingRequirement reads the first effect
    // alone, which has no target here, while requiresUnitTarget also finds ally_unit on the
    // second.
    CardModel untargetedFirst = cardFrom(R"({"effects": [{"trigger": "on_play", "effect": "draw_cards"},
                                                         {"trigger": "on_play", "effect": "x", "target": "ally_unit"}]})");
    EXPECT_FALSE(untargetedFirst.targetingRequirement().has_value());
    EXPECT_TRUE(untargetedFirst.requiresUnitTarget());  // any effect played with the card counts

    struct Case {
        const char* trigger;
        const char* target;
        // A pointer to a member function lets each row choose which question it asks, so all
        // target words share one table.
        bool (CardModel::*predicate)() const;
        bool expected;
    };
    // Two things must hold for a true answer: the trigger is on_play and the target word belongs
    // to the group that the predicate asks about. Rows that keep the word and change the trigger,
    // such as grass_tile_adjacent with passive, test the first condition; all_allies and
    // no_such_word test the second.
    const Case cases[] = {
        {"on_play", "target_enemy_unit", &CardModel::requiresUnitTarget, true},
        {"on_play", "any_unit", &CardModel::requiresUnitTarget, true},
        {"on_play", "target_unit", &CardModel::requiresUnitTarget, true},
        {"on_play", "all_allies", &CardModel::requiresUnitTarget, false},
        {"on_play", "no_such_word", &CardModel::requiresUnitTarget, false},
        // A battle ability or a passive aims later, if ever: the card is played without a target.
        {"battle_ability", "target_enemy_unit", &CardModel::requiresUnitTarget, false},
        {"battle_ability", "target_ally", &CardModel::requiresUnitTarget, false},
        {"passive", "ally_unit", &CardModel::requiresUnitTarget, false},
        {"on_play", "grass_tile_adjacent", &CardModel::requiresTilePlacement, true},
        {"passive", "grass_tile_adjacent", &CardModel::requiresTilePlacement, false},
        {"on_play", "target_visible_tile", &CardModel::requiresVisibleTileTarget, true},
        {"on_play", "target_two_lumenar_sockets", &CardModel::requiresDualLumenarSocketTarget, true},
        {"on_play", "target_lumenar_socket", &CardModel::requiresLumenarSocketTarget, true},
        {"on_play", "target_face_up_lumenar_socket", &CardModel::requiresFaceUpLumenarSocketTarget, true},
        {"on_summon", "target_face_up_lumenar_socket", &CardModel::requiresFaceUpLumenarSocketTarget, false},
        {"on_play", "target_two_non_champion_units", &CardModel::requiresSwapTarget, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.trigger) + " " + c.target);
        Json effects = Json::array({{{"trigger", c.trigger}, {"effect", "x"}, {"target", c.target}}});
        // The string made by dump() lives until the end of this full statement, so its c_str()
        // stays valid while cardFrom parses it. Storing that pointer for later use would leave it
        // dangling.
        CardModel card = cardFrom(Json{{"effects", effects}}.dump().c_str());
        // This holds in every row, whatever the trigger: the plain requirement just reports the
        // target text, and only the predicates weigh when the effect takes place.
        EXPECT_EQ(card.targetingRequirement(), c.target);
        // The outer parentheses are needed because a call binds tighter than `.*`.
        EXPECT_EQ((card.*c.predicate)(), c.expected);
    }
}

TEST(CardModelQueries, SuitFallsBackToStatsAndUnknownNamesShowAQuestionMark) {
    struct Case {
        const char* json;
        const char* symbol;
        bool hasSuit;
    };
    // The card's own suit goes before the one in stats: spades over hearts gives the spade sign.
    // Having a suit and knowing its symbol are separate answers, so Hearts with a capital is a
    // suit but shows a question mark.
    const Case cases[] = {
        {R"({"suit": "diamonds"})", "\u2666", true},
        {R"({"suit": "spades", "stats": {"hp": 1, "suit": "hearts"}})", "\u2660", true},
        {R"({"stats": {"hp": 1, "suit": "clubs"}})", "\u2663", true},
        {R"({"suit": "Hearts"})", "?", true},
        {"{}", "?", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        CardModel card = cardFrom(c.json);
        EXPECT_EQ(card.suitSymbol(), c.symbol);
        EXPECT_EQ(card.hasSuit(), c.hasSuit);
    }
}

TEST(CardModelQueries, BasicAttackKindsPreferANonEmptyStatsList) {
    using Kinds = std::vector<std::string>;
    // An empty list in stats counts as not given, so the card's own list is used.
    EXPECT_EQ(cardFrom(R"({"stats": {"hp": 1, "basicAttackManifests": []}, "basicAttackManifests": ["fire"]})")
                  .effectiveBasicAttackManifests(),
              Kinds{"fire"});
    // A non-empty list in stats replaces the card's list and is not merged with it: the result is
    // void alone, without fire.
    EXPECT_EQ(cardFrom(R"({"stats": {"hp": 1, "basicAttackManifests": ["void"]}, "basicAttackManifests": ["fire"]})")
                  .effectiveBasicAttackManifests(),
              Kinds{"void"});
    EXPECT_EQ(cardFrom("{}").effectiveBasicAttackManifests(), Kinds{});
}

TEST(CardModelQueries, CastCostAndVfxLookupsAnswerWithoutTheOptionalParts) {
    CardModel plain = cardFrom("{}");
    // With no cast_cost or vfx_config on the card, the lookups must answer false or empty and not
    // open an absent optional.
    EXPECT_FALSE(plain.requiresTribute() || plain.requiresDiscard() || plain.hasCastCost());
    EXPECT_FALSE(plain.impactVfxId().has_value());
    EXPECT_TRUE(plain.effectiveUnitSubtypes().empty());
    EXPECT_FALSE(plain.hasUnitSubtypes());

    // The cost gives no count, so the default of 1 makes it a real tribute. The empty subtype list
    // must answer like a missing one.
    CardModel tribute = cardFrom(R"({"cast_cost": {"type": "sacrifice_units"}, "unit_subtypes": [],
                                     "vfx_config": {"impact_vfx_id": "hit", "equip_vfx_id": 4}})");
    EXPECT_TRUE(tribute.requiresTribute());
    EXPECT_TRUE(tribute.hasCastCost());
    EXPECT_FALSE(tribute.requiresDiscard());
    EXPECT_FALSE(tribute.hasUnitSubtypes());
    EXPECT_EQ(tribute.impactVfxId(), "hit");
    EXPECT_FALSE(tribute.equipVfxId().has_value());  // not a text
    EXPECT_FALSE(tribute.unequipVfxId().has_value());

    // The cost object is present, but a count of 0 asks for nothing, so the card counts as having
    // no cast cost.
    EXPECT_FALSE(cardFrom(R"({"cast_cost": {"type": "discard_cards", "count": 0}})").hasCastCost());
    EXPECT_TRUE(cardFrom(R"({"cast_cost": {"type": "discard_cards", "count": 2}})").requiresDiscard());
}

}  // namespace
}  // namespace quorvane
