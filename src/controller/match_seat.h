#pragma once

#include <memory>

#include <QCoro/QCoroTask>

#include "model/game_enums.h"

namespace quorvane {

class AIController;
class UnitOnBoard;

// A seat's number as the configuration and the network messages give it (1 or 2), and the seat of a number.
inline int seatNumber(Player seat) {
    return seat == Player::player1 ? 1 : 2;
}
inline Player seatOf(int number) {
    return number == 1 ? Player::player1 : Player::player2;
}

// One seat of a match as the match controller plays it: a person here, this client's computer or the
// network peer. The turn loop asks the acting seat to play its main phase, its unit's battle turn or its
// hand-limit discard, whoever plays it.
class MatchSeat {
public:
    enum class Kind { person, computer, remote };

    virtual ~MatchSeat() = default;

    virtual Kind kind() const = 0;
    // Played by this client's computer or the peer: the turn loop awaits the seat instead of a person's input.
    bool isPlayedElsewhere() const { return kind() != Kind::person; }

    // The seat's main phase; returns once it is over. A person's main phase ends with its END TURN and a
    // person's unit's battle turn with the person's battle action, which the turn loop waits for itself: a
    // person's seat returns from both at once.
    virtual QCoro::Task<void> playMainPhase() = 0;
    // One battle turn of the seat's unit; returns once it is over.
    virtual QCoro::Task<void> playBattleUnit(std::shared_ptr<UnitOnBoard> unit) = 0;
    // The hand-limit discard the match asks of the seat: true once the cards were discarded. Only a
    // person's seat is asked (the match discards for the others itself); the others answer true.
    virtual QCoro::Task<bool> discardToHandLimit() = 0;

    // The computer player of a computer seat, else null.
    virtual AIController* computer() const { return nullptr; }
    // Ends what the seat runs: a computer turn still running ends at its next wait and touches nothing after.
    virtual void stop() {}
};

}  // namespace quorvane
