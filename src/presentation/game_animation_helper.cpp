/*
 * Turns summon, attack, death and level-up events into effect calls on vfxController_ and timed
 * waits. A timed coroutine registers a name in queue_, keeps an AnimationRegistrationCloser for
 * it, starts its effects and then awaits either the orchestrator or wait(). waitForAllAnimations()
 * awaits that same queue. Effect ids and durations come from the card's JSON entry, with built-in
 * defaults when it has none. Nominal durations go through scaledDuration(), which the orchestrator
 * also receives as a callback.
 */
#include "presentation/game_animation_helper.h"

#include <cmath>
#include <exception>

#include "foundation/clock.h"
#include "model/card_model.h"
#include "model/unit_on_board.h"
#include "presentation/vfx_controller.h"

namespace quorvane {
namespace {

// The card's "vfx_config" entry of that name when it is present and not null.
const Json* helperAnimationEntry(const CardModel& card, std::string_view key) {
    if (!card.vfxConfig || !card.vfxConfig->is_object())
        return nullptr;
    auto found = card.vfxConfig->find(key);
    if (found == card.vfxConfig->end() || found->is_null())
        return nullptr;
    // Points into the card's own config, so it is valid only while the card lives and that config
    // stays unchanged.
    return &*found;
}

// A card without stats yields no suit, so callers need not test stats before asking.
std::optional<std::string> helperCardSuit(const CardModel& card) {
    return card.stats ? card.stats->suit : std::nullopt;
}

// Completes the registration whatever becomes of the animation, once.
struct AnimationRegistrationCloser {
    AnimationQueue::Registration registration;
    // Runs when the coroutine's scope ends, by co_return or by an exception, so a failed animation
    // does not stay open in the queue. The isCompleted() test keeps a registration that was
    // already completed from being completed again.
    ~AnimationRegistrationCloser() {
        if (!registration->isCompleted())
            registration->complete();
    }
};

}  // namespace

// The lambda captures this and calls scaledDuration() at each use, so a speedMultiplier assigned
// after construction still reaches the orchestrator. The captured pointer is also why the helper
// must stay at one address; copying is deleted.
GameAnimationHelper::GameAnimationHelper(VfxController& vfxController, Clock& clock)
    : vfxController_(vfxController),
      clock_(clock),
      orchestrator_(vfxController, clock, [this](std::int64_t ms) { return scaledDuration(ms); }) {
    // Both callbacks go through log(), which looks up logCallback_ for each line, so
    // setLogCallback() may come later or replace the receiver.
    queue_.setLogCallback([this](const std::string& line) { log(line); });
    orchestrator_.setLogCallback([this](const std::string& line) { log(line); });
}

std::int64_t GameAnimationHelper::scaledDuration(std::int64_t ms) const {
    // Read anew at each call: a changed speed applies to the next wait, not to one already
    // running. With 0.5, 600 ms becomes 300 and 5 ms becomes 3, since 2.5 rounds away from zero.
    const double multiplier = speedMultiplier ? speedMultiplier() : 1.0;
    return std::llround(static_cast<double>(ms) * multiplier);
}

// The card is taken as a shared_ptr by value, so the coroutine frame keeps it alive while it is
// suspended.
QCoro::Task<void> GameAnimationHelper::playSummonVfx(std::shared_ptr<const CardModel> card, Position position) {
    // A QCoro task starts running at the call, so the registration exists before the caller gets
    // control back. A caller may therefore start an animation and go on to waitForAllAnimations()
    // at once. A card "Wolf" at row 2, column 3 registers "summon_vfx_Wolf_2_3".
    AnimationRegistrationCloser closer{queue_.registerAnimation(
        "summon_vfx_" + card->name + "_" + std::to_string(position.row) + "_" + std::to_string(position.col))};
    // Stands for cards without a "summon" entry and is also the fallback for an entry without
    // "duration_ms".
    std::int64_t duration = 600;
    if (const Json* summon = helperAnimationEntry(*card, "summon")) {
        const std::string effectId = json::readString(*summon, "vfx_id", "summon_default");
        duration = json::readInt64(*summon, "duration_ms", 600);
        vfxController_.playEffect(VfxPlayRequest{effectId, std::nullopt, position, {}, helperCardSuit(*card)});
    } else {
        vfxController_.playSummon(position, card->karma, helperCardSuit(*card));
    }
    // The effect call above is not awaited; this wait is what keeps the registration open while
    // the effect shows.
    co_await wait(duration);
}

// A "level_up" entry takes precedence over karma even when it names no usable effect: a white card
// whose entry lacks a string "vfx_id" gets "level_up_neutral", not "level_up_white". Karma is
// consulted only when there is no entry.
void GameAnimationHelper::playLevelUpVfx(const UnitOnBoard& unit) {
    log("playLevelUpVfx: " + unit.card->name + " at " + unit.position.toString());
    std::string effectId = "level_up_neutral";
    if (const Json* levelUp = helperAnimationEntry(*unit.card, "level_up")) {
        // Read leniently: a level-up is started from timers and reward steps that cannot take a failure.
        const Json* id = levelUp->is_object() && levelUp->contains("vfx_id") ? &(*levelUp)["vfx_id"] : nullptr;
        if (id && id->is_string())
            effectId = id->get<std::string>();
    } else if (unit.card->karma == "white")
        effectId = "level_up_white";
    else if (unit.card->karma == "black")
        effectId = "level_up_black";
    vfxController_.play(effectId, unit.position);
}

QCoro::Task<void> GameAnimationHelper::playDeathAnimation(std::function<void()> removal,
                                                          std::shared_ptr<const UnitOnBoard> unit) {
    const Position cell = unit->position;
    log("playDeathAnimation: " + unit->card->name + " at " + cell.toString());
    AnimationRegistrationCloser closer{queue_.registerAnimation(
        "death_" + unit->card->name + "_" + std::to_string(cell.row) + "_" + std::to_string(cell.col))};
    // The unit parameter lives in this frame until the await ends, so *unit stays valid even if
    // the removal callback drops the board's own reference.
    co_await orchestrator_.playDeath(std::move(removal), *unit);
}

QCoro::Task<void> GameAnimationHelper::playAttackAnimation(std::shared_ptr<const UnitOnBoard> attacker,
                                                           std::optional<std::string> kind, std::function<void()> hit,
                                                           std::shared_ptr<const UnitOnBoard> defender) {
    // Reads kind before it is moved into the orchestrator call below; after that move its content
    // can no longer be relied on.
    log("playAttackAnimation: " + attacker->card->name + " \u2192 " + defender->card->name +
        " (manifest=" + kind.value_or("null") + ")");
    AnimationRegistrationCloser closer{
        queue_.registerAnimation("attack_" + attacker->card->name + "_to_" + defender->card->name)};
    co_await orchestrator_.playAttack(*attacker, std::move(kind), std::move(hit), *defender);
}

// Shows the death effect only: unlike playDeathAnimation() it takes no removal callback and does
// not go through the orchestrator. Without a "death" entry it plays "death_fade" and waits a
// nominal 500 ms.
QCoro::Task<void> GameAnimationHelper::playDeathVfx(std::shared_ptr<const CardModel> card, Position position) {
    AnimationRegistrationCloser closer{queue_.registerAnimation(
        "death_vfx_" + card->name + "_" + std::to_string(position.row) + "_" + std::to_string(position.col))};
    std::string effectId = "death_fade";
    std::int64_t duration = 500;
    if (const Json* death = helperAnimationEntry(*card, "death")) {
        effectId = json::readString(*death, "vfx_id", "death_fade");
        duration = json::readInt64(*death, "duration_ms", 500);
    }
    vfxController_.play(effectId, position);
    co_await wait(duration);
}

QCoro::Task<void> GameAnimationHelper::playAttackVfx(std::shared_ptr<const UnitOnBoard> attacker, Position target,
                                                     bool sunPhase) {
    // Returns before anything is registered, logged or played, so an attacker without stats costs
    // the caller no wait.
    if (!attacker->card->stats)
        co_return;
    const CardStats& stats = *attacker->card->stats;
    const std::string effectId = stats.effectiveAttackVfxId();
    const bool projectile = stats.usesProjectile;
    log("playAttackVfx: " + attacker->card->name + " -> " + target.toString() + " (vfx=" + effectId +
        ", projectile=" + (projectile ? "true" : "false") + ", sunPhase=" + (sunPhase ? "true" : "false") + ")");
    AnimationRegistrationCloser closer{queue_.registerAnimation(
        "attack_vfx_" + attacker->card->name + "_" + std::to_string(target.row) + "_" + std::to_string(target.col))};
    // A projectile gets the attacker's cell as its origin and the impact effects start with no
    // pause; other attacks pause 300 ms first. With the closing 200 ms that makes 200 ms nominal
    // for a projectile and 500 ms otherwise, or 100 and 250 at a multiplier of 0.5.
    if (projectile) {
        vfxController_.play(effectId, target, attacker->position);
    } else {
        vfxController_.play(effectId, target);
        co_await wait(300);
    }
    playItemAttackEffects(*attacker, target, sunPhase);
    vfxController_.playDamageReceived(target);
    co_await wait(200);
}

// Called by playAttackVfx() at the moment of impact; it starts the item effects without waiting,
// so the caller's last wait covers them.
void GameAnimationHelper::playItemAttackEffects(const UnitOnBoard& attacker, Position target, bool sunPhase) {
    for (const auto& [slot, item] : attacker.equippedItems) {
        const Json* entry = item.card ? helperAnimationEntry(*item.card, "on_equipped_unit_attacks") : nullptr;
        if (!entry || !entry->is_object())
            continue;
        // The phase-specific id wins, then "vfx_id", then "attack_slash". For an entry with
        // "vfx_id" a and "vfx_id_moon" b, a sun attack plays a and a moon attack plays b; adding
        // "vfx_id_sun" c changes only the sun attack, to c.
        std::string effectId;
        if (sunPhase && json::has(*entry, "vfx_id_sun")) {
            effectId = json::readString(*entry, "vfx_id_sun", "attack_slash");
            log("  Using sun phase item VFX: " + effectId);
        } else {
            effectId = json::readString(*entry, "vfx_id", "attack_slash");
            if (!sunPhase && json::has(*entry, "vfx_id_moon")) {
                effectId = json::readString(*entry, "vfx_id_moon", effectId);
                log("  Using moon phase item VFX: " + effectId);
            }
        }
        log("  Playing item attack VFX: " + item.card->name + " -> " + effectId);
        vfxController_.play(effectId, target, attacker.position);
    }
}

QCoro::Task<void> GameAnimationHelper::waitForAllAnimations() {
    co_await queue_.waitForAllAnimations();
}

// The shared wait of the effect coroutines; the scale is applied here, so callers pass nominal
// durations and must not scale them first. guard_ is the last member declared and so is destroyed
// before the queue and the orchestrator.
QCoro::Task<void> GameAnimationHelper::wait(std::int64_t ms) {
    co_await guard_(clock_.delay(scaledDuration(ms)));
}

void GameAnimationHelper::log(const std::string& line) const {
    if (logCallback_)
        logCallback_("[GameAnimationHelper] " + line);
}

}  // namespace quorvane
