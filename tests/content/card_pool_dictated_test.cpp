// The card properties that rules, scenarios and set-up rely on, as a table of card id, property and
// value. Properties are looked up in the card's written form (every key present, absent values null),
// so a row also catches a value that the strict reader dropped or defaulted.

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/packaged_card_pool.h"

namespace quorvane::testing {
namespace {

// verify treats anyEffect and noEffect separately from the rest: they search the card's effect
// list, while the others judge the single value found at the row's pointer. A new kind of check
// needs its own case in verify, or its rows will fail.
enum class Check {
    // Stricter than holds: an object may have no further keys, and a list must agree in order as
    // well as content, so a card listing "slash" before "crush" fails a row that expects "crush"
    // first. Numbers compare by value, so 4 equals 4.0.
    equals,     // the value equals the expected one (null: absent)
    // With an expected 0 this passes for an absent value too and rejects only negative numbers.
    // The fireDef rows that ask for at least 0 work this way: they allow a card without the stat.
    atLeast,    // a number ≥ expected (absent counts as 0)
    // An absent value passes for any expected number from 0 up. Where the value must also exist,
    // the table adds a present row beside it, as for the activate_cost of the health potion.
    atMost,     // a number ≤ expected (absent counts as 0)
    // With an expected 0 this also proves that the stat is there, because an absent one counts as
    // 0 and 0 is not above 0. Paired with atMost it gives a range: the max_stacks rows allow more
    // than 0 and up to 10.
    above,      // a number > expected (absent counts as 0)
    // The expected text plays no part in the result, but it is still parsed, so it has to be valid
    // JSON. The rows write null there.
    present,    // any non-null value
    // Only objects may have more than the row states. Lists must have the same length, so a holds
    // row with just "slash" rejects a card that also lists "crush".
    holds,      // an object or list holding the expected one (objects key by key, lists element-wise)
    // A single effect has to match the whole object. Two effects that each match half of it do not
    // add up.
    anyEffect,  // some effect holds the expected object
    // Also passes for a card with no effects at all. The fewer keys the row states, the more it
    // forbids: naming just the effect "flying" rules it out under every trigger.
    noEffect,   // no effect holds the expected object
};

// One statement about one card. Several rows for the same card must all hold, which is how bounds
// are combined: attackRange at least 2 and at most 3 leaves 2 or 3.
struct Row {
    // Passed to the pool's find. The small-card test below leaves it empty because it calls verify
    // directly and needs no lookup.
    const char* id;
    // A number in the path selects a list element, so "/effects/0" is the first effect and
    // "/effects/0/max_stacks" a value inside it. Rows of this form depend on the order of the
    // card's effects; anyEffect rows do not.
    const char* pointer;  // JSON pointer into the written card, "" for anyEffect/noEffect
    Check check;
    // A text value needs its own quotes inside the raw string, as in R"("king")". The bare word
    // king is not JSON and makes the parse in verify throw, which fails the test instead of
    // reporting a mismatch.
    const char* expected;  // JSON text
};

// Whether `actual` holds everything `expected` states: objects key by key (a null expectation requires an
// absent or null value), lists of the same length element by element, other values by equality.
bool holds(const Json& actual, const Json& expected) {
    // The keys of `expected` drive the comparison, so further keys in `actual` go unnoticed. That
    // lets a row state just the part of an effect that matters. An empty expected object accepts
    // any object.
    if (expected.is_object()) {
        // The same key can be an object on one card and a text or number on another; an effect's
        // "value" is such a key. Where an object is expected and something else is found, the
        // answer is no, and the key lookups below are not tried on it.
        if (!actual.is_object())
            return false;
        for (auto it = expected.begin(); it != expected.end(); ++it) {
            // Null has to be handled before the general branch, which rejects a key that is not
            // there. Expecting "duration" to be null therefore accepts both a written null and no
            // such key.
            if (it.value().is_null()) {
                // The presence test comes first because reading a key that does not exist through
                // a const Json is undefined.
                if (actual.contains(it.key()) && !actual[it.key()].is_null())
                    return false;
            } else if (!actual.contains(it.key()) || !holds(actual[it.key()], it.value())) {
                // Reached when the key is absent or its value fails the same test one level down.
                // The recursion gives nested objects the same leniency: a row that states only
                // icon_id within "value" ignores the other fields of that buff.
                return false;
            }
        }
        return true;
    }
    // Elements are compared with holds rather than ==, so a list of objects may still carry extra
    // keys within each element, though the number of elements is fixed.
    if (expected.is_array()) {
        // The length is settled before the loop, so every index used on `expected` also exists in
        // `actual`.
        if (!actual.is_array() || actual.size() != expected.size())
            return false;
        for (std::size_t i = 0; i < expected.size(); ++i)
            if (!holds(actual[i], expected[i]))
                return false;
        return true;
    }
    // Texts, numbers, booleans and a null inside a list end up here. In a list, null means a real
    // null at that position, since a list has no absent keys.
    return actual == expected;
}

// Anything that is not a number becomes 0, not only null. A stat written as the text "4" would
// thus fail atLeast 1 but pass atMost 1. Row amounts have to be JSON numbers as well, or they
// would be compared as 0.
double number(const Json& value) {
    return value.is_number() ? value.get<double>() : 0.0;
}

// Returns an empty text when the row holds, and otherwise what the card has in that place. Callers
// test for emptiness, so each failing path must return some text. The card's id and the expected
// value are left out; the test that reads the real pool adds them to its message.
std::string verify(const Json& card, const Row& row) {
    const Json expected = Json::parse(row.expected);
    // These two checks leave before the pointer is looked at, so the pointer of such a row has no
    // influence. The rows leave it empty.
    if (row.check == Check::anyEffect || row.check == Check::noEffect) {
        bool found = false;
        // Once a match is found, holds is not called for the remaining effects. The card must have
        // an "effects" key, because a const Json cannot be asked for one that is absent; an empty
        // list just leaves `found` false.
        for (const Json& effect : card["effects"])
            found = found || holds(effect, expected);
        // One comparison serves both checks. A match passes anyEffect (true == true) and fails
        // noEffect (true == false); no match does the opposite. A failure prints the whole effect
        // list, as no single effect can be named as the wrong one.
        return found == (row.check == Check::anyEffect) ? "" : "effects: " + card["effects"].dump();
    }
    const Json::json_pointer pointer(row.pointer);
    // at() throws for a path that does not exist, so contains is asked first and a missing path
    // becomes null. From here on an absent key and a written null are the same thing. This also
    // applies higher up: on a card without stats, "/stats/def" is null and an equals null row
    // passes.
    const Json actual = card.contains(pointer) ? card.at(pointer) : Json();
    // Starts as a failure, so a check that no case handles is reported instead of passing
    // unnoticed.
    bool ok = false;
    switch (row.check) {
        case Check::equals:
            ok = actual == expected;
            break;
        // Both sides go through number(). For hp 5, an expected 5 passes and an expected 6 fails.
        case Check::atLeast:
            ok = number(actual) >= number(expected);
            break;
        // For a stat the card does not have, `actual` is null and counts as 0, so an expected 0
        // passes.
        case Check::atMost:
            ok = number(actual) <= number(expected);
            break;
        // The bound itself is excluded: hp 5 is not above 5.
        case Check::above:
            ok = number(actual) > number(expected);
            break;
        // Looks only at the value found. A 0, false or empty text counts as present, since just
        // null stands for absent.
        case Check::present:
            ok = !actual.is_null();
            break;
        case Check::holds:
            ok = holds(actual, expected);
            break;
        // anyEffect and noEffect have returned earlier and do not get here. Any other value leaves
        // `ok` false.
        default:
            break;
    }
    // An absent value is printed as "found null", the same as a written null.
    return ok ? "" : "found " + actual.dump();
}

// clang-format off
const std::vector<Row> kDictated = {
    // Champions.
    {"hero_king_clubs", "/name", Check::equals, R"("King of Clubs")"},
    {"hero_king_clubs", "/stats/heroRank", Check::equals, R"("king")"},
    {"hero_king_clubs", "/stats/suit", Check::equals, R"("clubs")"},
    {"hero_king_clubs", "/stats/crushAtk", Check::equals, "4"},
    {"hero_king_clubs", "/stats/slashAtk", Check::equals, "3"},
    {"hero_king_clubs", "/stats/hp", Check::equals, "20"},
    {"hero_king_clubs", "/stats/basicAttackManifests", Check::equals, R"(["crush", "slash"])"},
    {"hero_queen_hearts", "/stats/heroRank", Check::equals, R"("queen")"},
    {"hero_queen_hearts", "/stats/suit", Check::equals, R"("hearts")"},
    {"hero_queen_hearts", "/stats/slashAtk", Check::above, "0"},
    {"hero_queen_hearts", "/stats/hp", Check::atLeast, "12"},
    {"hero_jack_diamonds", "/stats/heroRank", Check::equals, R"("jack")"},
    {"hero_jack_diamonds", "/stats/suit", Check::equals, R"("diamonds")"},
    {"hero_jack_diamonds", "/stats/hp", Check::atLeast, "12"},
    // One crush or slash blow of the King of Clubs fells the Jack from 3 HP.
    {"hero_jack_diamonds", "/stats/crushDef", Check::atMost, "1"},
    {"hero_jack_diamonds", "/stats/def", Check::equals, "null"},
    {"hero_king_hearts", "/name", Check::equals, R"("Irinya")"},
    {"hero_king_hearts", "/stats/heroRank", Check::equals, R"("king")"},
    {"hero_king_hearts", "/stats/suit", Check::equals, R"("hearts")"},
    {"hero_king_hearts", "/stats/hp", Check::atLeast, "8"},
    {"hero_king_hearts", "", Check::anyEffect, R"({"trigger": "battle_ability", "effect": "heal_target",
        "target": "target_ally", "value_map": {"range": 3}, "cost_config": {"type": "pay_flow_variable",
        "amount": 1, "params": {"min": 1, "max": 3, "scale_effect": 2}}})"},
    {"hero_king_hearts", "", Check::anyEffect, R"({"trigger": "on_cast", "effect": "heal_self_and_adjacent",
        "value": 1})"},
    {"hero_jack_spades_akazuken", "/name", Check::equals, R"("Akazuken")"},
    {"hero_jack_spades_akazuken", "/stats/heroRank", Check::equals, R"("jack")"},
    {"hero_jack_spades_akazuken", "/stats/suit", Check::equals, R"("spades")"},
    {"hero_jack_spades_akazuken", "/stats/attackRange", Check::equals, "2"},
    {"hero_jack_spades_akazuken", "", Check::anyEffect, R"({"trigger": "on_kill", "effect": "apply_buff",
        "value": {"name": "Flame Ignition", "stacking": "refresh_duration", "duration": 4,
        "duration_mode": "turn_based", "stats": {"atk": 2}, "icon_id": "buff_flame_ignition"}})"},
    // Castles.
    {"castle_jack_diamonds", "", Check::anyEffect, R"({"trigger": "on_game_start", "effect": "draw_cards",
        "value": 1})"},
    {"castle_king_spades", "/subtype", Check::equals, R"("castle")"},
    {"castle_king_spades", "/stats/is_castle", Check::equals, "true"},
    {"castle_king_spades", "", Check::anyEffect, R"({"trigger": "passive", "effect": "summon_bonus_hp",
        "value": 2})"},
    // White units: untyped Dark Bolt (4) and Plague Storm (2) must meet no flat DEF.
    {"unit_white_001", "/stats/hp", Check::atLeast, "7"},
    {"unit_white_001", "/stats/fireDef", Check::atLeast, "0"},
    {"unit_white_001", "/stats/def", Check::equals, "null"},
    {"unit_white_002", "/stats/hp", Check::atLeast, "3"},
    {"unit_white_002", "/stats/def", Check::equals, "null"},
    {"unit_white_003", "/stats/hp", Check::atLeast, "5"},
    {"unit_white_003", "/stats/def", Check::equals, "null"},
    {"unit_white_005", "/stats/slashDef", Check::equals, "3"},
    {"unit_white_005", "/stats/crushDef", Check::equals, "0"},
    {"unit_white_007", "/stats/gold_on_kill", Check::atLeast, "1"},
    {"unit_white_008", "/stats/gold_on_kill", Check::atLeast, "1"},
    {"unit_white_008", "/stats/slashAtk", Check::above, "0"},
    {"unit_white_010", "/name", Check::equals, R"("Celestial Mage")"},
    {"unit_white_010", "/stats/basicAttackManifests", Check::equals, R"(["magic"])"},
    {"unit_white_010", "/stats/magicAtk", Check::above, "0"},
    {"unit_white_010", "/stats/attackRange", Check::atLeast, "2"},
    {"unit_white_010", "/stats/attackRange", Check::atMost, "3"},
    {"unit_white_010", "/stats/uses_projectile", Check::equals, "true"},
    {"unit_white_010", "/stats/projectile_attack_type", Check::equals, R"("magic_bolt")"},
    {"unit_white_011", "/stats/move", Check::equals, "3"},
    {"unit_white_011", "/stats/movementTerrain", Check::equals, "null"},
    {"unit_white_011", "", Check::noEffect, R"({"effect": "flying"})"},
    {"unit_white_011", "", Check::noEffect, R"({"effect": "hover"})"},
    {"unit_white_014", "/name", Check::equals, R"("Sanctified Healer")"},
    {"unit_white_014", "", Check::anyEffect, R"({"trigger": "battle_ability", "effect": "heal_target",
        "int_value": 4, "target": "target_ally", "cost_config": {"type": "pay_flow", "amount": 1},
        "value_map": {"range": 2}})"},
    // Black units.
    {"unit_black_009", "/name", Check::equals, R"("Demon Imp")"},
    {"unit_black_009", "", Check::anyEffect, R"({"trigger": "battle_ability", "effect": "summon_token",
        "cost_config": {"type": "discard_card", "amount": 1}, "value_map": {"token_id": "token_sentry_ward"}})"},
    {"unit_black_021", "/stats/basicAttackManifests", Check::equals, R"(["slash"])"},
    {"unit_black_021", "/stats/slashAtk", Check::above, "0"},
    {"unit_black_021", "/stats/fireDef", Check::equals, "0"},
    {"unit_black_022", "/stats/fireDef", Check::equals, "0"},
    {"unit_black_023", "/stats/fireDef", Check::equals, "0"},
    {"unit_black_024", "/stats/fireDef", Check::equals, "0"},
    {"unit_black_025", "/stats/fireDef", Check::equals, "0"},
    {"unit_black_025", "/name", Check::equals, R"("Dark Slayer")"},
    {"unit_black_025", "/stats/basicAttackManifests", Check::holds, R"(["slash"])"},
    {"unit_black_025", "/stats/gold_on_kill", Check::equals, "2"},
    {"unit_black_027", "/stats/fireDef", Check::equals, "0"},
    {"unit_black_027", "/stats/gold_on_kill", Check::equals, "1"},
    {"unit_black_028", "/name", Check::equals, R"("Vampire Lord")"},
    {"unit_black_028", "/stats/gold_on_kill", Check::equals, "3"},
    {"unit_black_028", "/stats/slashAtk", Check::above, "0"},
    {"unit_black_028", "/stats/fireDef", Check::atLeast, "0"},
    {"unit_black_033", "/stats/gold_on_kill", Check::atLeast, "1"},
    {"unit_black_033", "/stats/fireDef", Check::atLeast, "0"},
    {"unit_black_036", "/name", Check::equals, R"("Demon Overlord")"},
    {"unit_black_036", "/cost", Check::equals, "5"},
    {"unit_black_036", "/cast_cost", Check::holds, R"({"type": "sacrifice_units", "count": 2,
        "filter": {"exclude_champion": true, "exclude_structure": true}})"},
    {"unit_black_038", "/name", Check::equals, R"("Apocalypse Dragon")"},
    {"unit_black_038", "/stats/width", Check::equals, "2"},
    {"unit_black_038", "/stats/height", Check::equals, "2"},
    {"unit_black_038", "/cost", Check::atMost, "5"},
    {"unit_black_038", "/cast_cost", Check::equals, "null"},
    {"unit_black_038", "/stats/gold_on_kill", Check::equals, "5"},
    {"unit_black_039", "/effects/0", Check::holds, R"({"trigger": "on_kill", "effect": "permanent_buff"})"},
    {"unit_black_039", "/effects/0/max_stacks", Check::atMost, "10"},
    {"unit_black_039", "/effects/0/max_stacks", Check::above, "0"},
    {"unit_black_043", "/name", Check::equals, R"("Hellfire Djinn")"},
    {"unit_black_043", "/stats/attackRange", Check::atLeast, "2"},
    {"unit_black_043", "", Check::anyEffect, R"({"trigger": "battle_ability", "effect": "line_aoe_damage",
        "cost_config": {"type": "pay_flow", "amount": 1}, "value_map": {"damage": 2, "damage_type": "fire",
        "hits_friendly": true, "stops_at_structures": true, "stops_at_water": true, "line_length": 3}})"},
    // Spells: the first effect carries the target.
    {"spell_white_041", "/name", Check::equals, R"("Holy Light")"},
    {"spell_white_041", "/cost", Check::equals, "2"},
    {"spell_white_041", "/effects/0", Check::holds, R"({"trigger": "on_play", "effect": "heal_target",
        "target": "target_ally", "value": 4})"},
    {"spell_white_043", "/name", Check::equals, R"("Protection Blessing")"},
    {"spell_white_043", "/cost", Check::equals, "3"},
    {"spell_white_043", "/effects/0", Check::holds, R"({"trigger": "on_play", "effect": "apply_shield",
        "target": "target_ally", "value_map": {"amount": 4, "shield_type": "permanent",
        "granted_stats": {"atk": 1, "def": 1}}})"},
    {"spell_white_044", "/name", Check::equals, R"("Mass Heal")"},
    {"spell_white_044", "/effects/0", Check::holds, R"({"trigger": "on_play", "effect": "heal_all_allies",
        "target": "all_allies", "value": 3})"},
    {"spell_white_045", "/name", Check::equals, R"("Divine Intervention")"},
    {"spell_white_045", "/effects/0", Check::holds, R"({"trigger": "on_play", "effect": "grant_damage_immunity",
        "target": "target_ally", "duration": null})"},
    {"spell_white_045", "/effects/1", Check::holds, R"({"effect": "draw_cards", "value": 2})"},
    {"spell_black_046", "/name", Check::equals, R"("Dark Bolt")"},
    {"spell_black_046", "/effects/0", Check::holds, R"({"trigger": "on_play", "effect": "damage",
        "target": "target_enemy_unit", "value": 4, "value_map": null, "tags": null})"},
    {"spell_black_047", "/karma", Check::equals, R"("black")"},
    {"spell_black_048", "/name", Check::equals, R"("Plague Storm")"},
    {"spell_black_048", "/cost", Check::equals, "4"},
    {"spell_black_048", "/effects/0", Check::holds, R"({"trigger": "on_play",
        "effect": "damage_all_visible_enemies", "value": 2, "value_map": null, "tags": null})"},
    {"spell_black_050", "/name", Check::equals, R"("Soul Bargain")"},
    {"spell_black_050", "/cost", Check::equals, "1"},
    {"spell_black_050", "/cast_cost", Check::holds, R"({"type": "discard_cards", "count": 1})"},
    {"spell_black_050", "/effects/0", Check::holds, R"({"trigger": "on_play", "effect": "gain_flow", "value": 2})"},
    {"spell_neutral_lumenar_severance", "/name", Check::equals, R"("Lumenar Severance")"},
    {"spell_neutral_lumenar_severance", "/cost", Check::equals, "3"},
    {"spell_neutral_lumenar_severance", "/effects/0", Check::holds, R"({"trigger": "on_play",
        "effect": "destroy_lumenar_socket", "target": "target_lumenar_socket"})"},
    {"spell_neutral_planar_swap", "/name", Check::equals, R"("Planar Swap")"},
    {"spell_neutral_planar_swap", "/effects/0", Check::holds, R"({"trigger": "on_play",
        "effect": "swap_positions", "target": "target_two_non_champion_units"})"},
    {"spell_neutral_karmic_balance", "/name", Check::equals, R"("Karmic Balance")"},
    {"spell_neutral_karmic_balance", "/cost", Check::equals, "4"},
    {"spell_neutral_karmic_balance", "/effects/0", Check::holds, R"({"trigger": "on_play",
        "effect": "karmic_balance", "target": "any_non_champion_unit"})"},
    {"spell_neutral_jokers_gambit", "/name", Check::equals, R"("Joker's Gambit")"},
    {"spell_neutral_jokers_gambit", "/cost", Check::equals, "5"},
    {"spell_neutral_jokers_gambit", "/effects/0", Check::holds, R"({"trigger": "on_play",
        "effect": "poker_gambit"})"},
    {"spell_neutral_stone_barricade", "/name", Check::equals, R"("Stone Barricade")"},
    {"spell_neutral_stone_barricade", "/effects/0", Check::holds, R"({"trigger": "on_play",
        "effect": "summon_structure", "value": "token_stone_barricade",
        "target": "empty_tile_deploy_or_builder"})"},
    {"spell_neutral_burst_of_speed", "/name", Check::equals, R"("Burst of Speed")"},
    {"spell_neutral_burst_of_speed", "/effects/0", Check::holds, R"({"trigger": "on_play",
        "effect": "apply_buff", "target": "target_ally", "value": {"icon_id": "buff_burst_of_speed"}})"},
    {"spell_neutral_sharpen_blade", "/name", Check::equals, R"("Sharpen Blade")"},
    {"spell_neutral_sharpen_blade", "/effects/0", Check::holds, R"({"trigger": "on_play",
        "effect": "apply_buff", "target": "target_ally", "value": {"icon_id": "buff_sharpen_blade"}})"},
    {"spell_black_051", "/name", Check::equals, R"("Haunted Grounds")"},
    {"spell_black_051", "/effects/0", Check::holds, R"({"effect": "summon_hostile_token",
        "value": "token_restless_specter"})"},
    {"spell_neutral_meteor_call", "/name", Check::equals, R"("Meteor Call")"},
    {"spell_neutral_meteor_call", "/effects/0", Check::holds, R"({"effect": "damage_tile_area",
        "target": "target_visible_tile", "value": 3, "value_map": {"crush_damage": 1, "splash_damage": 1}})"},
    {"spell_neutral_raise_bridge", "/effects/0", Check::holds, R"({"effect": "place_tile_upgrade",
        "value": "wood_bridge", "target": "river_tile_unit_adjacent"})"},
    {"spell_neutral_overgrowth", "/effects/0", Check::holds, R"({"effect": "place_tile_upgrade",
        "value": "bush", "target": "grass_tile_adjacent"})"},
    {"spell_neutral_fire_totem", "/effects/0", Check::holds, R"({"effect": "summon_structure",
        "value": "token_fire_totem", "target": "empty_tile_in_vision"})"},
    // Items.
    {"item_sword_of_dawn", "/item_config", Check::holds, R"({"slot_type": "weapon", "possessed": false})"},
    {"item_sword_of_dawn", "", Check::anyEffect, R"({"trigger": "passive", "value": {"slashAtk": 2}})"},
    {"item_sword_of_dawn", "", Check::anyEffect, R"({"trigger": "on_item_destroyed"})"},
    {"item_shadow_blade", "/name", Check::equals, R"("Hungering Shadow Blade")"},
    {"item_shadow_blade", "/item_config", Check::holds, R"({"slot_type": "weapon", "possessed": true})"},
    {"item_shadow_blade", "", Check::anyEffect, R"({"trigger": "passive", "value": {"slashAtk": 3}})"},
    {"item_shadow_blade", "", Check::anyEffect, R"({"trigger": "on_equipped_unit_kills",
        "value": {"slashAtk": 1, "stabAtk": 1}, "max_stacks": 10})"},
    {"item_health_potion", "/name", Check::equals, R"("Health Potion")"},
    {"item_health_potion", "/item_config", Check::holds, R"({"consumable": true, "uses": 1})"},
    {"item_health_potion", "/item_config/activate_cost", Check::present, "null"},
    {"item_health_potion", "/item_config/activate_cost", Check::atMost, "1"},
    {"item_health_potion", "", Check::anyEffect, R"({"trigger": "on_item_activate",
        "effect": "heal_equipped_unit", "value": 5})"},
    {"item_spirit_blade", "/item_config", Check::holds, R"({"slot_type": "weapon", "possessed": true})"},
    {"item_spirit_blade", "", Check::anyEffect, R"({"trigger": "on_spirit_released",
        "effect": "spirit_light_burst", "value": {"base_damage": 3, "base_healing": 3}})"},
    {"item_sun_knights_blade", "/name", Check::equals, R"("Sun Knight's Blade")"},
    {"item_sun_knights_blade", "/item_config/slot_type", Check::equals, R"("weapon")"},
    {"item_sun_knights_blade", "", Check::anyEffect, R"({"phase_condition": "sun"})"},
    {"item_sun_knights_blade", "", Check::anyEffect, R"({"trigger": "passive", "value": {"slashAtk": 1},
        "phase_condition": null})"},
    {"item_sun_knights_blade", "/vfx_config/on_equipped_unit_attacks/vfx_id", Check::equals, R"("attack_slash")"},
    {"item_sun_knights_blade", "/vfx_config/on_equipped_unit_attacks/vfx_id_sun", Check::present, "null"},
    {"item_moonlit_ward_plate", "/name", Check::equals, R"("Moonlit Ward Plate")"},
    {"item_moonlit_ward_plate", "/item_config/slot_type", Check::equals, R"("armor")"},
    {"item_moonlit_ward_plate", "", Check::anyEffect, R"({"trigger": "passive", "phase_condition": "moon",
        "value": {"def": 2, "slashDef": 1}})"},
    {"item_moonlit_ward_plate", "", Check::anyEffect, R"({"trigger": "passive", "value": {"def": 1},
        "phase_condition": null})"},
    // Sockets.
    {"socket_white_051", "/name", Check::equals, R"("Holy Barrier")"},
    {"socket_white_051", "/socket_config/one_shot", Check::equals, "true"},
    {"socket_white_051", "/cost", Check::atMost, "10"},
    {"socket_white_051", "/effects/0", Check::holds, R"({"trigger": "when_ally_attacked",
        "effect": "prevent_damage_to_defender"})"},
    {"socket_white_063", "/name", Check::equals, R"("Soul Shield")"},
    {"socket_white_063", "/socket_config/one_shot", Check::equals, "true"},
    {"socket_white_063", "/effects/0", Check::holds, R"({"trigger": "when_champion_takes_damage",
        "effect": "reduce_damage", "value": null, "int_value": null})"},
    {"socket_white_067", "/name", Check::equals, R"("Battle Banner")"},
    {"socket_white_067", "/socket_config/one_shot", Check::equals, "false"},
    {"socket_white_067", "/effects/0", Check::holds, R"({"trigger": "passive", "effect": "modify_stat",
        "stat": "atk", "value": 1, "target": "all_friendly_non_structures"})"},
    {"socket_black_070", "/name", Check::equals, R"("Shadow Ambush")"},
    {"socket_black_070", "/effects/0", Check::holds, R"({"trigger": "when_opponent_summons",
        "effect": "destroy_summoned_unit"})"},
    {"socket_black_071", "/effects/0", Check::holds, R"({"trigger": "when_your_unit_dies",
        "effect": "damage_killer", "value": "equal_to_unit_atk"})"},
    // Tokens.
    {"token_stone_barricade", "/stats", Check::holds, R"({"is_structure": true, "hp": 8})"},
    {"token_stone_barricade", "/material", Check::equals, R"("stone")"},
    {"token_fire_totem", "/name", Check::equals, R"("Fire Totem")"},
    {"token_fire_totem", "/stats", Check::holds, R"({"autoNova": true, "gold_on_kill": 2, "is_structure": true,
        "hp": 4, "speed": 1})"},
    {"token_sentry_ward", "/name", Check::equals, R"("Sentry Ward")"},
    {"token_sentry_ward", "/stats", Check::holds, R"({"gold_on_kill": 0, "visionRange": 4, "atk": 0})"},
    {"token_zombie", "/name", Check::equals, R"("Zombie")"},
    {"token_zombie", "/stats/gold_on_kill", Check::equals, "1"},
    {"token_zombie", "/stats/crushAtk", Check::above, "0"},
    {"token_restless_specter", "/name", Check::equals, R"("Restless Specter")"},
    {"token_restless_specter", "/type", Check::equals, R"("unit")"},
    // Builder and water units.
    {"unit_white_016", "", Check::anyEffect, R"({"trigger": "passive", "effect": "builder",
        "value_map": {"materials": ["wood", "stone"]}})"},
    {"unit_white_017", "/stats/placementTerrain", Check::equals, R"(["river", "water"])"},
    {"unit_white_017", "/stats/movementTerrain", Check::equals, R"(["river"])"},
    {"unit_white_017", "/material", Check::equals, R"("wood")"},
};
// clang-format on

