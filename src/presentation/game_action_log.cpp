/*
 * Words the match's actions and appends them to one growing history. The specific methods build a
 * message, usually with a side label, and pass it to log(), which stores the entry and then
 * signals the change. Storage is shared with snapshots and copied before an append when one still
 * holds it. Names and viewing seat are read at the moment of logging, so changing them leaves
 * earlier entries worded as they were.
 */
#include "presentation/game_action_log.h"

#include <stdexcept>

namespace quorvane {

// Checks against the count taken with the snapshot: with 3 entries, index 3 throws. A default-made
// snapshot has no storage but a count of 0, so it throws before the null pointer is touched.
const ActionLogEntry& GameActionSnapshot::at(std::size_t index) const {
    if (index >= count_)
        throw std::out_of_range("Action " + std::to_string(index) + " is outside a log view of " +
                                std::to_string(count_) + " entries");
    return (*this)[index];
}

// The storage exists from the start, so log() can dereference it without a null check.
GameActionLog::GameActionLog(QObject* parent)
    : QObject(parent), entries_(std::make_shared<std::vector<ActionLogEntry>>()) {}

void GameActionLog::setPlayerNames(std::optional<std::string> player1, std::optional<std::string> player2) {
    player1Name_ = std::move(player1);
    player2Name_ = std::move(player2);
}

void GameActionLog::log(ActionCategory category, std::string message, GameActionExtras extras) {
    // A snapshot still holds the current storage: append to a copy and leave the snapshot's as it is.
    if (entries_.use_count() > 1)
        entries_ = std::make_shared<std::vector<ActionLogEntry>>(*entries_);
    // With two entries and one snapshot, the use count is 2, so the log moves to a copy that grows
    // to three while the snapshot keeps its two.
    entries_->push_back(ActionLogEntry{category, std::move(message), std::move(extras.details), extras.isPlayer1,
                                       std::move(extras.card), std::move(extras.cards)});
    // Emitted after the append, so a directly connected listener that calls actions() already
    // finds the new entry.
    Q_EMIT changed();
}

// False for both sides when no seat is set. For a viewer in seat 2, isPlayer1 = false compares
// false with false and gives true.
bool GameActionLog::isViewersSide(bool isPlayer1) const {
    return viewingPlayer_ && (*viewingPlayer_ == Player::player1) == isPlayer1;
}

// Names count only as a pair: with just one set, the label falls back to "P1"/"P2" or
// "You"/"Enemy".
std::string GameActionLog::sideLabel(bool isPlayer1) const {
    if (player1Name_ && player2Name_)
        return isPlayer1 ? *player1Name_ : *player2Name_;
    if (!viewingPlayer_)
        return isPlayer1 ? "P1" : "P2";
    return isViewersSide(isPlayer1) ? "You" : "Enemy";
}

// The text is stored as given, without a side label; the side travels in isPlayer1.
void GameActionLog::logEffect(const std::string& text, bool isPlayer1, CardModelPtr card) {
    log(ActionCategory::effect, text, {.card = std::move(card), .isPlayer1 = isPlayer1});
}

void GameActionLog::logSocket(const std::string& cardName, bool faceUp, bool isPlayer1, CardModelPtr card) {
    std::string who = sideLabel(isPlayer1);
    if (faceUp) {
        log(ActionCategory::socket, who + " activated " + cardName, {.card = std::move(card), .isPlayer1 = isPlayer1});
        return;
    }
    // A face-down card is named only to a viewer allowed to see it: its owner, or, with both sides
    // shown, player 1's cards.
    bool seen = viewingPlayer_ ? isViewersSide(isPlayer1) : isPlayer1;
    // The hidden entry leaves out the card as well as its name, so it cannot be recovered from the
    // entry. If player 1 sets one while player 2 views and no names are set, it reads "Enemy set a
    // card face-down".
    if (seen)
        log(ActionCategory::socket, who + " set " + cardName + " face-down",
            {.card = std::move(card), .isPlayer1 = isPlayer1});
    else
        log(ActionCategory::socket, who + " set a card face-down", {.isPlayer1 = isPlayer1});
}

void GameActionLog::logSpell(const std::string& cardName, const std::optional<std::string>& targetName, bool isPlayer1,
                             CardModelPtr card) {
    // Stays empty without a target, so the entry has no details instead of a bare "on ".
    std::optional<std::string> details;
    if (targetName)
        details = "on " + *targetName;
    log(ActionCategory::spell, sideLabel(isPlayer1) + " cast " + cardName,
        {.card = std::move(card), .details = std::move(details), .isPlayer1 = isPlayer1});
}

void GameActionLog::logSummon(const std::string& cardName, const std::string& positionText, bool isPlayer1,
                              CardModelPtr card) {
    log(ActionCategory::summon, sideLabel(isPlayer1) + " summoned " + cardName,
        {.card = std::move(card),
         .details = positionText.empty() ? std::nullopt : std::optional<std::string>("at " + positionText),
         .isPlayer1 = isPlayer1});
}

// The message names the unit but not its side, which is told by isPlayer1 alone; attacks and moves
// work the same way.
void GameActionLog::logDeath(const std::string& unitName, bool isPlayer1, CardModelPtr card) {
    log(ActionCategory::death, unitName + " was destroyed", {.card = std::move(card), .isPlayer1 = isPlayer1});
}

void GameActionLog::logAttack(const std::string& attackerName, const std::string& defenderName, bool isPlayer1,
                              CardModelPtr card) {
    log(ActionCategory::attack, attackerName + " attacks " + defenderName,
        {.card = std::move(card), .isPlayer1 = isPlayer1});
}

void GameActionLog::logMovement(const std::string& unitName, const std::string& fromText, const std::string& toText,
                                bool isPlayer1, CardModelPtr card) {
    log(ActionCategory::movement, unitName + " moved",
        {.card = std::move(card), .details = fromText + " \u2192 " + toText, .isPlayer1 = isPlayer1});
}

void GameActionLog::logFlowChange(int amount, bool isPlayer1, CardModelPtr card) {
    log(ActionCategory::flow, sideLabel(isPlayer1) + " gained " + std::to_string(amount) + " Flow",
        {.card = std::move(card), .isPlayer1 = isPlayer1});
}

// The winner's name is used as passed, without going through sideLabel().
void GameActionLog::logVictory(const std::string& winnerName, const std::string& reason) {
    log(ActionCategory::victory, winnerName + " wins!", {.details = reason});
}

}  // namespace quorvane
