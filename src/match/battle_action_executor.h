#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <tsl/ordered_map.h>
#include <QCoro/QCoroTask>

#include "foundation/log.h"
#include "foundation/task_guard.h"
#include "match/action_result.h"
#include "match/executor_hooks.h"
#include "model/game_action.h"
#include "model/game_state.h"
#include "model/unit_mention.h"
#include "rules/battle_ability_system.h"

namespace quorvane {

class BerserkSystem;
class EndOfBattlePhaseSystem;
class TurnManager;
class MatchHooks;
struct CardEffect;

// What units do in the shared battle phase besides moving and attacking: a unit's battle ability, the
// automatic turn of a berserk or feral unit, the fire nova of a unit with "auto_nova", and what the
// end-of-battle-phase effects did. The rules decide (BattleAbilitySystem, BerserkSystem,
// EndOfBattlePhaseSystem); this executor applies and shows their results: the match log, the action log,
// floating numbers, visual effects, deaths, vision, auras and the game-over test. It also keeps the
// match's token cards.
//
// One per match, made by the match facade; it holds references to the match's objects and owns none of
// them. Units brought to 0 HP here leave the board through `onUnitDefeated` when the facade fills it (the
// match's one death path), else they are taken off the board directly.
class BattleActionExecutor {
public:
    // `presentation` shows the battle abilities' effects that the match waits for.
    BattleActionExecutor(GameState& gameState, TurnManager& turnManager, MatchHooks& presentation,
                         BerserkSystem& berserkSystem, EndOfBattlePhaseSystem& endOfBattlePhaseSystem,
                         LogCallback onLog = {}, ExecutorHooks* hooks = nullptr);

    // Keeps the cards whose rarity is "token", by id (a later card replaces an earlier one).
    void registerTokenCards(const std::vector<std::shared_ptr<const CardModel>>& cards);
    // The token card, or null (with two diagnostic lines naming the known ids).
    std::shared_ptr<const CardModel> getTokenCardById(const std::string& id) const;

    BattleAbilityCheckResult canUseBattleAbility(const UnitOnBoard& unit) const;
    // Heal targets for a "heal_target" ability, debuff targets for any other; empty without an ability.
    std::vector<UnitRef> getBattleAbilityTargets(const UnitOnBoard& unit) const;
    std::vector<UnitRef> getBattleAbilityHealTargets(const UnitOnBoard& unit) const;
    std::vector<Position> getBattleAbilityPlacements(const UnitOnBoard& unit) const;
    std::vector<Position> getBattleAbilityLinePositions(const UnitOnBoard& unit) const;

    // Every check of a use of the unit's battle ability in its own battle turn (the phase, the unit, then
    // the ability's rules: target, range, chosen Flow and cost), in their order and with their words,
    // changing nothing. Judged as the seat knows the board, a token sent onto a unit it could not see passes.
    std::optional<std::string> checkBattleAbility(const UnitRef& unit,
                                                  const std::shared_ptr<const CardModel>& cardToDiscard,
                                                  std::optional<Position> target,
                                                  std::optional<std::int64_t> chosenCostAmount, Judged judged) const;
    // Uses the unit's battle ability in its own battle turn: refused at once by those checks (a refusal of the
    // ability's own rules is written to the match log, and nothing else changes), else its sequence runs and
    // shows what it did. The caller ends the unit's battle turn afterwards.
    ActionResult startBattleAbility(UnitRef unit, std::shared_ptr<const CardModel> cardToDiscard,
                                    std::optional<Position> target, std::optional<std::int64_t> chosenCostAmount);
    // The same use, awaited to its end: the error text, or none on success.
    QCoro::Task<std::optional<std::string>> useBattleAbility(UnitRef unit,
                                                             std::shared_ptr<const CardModel> cardToDiscard,
                                                             std::optional<Position> target,
                                                             std::optional<std::int64_t> chosenCostAmount);
    // The turn of a berserk or feral unit, decided and carried out without its owner.
    QCoro::Task<void> executeBerserkAction(UnitRef unit);
    // The berserk turn the unit plays now, as the copy of the match where its seat is played decides it
    // (none for a unit that is not berserk); `runBerserkTurn` carries a decided turn out.
    std::optional<game_action::BerserkTurn> decideBerserkTurn(const UnitRef& unit);
    QCoro::Task<std::optional<std::string>> runBerserkTurn(UnitRef unit, std::optional<Position> to, UnitRef target);
    // The unit whose berserk turn runs now, or null: its owner's input does not reach it meanwhile.
    const UnitRef& unitUnderBerserkAction() const { return berserkUnit_; }
    QCoro::Task<void> executeAutoNovaAction(UnitRef unit);
    QCoro::Task<void> processEndOfBattlePhaseEffects();

    // The facade's game-over test and aura recomputation.
    // The facade's attack without a chosen damage kind, and its move; their error texts are ignored here.
    // The summon effect of a new token (the match's animation helper); not awaited.
    // The match's death path for a unit at 0 HP (unit, killer); unset: the unit is taken off the board.

private:
    // The battle phase, the unit's own turn and a target cell on the board.
    std::optional<std::string> checkBattleTurn(const UnitRef& unit, std::optional<Position> target) const;
    BattleAbilityCheck checkAbilityRules(const UnitRef& unit, const std::shared_ptr<const CardModel>& cardToDiscard,
                                         std::optional<Position> target,
                                         std::optional<std::int64_t> chosenCostAmount) const;
    QCoro::Task<std::optional<std::string>> carryOutBattleAbility(UnitRef unit,
                                                                  std::shared_ptr<const CardModel> cardToDiscard,
                                                                  std::optional<Position> target,
                                                                  std::optional<std::int64_t> chosenCostAmount);
    static const CardEffect* findBattleAbilityEffect(const CardModel& card, const std::string& effectId);
    UnitRef findUnitByInstanceId(const std::string& id) const;
    QCoro::Task<void> showHeal(const UnitRef& unit, const BattleAbilityResult& result);
    QCoro::Task<void> showDebuff(const UnitRef& unit, const BattleAbilityResult& result);
    // A line of damage: the flames sweep its cells, then it strikes them all, removes the fallen and tests
    // the end once (both champions fallen: a draw).
    QCoro::Task<void> resolveLineDamage(const UnitRef& unit, const BattleAbilityResult& result);
    QCoro::Task<void> carryOutBerserkTurn(UnitRef unit, std::optional<Position> to, UnitRef target);
    // The ability's line, naming its units as the other seat knew them before it acted.
    void reportAbility(const KnownUnits& before, const UnitOnBoard& unit, const BattleAbilityResult& result);
    void defeat(const UnitRef& unit, const UnitRef& killer);
    void recalculateVision();
    void checkGameOver() const;
    QCoro::Task<void> pause(std::int64_t ms);
    void log(const std::string& line) const;

    GameState& gameState;
    TurnManager& turnManager;
    MatchHooks& presentation;
    BerserkSystem& berserkSystem;
    EndOfBattlePhaseSystem& endOfBattlePhaseSystem;
    LogCallback onLog;
    ExecutorHooks& hooks_;
    tsl::ordered_map<std::string, std::shared_ptr<const CardModel>> tokenCards;
    UnitRef berserkUnit_;
    // Every wait of this executor's tasks goes through it: a task still running when the match is
    // destroyed ends at its next wait instead of resuming into the gone match.
    TaskGuard guard_;
};

}  // namespace quorvane
