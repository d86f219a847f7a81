/*
 * Reads the match's result for display from the session, and the countdown and banner state from
 * the game-over part. Winner, name and reason pass through a filter that hides them while the
 * referee's result is awaited.
 */
#include "controller/shown_result.h"

#include "controller/game_over_display.h"
#include "controller/match_session.h"
#include "controller/match_view_parts.h"

namespace quorvane {

namespace {

// What a window shows while its own end waits for the game server's result: nothing.
template <typename T>
const std::optional<T>& unlessAwaitingReferee(const MatchResult& result, const std::optional<T>& field) {
    // The function returns a reference, so the empty value must outlive the call; a local one
    // would dangle.
    static const std::optional<T> none;
    return result.awaitingReferee ? none : field;
}

}  // namespace

ShownResult::ShownResult(const MatchViewParts& parts) : parts_(parts) {}

// A reference taken while waiting points at the shared empty value and never shows the later
// winner, so ask again after each change.
const std::optional<Player>& ShownResult::winnerSeat() const {
    return unlessAwaitingReferee(parts_.session.result(), parts_.session.result().winnerSeat);
}

const std::optional<std::string>& ShownResult::winnerName() const {
    return unlessAwaitingReferee(parts_.session.result(), parts_.session.result().winnerName);
}

const std::optional<std::string>& ShownResult::gameOverReason() const {
    return unlessAwaitingReferee(parts_.session.result(), parts_.session.result().reason);
}

// Read without the filter, so it does not depend on `awaitingReferee`.
const std::optional<int>& ShownResult::eloChange() const {
    return parts_.session.result().eloChange;
}

const std::optional<int>& ShownResult::newElo() const {
    return parts_.session.result().newElo;
}

const std::optional<int>& ShownResult::autoRestartCountdown() const {
    return parts_.gameOver.autoRestartCountdown();
}

bool ShownResult::awaitingReferee() const {
    return parts_.session.result().awaitingReferee;
}

bool ShownResult::resultBannerMinimized() const {
    return parts_.gameOver.resultBannerMinimized();
}

}  // namespace quorvane
