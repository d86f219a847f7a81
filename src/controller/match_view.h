#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QMetaObject>
#include <QObject>

#include "controller/board_in_sight.h"
#include "controller/game_mode_config.h"
#include "controller/match_changes.h"
#include "controller/match_view_parts.h"
#include "controller/persons_interaction.h"
#include "controller/seat_rules.h"
#include "controller/shown_overlays.h"
#include "controller/shown_result.h"
#include "model/player_state.h"

namespace quorvane {

class GameState;
class UnifiedGameController;
struct AIPersonality;

class GameActionLog;

// What a game screen reads of a running match, made for one viewing seat: the interaction state's
// vision seat (the person's own, the spectated one, or nobody in a spectator's show-all). It is built over
// the match, the person's interaction state and what the controller shows beside them (`MatchViewParts`),
// each read-only; the screens change the match only through their actions and the person's inputs.
//
// The other seat's hand reaches a screen only as a count: `handOf` gives the cards of a seat the viewer
// may look into (its own; any seat under show-all) and nothing for the other. The public parts of the
// match (phase, current seat, turn, each seat's side) are read here; a seat's side comes with the cards
// the viewer may not see replaced by a face-down stand-in.
//
// The rest is answered in sections, each a small value class holding the parts as the view does
// (so a section taken from a temporary view does not dangle) and keeping the view's rules:
// `board()` (the board as the viewer sees it: units, fog memory, traps), `person()` (the person's
// interaction and turn, empty where it would show a hand the viewer may not look into), `rules()` (the
// rules' questions for the viewed seat, answered from the match inside; the match itself is never
// handed out), `overlays()` (the timed overlays) and `result()` (the match's result).
//
// `onChanged` joins the screen to the match's one change channel (`MatchChanges`).
class MatchView {
public:
    using CardRef = std::shared_ptr<const CardModel>;
    using UnitRef = std::shared_ptr<UnitOnBoard>;
    using KnownUnit = BoardInSight::KnownUnit;
    using ShownUnit = quorvane::ShownUnit;

    explicit MatchView(const MatchViewParts& parts);
    // Implicit: a reader handed the controller takes its parts as the view.
    MatchView(const UnifiedGameController& controller);  // NOLINT(google-explicit-constructor)

    // ---- The match ----

    // A match is set up and the interaction state exists; every reader below but `config` and the
    // result needs it.
    bool hasMatch() const;
    bool isDisposed() const;
    const GameModeConfig& config() const;
    // Lives as long as the match behind the view: a `QPointer` to it tells a late callback whether the
    // view may still be read.
    const QObject* guard() const;
    // The computer's turns are paused.
    bool isPaused() const;
    // The personality of this client's computer playing the seat, or null when no computer plays it here.
    const AIPersonality* computerPersonality(Player seat) const;

    // ---- The viewer ----

    // The seat whose sight the view shows; none under a spectator's show-all.
    std::optional<Player> viewer() const;
    // The seat a person here plays (the interaction state's seat).
    Player personsSeat() const;
    // The seat this client plays: the network seat, else the seat of the match's one person (seat 1 when
    // both or neither are people).
    Player localSeat() const;
    bool isSpectating() const;
    // The viewer may look into this seat's hand and face-down cards.
    bool mayLookInto(Player seat) const;
    // The seat's hand as the viewer may see it: the cards, or none for a seat it may not look into.
    const std::vector<CardRef>& handOf(Player seat) const;
    std::size_t handSize(Player seat) const;

    // ---- The public match ----

    GamePhase phase() const;
    Player currentSeat() const;
    bool isSunCycle() const;
    const std::string& playerName(Player seat) const;
    // The seat's side as the viewer may see it: its name, Flow, units, scrap pile and relic as they are;
    // its deck as a count of face-down cards; for a seat the viewer may not look into, its hand as a count
    // of face-down cards and its face-down socket cards face down. The stand-in card (`faceDownCard`) has
    // no id and no name.
    PlayerState seatAsSeen(Player seat) const;
    static const CardRef& faceDownCard();
    // The turn number of the match, 0 without one.
    int turnNumber() const;
    const std::vector<std::string>& battleLogLines() const;
    const std::string& statusMessage() const;
    // What the peer's seat is doing in a network match, shown while it acts: a title and a line.
    const std::optional<std::pair<std::string, std::string>>& remoteActingStatus() const;
    // The silence limit of a network match as this screen shows it, from `PeerSilence::kShownMs` before it ends
    // the match: how long the person here has left to act (`ownTurn`), or how long the peer has while this
    // copy waits for it. None outside that window and outside a network match.
    struct SilenceClock {
        bool ownTurn = false;
        int secondsLeft = 0;
    };
    std::optional<SilenceClock> silenceClock() const;
    // The person's log of the match's acts, null until the match is set up.
    const GameActionLog* actionLog() const;

    // ---- The sections ----

    BoardInSight board() const;
    PersonsInteraction person() const;
    SeatRules rules() const;
    ShownOverlays overlays() const;
    ShownResult result() const;

    // ---- The change channel ----

    // Calls `onChange` (in `receiver`'s thread, until `receiver` goes) after every change of the match.
    template <typename Slot>
    QMetaObject::Connection onChanged(const QObject* receiver, Slot&& onChange) const;
    // Ends every `onChanged` call of the match to `receiver`.
    void disconnectChanges(const QObject* receiver) const;

private:
    const GameState& game() const;

    const MatchViewParts& parts_;
};

template <typename Slot>
QMetaObject::Connection MatchView::onChanged(const QObject* receiver, Slot&& onChange) const {
    return QObject::connect(&parts_.changes, &MatchChanges::changed, receiver, std::forward<Slot>(onChange));
}

}  // namespace quorvane
