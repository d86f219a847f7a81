/*
 * Translates one match event at a time into calls on the controllers that draw it. The show
 * functions share no state: each tests the event for the type its channel handles and returns
 * untouched on any other, so their order among themselves is not fixed here. They return without
 * waiting for an animation to end, whereas playAbility() takes an ability directly and finishes
 * when the chosen sequence does.
 */
#include "presentation/event_presentation.h"

#include "foundation/task_guard.h"
#include "model/card_model.h"
#include "presentation/game_animation_helper.h"
#include "presentation/hitsplat_controller.h"
#include "presentation/socket_notification_controller.h"
#include "presentation/unit_overlay_controller.h"
#include "presentation/vfx_controller.h"

namespace quorvane {

// An event holds one alternative at a time, so the chain shows at most one number. Raw damage goes
// to a call of its own that takes no damage kind.
void showNumbersOf(const MatchEvent& event, HitsplatController& numbers) {
    using namespace match_events;
    if (const auto* damaged = std::get_if<Damaged>(&event)) {
        if (damaged->raw)
            numbers.showRawDamage(damaged->amount, damaged->cell, damaged->unitId);
        else
            numbers.showDamage(damaged->amount, damaged->cell, damaged->unitId, damaged->damageKind);
    } else if (const auto* blocked = std::get_if<Blocked>(&event)) {
        numbers.showBlocked(blocked->amount, blocked->cell, blocked->unitId);
    } else if (const auto* healed = std::get_if<Healed>(&event)) {
        numbers.showHealing(healed->amount, healed->cell, healed->unitId);
    } else if (const auto* gold = std::get_if<GoldGained>(&event)) {
        numbers.showGoldGain(gold->amount, gold->cell, gold->unitId);
    }
}

void showSocketNotificationOf(const MatchEvent& event, SocketNotificationController& notifications) {
    const auto* triggered = std::get_if<match_events::SocketTriggered>(&event);
    // The name and karma are read from the card, so a trigger without one shows nothing.
    if (!triggered || !triggered->card)
        return;
    notifications.showNotification(triggered->card, triggered->card->name, triggered->effectText,
                                   triggered->card->karma, triggered->cell);
}

void showEffectOf(const MatchEvent& event, VfxController& effects) {
    const auto* shown = std::get_if<match_events::EffectShown>(&event);
    if (!shown)
        return;
    if (shown->asDamage)
        effects.playDamage(shown->effectId, shown->cell, shown->from);
    else
        effects.play(shown->effectId, shown->cell, shown->from);
}

void showOverlayChangeOf(const MatchEvent& event, UnitOverlayController& overlays) {
    const auto* changed = std::get_if<match_events::OverlayChanged>(&event);
    if (!changed)
        return;
    using Kind = match_events::OverlayChanged::Kind;
    // Tested before the single removal and the update, so an event with allRemoved set clears the
    // unit whatever its kind, source and value say.
    if (changed->allRemoved) {
        overlays.removeAllForUnit(changed->unitId);
        return;
    }
    if (changed->removed) {
        // Removal needs the overlay's type, which is named differently from the event's kind: a
        // debuff is removed as a status overlay. The last branch takes whatever is left, so a new
        // kind would be removed as a shield unless it is added here.
        const UnitOverlayType type = changed->kind == Kind::killStacks ? UnitOverlayType::killStack
                                     : changed->kind == Kind::buff     ? UnitOverlayType::buff
                                     : changed->kind == Kind::debuff   ? UnitOverlayType::status
                                                                       : UnitOverlayType::shield;
        overlays.removeOverlay(changed->unitId, changed->sourceId, type);
        return;
    }
    // Reached when neither removal flag is set. The update calls order their arguments
    // differently: buffs take the source before the category, debuffs the category before the
    // source, and the maximum comes before the current value throughout. Check the order when
    // changing a call.
    switch (changed->kind) {
        case Kind::killStacks:
            overlays.updateKillStackOverlay(changed->sourceId, changed->maxValue, changed->value, changed->unitId,
                                            changed->unitName, changed->sourceCell);
            break;
        case Kind::buff:
            overlays.updateBuffOverlay(changed->sourceId, changed->category, changed->maxValue, changed->value,
                                       changed->unitId, changed->iconId);
            break;
        case Kind::debuff:
            overlays.updateDebuffOverlay(changed->category, changed->sourceId, changed->maxValue, changed->value,
                                         changed->unitId, changed->hasDot, changed->iconId);
            break;
        case Kind::shield:
            overlays.updateShieldOverlay(changed->maxValue, changed->sourceId, changed->value, changed->unitId);
            break;
    }
}

// The ability is copied into the coroutine so that it outlives the suspensions; the effects
// controller is a reference and must stay alive until the task ends.
QCoro::Task<void> playAbility(AbilityShown ability, VfxController& effects) {
    // A custom sequence wins over a heal size, and the plain sequence is the fallback. With both
    // custom and healSize set, the heal sequence is not played. The heal branch passes no target
    // effect id.
    if (ability.custom)
        co_await effects.playCustomAbilitySequence(ability.caster, ability.targetEffectId, ability.karma,
                                                   ability.target, *ability.custom);
    else if (ability.healSize)
        co_await effects.playHealAbilitySequence(ability.caster, *ability.healSize, ability.karma, ability.target);
    else
        co_await effects.playAbilitySequence(ability.caster, ability.karma, ability.targetEffectId, ability.target);
}

void showAnimationOf(const MatchEvent& event, GameAnimationHelper& animations) {
    const auto* shown = std::get_if<match_events::AnimationShown>(&event);
    if (!shown)
        return;
    using Kind = match_events::AnimationShown::Kind;
    // Summon, death and attack are started detached, so the event's listener is not held up while
    // they run. Level-up is a direct call. Summon and death need a card, attack and level-up a
    // unit; an event lacking its own is skipped.
    switch (shown->kind) {
        case Kind::summon:
            if (shown->card)
                spawnDetached(animations.playSummonVfx(shown->card, shown->cell), "GameAnimationHelper");
            break;
        case Kind::death:
            if (shown->card)
                spawnDetached(animations.playDeathVfx(shown->card, shown->cell), "GameAnimationHelper");
            break;
        case Kind::attack:
            if (shown->unit)
                spawnDetached(animations.playAttackVfx(shown->unit, shown->cell, shown->sunPhase),
                              "GameAnimationHelper");
            break;
        case Kind::levelUp:
            if (shown->unit)
                animations.playLevelUpVfx(*shown->unit);
            break;
    }
}

}  // namespace quorvane
