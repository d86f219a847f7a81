#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <QCoro/QCoroTask>

#include "model/card_activation.h"
#include "model/card_model.h"
#include "model/game_enums.h"

namespace quorvane {

// The operations of the game controller that the person's input calls back: the change notification,
// the seat a person acts for, a hand card's play, refusals, logging and the turn loop's start. The
// controller implements it; the person's input reads and sets the controller's parts directly.
class PersonInputHost {
public:
    using CardRef = std::shared_ptr<const CardModel>;

    // Tells the screens of a change; nothing once disposed.
    virtual void notify() = 0;
    virtual bool isDisposed() const = 0;
    // The seat a person's action here is made for: the person's own, or the current one when two people
    // share this client.
    virtual Player personsSeat() const = 0;
    // A person's play of a hand card through the match's one door; the refusal text otherwise.
    virtual std::optional<std::string> playFromHand(const CardRef& card, CardActivationTargets targets) = 0;
    // A refused action of `actor`: shown to a person here, logged for the computer or the peer.
    virtual void reportActionError(const std::string& text, Player actor) = 0;
    virtual void log(const std::string& line) const = 0;
    virtual void playSpot(const std::string& spot) const = 0;
    virtual QCoro::Task<void> startTurnProcessing() = 0;
    // The number of the card play's display that shows now (each display has its own).
    virtual std::uint64_t shownPlayNumber() const = 0;
    // The turn loop waits for the answer to a hand-limit discard.
    virtual bool discardAwaited() const = 0;
    // The seat's hand-limit discard is made: an END TURN held back for it goes to the peer now.
    virtual void releaseEndPhaseHeldForDiscard(Player seat) = 0;

protected:
    ~PersonInputHost() = default;
};

}  // namespace quorvane
