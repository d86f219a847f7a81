#include "decks/random_deck.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "decks/card_filters.h"
#include "foundation/random.h"
#include "model/card_model.h"

namespace quorvane {
namespace {

constexpr double kUnitShare = 0.6;
constexpr double kSpellShare = 0.25;
constexpr double kItemShare = 0.05;
constexpr int kSizeSpread = 40;
constexpr int kMaxUnitCopies = 3;
constexpr int kMaxSpellCopies = 2;
constexpr int kMaxSocketCopies = 2;
constexpr std::string_view kKillRewardTrigger = "on_equipped_unit_kills";
constexpr std::string_view kRandomDeckName = "Random Deck";

int roundHalfAway(double value) {
    return static_cast<int>(std::lround(value));
}

bool isHeroOrCastle(const CardModel& card) {
    return card.stats && (card.stats->isHeroUnit || card.stats->isCastle);
}

bool rewardsKills(const CardModel& card) {
    return std::any_of(card.effects.begin(), card.effects.end(),
                       [](const CardEffect& effect) { return effect.trigger == kKillRewardTrigger; });
}

// The pool's cards that `include` admits, sorted into the deck's four groups, each shuffled. The tests are
// independent: a major-arcana spell with stats is both a unit and a spell.
struct ShuffledCardGroups {
    CardPool units, spells, sockets, items;
};

ShuffledCardGroups shuffledGroups(const CardPool& pool, const std::function<bool(const CardModel&)>& include,
                                  Random& random) {
    ShuffledCardGroups groups;
    for (const auto& card : pool) {
        if (!include(*card))
            continue;
        if (card->isUnit() && !isHeroOrCastle(*card))
            groups.units.push_back(card);
        if (card->type == "spell")
            groups.spells.push_back(card);
        if (card->isSocket())
            groups.sockets.push_back(card);
        if (card->isItem())
            groups.items.push_back(card);
    }
    random.shuffle(groups.units);
    random.shuffle(groups.spells);
    random.shuffle(groups.sockets);
    random.shuffle(groups.items);
    return groups;
}

// The items with a kill reward first, then the others, each part shuffled.
CardPool killRewardItemsFirst(const CardPool& items, Random& random) {
    CardPool killRewardItems, otherItems;
    for (const auto& item : items)
        (rewardsKills(*item) ? killRewardItems : otherItems).push_back(item);
    random.shuffle(killRewardItems);
    random.shuffle(otherItems);
    killRewardItems.insert(killRewardItems.end(), otherItems.begin(), otherItems.end());
    return killRewardItems;
}

std::optional<std::string> firstIdAfterShuffle(CardPool cards, Random& random) {
    random.shuffle(cards);
    if (cards.empty())
        return std::nullopt;
    return cards.front()->id;
}

// Walks the cards in order, giving each as many copies as the quota still needs, at most `maxCopies` and
// never beyond its copy limit, until the quota is met.
void takeCopies(DeckDraft& draft, const CardPool& cards, int quota, int maxCopies) {
    int added = 0;
    for (const auto& card : cards) {
        if (added >= quota)
            break;
        const int copies = std::min({maxCopies, quota - added, copyLimit(*card)});
        if (copies <= 0)
            continue;
        draft.cardCounts[card->id] = copies;
        added += copies;
    }
}

bool anyCanTakeACopy(const DeckDraft& draft, const CardPool& cards) {
    return std::any_of(cards.begin(), cards.end(), [&](const auto& card) { return draft.canAddCard(*card); });
}

// Adds up to `maxCopies` copies of each card in order until `quota` copies are in; the number added.
int appendCopies(std::vector<std::shared_ptr<const CardModel>>& deck, const CardPool& cards, int quota, int maxCopies) {
    int added = 0;
    for (const auto& card : cards) {
        if (added >= quota)
            break;
        const int copies = std::min(maxCopies, quota - added);
        deck.insert(deck.end(), static_cast<std::size_t>(copies), card);
        added += copies;
    }
    return added;
}

}  // namespace

RandomDeckQuotas RandomDeckQuotas::forSize(int deckSize) {
    RandomDeckQuotas quotas;
    quotas.units = roundHalfAway(kUnitShare * deckSize);
    quotas.spells = roundHalfAway(kSpellShare * deckSize);
    quotas.items = roundHalfAway(kItemShare * deckSize);
    quotas.sockets = deckSize - quotas.units - quotas.spells - quotas.items;
    return quotas;
}

int randomDeckSize(double r) {
    const int size = roundHalfAway(r * r * r * kSizeSpread) + DeckDraft::kMinimumCards;
    return std::clamp(size, DeckDraft::kMinimumCards, DeckDraft::kMaximumCards);
}

void composeRandomDeck(DeckDraft& draft, Random& random) {
    // The random draws happen in this order: champion, castle, relic, the four kind lists, the size, the
    // two item groups, then the fill.
    draft.clear();
    draft.selectedChampionId = firstIdAfterShuffle(draft.availableHeroes(), random);
    draft.selectedCastleId = firstIdAfterShuffle(draft.availableCastles(), random);
    draft.selectedRelicId = firstIdAfterShuffle(draft.availableRelics(), random);

    auto [units, spells, sockets, items] = shuffledGroups(
        draft.allCards(), [](const CardModel& card) { return isBrowsableCard(card); }, random);

    const int deckSize = randomDeckSize(random.nextDouble());
    const RandomDeckQuotas quotas = RandomDeckQuotas::forSize(deckSize);

    takeCopies(draft, units, quotas.units, kMaxUnitCopies);
    takeCopies(draft, spells, quotas.spells, kMaxSpellCopies);
    takeCopies(draft, killRewardItemsFirst(items, random), quotas.items, 1);
    takeCopies(draft, sockets, quotas.sockets, kMaxSocketCopies);

    // A thin pool leaves the deck short: top it up to the minimum with unit copies while any unit has room.
    while (draft.totalCards() < DeckDraft::kMinimumCards && anyCanTakeACopy(draft, units)) {
        const auto& unit = units[static_cast<std::size_t>(random.nextInt(static_cast<int>(units.size())))];
        draft.addCard(*unit);
    }

    draft.deckName = std::string(kRandomDeckName);
}

std::vector<std::shared_ptr<const CardModel>> buildRandomMatchDeck(
    const std::vector<std::shared_ptr<const CardModel>>& pool, Random& random, const LogCallback& logLine) {
    auto [units, spells, sockets, items] = shuffledGroups(
        pool, [](const CardModel& card) { return !card.isToken() && card.type != "relic"; }, random);

    const int deckSize = randomDeckSize(random.nextDouble());
    const RandomDeckQuotas quotas = RandomDeckQuotas::forSize(deckSize);

    std::vector<std::shared_ptr<const CardModel>> deck;
    const int unitsAdded = appendCopies(deck, units, quotas.units, kMaxUnitCopies);
    const int spellsAdded = appendCopies(deck, spells, quotas.spells, kMaxSpellCopies);

    const int itemsAdded = appendCopies(deck, killRewardItemsFirst(items, random), quotas.items, 1);

    const int socketsAdded = appendCopies(deck, sockets, quotas.sockets, kMaxSocketCopies);

    while (static_cast<int>(deck.size()) < DeckDraft::kMinimumCards && !units.empty())
        deck.push_back(units[static_cast<std::size_t>(random.nextInt(static_cast<int>(units.size())))]);
    random.shuffle(deck);

    if (logLine)
        logLine("[DeckBuilder] Built deck with " + std::to_string(deck.size()) +
                " cards (target: " + std::to_string(deckSize) + ", units: " + std::to_string(unitsAdded) +
                ", spells: " + std::to_string(spellsAdded) + ", items: " + std::to_string(itemsAdded) +
                ", sockets: " + std::to_string(socketsAdded) + ")");
    return deck;
}

}  // namespace quorvane
