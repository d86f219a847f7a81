/*
 * Turns the ids a peer sends into cards of the local pool, or into the text of the first thing
 * that is wrong with them. Ids are resolved and checked by kind first, then the whole choice goes
 * through the deck builder's own draft, so peers and local players meet the same rules. The
 * opposite direction writes a seat's cards as ids.
 */
#include "controller/peer_deck_check.h"

#include <unordered_map>

#include "decks/deck_draft.h"
#include "foundation/outside_text.h"
#include "model/card_model.h"

namespace quorvane {

namespace {

using PeerCard = std::shared_ptr<const CardModel>;

bool isPeerChampion(const CardModel& card) {
    return card.isUnit() && card.stats && card.stats->isHeroUnit;
}

bool isPeerCastle(const CardModel& card) {
    return card.isUnit() && card.stats && card.stats->isCastle;
}

bool isPeerDeckCard(const CardModel& card) {
    return !isPeerChampion(card) && !isPeerCastle(card) && !card.isRelic() && !card.isToken();
}

}  // namespace

PeerDeckCheck::Result PeerDeckCheck::check(const PlayerReady& ready, const CardPool& pool) {
    // The size is tested before any lookup, so a list of excessive length costs no further work.
    const std::size_t size = ready.deckCardIds.size();
    if (size < static_cast<std::size_t>(DeckDraft::kMinimumCards) ||
        size > static_cast<std::size_t>(DeckDraft::kMaximumCards))
        return std::string("deck of ") + std::to_string(size) + " cards";
    // When two pool cards share an id, the first one in pool order is kept.
    std::unordered_map<std::string, PeerCard> byId;
    for (const PeerCard& card : pool)
        byId.try_emplace(card->id, card);
    const auto find = [&](const std::string& id) -> PeerCard {
        const auto found = byId.find(id);
        return found == byId.end() ? nullptr : found->second;
    };

    GameModeConfig::SeatCards cards;
    cards.champion = find(ready.championId);
    // An unknown id and a card of the wrong kind get the same refusal; the null test must come
    // first, as the kind test dereferences the card.
    if (!cards.champion || !isPeerChampion(*cards.champion))
        return "no champion " + outsideText(ready.championId);
    cards.castle = find(ready.castleId);
    if (!cards.castle || !isPeerCastle(*cards.castle))
        return "no castle " + outsideText(ready.castleId);
    if (ready.relicId) {
        cards.relic = find(*ready.relicId);
        if (!cards.relic || !cards.relic->isRelic())
            return "no relic " + outsideText(*ready.relicId);
    }
    // The draft takes a shared pool, so the list is copied here while the cards themselves stay
    // shared.
    DeckDraft draft(std::make_shared<const CardPool>(pool));
    draft.selectedChampionId = cards.champion->id;
    draft.selectedCastleId = cards.castle->id;
    for (const std::string& id : ready.deckCardIds) {
        PeerCard card = find(id);
        if (!card || !isPeerDeckCard(*card))
            return "no deck card " + outsideText(id);
        // Copies are counted for the rules and also kept one by one for the match: an id sent
        // three times gives a count of 3 and three deck entries.
        ++draft.cardCounts[id];
        cards.deck.push_back(std::move(card));
    }
    if (const std::vector<ValidationIssue> errors = draft.errors(); !errors.empty())
        return errors.front().message;
    return cards;
}

PlayerReady PeerDeckCheck::readyFor(const PeerCard& champion, const PeerCard& castle, const PeerCard& relic,
                                    const std::optional<std::vector<PeerCard>>& deck) {
    PlayerReady ready;
    ready.championId = champion ? champion->id : std::string();
    ready.castleId = castle ? castle->id : std::string();
    if (relic)
        ready.relicId = relic->id;
    // A missing deck and an empty one both go out as an empty list.
    if (deck)
        for (const PeerCard& card : *deck)
            ready.deckCardIds.push_back(card->id);
    return ready;
}

}  // namespace quorvane
