#pragma once

#include <cstddef>
#include <functional>
#include <optional>

#include <QCoro/QCoroTask>

#include "foundation/log.h"
#include "model/game_enums.h"

namespace quorvane {

class GameState;

// The phase points at which the turn loop offers both seats a response window.
enum class PhaseWindowPoint { drawPhaseEnd, mainPhaseStart, mainPhaseEnd };

// What the turn loop reads of an open window: who holds priority and how many effects each side may
// play in it.
struct PhaseWindow {
    Player turnPlayer = Player::player1;
    Player priorityPlayer = Player::player1;
    std::size_t turnPlayerEffects = 0;
    std::size_t opponentEffects = 0;

    // The pool of the seat that holds priority.
    std::size_t priorityPlayerEffects() const {
        return priorityPlayer == turnPlayer ? turnPlayerEffects : opponentEffects;
    }
};

// The phase response windows as the turn loop uses them: open one at a point (it opens only when a seat
// has an effect to play there), tell whether one is open, pass priority for its holder, and close
// everything when a match is reset. The effect chain's response manager stands behind it; the turn loop
// sets the three report slots.
class PhaseWindows {
public:
    virtual ~PhaseWindows() = default;

    std::function<void(const PhaseWindow&)> onWindowOpened;
    std::function<void()> onWindowClosed;
    LogCallback onLog;

    virtual void setGameState(GameState* state) = 0;
    virtual QCoro::Task<void> openPhaseResponseWindow(PhaseWindowPoint point) = 0;
    // The open window, or none.
    virtual std::optional<PhaseWindow> activeWindow() const = 0;
    // The holder of priority passes; once both have passed the window resolves or closes.
    virtual void passPriority() = 0;
    // Closes the open window (reporting it) and forgets the chain history.
    virtual void reset() = 0;
};

}  // namespace quorvane
