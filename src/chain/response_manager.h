#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QCoro/QCoroTask>

#include "chain/activatable_effect.h"
#include "chain/chain_manager.h"
#include "chain/phase_response_point.h"
#include "foundation/log.h"
#include "model/game_enums.h"

namespace quorvane {

class GameState;

// Gives both seats a chance to play effects at fixed points of a turn: gathers the unit effects that may
// start at the point and the fast spells in hand, keeps those whose targets exist, and opens a window on
// its own chain manager when anything can be played. The turn loop hears of the window through
// `onWindowOpened`, passes for the seats nobody plays here and for empty pools, and waits for
// `onWindowClosed`. Links of a phase window's chain are carried out by a small executor of its own.
// Console lines go to the match's log slot ("[ResponseManager] ..."); `onLog` receives the lines meant
// for the turn loop's log.
class ResponseManager {
public:
    ResponseManager();
    ResponseManager(const ResponseManager&) = delete;
    ResponseManager& operator=(const ResponseManager&) = delete;

    ChainManager chainManager;
    GameState* gameState = nullptr;  // not owned; none: every operation does nothing
    std::function<void(const ResponseWindow&)> onWindowOpened;
    std::function<void()> onWindowClosed;
    LogCallback onLog;
    // The match's death path (unit, killer) for the target a link brought to 0 HP or below, the link's
    // source as killer; none: the unit is left for the owner to clear.
    std::function<void(const std::shared_ptr<UnitOnBoard>&, const std::shared_ptr<UnitOnBoard>&)> onUnitDefeated;

    // Opens a window at the point, or none when neither seat has a valid effect. All of its work is done
    // before the task first yields.
    QCoro::Task<void> openPhaseResponseWindow(PhaseResponsePoint point);
    // The priority holder passes.
    void passPriority();
    // The seat that may act in the open window; none without a window.
    std::optional<Player> priorityPlayer() const;
    // What the open window still offers the seat to activate (its pool); empty without a window.
    std::vector<ActivatableEffect> poolOf(Player player) const;
    // The priority holder activates an effect of its pool, aimed at `targetUnit`, which an effect that
    // targets units needs (a unit on the board, of the side its target names). Priority then goes to the
    // other seat. The error text, and nothing changes, when the seat does not hold priority, the effect
    // is not in its pool or the target does not fit.
    std::optional<std::string> activateEffect(Player player, const ActivatableEffect& effect,
                                              std::shared_ptr<UnitOnBoard> targetUnit);
    bool hasActiveWindow() const { return chainManager.activeWindow.has_value(); }
    // Closes the window (reporting it) and clears the chain history.
    void reset();

private:
    void openWindow(PhaseResponsePoint point);
    std::vector<ActivatableEffect> collectPhaseEffects(Player player, PhaseResponsePoint point);
    std::vector<ActivatableEffect> filterActivatableEffects(const std::vector<ActivatableEffect>& effects,
                                                            Player player);
    bool canActivateAtPhase(const ActivatableEffect& effect, PhaseResponsePoint point, Player player) const;
    bool hasValidTargets(const ActivatableEffect& effect, Player player) const;
    std::optional<std::string> checkTarget(const ActivatableEffect& effect, Player player,
                                           const std::shared_ptr<UnitOnBoard>& targetUnit) const;
    std::string getPlayerName(Player player) const;
    void resolveChainLink(const ChainLink& link);
    void executeEffect(const ActivatableEffect& effect, const ChainLink& link);
    void executeDealDamage(const ActivatableEffect& effect, const ChainLink& link);
    void executeHeal(const ActivatableEffect& effect, const ChainLink& link);
    void executeHealAdjacent(const ActivatableEffect& effect, const ChainLink& link);
    void executeNegateAttack();
    void executeDestroy(const ChainLink& link);
    void executeDraw(const ActivatableEffect& effect);
    void executeBuffStats(const ActivatableEffect& effect, const ChainLink& link);
    void print(const std::string& text) const;
    void tell(const std::string& text) const;
};

}  // namespace quorvane
