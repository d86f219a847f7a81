// Authoring rules of the packaged pool: the texts that the program compares exactly, the id conventions
// that other features test, and the shapes that some readers need (a spell's target on its first effect,
// the trap trigger spellings, tile type names, stock attack visuals).

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "foundation/enum_names.h"
#include "model/game_enums.h"
#include "support/packaged_card_pool.h"

namespace quorvane::testing {
namespace {

using Texts = std::set<std::string, std::less<>>;

// The rules look texts up in these sets by exact, case-sensitive match, so "Unit" or "on_attack"
// would not pass for "unit" or "onAttack". A pool card that uses a new spelling fails the pool
// test until the spelling is added to its set.
const Texts kTypes{"unit", "spell", "equipment", "lumenar_socket", "trap", "relic"};
const Texts kKarma{"white", "black", "neutral"};
const Texts kRarities{"common", "uncommon", "rare", "epic", "legendary", "token"};
const Texts kSuits{"diamonds", "clubs", "spades", "hearts"};
const Texts kRanks{"jack", "queen", "king"};
const Texts kMaterials{"wood", "stone", "arcane", "metal"};
const Texts kZodiac{"aries", "taurus",  "gemini",      "cancer",    "leo",      "virgo",
                    "libra", "scorpio", "sagittarius", "capricorn", "aquarius", "pisces"};
// These apply to the triggers listed in a trap's config. The triggers of its effects are not
// compared with this set.
const Texts kTrapTriggers{"onSummon", "onAttack", "onDeath"};
// Attack visuals the effect catalogue always has.
const Texts kStockAttackLooks{"slash", "stab",         "crush",      "fire",        "ice",
                              "arrow", "ranged_arrow", "magic_bolt", "melee_strike"};
// An icon missing from this set still passes if its name contains "flame"; see the icon loop in
// problemsOf.
const Texts kOverlayIcons{"buff_burst_of_speed",
                          "buff_sharpen_blade",
                          "buff_celestial_blessing",
                          "buff_swift_charge",
                          "buff_divine_judgment",
                          "buff_divine_protection",
                          "buff_ambush",
                          "buff_battle_banner_atk",
                          "buff_rune_absorption",
                          "debuff_frozen",
                          "debuff_rooted",
                          "debuff_curse_weakness",
                          "debuff_poison",
                          "debuff_bleed",
                          "debuff_stun",
                          "debuff_silence",
                          "debuff_blind",
                          "aura_heal",
                          "aura_atk",
                          "buff_aura",
                          "buff_regen",
                          "buff_power",
                          "debuff_weak",
                          "buff_blessed",
                          "buff_shield",
                          "buff_speed",
                          "buff_defense",
                          "buff_flying",
                          "buff_invisible",
                          "debuff_slow",
                          "debuff_root",
                          "debuff_curse",
                          "status_stealth",
                          "status_flying",
                          "status_waterlogged"};

// The enum's own name table decides, so a tile type added there is accepted here without another
// list to maintain.
bool isTileTypeName(const std::string& name) {
    return enumFromName<TileType>(name).has_value();
}

// Karma a card id prefix implies; empty when the prefix implies none.
std::string karmaOfId(const std::string& id) {
    // The prefix tested includes the underscore after the karma: "unit_white_900" gives "white",
    // while an id such as "unit_whitecap" matches nothing. No two of the nine prefixes can match
    // the same id, so the loop order does not matter.
    for (const char* karma : {"white", "black", "neutral"})
        for (const char* kind : {"unit_", "spell_", "socket_"})
            if (id.starts_with(std::string(kind) + karma + "_"))
                return karma;
    // The caller reads the empty text as "no rule applies", not as a wrong karma.
    return "";
}

// Every "icon_id" in an effect or its value maps.
void collectIcons(const Json& value, std::vector<std::string>& icons) {
    // Walks the JSON depth first and appends to the caller's list without clearing it or dropping
    // duplicates. Values that are neither object nor array end the recursion.
    if (value.is_object()) {
        for (auto it = value.begin(); it != value.end(); ++it) {
            // The string test comes first because get<std::string>() throws on another JSON type.
            // An icon_id that is not a string is therefore not collected.
            if (it.key() == "icon_id" && it.value().is_string())
                icons.push_back(it.value().get<std::string>());
            // This descends into every member, whatever its key, so icons inside nested value maps
            // are found at any depth.
            collectIcons(it.value(), icons);
        }
    } else if (value.is_array()) {
        for (const Json& element : value)
            collectIcons(element, icons);
    }
}

// Returns one text per broken rule, each starting with the card's id. An empty list means that the
// card passed.
std::vector<std::string> problemsOf(const CardModel& card) {
    std::vector<std::string> problems;
    // A failed rule is only recorded and checking goes on, so one run shows all of a card's
    // problems. It also means that require does not protect the code after it: an optional still
    // has to be tested before it is dereferenced.
    auto require = [&](bool ok, const std::string& what) {
        if (!ok)
            problems.push_back(card.id + ": " + what);
    };
    // An absent optional passes. These rules catch a wrong spelling, not a missing field.
    auto in = [](const Texts& texts, const std::optional<std::string>& text) { return !text || texts.contains(*text); };

    require(kTypes.contains(card.type), "type " + card.type);
    require(kKarma.contains(card.karma), "karma " + card.karma);
    require(kRarities.contains(card.rarity), "rarity " + card.rarity);
    require(in(kSuits, card.suit), "suit");
    require(in(kMaterials, card.material), "material");
    // For example, "spell_white_900" implies "white", so a karma of "black" is reported. Ids
    // without one of the known prefixes skip the comparison.
    const std::string impliedKarma = karmaOfId(card.id);
    require(impliedKarma.empty() || impliedKarma == card.karma, "karma differs from its id");
    // Comparing two bools with == checks both directions at once: an item without the prefix
    // fails, and so does a non-item that has it. The socket, token, trap and relic rules below
    // work the same way.
    require(card.id.starts_with("item_") == card.isItem(), "items and only items start with item_");
    require(card.id.starts_with("socket_") == card.isSocket(), "sockets and only sockets start with socket_");
    require(card.id.starts_with("token_") == card.isToken(), "tokens and only tokens start with token_");
    require(card.id.starts_with("trap_") == card.isTrap(), "traps and only traps start with trap_");
    require(card.id.starts_with("relic_") == card.isRelic(), "relics and only relics start with relic_");
    // Unlike the rules above, this one runs in one direction only: a spell_ id demands the type
    // "spell", but a spell may have another prefix.
    if (card.id.starts_with("spell_"))
        require(card.type == "spell", "spell_ id on a " + card.type);

    if (card.stats) {
        const CardStats& stats = *card.stats;
        require(card.id.starts_with("hero_") == stats.isHeroUnit, "champions and only champions start with hero_");
        require(card.id.starts_with("castle_") == stats.isCastle, "castles and only castles start with castle_");
        // "Not A, or B" states that A requires B. Structures that are not castles pass.
        require(!stats.isCastle || stats.isStructure, "a castle must be a structure");
        require(in(kSuits, stats.suit), "stats suit");
        require(in(kRanks, stats.heroRank), "heroRank");
        require(in(kZodiac, stats.zodiacSign), "zodiacSign");
        require(in(kStockAttackLooks, stats.meleeAttackType), "melee_attack_type");
        require(in(kStockAttackLooks, stats.projectileAttackType), "projectile_attack_type");
        // The attack type is optional in itself and becomes mandatory once uses_projectile is set.
        // The line above has already checked the spelling of a type that is present.
        require(!stats.usesProjectile || stats.projectileAttackType, "a projectile needs projectile_attack_type");
        if (stats.manifestAttackConfigs)
            for (auto it = stats.manifestAttackConfigs->begin(); it != stats.manifestAttackConfigs->end(); ++it)
                require(kStockAttackLooks.contains(it->second.gfxType), "gfx_type " + it->second.gfxType);
        // Without placementTerrain the loop runs over an empty list and reports nothing. The list
        // from value_or is a temporary that the range-for keeps alive until the loop ends.
        for (const auto& terrain : stats.placementTerrain.value_or(std::vector<std::string>{}))
            require(isTileTypeName(terrain), "placementTerrain " + terrain);
        // A unit that cannot reach or hit cannot attack or strike back.
        if (!stats.isStructure && (stats.atk.value_or(0) > 0 || !stats.manifestAtk().empty()))
            require(stats.attackRange.value_or(0) >= 1, "an attacker needs attackRange");
        // Each kind listed as a basic attack must have its own entry in manifestAtk(). Only the
        // presence of the key is checked, not its amount.
        for (const std::string& kind : stats.basicAttackManifests)
            require(stats.manifestAtk().contains(kind), "no ATK for basic attack kind " + kind);
    } else {
        // Cards of other types may leave stats out, and then none of the stat rules above apply to
        // them.
        require(!card.isUnit(), "a unit without stats");
    }

    for (const CardEffect& effect : card.effects) {
        // The search finds the word anywhere in the trigger, not just at its start.
        require(effect.trigger.find("quick") == std::string::npos, "quick trigger " + effect.trigger);
        // These are substring matches too. "on_turn_start" and "start_of_turn" contain none of the
        // three words, so the turn rules further down can still meet them.
        for (const char* parked : {"standby", "upkeep", "each_turn_start"})
            require(effect.trigger.find(parked) == std::string::npos, "standby trigger " + effect.trigger);
        if (card.type == "spell")
            require(effect.trigger == "on_play", "spell trigger " + effect.trigger);
        // A condition without tile_types yields an empty array and passes. The is_string() test
        // guards the get, and dump() can print an entry of any JSON type in the message.
        if (effect.effectCondition && effect.effectCondition->type == "on_tile_type")
            for (const Json& tile : effect.effectCondition->params.value("tile_types", Json::array()))
                require(tile.is_string() && isTileTypeName(tile.get<std::string>()), "on_tile_type " + tile.dump());
        // A unit's turn start reads "flow_gain"; a continuous socket draws with "draw_card".
        if (effect.trigger == "on_turn_start" && !(card.stats && card.stats->isCastle))
            require(effect.effect != "gain_flow", "unit turn start uses flow_gain");
        // The spelling depends on the trigger: only a socket effect on "start_of_turn" is barred
        // from "draw_cards". The same effect on a spell's "on_play" is accepted.
        if (card.isSocket() && effect.trigger == "start_of_turn")
            require(effect.effect != "draw_cards", "continuous socket draws with draw_card");
        // The list is new for each effect, so an icon is reported against the effect that names it
        // and not again for later ones.
        std::vector<std::string> icons;
        if (effect.iconId)
            icons.push_back(*effect.iconId);
        // Turning the effect back into JSON lets one walk cover the nested maps as well. Should
        // the same icon be collected twice, a bad name merely appears twice in the report.
        collectIcons(effect.toJson(), icons);
        for (const std::string& icon : icons)
            require(kOverlayIcons.contains(icon) || icon.find("flame") != std::string::npos, "icon " + icon);
        // Item stat bonuses are whole numbers.
        if (card.isItem() && effect.value && effect.value->is_object() &&
            (effect.trigger == "passive" || effect.trigger == "on_equip" ||
             effect.trigger == "passive_while_equipped" || effect.trigger == "on_equipped_unit_kills"))
            for (const Json& amount : *effect.value)
                require(amount.is_number_integer(), "item stat " + amount.dump());
    }
    // The first effect decides a card's targeting, so a spell's target goes on its first effect.
    if (card.type == "spell" && !card.effects.empty()) {
        // A spell with no target on any effect is valid, so the rule starts only once some effect
        // has one. With two effects, a target on the second alone is reported, while a target on
        // the first alone or on both passes.
        const bool anyTarget = std::any_of(card.effects.begin(), card.effects.end(),
                                           [](const CardEffect& e) { return e.target.has_value(); });
        require(!anyTarget || card.effects.front().target, "the target belongs on the first effect");
    }
    if (card.isTrap()) {
        require(card.trapConfig.has_value(), "trap without trap_config");
        // The missing config was only recorded above, so it must be tested again before it is
        // read.
        if (card.trapConfig) {
            for (const std::string& trigger : card.trapConfig->triggers)
                require(kTrapTriggers.contains(trigger), "trap trigger " + trigger);
            // allowedTiles is optional, and leaving it out is not a problem.
            for (const std::string& tile : card.trapConfig->allowedTiles.value_or(std::vector<std::string>{}))
                require(isTileTypeName(tile), "allowed tile " + tile);
        }
    }
    // A socket without a config counts as a trigger socket here; only a config with oneShot false
    // exempts it. A trigger socket with no effects is reported too, because any_of on an empty
    // list is false.
    if (card.isSocket() && (!card.socketConfig || card.socketConfig->oneShot))
        require(std::any_of(card.effects.begin(), card.effects.end(),
                            [](const CardEffect& e) { return e.trigger.starts_with("when_"); }),
                "a trigger socket needs a when_ effect");
    // Random decks take up to 3 copies of a unit and 2 of a spell or socket.
    if (card.deckLimit && !card.isMajorArcana.value_or(false)) {
        if (card.type == "unit" && !card.isToken())
            require(*card.deckLimit >= 3 || card.stats->isHeroUnit, "unit deck_limit");
        // A limit of 1 is reported and 2 passes. Cards without a deck_limit and major arcana cards
        // never get here.
        if (card.type == "spell" || card.isSocket())
            require(*card.deckLimit >= 2, "deck_limit");
    }
    return problems;
}

// Problems from the whole pool are gathered before the single comparison, so one bad card does not
// hide the others.
TEST(CardPoolRules, EveryCardFollowsTheAuthoringRules) {
    std::vector<std::string> problems;
    for (const PackagedCard& entry : PackagedCardPool::instance().cards) {
        auto cardProblems = problemsOf(*entry.card);
        problems.insert(problems.end(), cardProblems.begin(), cardProblems.end());
    }
    // Comparing with an empty vector, rather than testing empty(), makes a failure print the
    // problem texts themselves, though gtest shortens a long list.
    EXPECT_EQ(problems, std::vector<std::string>{});
}

// A few broken cards, to show that the rules above see what they are meant to see.
TEST(CardPoolRules, BrokenCardsAreReported) {
    // The expected problem must match the full text, including the "id: " prefix that require
    // adds, so rewording a rule means updating its case here.
    struct Case {
        const char* card;
        const char* problem;
    };
    // clang-format off
    const std::vector<Case> cases = {
        {R"({"id": "spell_white_900", "type": "spell", "karma": "black", "effects": [{"trigger": "on_play", "effect": "heal"}]})",
         "spell_white_900: karma differs from its id"},
        {R"({"id": "spell_neutral_x", "type": "spell", "karma": "neutral", "effects": [
            {"trigger": "on_play", "effect": "draw_cards"}, {"trigger": "on_play", "effect": "damage", "target": "target_enemy_unit"}]})",
         "spell_neutral_x: the target belongs on the first effect"},
        {R"({"id": "trap_x", "type": "trap", "karma": "neutral", "effects": [{"trigger": "onSummon", "effect": "immobilize"}],
            "trap_config": {"triggers": ["on_attack"]}})",
         "trap_x: trap trigger on_attack"},
        {R"({"id": "unit_white_900", "type": "unit", "karma": "white", "stats": {"hp": 3, "slashAtk": 1, "attackRange": 1,
            "placementTerrain": ["stone_floor"]}, "effects": [{"trigger": "passive", "effect": "flying"}]})",
         "unit_white_900: placementTerrain stone_floor"},
        {R"({"id": "unit_black_900", "type": "unit", "karma": "black", "stats": {"hp": 3, "fireAtk": 1, "attackRange": 2,
            "uses_projectile": true}, "effects": [{"trigger": "passive", "effect": "flying"}]})",
         "unit_black_900: a projectile needs projectile_attack_type"},
        {R"({"id": "sword", "type": "equipment", "karma": "neutral", "effects": [{"trigger": "passive", "effect": "stat_bonus",
            "value": {"atk": 1.0}}]})",
         "sword: items and only items start with item_"},
    };
    // clang-format on
    for (const Case& c : cases) {
        Json object = Json::parse(c.card);
        // Fills in the fields that the cases leave out, which keeps each case down to what its
        // rule needs. The patch wins over the case's own values, so a case cannot test a bad
        // rarity, for example, without a change here.
        object.merge_patch(Json::parse(R"({"name": "N", "cost": 1, "rarity": "common", "description": "",
                                           "card_number": "X01/001"})"));
        const auto problems = problemsOf(CardModel::fromJson(object));
        // Looks for the expected text among all problems instead of comparing the whole list,
        // because a broken card may break further rules. The sword, for instance, also holds
        // "atk": 1.0, which the JSON library parses as a float, not an integer. EXPECT lets the
        // remaining cases run after a failure, and the card's JSON is printed to identify the
        // case.
        EXPECT_NE(std::find(problems.begin(), problems.end(), c.problem), problems.end()) << c.card;
    }
}

}  // namespace
}  // namespace quorvane::testing
