#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QCoro/QCoroTask>
#include <QPointer>

#include "chain/damage_answer.h"
#include "foundation/log.h"
#include "foundation/task_guard.h"
#include "match/executor_hooks.h"
#include "model/game_state.h"

namespace quorvane {

class ChainController;
class MatchHooks;
class ItemSystemExecutor;
class OnDeathSystem;
class OnKillSystem;
class TurnManager;
struct AttackOutcome;
struct DeathContext;

// Carries out one basic attack of the acting battle unit on an enemy unit, handles the deaths it causes
// and pays the killer's rewards: on-kill effects, kill stacks of its items and experience.
//
// Both attack paths carry out the same rules steps (`AttackResolution`) in the same order and show the
// same numbers and lines. `attackAnimated` waits between the steps: for the chain's answers to the
// declared attack and to damage about to reach a champion, for the attack animation (the hit lands at its
// impact moment) and for the death animations. `attack`, the plain path, runs the steps back to back with
// no answers (the declared attack is raised without waiting). Either pays the killer's rewards with the
// death, so that every copy of a match meets them at the same point; only a level-up is shown later.
//
// It is also the match's one death path: `handleUnitDefeated` takes any unit that fell to 0 HP off the
// board with its on-death effects, lost items, overlays, action-log entry, chain event, the killer's
// rewards and the game-over test, whoever dealt the damage.
//
// One per match; it holds references to the match's objects and owns none of them.
class CombatExecutor {
public:
    // Why a unit died, for its on-death conditions.
    enum class DeathCause { combat, effect };

    // `presentation` shows the attack and death animations that the match waits for.
    CombatExecutor(GameState& gameState, TurnManager& turnManager, ChainController& chainController,
                   MatchHooks& presentation, OnKillSystem& onKillSystem, OnDeathSystem& onDeathSystem,
                   ItemSystemExecutor& itemSystemExecutor, LogCallback logCallback = {},
                   ExecutorHooks* hooks = nullptr);
    CombatExecutor(const CombatExecutor&) = delete;
    CombatExecutor& operator=(const CombatExecutor&) = delete;

    // The hooks answer with the seat played by the person at this client (`personsSeat`), and with the
    // chain's answer to a declared attack and to damage about to reach a champion (none: nothing
    // prevented).

    // The checks both attack paths begin with, changing nothing: the acting seat's unit in its battle turn,
    // a foe still on the board.
    std::optional<std::string> checkAttack(const UnitRef& attacker, const UnitRef& defender) const;
    // An error text, or none when the attack took place.
    QCoro::Task<std::optional<std::string>> attackAnimated(UnitRef attacker, UnitRef defender,
                                                           std::optional<std::string> manifest = std::nullopt);
    // The plain path also refuses what the combat rules' `canAttack` refuses: "Cannot attack".
    std::optional<std::string> attack(const UnitRef& attacker, const UnitRef& defender,
                                      const std::optional<std::string>& manifest = std::nullopt);

    // The one death path for a unit below 1 HP (a living unit is left alone). `killer` may be null (no unit
    // dealt the blow). Runs the whole death at once: death effect, action entry, items, on-death effects,
    // removal, overlays, chain event, the killer's rewards (its level-up shown 400 ms later). Then auras and
    // game over.
    void handleUnitDefeated(const UnitRef& unit, const UnitRef& killer, DeathCause cause = DeathCause::effect);

    // "slashAtk" → "Slash ATK"; other keys unchanged.
    static std::string formatStatName(std::string_view stat);

private:
    struct FallenUnit {
        UnitRef unit;
        UnitRef killer;
        Position cell;
    };

    QCoro::Task<DamageAnswer> askAttackDeclared(const UnitRef& attacker, const UnitRef& defender);
    QCoro::Task<DamageAnswer> askChampionDamage(const UnitRef& champion, std::int64_t damage, const UnitRef& source);
    void applyOnAttackEffects(const UnitRef& attacker, const UnitRef& defender);
    // What each step of the attack shows and logs.
    void showHit(const AttackOutcome& outcome, const UnitOnBoard& attacker, const UnitOnBoard& defender);
    void showLifesteal(const AttackOutcome& outcome, const UnitOnBoard& attacker);
    void showCounter(const AttackOutcome& outcome, const UnitOnBoard& attacker);
    void showAfterHit(const AttackOutcome& outcome, const UnitOnBoard& attacker, const UnitOnBoard& defender);
    void showSplitDamage(std::int64_t dealt, int count, Position cell, const UnitOnBoard& unit,
                         const std::optional<std::string>& kind);

    QCoro::Task<void> handleDeathsAfterCombatAnimated(UnitRef attacker, UnitRef defender);
    void handleDeathsAfterCombat(const UnitRef& attacker, const UnitRef& defender);
    // The steps every death shares before the removal; true when the unit went back to its owner's hand.
    bool beginDeath(const UnitRef& dead, const UnitRef& killer, const DeathContext& context);
    // Off the board once (its card to the scrap pile), and its overlays gone.
    void finishDeath(const UnitRef& dead);
    // Deaths that on-death damage caused, each through the death path, after the one that caused them.
    void handleQueuedDeaths();
    bool isDying(const UnitRef& unit) const;
    void queueIfFallen(const UnitRef& unit, const UnitRef& killer);
    void afterDeaths(bool anyDied);

    void awardExpForKill(const UnitRef& killer, const UnitRef& victim, Position victimCell,
                         std::int64_t levelUpShownAfterMs = 0);
    void awardExpAtOnce(const UnitRef& killer, const UnitRef& victim, Position victimCell);
    void showLevelUpLater(const UnitRef& killer);
    void processKillStacksForUnit(UnitOnBoard& killer, Position victimCell);
    void processOnKillEffects(const UnitRef& killer, const UnitRef& victim, Position victimCell);
    bool processOnDeathEffects(const UnitRef& dead, const UnitRef& killer, const DeathContext& context);
    void damageEnemiesOnDeath(const std::vector<UnitRef>& targets, std::int64_t amount, const UnitRef& dead);
    void returnToHand(const UnitRef& unit);
    void drawCards(Player seat, std::int64_t count);

    // The board's summon, death, attack or level-up animation; the match does not wait for it.
    void showAnimation(match_events::AnimationShown animation) const;
    void reportAttack(const AttackOutcome& outcome, const UnitOnBoard& attacker, const UnitOnBoard& defender);
    void reportDeath(const UnitOnBoard& unit);
    void matchLog(std::string line);
    void log(const std::string& line) const;

    GameState& gameState;
    TurnManager& turnManager;
    ChainController& chainController;
    MatchHooks& presentation;
    OnKillSystem& onKillSystem;
    OnDeathSystem& onDeathSystem;
    ItemSystemExecutor& itemSystemExecutor;
    LogCallback logCallback;
    ExecutorHooks& hooks_;
    std::vector<FallenUnit> queuedDeaths_;
    bool handlingQueue_ = false;
    // Units whose death has begun and that still stand on the board (a death animation runs), and how
    // many deaths are being begun right now.
    std::vector<UnitRef> dying_;
    int deathsRunning_ = 0;
    TaskGuard guard_;
};

}  // namespace quorvane