TEST(CardPoolDictated, EveryDictatedPropertyHolds) {
    const auto& pool = PackagedCardPool::instance();
    // The rows are independent of one another, so their order and grouping do not affect the
    // result, and a failing row does not hide the ones after it.
    for (const Row& row : kDictated) {
        // find gives a null pointer for an id that is not in the pool.
        const CardModel* card = pool.find(row.id);
        if (!card) {
            // Recorded without ending the test. The continue is needed because the card is read
            // right below. A card that is not there is reported once for each of its rows.
            ADD_FAILURE() << row.id << " is missing";
            continue;
        }
        // The card is written out again for every row, so each check works on its own fresh copy
        // of the JSON.
        const std::string problem = verify(card->toJson(), row);
        // The problem text is compared with an empty one so that a failure shows what was found;
        // the message adds the card, the path and the expected JSON, which together identify the
        // row.
        EXPECT_EQ(problem, "") << row.id << " " << row.pointer << " expected " << row.expected;
    }
}

// The table's own checks, on a small card: a wrong value must be reported, not slip through.
TEST(CardPoolDictated, ChecksRejectWhatTheyShould) {
    // The card has one example of each situation: a number (hp 5), a written null (def), a key
    // that is not there (gold), an effect whose value has more keys than a row states, and a list.
    // It does not come from the pool, so changes to real cards cannot affect this test.
    const Json card = Json::parse(R"({"stats": {"hp": 5, "def": null}, "effects": [{"trigger": "passive",
        "effect": "flying", "value": {"a": 1, "b": 2}}], "list": ["x", "y"]})");
    // Pairs a row with the verdict verify should give. Both verdicts are needed: a verify that
    // accepted everything would satisfy the cases marked true, and only those marked false would
    // expose it.
    struct Case {
        Row row;
        // True means that verify should return an empty text. For instance, the effect value with
        // a 1 and b 2 holds an expected a 1, so that case passes, while an expected a 2 must be
        // reported.
        bool passes;
    };
    // clang-format off
    const std::vector<Case> cases = {
        {{"", "/stats/hp", Check::atLeast, "5"}, true},   {{"", "/stats/hp", Check::atLeast, "6"}, false},
        {{"", "/stats/hp", Check::above, "5"}, false},    {{"", "/stats/gold", Check::atMost, "0"}, true},
        {{"", "/stats/def", Check::equals, "null"}, true}, {{"", "/stats/def", Check::present, "null"}, false},
        {{"", "/list", Check::holds, R"(["x"])"}, false},  {{"", "/list", Check::holds, R"(["x", "y"])"}, true},
        {{"", "", Check::anyEffect, R"({"effect": "flying", "value": {"a": 1}})"}, true},
        {{"", "", Check::anyEffect, R"({"effect": "flying", "value": {"a": 2}})"}, false},
        {{"", "", Check::anyEffect, R"({"effect": "flying", "target": null})"}, true},
        {{"", "", Check::noEffect, R"({"effect": "flying"})"}, false},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(verify(card, c.row).empty(), c.passes) << c.row.pointer << " " << c.row.expected;
}

}  // namespace
}  // namespace quorvane::testing
