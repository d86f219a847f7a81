/*
 * Answers what a screen may read of a running match by forwarding to the match, the interaction
 * state, the status and the network mirror, and by hiding cards the viewer may not see. It stores
 * no match data: each call reads the shared parts afresh, so answers follow the match as it
 * changes. `mayLookInto` is the one rule behind `handOf` and `seatAsSeen`. Most readers reach
 * through the match or the interaction state without a check, so `hasMatch` has to be asked first.
 */
#include "controller/match_view.h"

#include <algorithm>

#include "controller/board_interaction.h"
#include "controller/match_changes.h"
#include "controller/match_running.h"
#include "controller/match_session.h"
#include "controller/match_status.h"
#include "controller/network_mirror.h"
#include "controller/unified_game_controller.h"
#include "match/game_manager.h"
#include "model/game_state.h"

namespace quorvane {

// Keeps a reference to the parts and not a copy, so they must outlive the view.
MatchView::MatchView(const MatchViewParts& parts) : parts_(parts) {}

MatchView::MatchView(const UnifiedGameController& controller) : MatchView(controller.viewParts()) {}

bool MatchView::hasMatch() const {
    return parts_.match.hasMatch() && parts_.interaction;
}

bool MatchView::isDisposed() const {
    return parts_.running.isDisposed();
}

const GameModeConfig& MatchView::config() const {
    return parts_.config;
}

const QObject* MatchView::guard() const {
    return &parts_.changes;
}

bool MatchView::isPaused() const {
    return parts_.status.isPaused();
}

// The pointer refers into the computer player, so it is valid no longer than that player is.
const AIPersonality* MatchView::computerPersonality(Player seat) const {
    const AIController* computer = parts_.session.computerPlayerOf(seat);
    return computer ? &computer->personality() : nullptr;
}

const GameState& MatchView::game() const {
    return parts_.match.state();
}

// Dereferences the interaction state, which exists only once `hasMatch` is true; the other readers
// of it below need the same.
std::optional<Player> MatchView::viewer() const {
    return parts_.interaction->visionPlayer();
}

Player MatchView::personsSeat() const {
    return parts_.interaction->humanPlayer();
}

Player MatchView::localSeat() const {
    return parts_.running.localSeat();
}

bool MatchView::isSpectating() const {
    return parts_.interaction->selection().isSpectatorMode;
}

// No viewer means show-all, and every seat is open. With player 1 as viewer, player 1's seat gives
// true and player 2's gives false.
bool MatchView::mayLookInto(Player seat) const {
    const std::optional<Player> seer = viewer();
    return !seer || *seer == seat;
}

// The empty list is static because a reference is returned: it has to outlive the call.
const std::vector<MatchView::CardRef>& MatchView::handOf(Player seat) const {
    static const std::vector<CardRef> kNoCards;
    return mayLookInto(seat) ? game().getPlayerState(seat).hand : kNoCards;
}

std::size_t MatchView::handSize(Player seat) const {
    return game().getPlayerState(seat).hand.size();
}

GamePhase MatchView::phase() const {
    return game().phase;
}

Player MatchView::currentSeat() const {
    return game().currentPlayer;
}

bool MatchView::isSunCycle() const {
    return game().isSunCycle();
}

const std::string& MatchView::playerName(Player seat) const {
    return game().getPlayerState(seat).name;
}

// One shared card stands for every hidden one, so neither content nor pointer tells two hidden
// cards apart.
const MatchView::CardRef& MatchView::faceDownCard() {
    static const CardRef kFaceDown = std::make_shared<const CardModel>();
    return kFaceDown;
}

PlayerState MatchView::seatAsSeen(Player seat) const {
    PlayerState shown = game().getPlayerState(seat);
    std::fill(shown.deck.begin(), shown.deck.end(), faceDownCard());
    if (mayLookInto(seat))
        return shown;
    std::fill(shown.hand.begin(), shown.hand.end(), faceDownCard());
    // Empty sockets stay empty and face-up cards stay visible; for a face-down one only the card
    // is replaced, and the socket's other fields are kept.
    for (std::optional<SocketedCard>& socket : shown.sockets)
        if (socket && !socket->isFaceUp)
            socket->card = faceDownCard();
    return shown;
}

// Checks for a match itself, so it may be called before the set-up.
int MatchView::turnNumber() const {
    return parts_.match.hasMatch() ? parts_.match.state().turnNumber : 0;
}

const std::vector<std::string>& MatchView::battleLogLines() const {
    return parts_.status.battleLogLines();
}

const std::string& MatchView::statusMessage() const {
    return parts_.status.statusMessage();
}

const std::optional<std::pair<std::string, std::string>>& MatchView::remoteActingStatus() const {
    return parts_.mirror.remoteActingStatus();
}

// `hasMatch` is tested before `phase`, which reads the match state.
std::optional<MatchView::SilenceClock> MatchView::silenceClock() const {
    if (!parts_.config.isNetworked() || !hasMatch() || phase() == GamePhase::gameOver)
        return std::nullopt;
    // Rounds up, so the clock shows 0 only when no time is left: 1 ms gives 1, 1000 ms gives 1 and
    // 1001 ms gives 2.
    const auto seconds = [](std::int64_t ms) { return static_cast<int>((ms + 999) / 1000); };
    const PeerSilence& silence = parts_.mirror.silence();
    // The peer's count wins when both are shown.
    if (const std::optional<std::int64_t> left = silence.shownPeerMsLeft())
        return SilenceClock{false, seconds(*left)};
    // This seat's count runs whenever this copy waits for nothing of the peer (its step, the mulligan or set-up it
    // has not ended, a dialog or window that holds this copy for its person) or the peer has handed it the move:
    // the peer's copy waits for it then, and ends the match when it runs out.
    if (const std::optional<std::int64_t> left = silence.shownOwnMsLeft())
        return SilenceClock{true, seconds(*left)};
    return std::nullopt;
}

const GameActionLog* MatchView::actionLog() const {
    return parts_.interaction ? &parts_.interaction->actionLog() : nullptr;
}

// The null signal and slot match everything, so this also ends connections from the change channel
// that were made without `onChanged`. Qt treats a null receiver as a wildcard too, which would cut
// off every listener.
void MatchView::disconnectChanges(const QObject* receiver) const {
    QObject::disconnect(&parts_.changes, nullptr, receiver, nullptr);
}

BoardInSight MatchView::board() const {
    return BoardInSight(parts_);
}

PersonsInteraction MatchView::person() const {
    return PersonsInteraction(parts_);
}

SeatRules MatchView::rules() const {
    return SeatRules(parts_);
}

ShownOverlays MatchView::overlays() const {
    return ShownOverlays(parts_);
}

ShownResult MatchView::result() const {
    return ShownResult(parts_);
}

}  // namespace quorvane
