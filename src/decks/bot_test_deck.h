#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/json.h"
#include "foundation/log.h"

namespace quorvane {

class Random;
struct CardModel;

// The deck the two-bot online test builds for each bot account from the whole card pool and uploads as
// "Bot Test Deck": a random champion, castle and relic, then units (up to 3 copies each), spells and
// sockets (up to 2) and items (1 each) to the quotas of a random size, and unit copies (up to 4 in all)
// drawn at random while the deck is below 60 cards, for at most 500 draws. Unlike the deck builder's
// random deck it knows no copy limits: the account server decides what it accepts.
struct BotTestDeck {
    static constexpr int kMinCards = 60;
    static constexpr int kMaxFillPicks = 500;
    static constexpr int kMaxUnitCopiesAfterFill = 4;
    static constexpr const char* kDeckName = "Bot Test Deck";

    std::string championId;  // "" when the pool holds no champion
    std::string castleId;    // "" when the pool holds no castle
    std::optional<std::string> relicId;
    std::vector<std::string> cardIds;  // one id per copy, in the order the cards were first taken
    int targetSize = 0;

    // The draws, in order: champions, castles, relics, units, spells, sockets, items, the size, the fill.
    // `logLine` gets "Card pools: ..." and "Built deck: ...".
    static BotTestDeck build(const std::vector<std::shared_ptr<const CardModel>>& pool, Random& random,
                             const LogCallback& logLine = {});

    // The upload's body: "deckName", "kingCardId", "castleCardId", "cardIds" and, with a relic only,
    // "relicCardIds", in this order.
    Json uploadBody() const;
};

}  // namespace quorvane
