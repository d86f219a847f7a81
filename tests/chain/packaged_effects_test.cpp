// Every effect of the packaged cards that the chain resolves must find an action in the resolver's
// table, or be one of the few that another module applies (listed here with that module).

#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "chain/effect_resolver.h"
#include "support/packaged_card_pool.h"

namespace quorvane {
namespace {

using testing::PackagedCardPool;

// The card-effect triggers that the chain's event windows gather from units on the board: summons,
// deaths, attacks, spells cast by the owner and the end of the owner's turn.
const std::set<std::string> kUnitChainTriggers = {
    "on_summon",      "when_summoned", "when_opponent_summons", "on_death",  "when_destroyed",
    "when_unit_dies", "when_attacked", "when_opponent_attacks", "on_attack", "before_damage",
    "on_cast",        "end_of_turn"};

// The conditions on which face-down socket cards join a chain.
const std::set<std::string> kSocketConditions = {
    "when_opponent_plays_spell",       "when_opponent_summons",  "when_your_unit_dies",   "when_champion_takes_damage",
    "when_champion_would_take_damage", "when_king_takes_damage", "when_opponent_attacks", "when_ally_attacked",
    "when_lumenar_socket_destroyed"};

// Effect ids that reach the chain without an action of the resolver, and the module that applies them.
// In the chain such a link fizzles as an unknown action and changes nothing.
const std::map<std::string, std::string> kHandledElsewhere = {
    {"push_back", "rules: combat triggers (CombatTriggerSystem::processOnAttackEffects)"},
    {"thorns", "rules: combat triggers (CombatTriggerSystem::processWhenAttackedEffects)"},
    {"draw_card", "rules: on-death effects (OnDeathSystem::processOnDeathEffects)"},
    {"return_to_hand", "rules: on-death effects (OnDeathSystem::processOnDeathEffects)"},
    {"damage_visible_non_structure_enemies", "rules: on-death effects (OnDeathSystem::processOnDeathEffects)"},
};

// Each effect id that reaches the chain, with the cards (and triggers) it comes from.
std::map<std::string, std::set<std::string>> effectsReachingTheChain() {
    std::map<std::string, std::set<std::string>> reaching;
    for (const auto& entry : PackagedCardPool::instance().cards) {
        const CardModel& card = *entry.card;
        if (card.effects.empty())
            continue;
        if (card.isSocket()) {
            // The socket's effect is its first "when_" effect (else its first), once any of its effects
            // names a condition of the chain.
            bool joins = false;
            for (const CardEffect& effect : card.effects)
                joins = joins || kSocketConditions.contains(effect.trigger);
            if (!joins)
                continue;
            const CardEffect* chosen = &card.effects.front();
            for (const CardEffect& effect : card.effects)
                if (effect.trigger.starts_with("when_")) {
                    chosen = &effect;
                    break;
                }
            reaching[chosen->effect].insert(card.id + " (socket)");
        } else if (card.isTrap()) {
            const std::string& action = card.effects.front().effect;
            reaching[action.empty() ? "unknown" : action].insert(card.id + " (trap)");
        } else if (card.stats) {
            for (const CardEffect& effect : card.effects)
                if (kUnitChainTriggers.contains(effect.trigger))
                    reaching[effect.effect].insert(card.id + " (" + effect.trigger + ")");
        }
    }
    return reaching;
}

TEST(PackagedEffectsTest, EveryEffectThatReachesTheChainHasAnActionOrAHandler) {
    ASSERT_TRUE(PackagedCardPool::instance().readErrors.empty());
    const auto reaching = effectsReachingTheChain();
    ASSERT_FALSE(reaching.empty());
    EffectResolver resolver;
    for (const auto& [action, sources] : reaching) {
        if (resolver.hasAction(action) || kHandledElsewhere.contains(action))
            continue;
        std::string cards;
        for (const std::string& source : sources)
            cards += " " + source;
        ADD_FAILURE() << "\"" << action << "\" reaches the chain without an action:" << cards;
    }
}

TEST(PackagedEffectsTest, TheListOfEffectsHandledElsewhereStaysHonest) {
    const auto reaching = effectsReachingTheChain();
    EffectResolver resolver;
    for (const auto& [action, module] : kHandledElsewhere) {
        EXPECT_TRUE(reaching.contains(action)) << action << " no longer reaches the chain: drop it from the list";
        EXPECT_FALSE(resolver.hasAction(action)) << action << " has an action now: drop it from the list";
    }
}

}  // namespace
}  // namespace quorvane
