/*
 * Covers the actions that move cards between hand, deck and scrap pile, and the one that pays HP
 * to draw. A test fills the zones of a seat directly, runs an action by name and compares the
 * zones in order along with the message and the result data. The front of a deck list is its top,
 * so the order of names is as much a part of the expectation as their number. Actions that shuffle
 * draw from the match's own generator, and the tests repeat the shuffle with the same seed to know
 * the outcome. When an action fizzles, the tests also check that the zones stayed as they were.
 */
#include <gtest/gtest.h>

#include "foundation/random.h"
#include "resolver_action_fixture.h"
#include "support/packaged_cards.h"

namespace quorvane {
namespace {

using testing::LinkParts;
using testing::MatchFixture;
using testing::ResolverActionTest;
using CardRef = PlayerState::CardRef;

// Defaults describe a plain neutral spell of cost 1, so a test names only what its filter looks
// at. The suit can be given on the card, in its stats or in both, because the filter treats the
// two differently.
struct CardRecipe {
    std::string name;
    std::string type = "spell";
    int cost = 1;
    std::string karma = "neutral";
    std::string rarity = "common";
    std::optional<std::string> suit{};
    std::optional<std::string> statsSuit{};
    std::optional<std::string> subtype{};
    std::optional<bool> structure{};
};

// The id is "card_" plus the name, which the discard test expects back as "card_A".
CardRef card(CardRecipe recipe) {
    auto made = std::make_shared<CardModel>();
    made->id = "card_" + recipe.name;
    made->name = recipe.name;
    made->type = recipe.type;
    made->cost = recipe.cost;
    made->karma = recipe.karma;
    made->rarity = recipe.rarity;
    made->suit = recipe.suit;
    made->subtype = recipe.subtype;
    // A card gets stats only when the recipe asks for a stats suit or sets the structure flag,
    // even to false. A plain card has none, so filters also meet cards without stats.
    if (recipe.statsSuit || recipe.structure) {
        made->stats.emplace();
        made->stats->suit = recipe.statsSuit;
        made->stats->isStructure = recipe.structure.value_or(false);
    }
    return made;
}

// Keeps the order of the zone, so comparing name lists checks positions as well as contents.
std::vector<std::string> names(const std::vector<CardRef>& cards) {
    std::vector<std::string> list;
    for (const CardRef& entry : cards)
        list.push_back(entry->name);
    return list;
}

using Names = std::vector<std::string>;

class DeckActionsTest : public ResolverActionTest {
protected:
    // Returned by reference, so assigning to a zone through it changes the match that the action
    // runs on.
    PlayerState& alice() { return match->player1; }
    PlayerState& bob() { return match->player2; }
};

// The two cards keep their hand order on top of the deck. Putting them on top one after the other
// would give B, A, D instead.
TEST_F(DeckActionsTest, AddToTopTakesTheFirstMatchingCardsInTheirOrder) {
    match.hand(Player::player1, {card({"A"}), card({"B"}), card({"C"})}).deck(Player::player1, {card({"D"})});
    EffectResolutionResult result = run("add_to_top_of_deck", {.value = Json{{"source", "hand"}, {"count", 2}}});
    EXPECT_EQ(result.message, "Added 2 card(s) to top of deck: A, B");
    EXPECT_EQ(names(alice().deck), (Names{"A", "B", "D"}));
    EXPECT_EQ(names(alice().hand), (Names{"C"}));
    EXPECT_EQ(contextValue<int>(*result.data, "moved"), 2);
    EXPECT_EQ(contextValue<Json>(*result.data, "cards"), (Json{"A", "B"}));
    EXPECT_EQ(contextValue<std::string>(*result.data, "position"), "top");
    // The line in the match log gives the number of cards but leaves out the names that the result
    // message lists.
    EXPECT_EQ(match->log.back(), "  ↘ Added 2 card(s) to top of deck");
}

TEST_F(DeckActionsTest, AddToBottomReadsTheScrapPileUnderEitherNameAndMovesWhatMatches) {
    for (const char* source : {"scrap_pile", "graveyard"}) {
        // Both zones are filled anew for each source name, since the run before has already moved
        // Bolt into the deck.
        alice().scrapPile = {card({"Wolf", "unit"}), card({"Bolt"}), card({"Ogre", "unit"})};
        alice().deck = {card({"Top"})};
        EffectResolutionResult result =
            run("add_to_bottom_of_deck",
                {.value = Json{{"source", source}, {"count", 3}, {"filter", {{"type", "spell"}}}}});
        // The count is an upper limit: three cards were asked for, one spell matches, and moving
        // that one counts as success. The units stay behind in their old order.
        EXPECT_EQ(result.message, "Added 1 card(s) to bottom of deck: Bolt") << source;
        EXPECT_EQ(contextValue<int>(*result.data, "moved"), 1);
        EXPECT_EQ(names(alice().deck), (Names{"Top", "Bolt"}));
        EXPECT_EQ(names(alice().scrapPile), (Names{"Wolf", "Ogre"}));
    }
    // The default source is the scrap pile, and a count below 1 moves one card.
    alice().scrapPile = {card({"X"}), card({"Y"})};
    EXPECT_EQ(run("add_to_bottom_of_deck", {.value = Json{{"count", 0}}}).message,
              "Added 1 card(s) to bottom of deck: X");
}

TEST_F(DeckActionsTest, AddToDeckFizzlesWithoutChangingAnyZone) {
    match.hand(Player::player1, {card({"A"})}).deck(Player::player1, {card({"D"})});
    alice().scrapPile = {card({"S"})};
    struct Case {
        std::optional<Json> value;
        std::string message;
    };
    // A value that is no map, such as 2, is treated like no value at all. After that the source
    // zone must be a known one, and then at least one card has to match; the deck itself is not
    // accepted as a source.
    for (const Case& c : {Case{std::nullopt, "Effect fizzled: No parameters for add_to_deck"},
                          Case{Json(2), "Effect fizzled: No parameters for add_to_deck"},
                          Case{Json{{"source", "deck"}}, "Effect fizzled: Unknown source zone: deck"},
                          Case{Json{{"source", "hand"}, {"filter", {{"type", "unit"}}}},
                               "Effect fizzled: No matching cards found in source zone"}}) {
        EXPECT_EQ(run("add_to_top_of_deck", {.value = c.value}).message, c.message);
        EXPECT_EQ(names(alice().hand), (Names{"A"}));
        EXPECT_EQ(names(alice().deck), (Names{"D"}));
        EXPECT_EQ(names(alice().scrapPile), (Names{"S"}));
    }
}

TEST_F(DeckActionsTest, TheCardFilterTestsEveryGivenKey) {
    // The gem has cost 3 and no suit of its own, only "hearts" in its stats. It has stats but no
    // structure flag, so it counts as no structure.
    const CardRef gem = card({"Gem of Abcess", "equipment", 3, "white", "rare", std::nullopt, "hearts", "relic_gem"});
    struct Case {
        Json filter;
        bool matches;
    };
    // Every key given has to hold, which is why "item" with the wrong karma fails and an empty
    // filter passes. The filter type "item" also covers equipment. Cost limits drop their
    // fraction: a minimum of 3.9 is read as 3 and lets a cost of 3 through, while a maximum of 2.9
    // does not. Name parts are compared without regard to case.
    const std::vector<Case> cases = {
        {{{"type", "item"}}, true},
        {{{"type", "equipment"}}, true},
        {{{"type", "spell"}}, false},
        {{{"karma", "white"}}, true},
        {{{"karma", "black"}}, false},
        {{{"suit", "hearts"}}, true},  // from the stats when the card has no suit
        {{{"rarity", "rare"}}, true},
        {{{"cost_exact", 3.0}}, true},
        {{{"cost_exact", 2}}, false},
        {{{"cost_min", 3.9}}, true},
        {{{"cost_min", 4}}, false},
        {{{"cost_max", 2.9}}, false},
        {{{"name_contains", "ABC"}}, true},
        {{{"name_contains", "xyz"}}, false},
        {{{"subtype", "relic_gem"}}, true},
        {{{"is_structure", false}}, true},
        {{{"is_structure", "false"}}, false},  // only a boolean can match
        {{{"cost_max", "5"}}, false},          // a text where a number belongs never matches
        {{{"type", "item"}, {"karma", "black"}}, false},
        {Json::object(), true},
    };
    for (const Case& c : cases) {
        // A match moves the gem into the deck, so both zones are set again for each filter.
        // Whether the filter matched is read from success, because no match makes the action
        // fizzle.
        alice().hand = {gem};
        alice().deck = {};
        EffectResolutionResult result =
            run("add_to_top_of_deck", {.value = Json{{"source", "hand"}, {"filter", c.filter}}});
        EXPECT_EQ(result.isSuccess, c.matches) << c.filter.dump();
    }

    // A socket card of type "socket" does not pass the filter "socket", a "lumenar_socket" one does.
    alice().hand = {card({"Old", "socket"}), card({"New", "lumenar_socket"})};
    EXPECT_EQ(run("add_to_top_of_deck", {.value = Json{{"source", "hand"}, {"filter", {{"type", "socket"}}}}}).message,
              "Added 1 card(s) to top of deck: New");
    // A card's own suit wins over that of its stats.
    alice().hand = {card({"Suited", "unit", 1, "neutral", "common", "spades", "hearts"})};
    EXPECT_FALSE(
        run("add_to_top_of_deck", {.value = Json{{"source", "hand"}, {"filter", {{"suit", "hearts"}}}}}).isSuccess);
}

TEST_F(DeckActionsTest, SearchDeckPutsFoundCardsWhereAsked) {
    // Returns a new deck for each search, as the searches take cards out. The costs of 5, 1 and 2
    // let a maximum of 2 match B and C but not A.
    auto deck = [] { return std::vector{card({"A", "spell", 5}), card({"B", "spell", 1}), card({"C", "spell", 2})}; };

    alice().deck = deck();
    // Without a count a single card is taken, the first match from the top, so B is found and C
    // stays although it fits too. Shuffling is switched off here, as the order could not be
    // compared otherwise.
    EffectResolutionResult top =
        run("search_deck",
            {.value = Json{{"filter", {{"cost_max", 2}}}, {"shuffle_after", false}, {"destination", "top_of_deck"}}});
    EXPECT_EQ(top.message, "Found 1 card(s): B");
    EXPECT_EQ(names(alice().deck), (Names{"B", "A", "C"}));
    EXPECT_EQ(contextValue<bool>(*top.data, "revealed"), false);
    EXPECT_EQ(contextValue<std::string>(*top.data, "destination"), "top_of_deck");
    EXPECT_EQ(match->log.back(), "  ↘ Found 1 card(s)");

    alice().deck = deck();
    EffectResolutionResult bottom = run("search_deck", {.value = Json{{"filter", {{"cost_max", 2}}},
                                                                      {"count", 2},
                                                                      {"shuffle_after", false},
                                                                      {"reveal", true},
                                                                      {"destination", "bottom_of_deck"}}});
    // The deck looks untouched, but B and C were taken out and put back beneath A in the order
    // they were found. The count of 2 in the data is what shows the move.
    EXPECT_EQ(names(alice().deck), (Names{"A", "B", "C"}));
    EXPECT_EQ(contextValue<int>(*bottom.data, "found"), 2);
    EXPECT_EQ(contextValue<Json>(*bottom.data, "cards"), (Json{"B", "C"}));
    EXPECT_EQ(contextValue<bool>(*bottom.data, "revealed"), true);

    // To the hand by default, past the hand limit, and the deck is shuffled afterwards.
    alice().deck = deck();
    // Fills the hand to its limit with one and the same card, so the found card has to go past
    // that limit to arrive.
    alice().hand.assign(PlayerState::kHandLimit, card({"Filler"}));
    EXPECT_EQ(run("search_deck", {.value = Json{{"filter", {{"cost_min", 5}}}}}).message, "Found 1 card(s): A");
    EXPECT_EQ(alice().hand.size(), PlayerState::kHandLimit + 1);
    EXPECT_EQ(alice().hand.back()->name, "A");
    // Only the size is checked, because this search leaves shuffling on.
    EXPECT_EQ(alice().deck.size(), 2u);
}

// Twelve spells are searched for a unit. The search succeeds with 0 found instead of fizzling, and
// the shuffle still takes place.
TEST_F(DeckActionsTest, SearchDeckShufflesWithTheMatchGeneratorEvenWhenNothingIsFound) {
    std::vector<CardRef> cards;
    for (int i = 0; i < 12; ++i)
        cards.push_back(card({"S" + std::to_string(i)}));
    alice().deck = cards;
    EffectResolutionResult result = run("search_deck", {.value = Json{{"filter", {{"type", "unit"}}}}});
    EXPECT_EQ(result.message, "No matching cards found in deck");
    EXPECT_EQ(contextValue<int>(*result.data, "found"), 0);

    // Repeats the shuffle from the original order with a new generator of the same seed. This
    // holds only while nothing before the search draws from the match's generator; an extra draw
    // in the action would break the comparison.
    std::vector<CardRef> expected = cards;
    Random(1).shuffle(expected);  // the fixture's generator is seeded with 1
    EXPECT_EQ(alice().deck, expected);
    // Guards against a shuffle that happens to leave the order as it was, in which case the check
    // above would prove nothing.
    EXPECT_NE(alice().deck, cards);
}

// The filter in the last case is an empty map, which is allowed and matches any card, so the
// unknown destination is the sole reason to fizzle. The deck must keep its order as well, so a
// fizzled search does not shuffle.
TEST_F(DeckActionsTest, SearchDeckFizzlesOnMissingParametersAndLeavesTheDeck) {
    alice().deck = {card({"A"}), card({"B"})};
    for (auto [value, message] :
         {std::pair{std::optional<Json>{}, "Effect fizzled: No search parameters"},
          std::pair{std::optional<Json>{Json{{"count", 1}}}, "Effect fizzled: No search filter specified"},
          std::pair{std::optional<Json>{Json{{"filter", Json::object()}, {"destination", "scrap_pile"}}},
                    "Effect fizzled: Unknown destination: scrap_pile"}}) {
        EXPECT_EQ(run("search_deck", {.value = value}).message, message);
        EXPECT_EQ(names(alice().deck), (Names{"A", "B"}));
    }
}

// Both seats hold the same list of cards and player 2 acts. Player 1's deck staying in order shows
// that the acting seat decides which deck is shuffled.
TEST_F(DeckActionsTest, ShuffleDeckShufflesTheActingSeatsDeck) {
    std::vector<CardRef> cards;
    for (int i = 0; i < 10; ++i)
        cards.push_back(card({"S" + std::to_string(i)}));
    bob().deck = cards;
    alice().deck = cards;
    EXPECT_EQ(run("shuffle_deck", {.player = Player::player2}).message, "Deck shuffled");
    std::vector<CardRef> expected = cards;
    Random(1).shuffle(expected);
    EXPECT_EQ(bob().deck, expected);
    EXPECT_EQ(alice().deck, cards);
}

// Player 1 acts and player 2 loses the front card of the hand, without a choice. The message names
// the card while the data carries its id.
TEST_F(DeckActionsTest, TheOpponentDiscardsTheFirstCardOfTheHand) {
    match.hand(Player::player2, {card({"A"}), card({"B"})});
    EffectResolutionResult result = run("discard_one_card");
    EXPECT_EQ(result.message, "Forced opponent to discard A");
    EXPECT_EQ(contextValue<std::string>(*result.data, "discardedCard"), "card_A");
    EXPECT_EQ(names(bob().hand), (Names{"B"}));
    EXPECT_EQ(names(bob().scrapPile), (Names{"A"}));

    bob().hand.clear();
    // With an empty hand the action fails without any data, so a caller has to check for data
    // before reading it.
    EffectResolutionResult empty = run("discard_one_card");
    EXPECT_FALSE(empty.isSuccess);
    EXPECT_EQ(empty.message, "Effect fizzled: Opponent has no cards to discard");
    EXPECT_FALSE(empty.data);
    EXPECT_EQ(names(bob().scrapPile), (Names{"A"}));
}

// The action moves nothing by itself, whether an amount is given or not, because no card has been
// chosen. Hand and scrap pile stay as they were.
TEST_F(DeckActionsTest, DiscardCardsMovesNoCardAndSoFizzles) {
    match.hand(Player::player1, {card({"A"}), card({"B"})});
    for (std::optional<Json> value : {std::optional<Json>(Json{{"amount", 2}}), std::optional<Json>()}) {
        EffectResolutionResult result = run("discard_cards", {.value = value});
        EXPECT_FALSE(result.isSuccess);
        EXPECT_EQ(result.message, "Effect fizzled: No card chosen to discard");
    }
    EXPECT_EQ(names(alice().hand), (Names{"A", "B"}));
    EXPECT_TRUE(alice().scrapPile.empty());
}

TEST_F(DeckActionsTest, DrawCardsDrawsWhatTheDeckHolds) {
    struct Case {
        std::optional<Json> value;
        std::size_t deckSize;
        int drawn;
    };
    // The number drawn is the amount cut to what the deck holds: 3 from a deck of 2 gives 2, and
    // two billion from a deck of 3 gives 3. No value means 1 card, and a negative amount means 0.
    // Drawing too few cards is still a success.
    for (const Case& c : {Case{Json(3), 2, 2}, Case{std::nullopt, 2, 1}, Case{Json{{"amount", 2}}, 5, 2},
                          Case{Json(-2), 2, 0}, Case{Json(2'000'000'000), 3, 3}}) {
        // The counter of cards drawn this turn goes up with each draw, so it is reset together
        // with the zones.
        alice().deck.clear();
        alice().hand.clear();
        alice().cardsDrawnThisTurn = 0;
        for (std::size_t i = 0; i < c.deckSize; ++i)
            alice().deck.push_back(card({"D" + std::to_string(i)}));
        EffectResolutionResult result = run("draw_cards", {.value = c.value});
        EXPECT_EQ(result.message, "Drew " + std::to_string(c.drawn) + " cards");
        EXPECT_EQ(contextValue<int>(*result.data, "drawn"), c.drawn);
        EXPECT_EQ(alice().hand.size(), static_cast<std::size_t>(c.drawn));
        EXPECT_EQ(alice().cardsDrawnThisTurn, c.drawn);
        EXPECT_EQ(alice().deck.size(), c.deckSize - static_cast<std::size_t>(c.drawn));
        // Cards come from the top, so D0 is the first in hand. With nothing drawn the hand is
        // empty, and front() must not be called on it.
        if (c.drawn > 0) {
            EXPECT_EQ(alice().hand.front()->name, "D0");
        }
    }
}

// One value sets both the price and the draw: 2 HP are paid, from 5 to 3, and 2 cards are drawn,
// leaving C in the deck.
TEST_F(DeckActionsTest, SacrificeHpDrawPaysHpThenDraws) {
    auto priest = match.place({.card = {.name = "Priest", .hp = 5}});
    match.deck(Player::player1, {card({"A"}), card({"B"}), card({"C"})});
    EffectResolutionResult result = run("sacrifice_hp_draw", {.value = Json(2), .source = priest});
    EXPECT_EQ(result.message, "Priest sacrificed 2 HP and drew 2 cards");
    EXPECT_EQ(contextValue<int>(*result.data, "sacrificed"), 2);
    EXPECT_EQ(contextValue<int>(*result.data, "drawn"), 2);
    EXPECT_EQ(priest->currentHp, 3);
    EXPECT_EQ(names(alice().hand), (Names{"A", "B"}));
    EXPECT_TRUE(logged("[SacrificeHpDraw] Priest sacrificed 2 HP (5 → 3)"));
    EXPECT_TRUE(logged("[SacrificeHpDraw] Priest drew 2 cards"));
    EXPECT_EQ(shown(), (Names{"damage 2 " + priest->instanceId}));
}

TEST_F(DeckActionsTest, SacrificeHpDrawThatTakesTheLastHpDefeatsThePayerAndDrawsNothing) {
    const auto scholar = testing::packagedCard(std::string_view("minor_arcana/unit_black_013"));  // pays 2 HP to draw
    // A reference into the card's own effect list, valid as long as scholar keeps the card alive.
    const CardEffect& bloodInk = scholar->effects.at(0);
    ASSERT_EQ(bloodInk.effect, "sacrifice_hp_draw");
    // The payment of 2 is not cut to the HP left: from 2 the unit ends at 0, and from 1 it ends at
    // -1. Both count as death.
    for (auto [hp, after] : {std::pair{2, 0}, std::pair{1, -1}}) {
        for (bool deathHandled : {false, true}) {
            MatchFixture board;
            showNumbersOf(board);
            // One card lies ready in the deck, so an empty hand afterwards means that the draw was
            // skipped and not that there was nothing to draw.
            board.deck(Player::player1, {card({"A"})});
            auto priest = board.place({.cardRef = scholar});
            priest->currentHp = hp;
            std::vector<std::pair<UnitRef, UnitRef>> defeated;
            // The listener outlives a round of the loop, and the callback refers to that round's
            // own list. Clearing it first keeps an old callback from writing to a list that is
            // gone, and gives the rounds without a handler a truly empty slot.
            heard.onUnitDefeated = nullptr;
            if (deathHandled)
                heard.onUnitDefeated = [&](const UnitRef& unit, const UnitRef& killer) {
                    defeated.emplace_back(unit, killer);
                };
            EffectResolutionResult result = resolver.resolve(
                testing::makeLink("sacrifice_hp_draw", {.value = bloodInk.effectiveIntValue(), .source = priest}),
                board.state());
            EXPECT_EQ(result.message, "Blood Scholar sacrificed 2 HP and died!");
            EXPECT_EQ(contextValue<bool>(*result.data, "died"), true);
            EXPECT_EQ(contextValue<int>(*result.data, "drawn"), 0);
            EXPECT_EQ(priest->currentHp, after);
            EXPECT_TRUE(board->player1.hand.empty());
            EXPECT_TRUE(logged("[SacrificeHpDraw] Blood Scholar died from sacrifice!"));
            if (deathHandled) {
                // The match's death handling takes it from here; nobody dealt the blow.
                ASSERT_EQ(defeated.size(), 1u);
                EXPECT_EQ(defeated[0].first, priest);
                EXPECT_EQ(defeated[0].second, nullptr);
            } else {
                // With no handler set, the resolver clears the cell itself and puts the unit's
                // card on its owner's scrap pile. With one set, the test expects a single call
                // with a null killer and leaves the board unchecked.
                EXPECT_EQ(board->getUnitAt({7, 7}), nullptr);
                EXPECT_EQ(board->player1.scrapPile, (std::vector<CardRef>{scholar}));
            }
        }
    }
}

// A negative value becomes 0 for the payment and for the draw alike. At 3 of 5 HP the priest has
// room to heal, so a payment of -4 taken as it stands would show.
TEST_F(DeckActionsTest, SacrificeHpDrawNeedsItsSourceAndNeverHealsIt) {
    EXPECT_EQ(run("sacrifice_hp_draw", {.value = Json(1)}).message,
              "Effect fizzled: No source unit to sacrifice HP from");

    auto priest = match.place({.card = {.name = "Priest", .hp = 5}});
    priest->currentHp = 3;
    EffectResolutionResult result = run("sacrifice_hp_draw", {.value = Json(-4), .source = priest});
    EXPECT_EQ(result.message, "Priest sacrificed 0 HP and drew 0 cards");
    EXPECT_EQ(priest->currentHp, 3);
}

// The payment normally shows a floating number; with presentation taken away the HP is still paid,
// from 5 to 4, and the card is still drawn.
TEST_F(DeckActionsTest, ActionsRunWithoutPresentation) {
    withoutPresentation();
    auto priest = match.place({.card = {.name = "Priest", .hp = 5}});
    match.deck(Player::player1, {card({"A"})});
    EXPECT_EQ(run("sacrifice_hp_draw", {.value = Json(1), .source = priest}).message,
              "Priest sacrificed 1 HP and drew 1 cards");
    EXPECT_EQ(priest->currentHp, 4);
}

}  // namespace
}  // namespace quorvane
