#pragma once

#include <optional>
#include <string>

#include "model/game_enums.h"

namespace quorvane {

struct MatchViewParts;

// The match's result as the game screen shows it (`MatchView::result()`): who won and why, the rating
// change, and the result banner's state.
// Holds the view's parts, as the view does, so it outlives the view it was taken from.
class ShownResult {
public:
    explicit ShownResult(const MatchViewParts& parts);

    const std::optional<Player>& winnerSeat() const;
    const std::optional<std::string>& winnerName() const;
    const std::optional<std::string>& gameOverReason() const;
    const std::optional<int>& eloChange() const;
    const std::optional<int>& newElo() const;
    const std::optional<int>& autoRestartCountdown() const;
    bool resultBannerMinimized() const;
    // Online: this window's match has ended here and waits for the game server's result, which is shown once
    // it comes (the winner, name and reason are none until then).
    bool awaitingReferee() const;

private:
    const MatchViewParts& parts_;
};

}  // namespace quorvane
