/*
 * Matches an event on a cell against the traps lying there and packages each match for the chain.
 * The check copies every trap that passes its tests into a pending record, and
 * createActivatableEffect turns such a record into a mandatory effect without going back to the
 * tile. The name readers stand apart from that path and turn configuration text into trigger
 * types. Nothing here changes the game state or takes a fired trap off its tile.
 */
#include "chain/trap_trigger_system.h"
#include "chain/effect_parameters.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "model/card_model.h"
#include "model/game_state.h"
#include "model/unit_on_board.h"

namespace quorvane {
namespace {

bool targetModeAdmits(const TileTrap& trap, Player triggeringPlayer) {
    switch (trap.targetMode) {
        case TrapTargetMode::opponent:
            return triggeringPlayer != trap.owner;
        case TrapTargetMode::own:
            return triggeringPlayer == trap.owner;
        case TrapTargetMode::any:
            return true;
    }
    // Reached only for a mode value outside the cases above; such a trap admits no seat.
    return false;
}

// "onSummon" -> "on_summon".
std::string trapTriggerSnakeName(std::string_view valueName) {
    std::string snake;
    for (char c : valueName) {
        // Only ASCII capitals are rewritten, each gaining an underscore in front, so "onAttack"
        // becomes "on_attack" and a leading capital would yield a leading underscore.
        if (c >= 'A' && c <= 'Z') {
            snake += '_';
            snake += static_cast<char>(c - 'A' + 'a');
        } else {
            snake += c;
        }
    }
    return snake;
}

}  // namespace

TrapCheckResult TrapTriggerSystem::checkTrapsAtPosition(Position position, TrapTriggerType triggerType,
                                                        Player triggeringPlayer,
                                                        const std::shared_ptr<UnitOnBoard>& unit) const {
    TrapCheckResult result;
    if (!gameState_)
        return result;
    const Tile* tile = gameState_->getTile(position);
    if (!tile || !tile->hasTrap())
        return result;
    for (const TileTrap& trap : tile->traps) {
        // A trap placed on turn 5 is skipped while the turn number is 5 and can fire from turn 6
        // on.
        if (trap.placedTurn >= gameState_->turnNumber)
            continue;
        if (std::find(trap.triggerTypes.begin(), trap.triggerTypes.end(), triggerType) == trap.triggerTypes.end())
            continue;
        if (!targetModeAdmits(trap, triggeringPlayer))
            continue;
        // An event without a unit skips the immunity test, so its traps can still fire.
        if (unit && unitHasTrapImmunity(*unit))
            continue;
        // The trap is copied, so the record stays usable if the tile's list changes later; the
        // unit is shared, not copied.
        result.triggers.push_back({trap, position, triggerType, triggeringPlayer, unit});
    }
    return result;
}

TrapCheckResult TrapTriggerSystem::onAttackDeclared(const std::shared_ptr<UnitOnBoard>& attacker,
                                                    const std::shared_ptr<UnitOnBoard>& defender) const {
    // Both units must be non-null. Each cell is tested with the owner of the unit standing on it,
    // so an opponent-mode trap fires under an enemy of its owner, whether that unit attacks or
    // defends.
    TrapCheckResult result =
        checkTrapsAtPosition(attacker->position, TrapTriggerType::onAttack, attacker->owner, attacker);
    TrapCheckResult atDefender =
        checkTrapsAtPosition(defender->position, TrapTriggerType::onAttack, defender->owner, defender);
    for (PendingTrapTrigger& pending : atDefender.triggers)
        result.triggers.push_back(std::move(pending));
    return result;
}

std::optional<ActivatableEffect> TrapTriggerSystem::createActivatableEffect(const PendingTrapTrigger& pending) {
    const TileTrap& trap = pending.trap;
    if (trap.effects.empty())
        return std::nullopt;
    // Only the first entry supplies the description, target, action and value; later entries are
    // not read here.
    const Json& first = trap.effects.front();

    ActivatableEffect effect;
    effect.id = "trap_" + trap.id;
    effect.name = trap.cardName;
    effect.description = textEntry(first, "description").value_or(trap.cardName);
    effect.speed = SpellSpeed::speed2;
    effect.type = EffectType::triggerMandatory;
    effect.targetPosition = pending.position;
    effect.owner = trap.owner;
    // The type that matched the event is used, so a trap listing several types carries just the
    // one that set it off.
    effect.trigger = std::string(enumName(pending.triggerType));
    effect.target = textEntry(first, "target");
    effect.action = textEntry(first, "effect").value_or("unknown");
    if (first.is_object() && first.contains("value"))
        effect.value = first.at("value");

    ContextData context;
    context["trapId"] = trap.id;
    context["trapPosition"] = Json{{"row", pending.position.row}, {"col", pending.position.col}};
    context["triggeringPlayer"] = pending.triggeringPlayer == Player::player1 ? 1 : 2;
    context["triggeringUnitId"] = pending.triggeringUnit ? pending.triggeringUnit->instanceId : std::string();
    context["trapType"] = std::string(enumName(trap.trapType));
    context["persistsAfterTrigger"] = trap.persistsAfterTrigger;
    effect.contextData = std::move(context);
    return effect;
}

std::optional<TrapTriggerType> TrapTriggerSystem::triggerTypeFromName(std::string_view name) {
    for (const auto& [type, valueName] : EnumTraits<TrapTriggerType>::values)
        if (name == valueName || name == trapTriggerSnakeName(valueName))
            return type;
    return std::nullopt;
}

TrapTriggerRead TrapTriggerSystem::readTriggerTypes(const std::vector<std::string>& names) {
    TrapTriggerRead read;
    for (const std::string& name : names) {
        std::optional<TrapTriggerType> type = triggerTypeFromName(name);
        if (!type) {
            // The result is all or nothing: "onSummon" followed by "bogus" returns no types and an
            // error naming "bogus". An empty list gives no types and no error.
            read.triggerTypes.clear();
            read.error = "Unknown trap trigger \"" + name + "\"";
            return read;
        }
        read.triggerTypes.push_back(*type);
    }
    return read;
}

bool TrapTriggerSystem::unitHasTrapImmunity(const UnitOnBoard& unit) {
    // Either mark is enough, the trigger text or the effect id. The unit must have a card.
    return std::any_of(unit.card->effects.begin(), unit.card->effects.end(), [](const CardEffect& effect) {
        return effect.trigger == "trap_immunity" || effect.effect.id() == EffectId::trapImmunity;
    });
}

}  // namespace quorvane
