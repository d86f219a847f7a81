#pragma once

#include <functional>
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

    // Opens a window at the point, or none when neither seat has a valid effect. All of its work is done
    // before the task first yields.
    QCoro::Task<void> openPhaseResponseWindow(PhaseResponsePoint point);
    // The priority holder passes.
    void passPriority();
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
