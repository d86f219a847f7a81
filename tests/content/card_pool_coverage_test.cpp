// Every rule path that reads card effects can be reached in play: each trigger and effect id that a
// reader honours appears on at least one card of the kind that reader looks at.
//
// Not required here, because the program gives them no outcome yet or authoring them would strand a
// player: the phase-response window ids (spells with "quick" triggers and optional standby effects wait
// for a control that does not exist yet), the chain's on-death triggers (their source is already dead)
// and "before_damage" (never resolved), and the ids without an outcome: sacrifice_for_damage,
// tap_for_buff, on_unequip, revive_corpse, negate_spell, negate_attack, destroy_all_attacking_units,
// grant_ability on sockets, and destroy_lumenar_socket, spirit_light_burst and
// deal_damage_to_enemies_nearby through the chain (the last two work from items).

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/packaged_card_pool.h"

namespace quorvane::testing {
namespace {

using CardKind = std::function<bool(const CardModel&)>;
using Ids = std::vector<std::string>;

// Shared access point for the helpers and tests below. The const reference lets them scan the pool
// without being able to change it for one another.
const PackagedCardPool& packagedPool() {
    return PackagedCardPool::instance();
}

// The stats are tested before they are read because a card may have none; such a card simply does
// not count as a castle. The game start row accepts castles through this test, while the unit turn
// start row uses it to keep them out.
bool isCastle(const CardModel& card) {
    return card.stats && card.stats->isCastle;
}
bool unitCard(const CardModel& card) {
    return card.isUnit();
}
// Spells are matched on the exact type text, so a differently written type would drop the card
// from the spell dispatcher row and its effect ids would be reported as missing.
bool spellCard(const CardModel& card) {
    return card.type == "spell";
}
bool itemCard(const CardModel& card) {
    return card.isItem();
}
// A socket without a config counts as a trigger socket, the same as one whose config is one-shot.
// This is the exact complement of continuousSocket, so each socket falls under one of the two and
// its effects are judged by one set of rules.
bool triggerSocket(const CardModel& card) {
    return card.isSocket() && (!card.socketConfig || card.socketConfig->oneShot);
}
// Here the config must exist: without it there is no oneShot value to read, and triggerSocket has
// already claimed that card.
bool continuousSocket(const CardModel& card) {
    return card.isSocket() && card.socketConfig && !card.socketConfig->oneShot;
}

// This list has two uses. chainReachableActions counts a unit's effect only if its trigger is
// listed here, and the trigger test demands a unit card for each entry. Adding an id therefore
// widens what counts as reachable and also asks for a new card unless one has it already.
const Ids kUnitChainTriggers{"on_summon", "when_summoned", "when_opponent_summons",
                             "on_cast",   "when_attacked", "when_opponent_attacks",
                             "on_attack", "end_of_turn"};
// Only the trigger test reads this list. chainReachableActions goes by the "when_" prefix instead,
// so a socket trigger added to the game but not here still makes its effect reachable, yet no test
// asks for a card that has it.
const Ids kSocketTriggers{
    "when_opponent_plays_spell",       "when_opponent_summons",  "when_your_unit_dies",   "when_champion_takes_damage",
    "when_champion_would_take_damage", "when_king_takes_damage", "when_opponent_attacks", "when_ally_attacked",
    "when_lumenar_socket_destroyed"};

// The chain's action keys that have an outcome (see the note at the top).
const Ids kChainActions{"apply_buff",
                        "apply_debuff",
                        "apply_shield",
                        "dispel_buffs",
                        "cleanse_debuffs",
                        "grant_damage_immunity",
                        "immobilize",
                        "prevent_damage_to_defender",
                        "prevent_damage",
                        "reduce_damage",
                        "steal_gold",
                        "drain_gold",
                        "gain_gold",
                        "refund_flow",
                        "rally",
                        "buff_starting_champion_hp",
                        "disarm_trap",
                        "negate_effect",
                        "destroy_summoned_unit",
                        "destroy_if_condition",
                        "destroy_target",
                        "add_to_top_of_deck",
                        "add_to_bottom_of_deck",
                        "search_deck",
                        "shuffle_deck",
                        "discard_one_card",
                        "discard_cards",
                        "sacrifice_hp_draw",
                        "draw_cards",
                        "damage_killer",
                        "deal_damage_area",
                        "damage_all_visible_enemies",
                        "deal_damage_all_enemies",
                        "damage_all_enemies",
                        "deal_damage",
                        "damage",
                        "heal_equipped_unit",
                        "heal_lowest_ally",
                        "heal_lowest_hp_ally",
                        "heal_all_allies",
                        "heal_target",
                        "heal_self_and_adjacent",
                        "heal_adjacent",
                        "buff_stats",
                        "buff_target",
                        "buff_adjacent",
                        "debuff_target"};

// Whole ids are compared, so "damage" does not match "damage_all_enemies".
bool among(const Ids& ids, const std::string& id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// The effect ids the chain resolves: unit effects on the chain's unit triggers, the first "when_" effect of
// each trigger socket, and the first effect of each trap.
std::set<std::string> chainReachableActions() {
    // The three card kinds are tested independently rather than as alternatives, and each adds to
    // the same set. An id reached by one kind is enough; the result does not say which kind
    // supplied it.
    std::set<std::string> reached;
    for (const PackagedCard& entry : packagedPool().cards) {
        const CardModel& card = *entry.card;
        // The emptiness test must come first, since front() on an empty list is undefined. A
        // second effect on a trap adds nothing here, so an action that appears only in that
        // position is still reported as missing.
        if (card.isTrap() && !card.effects.empty())
            reached.insert(card.effects.front().effect);
        // Continuous sockets are left out here and are covered by their own row in the reader
        // table.
        if (triggerSocket(card)) {
            // The search stops at the first match in card order. With effects passive/gain_flow,
            // when_ally_attacked/prevent_damage and when_ally_attacked/heal_target, only
            // prevent_damage is added: the first is skipped for its trigger and the third is not
            // reached. Reordering a card's effects can therefore change the coverage.
            auto first = std::find_if(card.effects.begin(), card.effects.end(),
                                      [](const CardEffect& e) { return e.trigger.starts_with("when_"); });
            // A trigger socket need not have a "when_" effect. In that case the iterator is the
            // end of the list and must not be read.
            if (first != card.effects.end())
                reached.insert(first->effect);
        }
        // Units differ from traps and sockets in that every effect with a listed trigger counts,
        // whatever its position on the card.
        if (card.isUnit())
            for (const CardEffect& effect : card.effects)
                if (among(kUnitChainTriggers, effect.trigger))
                    reached.insert(effect.effect);
    }
    return reached;
}

// Ids of effects with one of `triggers` on cards of `kind`.
std::set<std::string> effectIds(const CardKind& kind, const Ids& triggers) {
    // Trigger and id must sit on the same effect of the same card. The ids of all given triggers
    // are pooled, so for the combat row a "thorns" effect under when_attacked is enough and need
    // not appear under on_hit as well. A reader that must be covered trigger by trigger needs one
    // row per trigger.
    std::set<std::string> ids;
    for (const PackagedCard& entry : packagedPool().cards)
        if (kind(*entry.card))
            for (const CardEffect& effect : entry.card->effects)
                if (among(triggers, effect.trigger))
                    ids.insert(effect.effect);
    return ids;
}

// Only the trigger text is collected here. The effect id plays no part, so a trigger counts as
// present even if its effect is one that no reader row lists.
std::set<std::string> triggersOn(const CardKind& kind) {
    std::set<std::string> triggers;
    for (const PackagedCard& entry : packagedPool().cards)
        if (kind(*entry.card))
            for (const CardEffect& effect : entry.card->effects)
                triggers.insert(effect.trigger);
    return triggers;
}

// The answer keeps the order of `wanted`, and ids that are present but not wanted are ignored.
// With a and c present and a and b wanted, the result is just b. Returning the list instead of a
// yes or no lets the comparison with an empty Ids print exactly which ids need a card.
Ids missingFrom(const std::set<std::string>& present, const Ids& wanted) {
    Ids missing;
    for (const std::string& id : wanted)
        if (!present.contains(id))
            missing.push_back(id);
    return missing;
}

// One row of the effect test: `kind` and `triggers` select the effects to look at, and each id in
// `effects` must turn up among them.
struct Reader {
    // Printed when the row fails. The auras and passive keywords rows have the same kind and
    // trigger, so this is what tells their failures apart.
    const char* name;
    CardKind kind;
    Ids triggers;
    Ids effects;
};

// The table is written by hand, so an id newly honoured by the rules is checked only once it is
// added to a row here. Ids that cards use but no row lists cause no failure.
TEST(CardPoolCoverage, EveryEffectIdOfEveryReaderAppearsOnACard) {
    const std::vector<Reader> readers = {
        {"spell dispatcher",
         spellCard,
         {"on_play"},
         {"damage",
          "damage_all_enemies",
          "damage_all_visible_enemies",
          "damage_tile_area",
          "heal",
          "heal_target",
          "heal_all_allies",
          "heal_lowest_ally",
          "buff_stats",
          "apply_buff",
          "debuff_stats",
          "apply_debuff",
          "cleanse_debuffs",
          "dispel_buffs",
          "grant_damage_immunity",
          "apply_shield",
          "draw_cards",
          "gain_flow",
          "destroy",
          "destroy_lumenar_socket",
          "destroy_two_lumenar_sockets",
          "swap_positions",
          "karmic_balance",
          "summon_structure",
          "summon_hostile_token",
          "place_tile_upgrade",
          "poker_gambit"}},
        {"passive keywords",
         unitCard,
         {"passive"},
         {"flying", "hover", "immunity", "lifesteal", "double_strike", "first_strike", "berserk", "feral",
          "hostile_to_all", "damage_immune", "trap_immunity", "trap_detection", "builder", "spell_cost_reduction",
          "cost_reduction", "summon_bonus_hp"}},
        {"auras",
         unitCard,
         {"passive"},
         {"aura_heal", "aura_damage_reduction", "aura_def", "aura_def_boost", "aura_atk", "aura_atk_boost",
          "aura_speed", "aura_speed_boost", "aura_manifest_def", "aura_manifest_atk", "aura_manifest_all",
          "aura_buff_all", "aura_buff_white", "aura_buff_black", "enemy_def_reduction", "enemy_atk_reduction"}},
        {"combat triggers",
         unitCard,
         {"on_attack", "when_attacked", "on_hit", "passive"},
         {"push_back", "curse", "thorns", "counter_damage", "apply_debuff", "poison"}},
        {"on kill",
         unitCard,
         {"on_kill"},
         {"rampage", "permanent_buff", "permanent_buff_atk", "permanent_buff_def", "return_to_hand", "draw_card",
          "draw_cards", "heal_on_kill", "gain_hp_on_kill", "gain_flow", "gain_gold", "apply_buff",
          "move_to_target_tile"}},
        {"on death",
         unitCard,
         {"on_death"},
         {"return_to_hand", "damage_all_enemies", "damage_visible_non_structure_enemies", "damage_killer", "draw_card",
          "draw_cards"}},
        {"tribute", unitCard, {"on_tribute"}, {"gain_flow"}},
        {"damaged", unitCard, {"on_damaged"}, {"rune_absorption"}},
        {"game start",
         [](const CardModel& c) { return isCastle(c) || c.isRelic(); },
         {"on_game_start"},
         {"increase_max_flow", "gain_flow", "draw_cards"}},
        {"castle turn start", isCastle, {"on_turn_start"}, {"draw_cards"}},
        {"unit turn start",
         [](const CardModel& c) { return c.isUnit() && !isCastle(c); },
         {"on_turn_start"},
         {"flow_gain"}},
        {"continuous sockets",
         continuousSocket,
         {"passive", "start_of_turn"},
         {"modify_stat", "modify_manifest_stats", "gain_flow", "draw_card", "heal_all"}},
        {"battle abilities",
         unitCard,
         {"battle_ability"},
         {"summon_token", "heal_target", "apply_debuff", "apply_buff_self", "line_aoe_damage"}},
        {"activated abilities", unitCard, {"activated_ability"}, {"discard_for_flow", "draw_cards", "summon_token"}},
        {"battle-turn triggers",
         unitCard,
         {"on_battle_phase_start", "on_battle_phase_end"},
         {"buff_stats", "heal_self", "stealth_buildup", "invisibility_buildup"}},
        {"end of battle phase", unitCard, {"end_of_battle_phase"}, {"heal_lowest_hp_ally", "damage_all_enemies"}},
        {"item actions",
         itemCard,
         {"on_equip", "on_item_activate", "on_spirit_released"},
         {"heal_equipped_unit", "deal_damage_to_enemies_nearby", "spirit_light_burst"}},
    };
    // EXPECT rather than ASSERT lets the loop go on after a failure, so a single run lists the
    // gaps of all readers.
    for (const Reader& reader : readers)
        EXPECT_EQ(missingFrom(effectIds(reader.kind, reader.triggers), reader.effects), Ids{}) << reader.name;
    // The chain is checked apart from the table because its reach depends on an effect's position
    // on the card, which a kind and a trigger list cannot express.
    EXPECT_EQ(missingFrom(chainReachableActions(), kChainActions), Ids{}) << "effect chain";
}

TEST(CardPoolCoverage, EveryTriggerOfEveryReaderAppearsOnACard) {
    // Each row stands alone, so an id found in several rows is required in each. "passive", for
    // instance, must appear on a unit, on a continuous socket and on an item; one card kind cannot
    // stand in for another.
    const std::vector<std::pair<CardKind, Ids>> rows = {
        {unitCard, kUnitChainTriggers},
        {triggerSocket, kSocketTriggers},
        {unitCard,
         {"on_hit", "on_kill", "on_death", "on_tribute", "on_damaged", "battle_ability", "activated_ability",
          "on_battle_phase_start", "on_battle_phase_end", "end_of_battle_phase", "on_turn_start", "passive"}},
        {[](const CardModel& c) { return isCastle(c) || c.isRelic(); }, {"on_game_start"}},
        {continuousSocket, {"passive", "start_of_turn"}},
        {itemCard,
         {"on_equip", "passive", "passive_while_equipped", "on_equipped_unit_kills", "on_item_activate",
          "on_spirit_released"}},
    };
    // These rows carry no name, so a failure is recognised by the ids it prints.
    for (const auto& [kind, triggers] : rows)
        EXPECT_EQ(missingFrom(triggersOn(kind), triggers), Ids{});

    // Trap triggers are read from the trap's config instead of its effects, and they use another
    // spelling ("onSummon"), so triggersOn cannot collect them. A trap without a config
    // contributes nothing.
    std::set<std::string> trapTriggers;
    for (const CardModel* trap : packagedPool().where([](const CardModel& c) { return c.isTrap(); }))
        if (trap->trapConfig)
            trapTriggers.insert(trap->trapConfig->triggers.begin(), trap->trapConfig->triggers.end());
    EXPECT_EQ(missingFrom(trapTriggers, {"onSummon", "onAttack", "onDeath"}), Ids{});
}

TEST(CardPoolCoverage, EveryAbilityCostAndCastCostIsUsed) {
    // Collects the cost types of effects with the given trigger, on cards of whatever kind.
    // Effects without a cost are skipped, so free abilities add no entry. The two triggers are
    // asked separately because they need different lists: pay_flow_variable only for battle
    // abilities, pay_gold only for activated ones.
    auto costTypes = [](const std::string& trigger) {
        std::set<std::string> types;
        for (const PackagedCard& entry : packagedPool().cards)
            for (const CardEffect& effect : entry.card->effects)
                if (effect.trigger == trigger && effect.costConfig)
                    types.insert(effect.costConfig->type);
        return types;
    };
    EXPECT_EQ(missingFrom(costTypes("battle_ability"),
                          {"pay_flow", "pay_flow_variable", "discard_card", "sacrifice_hp", "tap"}),
              Ids{});
    EXPECT_EQ(
        missingFrom(costTypes("activated_ability"), {"pay_flow", "pay_gold", "discard_card", "sacrifice_hp", "tap"}),
        Ids{});
    // This cost belongs to the card as a whole and not to an effect, hence the separate scan.
    std::set<std::string> castCosts;
    for (const PackagedCard& entry : packagedPool().cards)
        if (entry.card->castCost)
            castCosts.insert(entry.card->castCost->type);
    EXPECT_EQ(missingFrom(castCosts, {"sacrifice_units", "discard_cards", "pay_hp"}), Ids{});
}

TEST(CardPoolCoverage, EveryUnitTraitTargetingTagAndAiHintIsUsed) {
    // Cards without stats are filtered out before the predicate runs, so the lambdas in the table
    // can read the stats directly. One matching card in the pool is enough for true.
    auto anyStats = [](const std::function<bool(const CardStats&)>& predicate) {
        return !packagedPool().where([&](const CardModel& c) { return c.stats && predicate(*c.stats); }).empty();
    };
    // The predicate sees one effect at a time, so conditions joined in one lambda must hold for
    // the same effect, not for two effects of a card.
    auto anyEffect = [](const std::function<bool(const CardEffect&)>& predicate) {
        return !packagedPool()
                    .where(
                        [&](const CardModel& c) { return std::any_of(c.effects.begin(), c.effects.end(), predicate); })
                    .empty();
    };
    // As with the stats, cards without tags are dropped first and the predicates receive a real
    // object.
    auto anyTags = [](const std::function<bool(const AITags&)>& predicate) {
        return !packagedPool().where([&](const CardModel& c) { return c.aiTags && predicate(*c.aiTags); }).empty();
    };
    // A hint counts only if it also states an intent: a hint with just prefer_when "never" gives
    // false. The intent test also comes before value(), which throws on anything but a JSON
    // object. A hint without prefer_when reads as an empty text and matches neither value asked
    // for below.
    auto hint = [](const CardEffect& e, const char* preferWhen) {
        return e.aiHint && e.aiHint->contains("intent") && e.aiHint->value("prefer_when", "") == preferWhen;
    };
    // The scans run while this table is being built, and the loop after it only reports the stored
    // results. Different traits may be met by different cards.
    const std::vector<std::pair<const char*, bool>> traits = {
        {"stealth", anyStats([](const CardStats& s) { return s.stealth; })},
        {"stealthVisionRange", anyStats([](const CardStats& s) { return s.stealthVisionRange > 0; })},
        {"invisibilityVisionRange", anyStats([](const CardStats& s) { return s.invisibilityVisionRange > 0; })},
        {"nightVision", anyStats([](const CardStats& s) { return s.nightVision; })},
        {"highVision", anyStats([](const CardStats& s) { return s.highVision >= 1; })},
        {"see-through structure",
         anyStats([](const CardStats& s) { return s.isStructure && s.blocksVision == false; })},
        {"canMove", anyStats([](const CardStats& s) { return s.canMove; })},
        {"skipBattlePhaseTurn", anyStats([](const CardStats& s) { return s.skipBattlePhaseTurn; })},
        {"retaliateManifest", anyStats([](const CardStats& s) { return s.retaliateManifest.has_value(); })},
        {"manifestAttackConfigs", anyStats([](const CardStats& s) { return s.manifestAttackConfigs.has_value(); })},
        {"physical attacker", anyStats([](const CardStats& s) {
             // All three conditions must hold for one card: a positive plain attack, no manifest
             // attack values and no basic attack manifests. A missing atk counts as 0 and fails
             // the first.
             return s.atk.value_or(0) > 0 && s.manifestAtk().empty() && s.basicAttackManifests.empty();
         })},
        {"require_manifest", anyEffect([](const CardEffect& e) { return !e.filterRequiredManifests().empty(); })},
        {"exclude_structures", anyEffect([](const CardEffect& e) { return e.filterExcludesStructures(); })},
        {"equipped_unit target", anyEffect([](const CardEffect& e) { return e.target == "equipped_unit"; })},
        {"ai_tags role", anyTags([](const AITags& t) { return t.role.has_value(); })},
        {"ai_tags priority", anyTags([](const AITags& t) { return t.priority.has_value(); })},
        {"ai_tags target_preference", anyTags([](const AITags& t) { return t.targetPreference.has_value(); })},
        {"ai_tags cast_timing", anyTags([](const AITags& t) { return t.castTiming.has_value(); })},
        {"ai_tags conditions", anyTags([](const AITags& t) { return t.conditions.has_value(); })},
        {"ai_hint never", anyEffect([&](const CardEffect& e) { return hint(e, "never"); })},
        {"ai_hint low_flow", anyEffect([&](const CardEffect& e) { return hint(e, "low_flow"); })},
    };
    for (const auto& [trait, used] : traits)
        EXPECT_TRUE(used) << trait;
}

}  // namespace
}  // namespace quorvane::testing
