/*
 * Turns a heal effect into restored HP, match-log lines and Healed events. The entry point reads
 * the amount once and picks one of three paths from the effect's id or its reach. Each path
 * changes HP through healUpToMax, which caps the result and returns the HP really gained; that
 * figure, not the requested amount, goes into the log and the event. A unit that gains nothing
 * gets no Healed event. healUpToMax is static and needs no executor, so the item triggers share
 * it.
 */
#include "match/heal_effect_executor.h"

#include <algorithm>

#include "match/effect_value_reader.h"
#include "match/executor_support.h"
#include "model/card_effect.h"
#include "model/card_model.h"
#include "model/match_requests.h"

namespace quorvane {
namespace {

using executor_support::kArrow;

using executor_support::asInt;

}  // namespace

HealEffectExecutor::HealEffectExecutor(GameState& gameState) : gameState(gameState) {}

std::int64_t HealEffectExecutor::healUpToMax(UnitOnBoard& unit, std::int64_t amount) {
    const std::int64_t before = unit.currentHp;
    // A negative maximum counts as 0, and a unit already at or above the cap is left as it is
    // rather than pulled down to it.
    const std::int64_t cap = std::max<std::int64_t>(unit.maxHp(), 0);
    if (amount < 1 || before >= cap)
        return 0;
    // The amount is limited before the addition so that a huge value cannot overflow the sum. With
    // 4 HP, a maximum of 10 and an amount of 9, the sum 13 is cut to 10 and the gain returned is
    // 6.
    unit.currentHp = std::min(before + std::min(amount, EffectValueReader::kValueLimit), cap);
    return unit.currentHp - before;
}

void HealEffectExecutor::execute(const CardEffect& effect, Player caster, const UnitRef& target,
                                 const CardModel& card) {
    const std::int64_t amount = EffectValueReader::amount(effect.effectiveIntValue());
    const EffectReach reach = effect.reach();
    const bool allAllies = effect.effect.id() == EffectId::healAllAllies || reach == EffectReach::allAllies;
    const bool lowestAlly = effect.effect.id() == EffectId::healLowestAlly || reach == EffectReach::lowestAlly;
    const bool single = effect.effect.id() == EffectId::healTarget || effect.effect.id() == EffectId::heal ||
                        reach == EffectReach::aimedUnit;
    // The order decides when id and reach disagree: all allies wins over lowest ally, which wins
    // over a single target. Only the single heal needs a target and logs a fizzle without one; an
    // effect matching none of the three does nothing.
    if (allAllies)
        executeHealAllAllies(caster, amount);
    else if (lowestAlly)
        executeHealLowestAlly(caster, amount);
    else if (single && target)
        executeHealSingleTarget(*target, amount, card);
    else if (single)
        gameState.log.push_back(std::string(kArrow) + "Heal fizzled: no valid target");
}

void HealEffectExecutor::executeHealSingleTarget(UnitOnBoard& unit, std::int64_t amount, const CardModel& card) {
    // Requested before the heal is worked out, so the effect is shown even on a unit that turns
    // out to be at full HP.
    requestEffect(*gameState.context, card.impactVfxId().value_or("heal_burst"), unit.position);
    const std::int64_t before = unit.currentHp;
    const std::int64_t gained = healUpToMax(unit, amount);
    if (gained < 1) {
        gameState.log.push_back(kArrow + unit.card->name + " is already at full HP");
        return;
    }
    gameState.log.push_back(kArrow + std::string("Healed ") + unit.card->name + " for " + std::to_string(gained) +
                            " HP (" + std::to_string(before) + " \u2192 " + std::to_string(unit.currentHp) + ")");
    gameState.context->report(
        match_events::Healed{.unitId = unit.instanceId, .cell = unit.position, .amount = asInt(gained)});
}

void HealEffectExecutor::executeHealLowestAlly(Player caster, std::int64_t amount) {
    UnitRef lowest;
    // Compares current HP, not the share of HP lost. On a tie the later unit in the list wins,
    // because of the "or equal".
    for (const UnitRef& unit : gameState.getPlayerUnits(caster))
        if (!lowest || unit->currentHp <= lowest->currentHp)
            lowest = unit;
    if (!lowest)
        return;
    const std::int64_t gained = healUpToMax(*lowest, amount);
    if (gained < 1)
        return;
    gameState.log.push_back(kArrow + std::string("Healed ") + lowest->card->name + " for " + std::to_string(gained) +
                            " HP");
    gameState.context->report(
        match_events::Healed{.unitId = lowest->instanceId, .cell = lowest->position, .amount = asInt(gained)});
}

void HealEffectExecutor::executeHealAllAllies(Player caster, std::int64_t amount) {
    for (const UnitRef& unit : gameState.getPlayerUnits(caster)) {
        const std::int64_t gained = healUpToMax(*unit, amount);
        if (gained < 1)
            continue;
        gameState.log.push_back(kArrow + std::string("Healed ") + unit->card->name + " for " + std::to_string(gained) +
                                " HP");
        gameState.context->report(
            match_events::Healed{.unitId = unit->instanceId, .cell = unit->position, .amount = asInt(gained)});
    }
}

}  // namespace quorvane
