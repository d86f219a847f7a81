/*
 * Forwards match events to the action log and turns the acting seat into the log's player-one flag
 * on the way. The log is held through a QPointer, which becomes null when the log is destroyed, so
 * each method tests it before the call and otherwise does nothing. The sink stores nothing else,
 * so entries dropped this way are not kept for later.
 */
#include "presentation/action_log_sink.h"

namespace quorvane {

// Without a log there is no viewing seat, and the caller gets nullopt.
std::optional<Player> ActionLogSink::viewingSeat() const {
    return log_ ? log_->viewingPlayer() : std::nullopt;
}

void ActionLogSink::logAction(const std::string& message, Player seat) {
    // The category is chosen here, whereas the other methods call a log method specific to their
    // event. No card is passed along.
    if (log_)
        log_->log(ActionCategory::other, message, GameActionExtras{.isPlayer1 = seat == Player::player1});
}

void ActionLogSink::logEffect(const std::string& message, Player seat, const std::shared_ptr<const CardModel>& card) {
    if (log_)
        log_->logEffect(message, seat == Player::player1, card);
}

void ActionLogSink::logSummon(const std::string& cardName, const std::string& positionText, Player seat,
                              const std::shared_ptr<const CardModel>& card) {
    if (log_)
        log_->logSummon(cardName, positionText, seat == Player::player1, card);
}

void ActionLogSink::logSpell(const std::string& cardName, const std::optional<std::string>& targetName, Player seat,
                             const std::shared_ptr<const CardModel>& card) {
    if (log_)
        log_->logSpell(cardName, targetName, seat == Player::player1, card);
}

void ActionLogSink::logSocket(const std::string& cardName, bool faceUp, Player seat,
                              const std::shared_ptr<const CardModel>& card) {
    if (log_)
        log_->logSocket(cardName, faceUp, seat == Player::player1, card);
}

void ActionLogSink::logAttack(const std::string& attackerName, const std::string& defenderName, Player seat,
                              const std::shared_ptr<const CardModel>& attackerCard) {
    if (log_)
        log_->logAttack(attackerName, defenderName, seat == Player::player1, attackerCard);
}

void ActionLogSink::logDeath(const std::string& unitName, Player seat, const std::shared_ptr<const CardModel>& card) {
    if (log_)
        log_->logDeath(unitName, seat == Player::player1, card);
}

}  // namespace quorvane
