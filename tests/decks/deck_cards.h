#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "decks/deck_draft.h"
#include "model/card_model.h"

// The deck tests build cards and filters with designated initializers naming only the traits a case
// needs; every other member keeps its default on purpose.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace quorvane::testing {

// The few traits of a card that deck building looks at.
struct DeckCardRecipe {
    std::string id;
    std::string type = "unit";
    std::string name;  // the id when empty
    int cost = 1;
    std::string karma = "neutral";
    std::string rarity = "common";
    std::string description;
    bool withStats = true;                // units, heroes and castles have stats; most other kinds do not
    std::optional<std::string> suit;      // the suit of the stats
    std::optional<std::string> cardSuit;  // the card's own suit
    bool hero = false;
    bool castle = false;
    bool majorArcana = false;
    std::optional<int> deckLimit;
    std::vector<std::string> effectTriggers;
    std::optional<std::string> heroRank;  // of the stats
};

inline std::shared_ptr<const CardModel> deckCard(const DeckCardRecipe& recipe) {
    auto card = std::make_shared<CardModel>();
    card->id = recipe.id;
    card->name = recipe.name.empty() ? recipe.id : recipe.name;
    card->type = recipe.type;
    card->cost = recipe.cost;
    card->karma = recipe.karma;
    card->rarity = recipe.rarity;
    card->description = recipe.description;
    card->cardNumber = "T00/000";
    card->suit = recipe.cardSuit;
    if (recipe.withStats) {
        CardStats stats;
        stats.hp = 10;
        stats.suit = recipe.suit;
        stats.isHeroUnit = recipe.hero;
        stats.isCastle = recipe.castle;
        stats.heroRank = recipe.heroRank;
        card->stats = std::move(stats);
    }
    if (recipe.majorArcana)
        card->isMajorArcana = true;
    card->deckLimit = recipe.deckLimit;
    for (const auto& trigger : recipe.effectTriggers) {
        CardEffect effect;
        effect.trigger = trigger;
        effect.effect = "draw_cards";
        card->effects.push_back(std::move(effect));
    }
    return card;
}

inline std::shared_ptr<const CardPool> poolOf(CardPool cards) {
    return std::make_shared<const CardPool>(std::move(cards));
}

// `count` cards "<prefix>01", "<prefix>02", ... made from `base`.
inline void addCards(CardPool& pool, const std::string& prefix, int count, DeckCardRecipe base) {
    for (int i = 1; i <= count; ++i) {
        base.id = prefix + (i < 10 ? "0" : "") + std::to_string(i);
        base.name.clear();
        pool.push_back(deckCard(base));
    }
}

}  // namespace quorvane::testing
