#pragma once

#include <memory>
#include <optional>
#include <string>

#include "model/game_enums.h"
#include "model/match_event.h"

namespace quorvane {

struct CardModel;

// The one watcher of a match's events (the controller's side: the action log and the board's effects,
// or a test's recorder). The match reports every event through `onEvent`; the default words the events
// the players read (`wordMatchEvent`) into the writers below, so that a sink that only keeps a log
// overrides the writers and one that animates overrides `onEvent` as well. A match without a sink
// drops its events.
class MatchEventSink {
public:
    virtual ~MatchEventSink() = default;

    virtual void onEvent(const MatchEvent& event);

    // The seat whose view the entries are shown from; none: both seats' actions are shown alike. Moves
    // the viewing seat cannot see are not worded, nor the cells of such summons.
    virtual std::optional<Player> viewingSeat() const { return std::nullopt; }

    // ---- The writers of the worded lines ----

    // One entry for the players: what happened, worded for them, and the seat it belongs to.
    virtual void logAction(const std::string& message, Player seat) = 0;
    // What a card's effect did, with the card; an ordinary action entry unless the sink tells them apart.
    virtual void logEffect(const std::string& message, Player seat, const std::shared_ptr<const CardModel>& /*card*/) {
        logAction(message, seat);
    }
    // A unit summoned onto a cell ("Position(<row>, <col>)"); an empty text: onto a cell the viewing seat
    // cannot see, which is not named.
    virtual void logSummon(const std::string& cardName, const std::string& positionText, Player seat,
                           const std::shared_ptr<const CardModel>& card) {
        logEffect("summoned " + cardName + (positionText.empty() ? std::string() : " at " + positionText), seat, card);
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
    // One unit attacked another; `seat` is the attacker's.
    virtual void logAttack(const std::string& attackerName, const std::string& defenderName, Player seat,
                           const std::shared_ptr<const CardModel>& /*attackerCard*/) {
        logAction(attackerName + " attacked " + defenderName, seat);
    }
    // A unit died; `seat` is its owner.
    virtual void logDeath(const std::string& unitName, Player seat, const std::shared_ptr<const CardModel>& /*card*/) {
        logAction(unitName + " died", seat);
    }
};

// Words the event into the sink's writers, as the action log shows it; events the log does not show
// (damage numbers, effects, phases) write nothing.
void wordMatchEvent(const MatchEvent& event, MatchEventSink& sink);

}  // namespace quorvane
