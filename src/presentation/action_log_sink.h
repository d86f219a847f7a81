#pragma once

#include <string>

#include <QPointer>

#include "model/match_event_sink.h"
#include "presentation/game_action_log.h"

namespace quorvane {

// Hands a match's player-visible actions, worded from its events, to its GameActionLog, as "other"
// entries on the acting seat's side (card effects as "effect" entries, attacks and deaths as the log's
// own). Entries are dropped once the log is gone.
class ActionLogSink : public MatchEventSink {
public:
    explicit ActionLogSink(GameActionLog* log) : log_(log) {}

    // The log's viewing player.
    std::optional<Player> viewingSeat() const override;
    void logAction(const std::string& message, Player seat) override;
    // An "effect" entry that carries the card.
    void logEffect(const std::string& message, Player seat, const std::shared_ptr<const CardModel>& card) override;
    // The log's own summon, spell and socket entries.
    void logSummon(const std::string& cardName, const std::string& positionText, Player seat,
                   const std::shared_ptr<const CardModel>& card) override;
    void logSpell(const std::string& cardName, const std::optional<std::string>& targetName, Player seat,
                  const std::shared_ptr<const CardModel>& card) override;
    void logSocket(const std::string& cardName, bool faceUp, Player seat,
                   const std::shared_ptr<const CardModel>& card) override;
    void logAttack(const std::string& attackerName, const std::string& defenderName, Player seat,
                   const std::shared_ptr<const CardModel>& attackerCard) override;
    void logDeath(const std::string& unitName, Player seat, const std::shared_ptr<const CardModel>& card) override;

private:
    QPointer<GameActionLog> log_;
};

}  // namespace quorvane
