/*
 * Edits a deck as card ids with counts and answers questions about it by looking the ids up in a
 * shared card pool. Adding goes through the copy limit, but the counts are public and can be set
 * directly, so validation tests the limits again. One method judges the deck, and the error,
 * warning and validity queries filter its result. The statistics walk the counts and search the
 * pool linearly for each id, so their cost grows with deck entries times pool size.
 */
#include "decks/deck_draft.h"

#include <algorithm>
#include <limits>

#include <QString>
#include <nlohmann/json.hpp>

#include "foundation/outside_text.h"
#include "model/card_model.h"

namespace quorvane {
namespace {

constexpr int kDefaultCopyLimit = 4;
constexpr int kHighestCostBucket = 5;
constexpr int kLowUnitCount = 20;

// An unset id becomes an explicit JSON null, so toJson writes its key in either case instead of
// leaving it out.
Json idOrNull(const std::optional<std::string>& id) {
    return id ? Json(*id) : Json(nullptr);
}

}  // namespace

int copyLimit(const CardModel& card) {
    // Major arcana wins over the card's own limit: with a deckLimit of 3 such a card still gets 1.
    // An unset flag counts as no.
    if (card.isMajorArcana.value_or(false))
        return 1;
    // Only a missing limit falls back to 4. A stored 0 is kept, and canAddCard then refuses the
    // first copy because 0 < 0 is false.
    return card.deckLimit.value_or(kDefaultCopyLimit);
}

// A null pool is replaced by an empty list, so a newly built draft has something for the lookups
// and allCards to dereference without a check.
DeckDraft::DeckDraft(std::shared_ptr<const CardPool> pool, std::string name)
    : deckName(std::move(name)), pool_(pool ? std::move(pool) : std::make_shared<const CardPool>()) {}

int DeckDraft::getCardCount(std::string_view cardId) const {
    auto found = cardCounts.find(std::string(cardId));
    return found == cardCounts.end() ? 0 : found->second;
}

bool DeckDraft::canAddCard(const CardModel& card) const {
    return getCardCount(card.id) < copyLimit(card);
}

bool DeckDraft::addCard(const CardModel& card) {
    if (!canAddCard(card))
        return false;
    // getCardCount gives 0 for a new id, so this line also creates the entry at 1, placed after
    // the existing ones.
    cardCounts[card.id] = getCardCount(card.id) + 1;
    return true;
}

bool DeckDraft::removeCard(std::string_view cardId) {
    auto found = cardCounts.find(std::string(cardId));
    // A stored count below 1 is treated as no copy: the call reports false and leaves the entry in
    // place.
    if (found == cardCounts.end() || found->second < 1)
        return false;
    if (found->second == 1) {
        cardCounts.erase(found);  // keeps the order of the other entries
    } else {
        // The map's iterators expose the entry as const through second; value() changes the count
        // in place, so the entry keeps its position.
        found.value() -= 1;
    }
    return true;
}

void DeckDraft::removeAllCopies(std::string_view cardId) {
    cardCounts.erase(std::string(cardId));
}

void DeckDraft::clearAllCards() {
    cardCounts.clear();
}

void DeckDraft::clear() {
    selectedChampionId.reset();
    selectedCastleId.reset();
    selectedRelicId.reset();
    cardCounts.clear();
}

// Compares ids from the front of the pool, which must hold no null entries. Callers have to handle
// a null result, since a counted or selected id may be absent from the pool.
std::shared_ptr<const CardModel> DeckDraft::getCard(std::string_view cardId) const {
    for (const auto& card : *pool_)
        if (card->id == cardId)
            return card;
    return nullptr;
}

std::shared_ptr<const CardModel> DeckDraft::selectedChampion() const {
    return selectedChampionId ? getCard(*selectedChampionId) : nullptr;
}

std::shared_ptr<const CardModel> DeckDraft::selectedCastle() const {
    return selectedCastleId ? getCard(*selectedCastleId) : nullptr;
}

std::shared_ptr<const CardModel> DeckDraft::selectedRelic() const {
    return selectedRelicId ? getCard(*selectedRelicId) : nullptr;
}

CardPool DeckDraft::availableHeroes() const {
    CardPool heroes;
    for (const auto& card : *pool_)
        if (card->stats && card->stats->isHeroUnit)
            heroes.push_back(card);
    return heroes;
}

CardPool DeckDraft::availableCastles() const {
    CardPool castles;
    for (const auto& card : *pool_)
        if (card->stats && card->stats->isCastle)
            castles.push_back(card);
    return castles;
}

CardPool DeckDraft::availableRelics() const {
    CardPool relics;
    for (const auto& card : *pool_)
        if (card->isRelic())
            relics.push_back(card);
    return relics;
}

int DeckDraft::totalCards() const {
    // Summed wide and capped: the counts of a loaded deck are bounded one by one, not as a sum.
    std::int64_t total = 0;
    for (const auto& [id, count] : cardCounts)
        total += count;
    return static_cast<int>(std::min<std::int64_t>(total, std::numeric_limits<int>::max()));
}

bool DeckDraft::canSave() const {
    return !cleanName(deckName).empty();  // a name that shows nothing names no deck
}

std::vector<ValidationIssue> DeckDraft::validationIssues() const {
    using enum ValidationSeverity;
    std::vector<ValidationIssue> issues;
    const int total = totalCards();
    const std::string currently = " cards (currently " + std::to_string(total) + ")";
    // Both bounds are inclusive: 60 and 100 pass, 59 and 101 do not. At most one of the two size
    // issues is reported.
    if (total < kMinimumCards) {
        issues.push_back({error, "DECK_TOO_SMALL", "Deck needs at least " + std::to_string(kMinimumCards) + currently,
                          std::nullopt});
    } else if (total > kMaximumCards) {
        issues.push_back(
            {error, "DECK_TOO_LARGE", "Deck cannot exceed " + std::to_string(kMaximumCards) + currently, std::nullopt});
    }
    if (!selectedChampionId) {
        issues.push_back(
            {error, "NO_CHAMPION_SELECTED", "You must select a starting Hero (Champion) for your deck", std::nullopt});
    }
    if (!selectedCastleId)
        issues.push_back({error, "NO_CASTLE_SELECTED", "You must select a Castle for your deck", std::nullopt});

    for (const auto& [id, count] : cardCounts) {
        auto card = getCard(id);
        if (!card)
            continue;
        const int limit = copyLimit(*card);
        // A count at the limit passes. With a limit of 4, a count of 6 yields one issue for the
        // card, not one per extra copy.
        if (count > limit) {
            issues.push_back({error, "CARD_OVER_LIMIT",
                              card->name + " exceeds copy limit (" + std::to_string(limit) + " max)", card->id});
        }
    }

    // Composition advice only makes sense once the deck has its minimum size.
    if (total >= kMinimumCards) {
        // This skips ids missing from the pool while total counts them. A deck of 60 copies of one
        // unknown id therefore gets here and draws both warnings, with 0 units and 0 spells.
        const auto types = typeDistribution();
        auto copiesOf = [&](const char* type) {
            auto found = types.find(type);
            return found == types.end() ? 0 : found->second;
        };
        const int units = copiesOf("unit");
        if (units < kLowUnitCount) {
            issues.push_back({warning, "LOW_UNIT_COUNT",
                              "Low unit count (" + std::to_string(units) + ") - consider adding more units",
                              std::nullopt});
        }
        if (copiesOf("spell") == 0) {
            issues.push_back(
                {warning, "NO_SPELLS", "No spells in deck - spells provide tactical flexibility", std::nullopt});
        }
    }
    if (!selectedRelicId) {
        issues.push_back(
            {warning, "NO_RELIC_SELECTED", "No relic selected - relics provide passive bonuses", std::nullopt});
    }
    return issues;
}

std::vector<ValidationIssue> DeckDraft::issuesOf(ValidationSeverity severity) const {
    std::vector<ValidationIssue> found;
    // The list is a fresh temporary that lives as long as the loop, so matching issues can be
    // moved out of it. Their relative order is kept. Calling both errors and warnings validates
    // the deck twice.
    for (auto& issue : validationIssues())
        if (issue.severity == severity)
            found.push_back(std::move(issue));
    return found;
}

std::vector<ValidationIssue> DeckDraft::errors() const {
    return issuesOf(ValidationSeverity::error);
}

std::vector<ValidationIssue> DeckDraft::warnings() const {
    return issuesOf(ValidationSeverity::warning);
}

bool DeckDraft::isValid() const {
    auto issues = validationIssues();
    // Warnings do not matter here: a 60-card deck within its copy limits, with champion and castle
    // set, is valid even with 12 units and no relic.
    return std::none_of(issues.begin(), issues.end(),
                        [](const ValidationIssue& issue) { return issue.severity == ValidationSeverity::error; });
}

tsl::ordered_map<std::string, int> DeckDraft::typeDistribution() const {
    tsl::ordered_map<std::string, int> distribution;
    for (const auto& [id, count] : cardCounts)
        if (auto card = getCard(id))
            distribution[card->type] += count;
    return distribution;
}

std::map<int, int> DeckDraft::costCurve() const {
    std::map<int, int> curve;
    for (int cost = 0; cost <= kHighestCostBucket; ++cost)
        curve[cost] = 0;
    // The clamp puts a cost of 7 in bucket 5 and a cost of -1 in bucket 0, so no key outside the
    // seeded 0 to 5 is created.
    for (const auto& [id, count] : cardCounts)
        if (auto card = getCard(id))
            curve[std::clamp(card->cost, 0, kHighestCostBucket)] += count;
    return curve;
}

tsl::ordered_map<std::string, int> DeckDraft::suitDistribution() const {
    // The map lists keys in insertion order, so seeding it fixes both the order of these five and
    // their presence at 0.
    tsl::ordered_map<std::string, int> distribution{
        {"diamonds", 0}, {"clubs", 0}, {"spades", 0}, {"hearts", 0}, {"none", 0}};
    for (const auto& [id, count] : cardCounts) {
        auto card = getCard(id);
        if (!card)
            continue;
        const std::optional<std::string> suit = card->effectiveSuit();
        if (!suit && !card->stats)
            continue;
        distribution[suit.value_or("none")] += count;
    }
    return distribution;
}

tsl::ordered_map<std::string, int> DeckDraft::karmaDistribution() const {
    tsl::ordered_map<std::string, int> distribution{{"white", 0}, {"black", 0}, {"neutral", 0}};
    for (const auto& [id, count] : cardCounts)
        if (auto card = getCard(id))
            distribution[card->karma] += count;
    return distribution;
}

Json DeckDraft::toJson() const {
    Json cards = Json::array();
    // The pool is not consulted, so ids it lacks are written as well, in the map's order.
    for (const auto& [id, count] : cardCounts)
        cards.push_back(Json{{"cardId", id}, {"count", count}});
    return Json{{"deckName", deckName},
                {"championCardId", idOrNull(selectedChampionId)},
                {"kingCardId", idOrNull(selectedChampionId)},
                {"castleCardId", idOrNull(selectedCastleId)},
                {"relicCardId", idOrNull(selectedRelicId)},
                {"cards", std::move(cards)}};
}

}  // namespace quorvane
