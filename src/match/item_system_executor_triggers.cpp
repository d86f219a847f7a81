// The item triggers: on equip, on unequip, on activation, on item destroyed and on spirit released, with
// the heal of the holder and the two area effects of a released spirit.

#include <algorithm>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "match/effect_value_reader.h"
#include "match/executor_support.h"
#include "match/heal_effect_executor.h"
#include "match/item_system_executor.h"
#include "model/card_model.h"
#include "model/match_requests.h"

namespace quorvane {
namespace {

using executor_support::kArrow;

using executor_support::asInt;

// An item effect's amount: its "value" when that is a whole number, else 0; never below 0.
std::int64_t integerValue(const CardEffect& effect) {
    // JSON keeps 2 and 2.0 apart: 2 is accepted, while 2.0 is a floating-point number and gives 0,
    // as does a missing value, a string or an object.
    if (!effect.value || !effect.value->is_number_integer())
        return 0;
    return EffectValueReader::amount(EffectValueReader::number(*effect.value));
}

// One of the eight cells around the holder's anchor, by anchor.
bool isAdjacent(const UnitOnBoard& unit, const UnitOnBoard& holder) {
    // With the holder at row 2, column 2, a unit at row 3, column 1 is adjacent (1 and 1), one at
    // row 2, column 4 is not (0 and 2), and the holder's own cell is excluded.
    const int rows = std::abs(unit.position.row - holder.position.row);
    const int cols = std::abs(unit.position.col - holder.position.col);
    return rows <= 1 && cols <= 1 && (rows != 0 || cols != 0);
}

}  // namespace

// Goes through the effects in card order and logs each on_equip one. Only the heal acts on the
// holder here.
void ItemSystemExecutor::executeItemEquipEffects(const CardModel& card, UnitOnBoard& holder) {
    for (const CardEffect& effect : card.effects) {
        if (effect.trigger.id() != EffectTrigger::onEquip)
            continue;
        log("[ItemEffect] on_equip: " + effect.effect + " on " + holder.card->name);
        // "grant_ability" and "grant_stats_and_ability" act through the unit's item bonus layer.
        if (effect.effect.id() == EffectId::healEquippedUnit)
            healByValue(effect, holder);
    }
}

// Writes a diagnostic line for each matching effect; the holder is const and stays unchanged.
void ItemSystemExecutor::executeItemUnequipEffects(const CardModel& card, const UnitOnBoard& holder) {
    for (const CardEffect& effect : card.effects)
        if (effect.trigger.id() == EffectTrigger::onUnequip)
            log("[ItemEffect] on_unequip: " + effect.effect + " on " + holder.card->name);
}

void ItemSystemExecutor::executeItemActivateEffects(const CardModel& card, UnitOnBoard& holder) {
    for (const CardEffect& effect : card.effects) {
        if (effect.trigger.id() != EffectTrigger::onItemActivate)
            continue;
        log("[ItemEffect] on_item_activate: " + effect.effect + " on " + holder.card->name);
        if (effect.effect.id() == EffectId::healEquippedUnit) {
            healByValue(effect, holder);
            // Added on activation only; the same heal run on equip does not request this visual.
            requestEffect(*gameState.context, "heal_burst", holder.position);
        }
    }
}

void ItemSystemExecutor::executeItemDestroyedEffects(const CardModel& card) {
    for (const CardEffect& effect : card.effects)
        if (effect.trigger.id() == EffectTrigger::onItemDestroyed)
            log("[ItemEffect] on_item_destroyed: " + effect.effect);
}

// Called for possessed items of a dying unit, with the holder still in place. Effects run in card
// order, and each may bring down neighbours.
void ItemSystemExecutor::executeItemSpiritReleasedEffects(const CardModel& card, UnitOnBoard& holder) {
    for (const CardEffect& effect : card.effects) {
        if (effect.trigger.id() != EffectTrigger::onSpiritReleased)
            continue;
        log("[ItemEffect] on_spirit_released: " + effect.effect);
        if (effect.effect.id() == EffectId::dealDamageToEnemiesNearby)
            executeDealDamageNearby(effect, holder);
        else if (effect.effect.id() == EffectId::spiritLightBurst)
            executeSpiritLightBurst(effect, holder);
    }
    // Asked once after all of the card's effects, so the result is judged on the finished board
    // and not between two hits.
    hooks_.checkGameOver();
}

void ItemSystemExecutor::healByValue(const CardEffect& effect, UnitOnBoard& holder) {
    const std::int64_t value = integerValue(effect);
    HealEffectExecutor::healUpToMax(holder, value);
    if (value > 0)
        gameState.context->report(
            match_events::Healed{.unitId = holder.instanceId, .cell = holder.position, .amount = asInt(value)});
    gameState.log.push_back(kArrow + holder.card->name + " healed for " + std::to_string(value) + " HP");
}

// Both area effects deal their damage through here. The damage event and log line go out before
// the unit is taken away, so the destruction line always follows the hit that caused it.
void ItemSystemExecutor::spiritHit(const UnitRef& unit, std::int64_t damage, const std::string& line) {
    unit->takeRawDamage(damage);
    gameState.context->report(match_events::Damaged{
        .unitId = unit->instanceId, .cell = unit->position, .amount = asInt(damage), .raw = true});
    gameState.log.push_back(kArrow + line);
    // A unit already off the board is not defeated a second time.
    if (unit->currentHp >= 1 || !executor_support::isOnBoard(gameState, unit))
        return;
    gameState.log.push_back(kArrow + unit->card->name + " was destroyed!");
    // The hook gets the first chance to handle the death. When it returns false, the unit is
    // simply removed so that it does not stay on the board with no HP.
    if (!hooks_.defeatUnit(unit, nullptr))
        executor_support::removeFromBoard(gameState, unit);
}

// Hits the holder's opponents only. A value of 0 still sends each adjacent enemy through
// spiritHit, with its event and log line.
void ItemSystemExecutor::executeDealDamageNearby(const CardEffect& effect, UnitOnBoard& holder) {
    const std::int64_t damage = integerValue(effect);
    for (const UnitRef& unit : gameState.getPlayerUnits(opponentOf(holder.owner)))
        if (isAdjacent(*unit, holder))
            spiritHit(unit, damage, "Spirit dealt " + std::to_string(damage) + " damage to " + unit->card->name);
    requestEffect(*gameState.context, "explosion_shadow", holder.position);
}

void ItemSystemExecutor::executeSpiritLightBurst(const CardEffect& effect, UnitOnBoard& holder) {
    // A value that is not an object becomes an empty one, so each setting below falls back to its
    // default: 3 damage, 3 healing, shock. It is held in a local because the type and stat
    // references may point into it.
    const Json settings = effect.value && effect.value->is_object() ? *effect.value : Json::object();
    const std::int64_t baseDamage = EffectValueReader::numberAt(settings, "base_damage").value_or(3);
    const std::int64_t baseHealing = EffectValueReader::numberAt(settings, "base_healing").value_or(3);
    const Json& typeValue = EffectValueReader::at(settings, "damage_type");
    const std::string damageType = typeValue.is_string() ? typeValue.get<std::string>() : "shock";
    const Json& statValue = EffectValueReader::at(settings, "scaling_stat");
    std::string scalingKind = statValue.is_string() ? statValue.get<std::string>() : "shockEff";
    // The setting names a stat such as "shockEff", while the effectiveness lookup takes the bare
    // kind, "shock". The length test keeps the position from going below zero for shorter names.
    if (scalingKind.size() >= 3 && scalingKind.compare(scalingKind.size() - 3, 3, "Eff") == 0)
        scalingKind.resize(scalingKind.size() - 3);

    const std::int64_t effectiveness = EffectValueReader::bounded(holder.getEffectiveEffectiveness(scalingKind));
    // Negative effectiveness weakens the burst but never turns its damage into healing or the reverse.
    const std::int64_t damage = std::max<std::int64_t>(baseDamage + effectiveness, 0);
    const std::int64_t healing = std::max<std::int64_t>(baseHealing + effectiveness, 0);

    // Both sides are gathered into a separate list first, because spiritHit can take units off the
    // board while the loop runs.
    std::vector<UnitRef> candidates = gameState.getPlayerUnits(Player::player1);
    for (const UnitRef& unit : gameState.getPlayerUnits(Player::player2))
        candidates.push_back(unit);
    int enemiesHit = 0;
    int alliesHealed = 0;
    for (const UnitRef& unit : candidates) {
        // The holder is skipped by id, so it neither hurts nor heals itself.
        if (unit->instanceId == holder.instanceId || !isAdjacent(*unit, holder))
            continue;
        if (unit->owner == opponentOf(holder.owner)) {
            // The damage type appears in the text alone; spiritHit deals raw damage whatever its
            // name.
            spiritHit(
                unit, damage,
                "Light burst dealt " + std::to_string(damage) + " " + damageType + " damage to " + unit->card->name);
            ++enemiesHit;
            continue;
        }
        const std::int64_t gained = HealEffectExecutor::healUpToMax(*unit, healing);
        // An ally at full HP gains nothing and is neither reported nor counted, whereas each
        // adjacent enemy counts as hit even at 0 damage.
        if (gained > 0) {
            gameState.context->report(
                match_events::Healed{.unitId = unit->instanceId, .cell = unit->position, .amount = asInt(gained)});
            gameState.log.push_back(kArrow + std::string("Light burst healed ") + unit->card->name + " for " +
                                    std::to_string(gained) + " HP");
            ++alliesHealed;
        }
    }
    requestEffect(*gameState.context, "lightning_burst", holder.position);
    // The healing figure is the amount offered to each ally; one close to its maximum may have
    // gained less.
    log("[SpiritLightBurst] " + std::to_string(damage) + " damage to " + std::to_string(enemiesHit) +
        " enemies, healed " + std::to_string(alliesHealed) + " allies for " + std::to_string(healing));
}

}  // namespace quorvane
