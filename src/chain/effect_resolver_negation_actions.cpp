// Negations, the two actions that always fizzle, the announced mass destruction and the three actions
// that take a unit off the board. Removal runs no death, kill or tribute effect and shows nothing. A
// negation or destruction that finds nothing to act on fizzles.

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <limits>

#include <nlohmann/json.hpp>

#include "chain/effect_resolver.h"
#include "model/game_state.h"

namespace quorvane {
namespace {

// The unit's own stored value of a statistic, without any bonus layer; 0 for a name it does not know.
std::int64_t unitStat(const UnitOnBoard& unit, std::string stat) {
    std::transform(stat.begin(), stat.end(), stat.begin(), [](unsigned char c) { return std::tolower(c); });
    if (stat == "atk" || stat == "attack")
        return unit.atk;
    if (stat == "def" || stat == "defense")
        return unit.def;
    if (stat == "hp" || stat == "health")
        return unit.currentHp;
    if (stat == "speed" || stat == "spd")
        return unit.speed;
    if (stat == "move")
        return unit.move;
    return 0;
}

// The comparison as written (no case folding); an unknown one never holds.
bool comparisonHolds(std::int64_t actual, const std::string& comparison, std::int64_t expected) {
    if (comparison == "<=" || comparison == "lte")
        return actual <= expected;
    if (comparison == "<" || comparison == "lt")
        return actual < expected;
    if (comparison == ">=" || comparison == "gte")
        return actual >= expected;
    if (comparison == ">" || comparison == "gt")
        return actual > expected;
    if (comparison == "==" || comparison == "eq")
        return actual == expected;
    if (comparison == "!=" || comparison == "ne")
        return actual != expected;
    return false;
}

// The condition of "destroy_if_condition" holds for the unit: "stat" and "comparison" texts and a
// whole-number "value". Anything malformed (a missing key, another kind of value) never holds.
bool conditionHolds(const UnitOnBoard& unit, const std::optional<Json>& value) {
    if (!value || !value->is_object())
        return false;
    auto stat = value->find("stat");
    auto comparison = value->find("comparison");
    auto expected = value->find("value");
    if (stat == value->end() || !stat->is_string() || comparison == value->end() || !comparison->is_string() ||
        expected == value->end() || !expected->is_number_integer())
        return false;
    std::int64_t threshold = 0;
    if (expected->is_number_unsigned()) {
        auto whole = expected->get<std::uint64_t>();
        threshold = whole > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())
                        ? std::numeric_limits<std::int64_t>::max()
                        : static_cast<std::int64_t>(whole);
    } else {
        threshold = expected->get<std::int64_t>();
    }
    return comparisonHolds(unitStat(unit, stat->get<std::string>()), comparison->get<std::string>(), threshold);
}

// The attacker of the attack that opened the chain, while it is still on the board; null otherwise.
std::shared_ptr<UnitOnBoard> attackerOnBoard(const ChainLink& link, const GameState& state) {
    const ContextData* context = link.context();
    return context ? EffectResolver::getCurrentUnit(contextUnit(*context, "attacker"), state) : nullptr;
}

}  // namespace

EffectResolutionResult EffectResolver::resolveNegateSpell(const ChainLink& link, GameState&) {
    const ContextData* context = link.context();
    if (!context || !contextCard(*context, "spell"))
        return EffectResolutionResult::fizzled("No spell to negate");
    return EffectResolutionResult::success("Spell negated", ContextData{{"negatedSpell", true}});
}

EffectResolutionResult EffectResolver::resolveNegateEffect(const ChainLink& link, GameState&) {
    // The chain negates the link just below this one; the first link has none.
    if (link.linkNumber <= 1)
        return EffectResolutionResult::fizzled("No earlier effect to negate");
    return EffectResolutionResult::success("Effect negated", ContextData{{"negatedEffect", true}});
}

EffectResolutionResult EffectResolver::resolveNegateAttack(const ChainLink& link, GameState& state) {
    if (!attackerOnBoard(link, state))
        return EffectResolutionResult::fizzled("No attack to negate");
    return EffectResolutionResult::success("Attack negated", ContextData{{"negatedAttack", true}});
}

EffectResolutionResult EffectResolver::resolveReviveCorpse(const ChainLink&, GameState&) {
    return EffectResolutionResult::fizzled("Corpse system not yet implemented");
}

EffectResolutionResult EffectResolver::resolveDestroyLumenarSocket(const ChainLink&, GameState&) {
    // Spells that destroy sockets do so in the spell executor; the chain has no socket to aim at.
    return EffectResolutionResult::fizzled("No socket target specified");
}

EffectResolutionResult EffectResolver::resolveDestroyAllAttackingUnits(const ChainLink& link, GameState& state) {
    if (!attackerOnBoard(link, state))
        return EffectResolutionResult::fizzled("No attacking units to destroy");
    return EffectResolutionResult::success("All attacking units have been destroyed",
                                           ContextData{{"destroyAllAttackers", true}});
}

EffectResolutionResult EffectResolver::resolveDestroySummonedUnit(const ChainLink& link, GameState& state) {
    std::shared_ptr<UnitOnBoard> victim;
    if (const ContextData* context = link.context())
        victim = getCurrentUnit(contextUnit(*context, "summonedUnit"), state);
    if (!victim)
        victim = getCurrentUnit(link.targetUnit, state);
    if (!victim)
        return EffectResolutionResult::fizzled("Summoned unit no longer exists or not found");
    state.removeUnit(victim);
    return EffectResolutionResult::success("Destroyed " + victim->card->name + " (Shadow Ambush)");
}

EffectResolutionResult EffectResolver::resolveDestroyIfCondition(const ChainLink& link, GameState& state) {
    std::shared_ptr<UnitOnBoard> victim = getCurrentUnit(link.targetUnit, state);
    if (!victim)
        return EffectResolutionResult::fizzled("Target no longer exists");
    if (!conditionHolds(*victim, link.effect.value))
        return EffectResolutionResult::success("Condition not met for " + victim->card->name + " - not destroyed");
    state.removeUnit(victim);
    return EffectResolutionResult::success("Destroyed " + victim->card->name + " (condition met)");
}

EffectResolutionResult EffectResolver::resolveDestroyTarget(const ChainLink& link, GameState& state) {
    std::shared_ptr<UnitOnBoard> victim = getCurrentUnit(link.targetUnit, state);
    if (!victim)
        return EffectResolutionResult::fizzled("Target no longer exists");
    state.removeUnit(victim);
    return EffectResolutionResult::success("Destroyed " + victim->card->name);
}

}  // namespace quorvane
