#pragma once

#include <memory>
#include <optional>
#include <string>

#include "model/game_enums.h"

namespace quorvane {

struct CardModel;

// Where the player-visible actions of one match go (the game screen's action log). The rules report
// through it without knowing who shows the entries; a match without a sink drops them.
class MatchEventSink {
public:
    virtual ~MatchEventSink() = default;

    // The seat whose view the entries are shown from; none: both seats' actions are shown alike. Moves
    // and summons the viewing seat cannot see are not reported.
    virtual std::optional<Player> viewingSeat() const { return std::nullopt; }

    // One entry for the players: what happened, worded for them, and the seat it belongs to.
    virtual void logAction(const std::string& message, Player seat) = 0;
    // What a card's effect did, with the card; an ordinary action entry unless the sink tells them apart.
    virtual void logEffect(const std::string& message, Player seat, const std::shared_ptr<const CardModel>& /*card*/) {
        logAction(message, seat);
    }
    // A unit summoned onto a cell ("Position(<row>, <col>)").
    virtual void logSummon(const std::string& cardName, const std::string& positionText, Player seat,
                           const std::shared_ptr<const CardModel>& card) {
        logEffect("summoned " + cardName + " at " + positionText, seat, card);
    }
    // A spell cast, at a unit when it names one.
    virtual void logSpell(const std::string& cardName, const std::optional<std::string>& targetName, Player seat,
                          const std::shared_ptr<const CardModel>& card) {
        logEffect("cast " + cardName + (targetName ? " on " + *targetName : std::string()), seat, card);
    }
    // A card set into a socket or on a tile, face up or face down.
    virtual void logSocket(const std::string& cardName, bool faceUp, Player seat,
                           const std::shared_ptr<const CardModel>& card) {
        logEffect((faceUp ? "activated " : "set ") + cardName, seat, card);
    }
};

}  // namespace quorvane
