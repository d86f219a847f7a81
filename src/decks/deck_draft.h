#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <tsl/ordered_map.h>
#include <nlohmann/json_fwd.hpp>

#include "foundation/json.h"

namespace quorvane {

struct CardModel;

// The card pool a deck is built from. Held by shared pointer so that the builder and its draft look at the
// same list without copying it.
using CardPool = std::vector<std::shared_ptr<const CardModel>>;

// How many copies of a card one deck may hold: 1 for a major-arcana card, else the card's deck limit when
// it has one, else 4. A deck limit of 0 (or less) keeps the card out of every deck.
int copyLimit(const CardModel& card);

enum class ValidationSeverity { error, warning };

// One finding about a deck. Errors keep the deck from being played; warnings are advice.
struct ValidationIssue {
    ValidationSeverity severity = ValidationSeverity::error;
    std::string code;                   // "DECK_TOO_SMALL", "CARD_OVER_LIMIT", ...
    std::string message;                // player-facing
    std::optional<std::string> cardId;  // the offending card, for "CARD_OVER_LIMIT" only

    bool operator==(const ValidationIssue&) const = default;
};

// The deck being edited in the deck builder: its name, the chosen champion, castle and relic, and how many
// copies of each card it holds, seen against the card pool.
//
// The champion, castle and relic are held apart from the counted cards and do not count toward the
// deck's size. A counted id that is not in the pool still counts toward the size but is skipped by every
// check and statistic that needs the card itself. Every answer is computed afresh from the counts.
class DeckDraft {
public:
    static constexpr int kMinimumCards = 60;
    static constexpr int kMaximumCards = 100;
    static constexpr std::string_view kDefaultName = "New Deck";

    explicit DeckDraft(std::shared_ptr<const CardPool> pool, std::string deckName = std::string(kDefaultName));

    std::string deckName;
    std::optional<std::string> selectedChampionId;
    std::optional<std::string> selectedCastleId;
    std::optional<std::string> selectedRelicId;
    tsl::ordered_map<std::string, int> cardCounts;  // card id -> copies; the order of every per-card listing

    const CardPool& allCards() const { return *pool_; }
    const std::shared_ptr<const CardPool>& pool() const { return pool_; }

    int getCardCount(std::string_view cardId) const;
    bool canAddCard(const CardModel& card) const;
    // One more copy when the card's copy limit allows it; the deck's size is not limited here.
    bool addCard(const CardModel& card);
    // One copy fewer; the id leaves the deck with its last copy. False when the deck holds no copy.
    bool removeCard(std::string_view cardId);
    void removeAllCopies(std::string_view cardId);
    // Empties the counted cards; name, champion, castle and relic stay.
    void clearAllCards();
    // Unsets champion, castle and relic and empties the counted cards; the name stays.
    void clear();

    // The first pool card with that id, or null.
    std::shared_ptr<const CardModel> getCard(std::string_view cardId) const;
    std::shared_ptr<const CardModel> selectedChampion() const;
    std::shared_ptr<const CardModel> selectedCastle() const;
    std::shared_ptr<const CardModel> selectedRelic() const;

    // Pool cards that can be chosen as champion (hero flag in the stats), castle (castle flag in the
    // stats) or relic (type "relic"), in pool order.
    CardPool availableHeroes() const;
    CardPool availableCastles() const;
    CardPool availableRelics() const;

    int totalCards() const;
    // A deck can be saved once its name holds more than white space.
    bool canSave() const;

    std::vector<ValidationIssue> validationIssues() const;
    std::vector<ValidationIssue> errors() const;
    std::vector<ValidationIssue> warnings() const;
    bool isValid() const;

    // Copies by card type text, in the order the types are first met.
    tsl::ordered_map<std::string, int> typeDistribution() const;
    // Copies by cost, buckets 0 to 5 always present; bucket 5 holds every cost of 5 or more.
    std::map<int, int> costCurve() const;
    // Copies by the card's suit, as its face shows it (its own, else its stats'): "diamonds", "clubs",
    // "spades", "hearts" and "none" always present, other suits after them; a card with neither a suit nor
    // stats is not counted.
    tsl::ordered_map<std::string, int> suitDistribution() const;
    // Copies by karma: "white", "black" and "neutral" always present, other karma texts after them.
    tsl::ordered_map<std::string, int> karmaDistribution() const;

    // {"deckName", "championCardId", "kingCardId", "castleCardId", "relicCardId", "cards": [{"cardId",
    // "count"}]}; the champion id is written under both of its names.
    Json toJson() const;

private:
    std::vector<ValidationIssue> issuesOf(ValidationSeverity severity) const;

    std::shared_ptr<const CardPool> pool_;
};

}  // namespace quorvane
