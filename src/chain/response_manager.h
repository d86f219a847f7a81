#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QCoro/QCoroTask>

#include "chain/activatable_effect.h"
#include "chain/chain_manager.h"
#include "chain/chain_window_observer.h"
#include "chain/phase_response_point.h"
#include "chain/response_listener.h"
#include "model/game_enums.h"

namespace quorvane {

class GameState;

// Gives both seats a chance to play effects at fixed points of a turn: gathers the unit effects that may
// start at the point and the fast spells in hand, keeps those whose targets exist, and opens a window on
// its own chain manager when anything can be played. The turn loop, its one listener, hears of the window
// opening, passes for the seats nobody plays here and for empty pools, and waits for it to close. Links
// of a phase window's chain are carried out by a small executor of its own. Console lines go to the
// match's log slot ("[ResponseManager] ..."); the listener receives the lines meant for the turn loop's
// log and the units a link defeats.
class ResponseManager : private ChainWindowObserver {
public:
    // `listener` (null: nobody listens, every default of ResponseListener holds) outlives the manager.
    explicit ResponseManager(ResponseListener* listener = nullptr);
    ResponseManager(const ResponseManager&) = delete;
    ResponseManager& operator=(const ResponseManager&) = delete;

    // Not owned; none: every operation does nothing.
    void setGameState(GameState* state) { gameState_ = state; }
    GameState* gameState() const { return gameState_; }
    // The open window and the chains resolved this turn.
    const ChainManager& chainManager() const { return chainManager_; }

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
    // Every check of `activateEffect`, in its order and with its words, changing nothing.
    std::optional<std::string> checkActivation(Player player, const ActivatableEffect& effect,
                                               const std::shared_ptr<UnitOnBoard>& targetUnit) const;
    bool hasActiveWindow() const { return chainManager_.activeWindow().has_value(); }
    // Closes the window (reporting it) and clears the chain history.
    void reset();

private:
    // Tests look inside through it (tests/support).
    friend struct ChainProbe;

    // ---- What the chain manager tells the response manager ----
    void windowOpened(const ResponseWindow& window) override;
    void windowClosed() override;
    void resolveLink(const ChainLink& link) override;

    void openWindow(PhaseResponsePoint point);
    std::vector<ActivatableEffect> collectPhaseEffects(Player player, PhaseResponsePoint point);
    std::vector<ActivatableEffect> filterActivatableEffects(const std::vector<ActivatableEffect>& effects,
                                                            Player player);
    bool canActivateAtPhase(const ActivatableEffect& effect, PhaseResponsePoint point, Player player) const;
    // The same test on what it reads of an effect, before the effect is built.
    bool canActivateAtPhase(SpellSpeed speed, EffectType type, const CardEffectKey<EffectTrigger>& trigger,
                            PhaseResponsePoint point, Player player) const;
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

    ResponseListener* listener_;  // never null
    GameState* gameState_ = nullptr;
    ChainManager chainManager_;
};

}  // namespace quorvane
