/*
 * Starts effects on the VFX controller, waits out their scaled durations and runs the game
 * callback at its point in that timeline. An attack without a projectile hits halfway through its
 * duration, one with a projectile hits when the flight time is over, and a death removes the unit
 * after its effect. The units come in by reference and are read only before the first wait, so the
 * code after a wait has to work from the local copies.
 */
#include "presentation/animation_orchestrator.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "foundation/clock.h"
#include "model/card_animation_config.h"
#include "model/card_model.h"
#include "model/unit_on_board.h"
#include "presentation/vfx_controller.h"

namespace quorvane {

AnimationOrchestrator::AnimationOrchestrator(VfxController& vfxController, Clock& clock, ScaledDuration scaled)
    : vfxController_(vfxController), clock_(clock), scaled_(std::move(scaled)) {}

QCoro::Task<void> AnimationOrchestrator::playAttack(const UnitOnBoard& attacker, std::optional<std::string> kind,
                                                    std::function<void()> hit, const UnitOnBoard& defender) {
    const CardAnimationConfig settings = CardAnimationConfig::fromJson(attacker.card->vfxConfig.value_or(Json()));
    log("playAttack: " + attacker.card->name + " \u2192 " + defender.card->name +
        " (manifest=" + kind.value_or("null") + ")");
    const std::optional<AttackAnimation> attack =
        settings.getAttackForManifest(kind ? std::optional<std::string_view>(*kind) : std::nullopt);
    if (!attack) {
        // The hit carries the damage, so it has to run even when there is nothing to show.
        hit();
        co_return;
    }
    // The cells are read now: the hit may move or remove either unit.
    const Position from = attacker.position;
    const Position to = defender.position;
    if (!attack->projectile) {
        vfxController_.play(attack->vfxId, to);
        // Integer halves: a duration of 501 ms gives two waits of 250, each scaled separately.
        co_await wait(attack->durationMs / 2);
        hit();
        co_await wait(attack->durationMs / 2);
    } else {
        // The duration of this launch effect is not waited for; only the flight time decides when
        // the hit lands.
        vfxController_.play(attack->vfxId, from);
        co_await projectilePhase(*attack->projectile, from, to);
        hit();
    }
    log("playAttack complete");
}

QCoro::Task<void> AnimationOrchestrator::playDeath(std::function<void()> removal, const UnitOnBoard& unit) {
    const CardAnimationConfig settings = CardAnimationConfig::fromJson(unit.card->vfxConfig.value_or(Json()));
    const Position cell = unit.position;
    log("playDeath: " + unit.card->name + " at " + cell.toString());
    if (!settings.death) {
        removal();
        co_return;
    }
    const DeathAnimation death = *settings.death;
    vfxController_.play(death.vfxId, cell);
    co_await wait(death.durationMs);
    removal();
    // Uses the saved cell, since the removal has already run and may have ended the unit. The
    // corpse effect is started but not awaited.
    if (death.corpseVfxId)
        vfxController_.play(*death.corpseVfxId, cell);
    log("playDeath complete");
}

std::int64_t AnimationOrchestrator::projectileFlightMs(Position from, Position to, double speed) {
    const std::int64_t rows = std::abs(from.row - to.row);
    const std::int64_t cols = std::abs(from.col - to.col);
    // Two rows and one column apart at speed 400 gives 64 × 5 × 1000 ÷ 400 = 800 ms. The distance
    // stays squared, so twice the distance takes four times as long.
    const double ms = 64.0 * static_cast<double>(rows * rows + cols * cols) * 1000.0 / speed;
    // A speed of 0 or below, or one that is not a number, flies as slowly as allowed.
    if (!(ms >= 0.0) || !std::isfinite(ms))
        return 2000;
    // A neighbouring cell at speed 1000 would take 64 ms and is raised to 100.
    return std::clamp<std::int64_t>(std::llround(ms), 100, 2000);
}

QCoro::Task<void> AnimationOrchestrator::projectilePhase(const ProjectileAnimation& projectile, Position from,
                                                         Position to) {
    log("  Projectile phase: " + projectile.vfxId + " from " + from.toString() + " to " + to.toString());
    vfxController_.play(projectile.vfxId, to, from);
    co_await wait(projectileFlightMs(from, to, projectile.speed));
}

QCoro::Task<void> AnimationOrchestrator::wait(std::int64_t ms) {
    // Without a scaling function the time is used as it is. Scaling comes after the flight-time
    // limits, so the real wait may fall outside 100..2000.
    co_await guard_(clock_.delay(scaled_ ? scaled_(ms) : ms));
}

void AnimationOrchestrator::log(const std::string& line) const {
    if (logCallback_)
        logCallback_("[AnimationOrchestrator] " + line);
}

}  // namespace quorvane
