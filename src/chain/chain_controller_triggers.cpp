// The effects that react to each event, gathered in the order that decides the chain.
#include <algorithm>
#include <initializer_list>
#include <string_view>

#include "chain/chain_controller.h"
#include "chain/effect_parameters.h"
#include "chain/effect_parser.h"
#include "model/card_model.h"
#include "model/game_state.h"
#include "model/unit_on_board.h"

namespace quorvane {
namespace {}  // namespace

// Socket cards come first, then the on_cast effects of the caster's living units in board order.
// Passing the caster as event player lets only the opponent's socket cards answer. A game state
// must be set, since it is dereferenced without a check.
std::vector<ActivatableEffect> ChainController::collectSpellTriggers(const CardRef& spell, Player caster) {
    ContextData context;
    context["spell"] = spell;
    context["caster"] = caster;
    std::vector<ActivatableEffect> triggers =
        collectSocketTriggers(context, caster, EffectTrigger::whenOpponentPlaysSpell);

    for (const UnitRef& unit : gameState_->allUnits()) {
        if (unit->owner != caster || unit->currentHp <= 0)
            continue;
        for (const ActivatableEffect& effect : EffectParser::getUnitEffectsOn(unit, {EffectTrigger::onCast})) {
            // The parsed effect is traced back to its card record, because the condition is read
            // from the record. Trigger, action id and action text must all agree, and the first
            // such record is used.
            const auto& records = unit->card->effects;
            auto record = std::find_if(records.begin(), records.end(), [&effect](const CardEffect& candidate) {
                return candidate.trigger.id() == EffectTrigger::onCast && candidate.effect.id() == effect.action.id() &&
                       candidate.effect == effect.action;
            });
            // Only this one condition holds an effect back: a spell costing 2 is skipped, one
            // costing 3 passes. A record with another condition, or none, goes through.
            if (record != records.end() && record->condition && record->condition->is_string() &&
                record->condition->get<std::string>() == "spell_cost_3_or_more" && spell->cost < 3) {
                log("on_cast condition not met: " + spell->name + " costs " + std::to_string(spell->cost) +
                    " (need 3+)");
                continue;
            }
            // The effect goes on the chain without a preset target or overheal, and its context is
            // replaced by the spell and its caster.
            ActivatableEffect copy = effect;
            copy.target.reset();
            copy.targetPosition.reset();
            copy.overheal = false;
            copy.contextData = context;
            triggers.push_back(std::move(copy));
            log("Found on_cast trigger from " + unit->card->name + ": " + effect.action);
        }
    }
    return triggers;
}

// Gathers in a fixed order: the summoned unit's own summon effects, reactions of the other units,
// socket cards, then traps on the cell where it stands. The unit must already have its position
// when this runs.
std::vector<ActivatableEffect> ChainController::collectSummonTriggers(const UnitRef& unit, const CardRef& card) {
    std::vector<ActivatableEffect> triggers;
    for (ActivatableEffect& effect : EffectParser::getCardEffects(card, unit->owner, unit)) {
        if (!isOneOf(effect.trigger.id(), {EffectTrigger::onSummon, EffectTrigger::whenSummoned}))
            continue;
        log("Found on_summon trigger for summoned unit: " + effect.name);
        triggers.push_back(std::move(effect));
    }
    for (const UnitRef& other : gameState_->allUnits()) {
        // Compared by instance id, so the new unit does not react to its own arrival while another
        // copy of the same card still can.
        if (other->instanceId == unit->instanceId)
            continue;
        for (ActivatableEffect& effect : EffectParser::getUnitEffectsOn(other, {EffectTrigger::whenOpponentSummons})) {
            log("Found when_opponent_summons reaction from: " + other->card->name);
            triggers.push_back(std::move(effect));
        }
    }
    // Only the socket cards receive this context. The trap lookup is handed the unit directly.
    ContextData context;
    context["summonedUnit"] = unit;
    for (ActivatableEffect& effect : collectSocketTriggers(context, unit->owner, EffectTrigger::whenOpponentSummons))
        triggers.push_back(std::move(effect));
    for (ActivatableEffect& effect :
         collectTrapTriggersAtPosition(unit->position, TrapTriggerType::onSummon, unit->owner, unit))
        triggers.push_back(std::move(effect));
    return triggers;
}

// Takes the dead unit's own death effects first, then socket cards, then traps on the cell where
// it died. The killer is only stored and never dereferenced here, so this function also copes with
// a null one.
std::vector<ActivatableEffect> ChainController::collectDeathTriggers(const UnitRef& deadUnit,
                                                                     const UnitRef& killerUnit) {
    std::vector<ActivatableEffect> triggers;
    for (ActivatableEffect& effect : EffectParser::getUnitEffectsOn(
             deadUnit, {EffectTrigger::onDeath, EffectTrigger::whenDestroyed, EffectTrigger::whenUnitDies}))
        triggers.push_back(std::move(effect));
    ContextData context;
    context["deadUnit"] = deadUnit;
    // Stored as a plain number, so a later change to the unit's attack does not alter what the
    // link sees.
    context["deadUnitAtk"] = static_cast<int>(deadUnit->atk);
    context["killerUnit"] = killerUnit;
    // The event player is always the opponent of the dead unit's owner, whoever killed it. The
    // last argument, the owner, is what the matching compares.
    for (ActivatableEffect& effect :
         collectSocketTriggers(context, opponentOf(deadUnit->owner), EffectTrigger::whenYourUnitDies, deadUnit->owner))
        triggers.push_back(std::move(effect));
    for (ActivatableEffect& effect :
         collectTrapTriggersAtPosition(deadUnit->position, TrapTriggerType::onDeath, deadUnit->owner, deadUnit))
        triggers.push_back(std::move(effect));
    return triggers;
}

// Only socket cards answer champion damage here; units and traps are not asked. Unlike the killer
// of a dead unit, the source must not be null, because its owner is passed as the event player.
std::vector<ActivatableEffect> ChainController::collectChampionDamageTriggers(const UnitRef& champion, int damage,
                                                                              const UnitRef& source) {
    std::vector<ActivatableEffect> triggers;
    // One full pass per trigger name, so all matches of the first condition precede those of the
    // second, across both seats.
    for (EffectTrigger condition : {EffectTrigger::whenChampionTakesDamage, EffectTrigger::whenChampionWouldTakeDamage,
                                    EffectTrigger::whenKingTakesDamage}) {
        ContextData context;
        context["champion"] = champion;
        context["damage"] = damage;
        context["source"] = source;
        for (ActivatableEffect& effect : collectSocketTriggers(context, source->owner, condition, champion->owner))
            triggers.push_back(std::move(effect));
    }
    return triggers;
}

// The order is defender, attacker, socket cards answering an opponent's attack, socket cards
// answering an attack on an ally, then traps. Both units must be non-null.
std::vector<ActivatableEffect> ChainController::collectAttackTriggers(const UnitRef& attacker,
                                                                      const UnitRef& defender) {
    const std::initializer_list<EffectTrigger> attackTriggers{EffectTrigger::whenAttacked,
                                                              EffectTrigger::whenOpponentAttacks,
                                                              EffectTrigger::onAttack, EffectTrigger::beforeDamage};
    std::vector<ActivatableEffect> triggers;
    ContextData context;
    context["attacker"] = attacker;
    context["defender"] = defender;
    // The units' own effects carry the attack as well, so that an answer to it knows what it answers.
    auto addUnitEffect = [&triggers, &context](ActivatableEffect effect) {
        // A context the parser already filled is kept; only a missing or empty one is replaced.
        if (!effect.contextData || effect.contextData->empty())
            effect.contextData = context;
        triggers.push_back(std::move(effect));
    };
    // Thorns and counter damage of the defender belong to the combat triggers.
    for (ActivatableEffect& effect : EffectParser::getUnitEffectsOn(defender, attackTriggers))
        if (!isOneOf(effect.action.id(), {EffectId::thorns, EffectId::counterDamage}))
            addUnitEffect(std::move(effect));
    // The thorns and counter damage filter above applies to the defender alone; the attacker's
    // effects all pass.
    for (ActivatableEffect& effect : EffectParser::getUnitEffectsOn(attacker, attackTriggers))
        addUnitEffect(std::move(effect));

    for (ActivatableEffect& effect :
         collectSocketTriggers(context, attacker->owner, EffectTrigger::whenOpponentAttacks))
        triggers.push_back(std::move(effect));
    // The defender's owner is passed as the affected player. If player1 attacks a unit of player2,
    // only player2's cards can match.
    for (ActivatableEffect& effect :
         collectSocketTriggers(context, attacker->owner, EffectTrigger::whenAllyAttacked, defender->owner))
        triggers.push_back(std::move(effect));
    // The trap system gets both units and works out the cells itself, so no position is passed
    // here.
    for (const PendingTrapTrigger& pending : trapTriggerSystem_.onAttackDeclared(attacker, defender).triggers)
        if (auto effect = TrapTriggerSystem::createActivatableEffect(pending))
            triggers.push_back(std::move(*effect));
    return triggers;
}

// Looks only at units of the player whose turn ends. Socket cards and traps are not asked.
std::vector<ActivatableEffect> ChainController::collectEndOfTurnTriggers(Player player) {
    std::vector<ActivatableEffect> triggers;
    for (const UnitRef& unit : gameState_->getPlayerUnits(player)) {
        // A unit can still be on the board with no HP left; it no longer triggers.
        if (unit->currentHp <= 0)
            continue;
        for (ActivatableEffect& effect : EffectParser::getUnitEffectsOn(unit, {EffectTrigger::endOfTurn})) {
            log("Found end_of_turn trigger: " + effect.name);
            triggers.push_back(std::move(effect));
        }
    }
    return triggers;
}

// The destroyer fills the event player argument, but this condition compares no seat, so it does
// not narrow who may answer.
std::vector<ActivatableEffect> ChainController::collectLumenarSocketDestroyedTriggers(const CardRef& destroyedCard,
                                                                                      Player owner, Player destroyer) {
    ContextData context;
    context["destroyedCard"] = destroyedCard;
    context["destroyedOwner"] = owner;
    return collectSocketTriggers(context, destroyer, EffectTrigger::whenLumenarSocketDestroyed);
}

// Appends to the pool without clearing it. Ready socket cards are added whatever their trigger and
// cost, and without event data, since this gathering is not tied to one event.
void ChainController::addFastEffectsToPool(Player player, std::vector<ActivatableEffect>& pool) {
    if (!gameState_)
        return;
    for (const UnitRef& unit : gameState_->getPlayerUnits(player))
        for (ActivatableEffect& effect : EffectParser::getFastUnitEffects(unit))
            pool.push_back(std::move(effect));
    // The null test must come first: a card without effect records yields no effect, and its speed
    // could not be read.
    for (const SocketedCard* socket : gameState_->getPlayerState(player).getReadyTriggers(gameState_->turnNumber))
        if (auto effect = createSocketActivatableEffect(*socket); effect && isFast(effect->speed))
            pool.push_back(std::move(*effect));
}

}  // namespace quorvane
