#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QObject>

#include "model/game_enums.h"
#include "presentation/action_log_entry.h"

namespace quorvane {

// The log's entries as they were when it was taken: a copy of its own, so that a reference into it stays
// valid however many entries are logged later. Copies are cheap: the log hands out its storage and copies
// it only when it next appends while a snapshot still holds it.
class GameActionSnapshot {
public:
    GameActionSnapshot() = default;
    explicit GameActionSnapshot(std::shared_ptr<const std::vector<ActionLogEntry>> entries)
        : entries_(std::move(entries)), count_(entries_ ? entries_->size() : 0) {}

    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    const ActionLogEntry& operator[](std::size_t index) const { return (*entries_)[index]; }
    const ActionLogEntry& at(std::size_t index) const;
    const ActionLogEntry& front() const { return (*this)[0]; }
    const ActionLogEntry& back() const { return (*this)[count_ - 1]; }

    class Iterator {
    public:
        using value_type = ActionLogEntry;
        using difference_type = std::ptrdiff_t;
        Iterator() = default;
        Iterator(const GameActionSnapshot* owner, std::size_t index) : owner_(owner), index_(index) {}
        const ActionLogEntry& operator*() const { return (*owner_)[index_]; }
        const ActionLogEntry* operator->() const { return &(*owner_)[index_]; }
        Iterator& operator++() {
            ++index_;
            return *this;
        }
        Iterator operator++(int) {
            Iterator copy = *this;
            ++index_;
            return copy;
        }
        bool operator==(const Iterator& other) const { return index_ == other.index_; }

    private:
        const GameActionSnapshot* owner_ = nullptr;
        std::size_t index_ = 0;
    };

    Iterator begin() const { return Iterator(this, 0); }
    Iterator end() const { return Iterator(this, count_); }

private:
    std::shared_ptr<const std::vector<ActionLogEntry>> entries_;
    std::size_t count_ = 0;
};

// The optional parts of one log entry; `isPlayer1` names the side it belongs to.
struct GameActionExtras {
    CardModelPtr card = nullptr;
    std::optional<std::vector<CardModelPtr>> cards = std::nullopt;
    std::optional<std::string> details = std::nullopt;
    bool isPlayer1 = true;
};

// The per-match history of player-visible actions. Entries are only appended; every new entry emits
// changed() once it is stored.
class GameActionLog : public QObject {
    Q_OBJECT

public:
    explicit GameActionLog(QObject* parent = nullptr);

    // The entries logged so far, oldest first.
    GameActionSnapshot actions() const { return GameActionSnapshot(entries_); }

    // The seat from whose side entries are worded ("You" and "Enemy"); none shows both sides as
    // "P1" and "P2".
    std::optional<Player> viewingPlayer() const { return viewingPlayer_; }
    void setViewingPlayer(std::optional<Player> player) { viewingPlayer_ = player; }
    // Set in network matches; when both are set they replace "You", "Enemy", "P1" and "P2".
    const std::optional<std::string>& player1Name() const { return player1Name_; }
    const std::optional<std::string>& player2Name() const { return player2Name_; }
    void setPlayerNames(std::optional<std::string> player1, std::optional<std::string> player2);

    // The one writer: appends an entry and notifies. Snapshots taken before keep what they hold.
    void log(ActionCategory category, std::string message, GameActionExtras extras = {});

    void logEffect(const std::string& text, bool isPlayer1, CardModelPtr card);
    void logSocket(const std::string& cardName, bool faceUp, bool isPlayer1, CardModelPtr card);
    void logSpell(const std::string& cardName, const std::optional<std::string>& targetName, bool isPlayer1,
                  CardModelPtr card);
    void logSummon(const std::string& cardName, const std::string& positionText, bool isPlayer1, CardModelPtr card);
    void logDeath(const std::string& unitName, bool isPlayer1, CardModelPtr card);
    void logAttack(const std::string& attackerName, const std::string& defenderName, bool isPlayer1, CardModelPtr card);
    void logMovement(const std::string& unitName, const std::string& fromText, const std::string& toText,
                     bool isPlayer1, CardModelPtr card);
    void logFlowChange(int amount, bool isPlayer1, CardModelPtr card = nullptr);
    void logVictory(const std::string& winnerName, const std::string& reason);

    // "Alice", "P1" or "You"/"Enemy" for the given side.
    std::string sideLabel(bool isPlayer1) const;

Q_SIGNALS:
    void changed();

private:
    bool isViewersSide(bool isPlayer1) const;

    std::shared_ptr<std::vector<ActionLogEntry>> entries_;
    std::optional<Player> viewingPlayer_;
    std::optional<std::string> player1Name_;
    std::optional<std::string> player2Name_;
};

}  // namespace quorvane
