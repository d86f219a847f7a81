/*
 * Checks that the ids in a peer's player_ready become a seat's cards when the deck is legal and a
 * refusal text when it is not. The ids come from the packaged pool, from which one helper picks
 * cards by kind and another builds a legal 60-card deck. The tests start from that deck: one
 * checks it and converts it back, one spoils it in a different way per case, and one hands the
 * checked cards to a host's match and looks at what the peer's seat was dealt.
 */
#include <functional>
#include <set>

#include <gtest/gtest.h>

#include "controller/peer_deck_check.h"
#include "controller_fixture.h"
#include "decks/deck_draft.h"
#include "model/card_model.h"

namespace quorvane::testing {
namespace {

// The first pool cards of each kind a deck is built from.
struct PeerPoolCards {
    std::string champion, castle, relic, token;
    std::vector<std::string> units;  // each allowing at least three copies
};

// One pass over the pool, where the first card of each kind wins because each branch asks for a
// field that is still empty. Later heroes, castles and tokens fall through to the last branch,
// whose own conditions keep them out of units.
PeerPoolCards peerPoolCards(const ControllerCardPool& pool) {
    PeerPoolCards cards;
    for (const auto& card : pool) {
        // stats can be null, so it is tested before it is read.
        const bool hero = card->isUnit() && card->stats && card->stats->isHeroUnit;
        const bool castle = card->isUnit() && card->stats && card->stats->isCastle;
        if (hero && cards.champion.empty())
            cards.champion = card->id;
        else if (castle && cards.castle.empty())
            cards.castle = card->id;
        else if (card->isRelic() && cards.relic.empty())
            cards.relic = card->id;
        else if (card->isToken() && cards.token.empty())
            cards.token = card->id;
        else if (card->isUnit() && !hero && !castle && !card->isToken() && copyLimit(*card) >= 3)
            cards.units.push_back(card->id);
    }
    return cards;
}

// Takes three copies each of the first 20 units, 20 x 3 = 60 cards. With fewer than 20 suitable
// units in the pool, at() throws instead of building a short deck.
PlayerReady legalReady(const PeerPoolCards& cards) {
    PlayerReady ready;
    ready.championId = cards.champion;
    ready.castleId = cards.castle;
    ready.relicId = cards.relic;
    for (int index = 0; index < 20; ++index)
        ready.deckCardIds.insert(ready.deckCardIds.end(), 3, cards.units.at(static_cast<std::size_t>(index)));
    return ready;
}

TEST(PeerDeckCheck, ALegalDeckBecomesTheSeatsCardsInItsOrder) {
    const ControllerCardPool pool = packagedControllerPool();
    const PeerPoolCards cards = peerPoolCards(pool);
    const PlayerReady ready = legalReady(cards);
    const PeerDeckCheck::Result result = PeerDeckCheck::check(ready, pool);
    const auto* seat = std::get_if<GameModeConfig::SeatCards>(&result);
    // The streamed std::get runs only when the assertion fails, which is when result does hold the
    // refusal text.
    ASSERT_NE(seat, nullptr) << std::get<std::string>(result);
    EXPECT_EQ(seat->champion->id, cards.champion);
    EXPECT_EQ(seat->castle->id, cards.castle);
    EXPECT_EQ(seat->relic->id, cards.relic);
    ASSERT_EQ(seat->deck.size(), ready.deckCardIds.size());
    for (std::size_t index = 0; index < seat->deck.size(); ++index)
        EXPECT_EQ(seat->deck[index]->id, ready.deckCardIds[index]);
    // And the player_ready of those cards names them back.
    EXPECT_EQ(PeerDeckCheck::readyFor(seat->champion, seat->castle, seat->relic, seat->deck), ready);
}

// Every way a peer's deck can break the rules or name what the pool does not hold is refused.
TEST(PeerDeckCheck, DecksAgainstThePoolOrTheRulesAreRefused) {
    const ControllerCardPool pool = packagedControllerPool();
    const PeerPoolCards cards = peerPoolCards(pool);
    struct Case {
        const char* name;
        // Gets a fresh legal deck to spoil, so a refusal comes from this one change.
        std::function<void(PlayerReady&)> change;
    };
    const std::vector<Case> cases = {
        {"unknown champion", [](PlayerReady& r) { r.championId = "no_such_card"; }},
        {"champion that is no hero", [&](PlayerReady& r) { r.championId = cards.units[0]; }},
        {"no champion", [](PlayerReady& r) { r.championId.clear(); }},
        {"castle that is no castle", [&](PlayerReady& r) { r.castleId = cards.champion; }},
        {"relic that is no relic", [&](PlayerReady& r) { r.relicId = cards.units[0]; }},
        {"unknown deck card", [](PlayerReady& r) { r.deckCardIds[7] = "<img src=x>"; }},
        {"token in the deck", [&](PlayerReady& r) { r.deckCardIds[0] = cards.token; }},
        {"champion in the deck", [&](PlayerReady& r) { r.deckCardIds[0] = cards.champion; }},
        {"59 cards", [](PlayerReady& r) { r.deckCardIds.pop_back(); }},
        {"101 cards",
         [&](PlayerReady& r) {
             // Starts at unit 20 because units 0 to 19 already have three copies each. The 41
             // missing cards are 13 units of three and two copies of a fourteenth, so no copy
             // limit is broken and only the total of 101 is at fault.
             for (std::size_t unit = 20; r.deckCardIds.size() < 101; ++unit)
                 for (int copy = 0; copy < 3 && r.deckCardIds.size() < 101; ++copy)
                     r.deckCardIds.push_back(cards.units.at(unit));
         }},
        {"over the copy limit", [&](PlayerReady& r) { r.deckCardIds.assign(60, cards.units[0]); }},
        {"a flood of ids", [&](PlayerReady& r) { r.deckCardIds.assign(200'000, cards.units[0]); }},
    };
    for (const Case& test : cases) {
        PlayerReady ready = legalReady(cards);
        test.change(ready);
        const PeerDeckCheck::Result result = PeerDeckCheck::check(ready, pool);
        // Holding the string alternative is the refusal; its wording is left open.
        EXPECT_TRUE(std::holds_alternative<std::string>(result)) << test.name;
    }
}

// A host given the peer's checked cards builds the peer's seat from them and its own seat as before.
TEST(PeerDeckCheck, TheHostsMatchPlaysThePeersCardsOnThePeersSeat) {
    VirtualTime time;
    const ControllerCardPool pool = packagedControllerPool();
    const PeerPoolCards cards = peerPoolCards(pool);
    const PlayerReady ready = legalReady(cards);
    GameModeConfig config = GameModeConfig::lanHost("Host", "Client");
    // Set before the harness is built from config. If the deck were refused, std::get would throw
    // and end the test here.
    config.remoteSeatCards = std::get<GameModeConfig::SeatCards>(PeerDeckCheck::check(ready, pool));
    ControllerHarness harness(time.clock(), config);
    harness.initialize(pool);
    ASSERT_FALSE(harness->status().initError());
    const GameState& game = harness->match().state();
    EXPECT_EQ(game.player2.championCard->id, cards.champion);
    EXPECT_EQ(game.player2.castleCard->id, cards.castle);
    EXPECT_EQ(game.player2.relicCard->id, cards.relic);
    // A multiset ignores order but counts copies: the match splits the cards between hand and
    // deck, yet each of the three copies must turn up again.
    std::multiset<std::string> dealt, sent(ready.deckCardIds.begin(), ready.deckCardIds.end());
    for (const auto* pile : {&game.player2.hand, &game.player2.deck})
        for (const auto& card : *pile)
            dealt.insert(card->id);
    EXPECT_EQ(dealt, sent);
    EXPECT_NE(game.player1.championCard, nullptr);
    // Hand and deck are added up because dealing moves cards from one to the other. No cards were
    // set for this seat in the test, and it still gets a full deck.
    EXPECT_GE(game.player1.deck.size() + game.player1.hand.size(), 60u);
}

}  // namespace
}  // namespace quorvane::testing
