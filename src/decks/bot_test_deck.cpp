/*
 * Turns a card pool into a deck in two passes that sort cards by kind, shuffle each kind and take
 * copies from the front of each shuffled list up to that kind's quota. BotDeckCounts gathers the
 * picks, and a final loop adds single unit copies while the total is short. Every shuffle and draw
 * uses the one generator passed in, so reordering these steps changes the deck that a given
 * generator state yields. The finished deck is then written out as a JSON body for upload.
 */
#include "decks/bot_test_deck.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "decks/random_deck.h"
#include "foundation/random.h"
#include "model/card_model.h"

namespace quorvane {
namespace {

using BotCardList = std::vector<std::shared_ptr<const CardModel>>;

// A card without stats is neither a hero nor a castle, here and in the check below.
bool botDeckHero(const CardModel& card) {
    return card.stats && card.stats->isHeroUnit;
}

bool botDeckCastle(const CardModel& card) {
    return card.stats && card.stats->isCastle;
}

// An insertion-ordered count of copies by card id.
class BotDeckCounts {
public:
    int of(const std::string& id) const {
        const auto it = std::find_if(entries_.begin(), entries_.end(), [&](const auto& e) { return e.first == id; });
        return it == entries_.end() ? 0 : it->second;
    }
    // The total is raised before the search because both ways out, an existing entry and a new
    // one, must count the copies.
    void add(const std::string& id, int copies) {
        total_ += copies;
        for (auto& entry : entries_)
            if (entry.first == id) {
                entry.second += copies;
                return;
            }
        entries_.emplace_back(id, copies);
    }
    int total() const { return total_; }
    // Writes each id once per copy: entries (a, 2) and (b, 1) give a, a, b. Counts must not be
    // negative, since the cast would turn them into huge sizes.
    std::vector<std::string> ids() const {
        std::vector<std::string> list;
        for (const auto& [id, copies] : entries_)
            list.insert(list.end(), static_cast<std::size_t>(copies), id);
        return list;
    }

private:
    std::vector<std::pair<std::string, int>> entries_;
    int total_ = 0;
};

// Walks the cards giving each clamp(share - counted, 1, maxCopies) copies while fewer than `share` are in.
void takeBotCopies(BotDeckCounts& counts, const BotCardList& cards, int share, int maxCopies) {
    int counted = 0;
    for (const auto& card : cards) {
        if (counted >= share)
            break;
        // With a share of 7 and at most 3 copies, successive cards get 3, 3 and 1. A list that
        // runs out first simply leaves the share unfilled.
        const int copies = std::clamp(share - counted, 1, maxCopies);
        counts.add(card->id, copies);
        counted += copies;
    }
}

std::string firstIdOf(const BotCardList& cards) {
    return cards.empty() ? std::string() : cards.front()->id;
}

}  // namespace

BotTestDeck BotTestDeck::build(const std::vector<std::shared_ptr<const CardModel>>& pool, Random& random,
                               const LogCallback& logLine) {
    BotCardList champions, castles, relics;
    for (const auto& card : pool) {
        if (botDeckHero(*card))
            champions.push_back(card);
        if (botDeckCastle(*card))
            castles.push_back(card);
        if (card->isRelic())
            relics.push_back(card);
    }
    random.shuffle(champions);
    random.shuffle(castles);
    random.shuffle(relics);

    BotCardList units, spells, sockets, items;
    // Heroes and castles are kept out of the units, so the copies taken below do not include them
    // as ordinary units.
    for (const auto& card : pool) {
        if (card->isToken() || card->isRelic())
            continue;
        if (card->isUnit() && !botDeckHero(*card) && !botDeckCastle(*card))
            units.push_back(card);
        if (card->type == "spell")
            spells.push_back(card);
        if (card->isSocket())
            sockets.push_back(card);
        if (card->isItem())
            items.push_back(card);
    }
    random.shuffle(units);
    random.shuffle(spells);
    random.shuffle(sockets);
    random.shuffle(items);
    if (logLine)
        logLine("Card pools: " + std::to_string(units.size()) + " units, " + std::to_string(spells.size()) +
                " spells, " + std::to_string(items.size()) + " items, " + std::to_string(sockets.size()) +
                " sockets, " + std::to_string(champions.size()) + " champions, " + std::to_string(castles.size()) +
                " castles");

    BotTestDeck deck;
    deck.championId = firstIdOf(champions);
    deck.castleId = firstIdOf(castles);
    if (!relics.empty())
        deck.relicId = relics.front()->id;
    // The size is drawn only after all seven shuffles. The clamp keeps it within 60 to 100, and
    // the quotas are derived from the clamped value.
    deck.targetSize = std::clamp(randomDeckSize(random.nextDouble()), 60, 100);
    const RandomDeckQuotas quotas = RandomDeckQuotas::forSize(deck.targetSize);

    BotDeckCounts counts;
    takeBotCopies(counts, units, quotas.units, 3);
    takeBotCopies(counts, spells, quotas.spells, 2);
    for (std::size_t i = 0; i < items.size() && static_cast<int>(i) < quotas.items; ++i)
        counts.add(items[i]->id, 1);
    takeBotCopies(counts, sockets, quotas.sockets, 2);

    // A draw that hits a unit already at its cap still uses up a pick. With 5 distinct units the
    // fill alone can give at most 20 cards, so without the pick limit the loop might never end.
    // The check for an empty list keeps the index draw from getting a range of 0.
    for (int picks = 0; counts.total() < kMinCards && !units.empty() && picks < kMaxFillPicks; ++picks) {
        const auto& unit = units[static_cast<std::size_t>(random.nextInt(static_cast<int>(units.size())))];
        if (counts.of(unit->id) < kMaxUnitCopiesAfterFill)
            counts.add(unit->id, 1);
    }
    // The list may still be shorter than the minimum when the pool is small.
    deck.cardIds = counts.ids();
    if (logLine)
        logLine("Built deck: " + std::to_string(deck.cardIds.size()) + " cards (target was " +
                std::to_string(deck.targetSize) + ")");
    return deck;
}

Json BotTestDeck::uploadBody() const {
    Json body = Json::object();
    body["deckName"] = kDeckName;
    body["kingCardId"] = championId;
    body["castleCardId"] = castleId;
    body["cardIds"] = cardIds;
    // Without a relic the key is left out altogether, not sent as null or as an empty array.
    if (relicId)
        body["relicCardIds"] = Json::array({*relicId});
    return body;
}

}  // namespace quorvane
