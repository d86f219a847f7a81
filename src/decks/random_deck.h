#pragma once

#include <memory>
#include <vector>

#include "decks/deck_draft.h"
#include "foundation/log.h"

namespace quorvane {

class Random;

// How a random deck of a given size splits over the card kinds: 60 % units, 25 % spells and 5 % items
// (each rounded, halves away from zero), sockets the rest.
struct RandomDeckQuotas {
    int units = 0;
    int spells = 0;
    int items = 0;
    int sockets = 0;

    static RandomDeckQuotas forSize(int deckSize);
};

// The size of a random deck for a uniform draw r in [0, 1): 60 plus round(r³ × 40), so that small decks
// are much more likely than large ones (about half have at most 65 cards).
int randomDeckSize(double r);

// Replaces the draft's contents with a random legal deck drawn from its pool: a random champion, castle
// and relic, then units (up to 3 copies each), spells (up to 2), items (1 each, those that reward their
// bearer's kills first) and sockets (up to 2) to their quotas, never beyond a card's copy limit; when
// the pool is too thin for 60 cards, extra unit copies fill it up to 60 while any unit can take one.
// Tokens, relics, traps and other kinds are never counted in. The draft is renamed "Random Deck".
void composeRandomDeck(DeckDraft& draft, Random& random);

// A match deck drawn from the whole card pool for a seat that brings no deck of its own: the same size
// and quotas, units up to 3 copies, spells and sockets up to 2, items 1 each (kill rewards first), with no
// copy limit beyond those; tokens, relics, heroes and castles never. When the pool is too thin for 60
// cards, random unit copies fill it up to 60 (a unit may then exceed 3). The deck comes out shuffled. The
// draws, in order: the four kind lists, the size, the two item groups, the fill, the final shuffle.
// `logLine` receives "[DeckBuilder] Built deck with ..." when set.
std::vector<std::shared_ptr<const CardModel>> buildRandomMatchDeck(
    const std::vector<std::shared_ptr<const CardModel>>& pool, Random& random, const LogCallback& logLine = {});

}  // namespace quorvane
