#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QMetaObject>
#include <QObject>

#include "controller/unified_game_controller.h"

namespace quorvane {

// What a game screen reads of a running match, made for one viewing seat: the interaction state's
// vision seat (the person's own, the spectated one, or nobody in a spectator's show-all). It reads the
// controller and never changes it; the screens change the match only through the controller's operations.
//
// The other seat's hand reaches a screen only as a count: `handOf` gives the cards of a seat the viewer
// may look into (its own; any seat under show-all) and nothing for the other. The board, the rules'
// candidate questions and the public parts of both seats are read through `match()` and `game()`, whose
// fog and concealment the board's readers apply for `viewer()`.
//
// `onChanged` joins the screen to the controller's one change channel (`UnifiedGameController::changed`).
class MatchView {
public:
    using CardRef = std::shared_ptr<const CardModel>;
    using UnitRef = std::shared_ptr<UnitOnBoard>;

    // Implicit: a screen's reader takes the controller it is handed as its view.
    MatchView(const UnifiedGameController& controller);  // NOLINT(google-explicit-constructor)

    // ---- The match ----

    // A match is set up and the interaction state exists; every reader below but `config` and the
    // result needs it.
    bool hasMatch() const;
    bool isDisposed() const;
    const GameModeConfig& config() const;
    const GameManager& match() const;
    const GameState& game() const;
    // The person's board-interaction state (selection, hover, targeting modes, the action log).
    const DebugGameplayState& input() const;

    // ---- The viewer ----

    // The seat whose sight the view shows; none under a spectator's show-all.
    std::optional<Player> viewer() const;
    // The seat a person here plays (the interaction state's seat).
    Player personsSeat() const;
    bool isSpectating() const;
    // The viewer may look into this seat's hand and face-down cards.
    bool mayLookInto(Player seat) const;
    // The seat's hand as the viewer may see it: the cards, or none for a seat it may not look into.
    const std::vector<CardRef>& handOf(Player seat) const;
    std::size_t handSize(Player seat) const;

    // ---- The person's turn ----

    // The unit whose battle turn runs, or null.
    const UnitRef& currentBattleUnit() const;
    // A unit card waits for its cell (chosen, or paid and not yet placed).
    bool isWaitingForPlacement() const;
    // The drawn position of each unit being moved, by instance id.
    const std::map<std::string, VisualPosition>& movingUnits() const;
    const std::string& statusMessage() const;
    // Where the board last drew the selected element: the selection popup's anchor, none while closed.
    const std::optional<QRectF>& selectedElementRect() const;

    // ---- Timed overlays ----

    bool showingPreBattleIntro() const;
    const std::optional<GamePhase>& announcingPhase() const;
    const std::optional<std::string>& announcingPlayerName() const;
    const std::optional<bool>& showingLumenarShift() const;
    bool relicActivationActive() const;
    const std::optional<DrawVfxInfo>& activeDrawNotification() const;
    const std::optional<std::string>& drawNotificationPlayerName() const;
    // The activation the overlay shows, when it shows one.
    const CardActivation* shownActivation() const;
    const std::optional<PokerGambitState>& pendingPokerGambit() const;

    // ---- The result ----

    const std::optional<Player>& winnerSeat() const;
    const std::optional<std::string>& winnerName() const;
    const std::optional<std::string>& gameOverReason() const;
    const std::optional<int>& eloChange() const;
    const std::optional<int>& newElo() const;
    const std::optional<int>& autoRestartCountdown() const;
    bool resultBannerMinimized() const;
    const std::vector<std::string>& battleLogLines() const;
    // The turn number of the match, 0 without one.
    int turnNumber() const;

    // ---- The change channel ----

    // Calls `onChange` (in `receiver`'s thread, until `receiver` goes) after every change of the controller.
    template <typename Slot>
    QMetaObject::Connection onChanged(const QObject* receiver, Slot&& onChange) const;

private:
    const UnifiedGameController& controller_;
};

template <typename Slot>
QMetaObject::Connection MatchView::onChanged(const QObject* receiver, Slot&& onChange) const {
    return QObject::connect(&controller_, &UnifiedGameController::changed, receiver, std::forward<Slot>(onChange));
}

}  // namespace quorvane
