#include "presentation/action_log_sink.h"

namespace quorvane {

void ActionLogSink::logAction(const std::string& message, Player seat) {
    if (log_)
        log_->log(ActionCategory::other, message, GameActionExtras{.isPlayer1 = seat == Player::player1});
}

void ActionLogSink::logEffect(const std::string& message, Player seat, const std::shared_ptr<const CardModel>& card) {
    if (log_)
        log_->logEffect(message, seat == Player::player1, card);
}

}  // namespace quorvane
