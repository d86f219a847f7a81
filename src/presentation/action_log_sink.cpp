#include "presentation/action_log_sink.h"

namespace quorvane {

void ActionLogSink::logAction(const std::string& message, Player seat) {
    if (log_)
        log_->log(ActionCategory::other, message, GameActionExtras{.isPlayer1 = seat == Player::player1});
}

}  // namespace quorvane
