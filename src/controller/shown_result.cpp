#include "controller/shown_result.h"

#include "controller/unified_game_controller.h"

namespace quorvane {

ShownResult::ShownResult(const UnifiedGameController& controller) : controller_(controller) {}

const std::optional<Player>& ShownResult::winnerSeat() const {
    return controller_.session().result().winnerSeat;
}

const std::optional<std::string>& ShownResult::winnerName() const {
    return controller_.session().result().winnerName;
}

const std::optional<std::string>& ShownResult::gameOverReason() const {
    return controller_.session().result().reason;
}

const std::optional<int>& ShownResult::eloChange() const {
    return controller_.session().result().eloChange;
}

const std::optional<int>& ShownResult::newElo() const {
    return controller_.session().result().newElo;
}

const std::optional<int>& ShownResult::autoRestartCountdown() const {
    return controller_.gameOver().autoRestartCountdown();
}

bool ShownResult::resultBannerMinimized() const {
    return controller_.gameOver().resultBannerMinimized();
}

}  // namespace quorvane
