/*
 * Exercises the state one player carries through a match: drawing and discarding, Flow and gold
 * arithmetic, the hand limit, the mulligan and the five socket slots. The tests build a bare
 * player, write the public fields a case needs, call a method and read the fields back. Cards are
 * matched by identity, so a test keeps the reference it wants to find again in the hand, the deck,
 * the scrap pile or a slot. Socketing needs the card in the hand first, and a socketed trigger has
 * to leave its cooldown before it counts as ready.
 */
#include "model/player_state.h"

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/random.h"

namespace quorvane {
namespace {

using CardRef = PlayerState::CardRef;

// The id doubles as the name. Without a socketConfig the card carries no socket rules at all,
// which the face test uses as a case of its own. Two calls with one id still give two different
// cards.
CardRef makeCard(const std::string& id, const std::string& type = "spell",
                 std::optional<LumenarSocketConfig> socketConfig = std::nullopt) {
    auto card = std::make_shared<CardModel>();
    card->id = id;
    card->name = id;
    card->type = type;
    card->socketConfig = socketConfig;
    return card;
}

// oneShot is what marks a socket card as a trigger here. Without perTurn the limit stays empty;
// the turn-state test passes 1 to get a trigger that can be used up within a turn.
CardRef triggerCard(const std::string& id, std::optional<int> perTurn = std::nullopt) {
    LumenarSocketConfig config;
    config.oneShot = true;
    config.triggersPerTurn = perTurn;
    return makeCard(id, "socket", config);
}

// With oneShot off the card counts as continuous: its face follows the request made when
// socketing, and it is listed among the active continuous sockets while it lies face up.
CardRef continuousCard(const std::string& id) {
    LumenarSocketConfig config;
    config.oneShot = false;
    return makeCard(id, "socket", config);
}

// Ids count from 0, so cards("d", 3) gives d0, d1, d2. Used as a deck, index 0 is the top card. A
// count of 0 gives an empty list, which the hand limit test needs.
std::vector<CardRef> cards(const std::string& prefix, int count) {
    std::vector<CardRef> result;
    for (int i = 0; i < count; ++i)
        result.push_back(makeCard(prefix + std::to_string(i)));
    return result;
}

// The deck is taken by value, so a caller that passes a named vector keeps its own copy to compare
// against after draws. The owner is fixed to player1; a test about ownership has to construct its
// player directly.
PlayerState makePlayer(std::vector<CardRef> deck = {}, std::string name = "Player") {
    return PlayerState(Player::player1, std::move(name), makeCard("champion", "unit"), nullptr, std::move(deck));
}

// Flow starts at 0 with a cap of 0, so every later test that pays for something must set flow
// itself.
TEST(PlayerState, StartsEmptyHandedWithFiveFreeSlots) {
    PlayerState player = makePlayer(cards("d", 3));
    EXPECT_EQ(player.deck.size(), 3u);
    EXPECT_TRUE(player.hand.empty());
    EXPECT_TRUE(player.scrapPile.empty());
    EXPECT_EQ(player.flow, 0);
    EXPECT_EQ(player.flowCap, 0);
    EXPECT_EQ(player.gold, 0);
    EXPECT_TRUE(player.isFirstTurn);
    EXPECT_FALSE(player.mulliganUsed);
    EXPECT_EQ(player.castleCard, nullptr);
    EXPECT_EQ(player.relicCard, nullptr);
    EXPECT_EQ(player.emptySocketCount(), 5);
    EXPECT_EQ(player.occupiedSocketCount(), 0);
    EXPECT_EQ(player.firstEmptySlotIndex(), 0);
    EXPECT_TRUE(player.hasEmptySocketSlot());
    EXPECT_TRUE(player.getSocketedCards().empty());
}

// The third draw on a deck of two returns null instead of throwing, adds nothing to the hand and
// is not counted, so cardsDrawnThisTurn stays at 2.
TEST(PlayerState, DrawsFromTheTopAndStopsOnAnEmptyDeck) {
    std::vector<CardRef> deck = cards("d", 2);
    PlayerState player = makePlayer(deck);
    EXPECT_EQ(player.drawCard(), deck[0]);
    EXPECT_EQ(player.drawCard(), deck[1]);
    EXPECT_EQ(player.drawCard(), nullptr);
    EXPECT_EQ(player.hand, deck);
    EXPECT_TRUE(player.deck.empty());
    EXPECT_EQ(player.cardsDrawnThisTurn, 2);
}

// The hand holds the same card reference twice. Removing every match would leave one card instead
// of two, and would lose a copy, since one call puts one card on the scrap pile.
TEST(PlayerState, DiscardMovesTheFirstOccurrenceOnly) {
    CardRef twice = makeCard("twice");
    CardRef other = makeCard("other");
    PlayerState player = makePlayer();
    player.hand = {other, twice, twice};

    EXPECT_TRUE(player.discardCard(twice));
    EXPECT_EQ(player.hand, (std::vector<CardRef>{other, twice}));
    EXPECT_EQ(player.scrapPile, std::vector<CardRef>{twice});

    // A card that is not in the hand must not appear on the scrap pile out of nowhere.
    EXPECT_FALSE(player.discardCard(makeCard("elsewhere")));
    EXPECT_EQ(player.hand.size(), 2u);
    EXPECT_EQ(player.scrapPile.size(), 1u);
}

TEST(PlayerState, SpendingKeepsFlowAndGoldWithinBounds) {
    struct Case {
        const char* label;
        int flow, flowCap, spend, expectedFlow;
    };
    // The results match flow minus spend, held between 0 and flowCap: 12 - 1 = 11 is cut to 10, 3
    // - 5 = -2 is raised to 0, and 9 + 4 = 13 is cut to 10.
    const std::vector<Case> flowCases{
        {"ordinary spend", 7, 10, 3, 4},
        {"Flow above the cap is cut back by any spend", 12, 10, 1, 10},
        {"never below 0", 3, 10, 5, 0},
        {"a negative spend is held at the cap", 9, 10, -4, 10},
    };
    for (const Case& c : flowCases) {
        SCOPED_TRACE(c.label);
        PlayerState player = makePlayer();
        player.flow = c.flow;
        player.flowCap = c.flowCap;
        player.spendFlow(c.spend);
        EXPECT_EQ(player.flow, c.expectedFlow);
    }

    // Gold stops at 0 as well, so 3 - 5 leaves 0 and not a debt that the next 10 would have to
    // fill. Unlike Flow, a negative spend changes nothing.
    PlayerState player = makePlayer();
    player.addGold(3);
    player.spendGold(5);
    EXPECT_EQ(player.gold, 0);
    player.addGold(10);
    player.spendGold(4);
    EXPECT_EQ(player.gold, 6);
    player.spendGold(-3);  // spending never gains
    EXPECT_EQ(player.gold, 6);
}

// The count is the hand size minus 6, with a floor of 0: a hand of 8 gives 2, while a hand of 5
// gives 0 and not -1.
TEST(PlayerState, CardsToDiscardAboveTheHandLimitOfSix) {
    for (auto [handSize, expected] : std::vector<std::pair<int, int>>{{0, 0}, {5, 0}, {6, 0}, {7, 1}, {8, 2}}) {
        PlayerState player = makePlayer();
        player.hand = cards("h", handSize);
        EXPECT_EQ(player.cardsToDiscard(), expected) << "hand of " << handSize;
    }
}

// A refusal comes back as its message and success as an empty optional. A refused call must leave
// the deck and the used flag alone, or the player would lose the mulligan without getting one.
TEST(PlayerState, MulliganIsRefusedWithoutFlowOrWhenUsed) {
    PlayerState broke = makePlayer(cards("d", 6));
    Random random(7);
    EXPECT_EQ(broke.mulligan(random), "Not enough Flow (need 1)");
    EXPECT_FALSE(broke.mulliganUsed);
    EXPECT_EQ(broke.deck.size(), 6u);

    PlayerState player = makePlayer(cards("d", 6));
    player.flow = 3;
    ASSERT_EQ(player.mulligan(random), std::nullopt);
    // With 2 Flow left the price could be paid, so it is the used flag that refuses here. The
    // unchanged 2 shows that the second call costs nothing.
    EXPECT_EQ(player.mulligan(random), "Already used mulligan");
    EXPECT_EQ(player.flow, 2);
}

TEST(PlayerState, MulliganReshufflesTheHandIntoTheDeckWithTheMatchGenerator) {
    const std::vector<CardRef> deck = cards("d", 2);
    const std::vector<CardRef> hand = cards("h", 4);
    // Every call builds a new player and a new generator, so the seed is the one thing that
    // differs between runs. EXPECT is used because ASSERT macros cannot stand in a function that
    // returns a value.
    auto mulliganWithSeed = [&](std::uint64_t seed) {
        PlayerState player = makePlayer(deck);
        player.hand = hand;
        player.flow = 12;
        player.flowCap = 10;
        Random random(seed);
        EXPECT_EQ(player.mulligan(random), std::nullopt);
        return player;
    };

    PlayerState player = mulliganWithSeed(42);
    EXPECT_TRUE(player.mulliganUsed);
    EXPECT_EQ(player.flow, 11);  // paid without the cap rule of spendFlow
    ASSERT_EQ(player.hand.size(), 4u);
    ASSERT_EQ(player.deck.size(), 2u);

    // The deck with the hand beneath it, shuffled by the generator: the first four make the new hand.
    std::vector<CardRef> expected = deck;
    expected.insert(expected.end(), hand.begin(), hand.end());
    // A second generator with the same seed repeats the shuffle. This matches while mulligan
    // shuffles once, takes nothing from the generator beforehand, and puts the deck before the
    // hand; a change to any of these deals other cards from the same seed.
    Random reference(42);
    reference.shuffle(expected);
    EXPECT_EQ(player.hand, std::vector<CardRef>(expected.begin(), expected.begin() + 4));
    EXPECT_EQ(player.deck, std::vector<CardRef>(expected.begin() + 4, expected.end()));

    // Two clients given one seed deal the same hand.
    EXPECT_EQ(mulliganWithSeed(42).hand, player.hand);
}

// The pool is three cards, one short of a new hand of four, and drawing stops there without
// failing. A Flow of exactly 1 is enough to pay.
TEST(PlayerState, MulliganWithAShortDeckDrawsWhatIsThere) {
    PlayerState player = makePlayer();
    player.hand = cards("h", 3);
    player.flow = 1;
    Random random(1);
    ASSERT_EQ(player.mulligan(random), std::nullopt);
    EXPECT_EQ(player.hand.size(), 3u);
    EXPECT_TRUE(player.deck.empty());
    EXPECT_EQ(player.flow, 0);
}

// A refused socketing must change nothing: the card stays in the hand and no slot fills.
TEST(PlayerState, SocketingRefusesBadSlotsAndCardsNotInHand) {
    CardRef card = continuousCard("lens");
    CardRef notInHand = continuousCard("stray");
    struct Case {
        const char* label;
        CardRef card;
        int slot;
    };
    const std::vector<Case> cases{
        {"slot 5", card, 5}, {"slot -1", card, -1}, {"filled slot", card, 1}, {"card not in hand", notInHand, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        PlayerState player = makePlayer();
        player.hand = {card, continuousCard("filler")};
        // The filler takes slot 1 so that the filled-slot case has something to collide with. It
        // accounts for the one occupied slot expected below.
        ASSERT_TRUE(player.socketCard(player.hand[1], 1, 1));
        EXPECT_FALSE(player.socketCard(c.card, c.slot, 3, true));
        EXPECT_EQ(player.hand, std::vector<CardRef>{card});
        EXPECT_EQ(player.occupiedSocketCount(), 1);
    }
}

// A trigger goes in face down even when asked face up; other cards follow the request, and a
// continuous card without one lies face down. The instance id joins player name, slot and turn,
// here "Player", 2 and 7.
TEST(PlayerState, SocketedCardsTakeTheirIdAndFaceFromTheCall) {
    struct Case {
        const char* label;
        CardRef card;
        std::optional<bool> faceUp;
        bool expectedFaceUp;
    };
    const std::vector<Case> cases{
        {"trigger asked face up stays face down", triggerCard("t"), true, false},
        {"continuous face up", continuousCard("c"), true, true},
        {"continuous without a request", continuousCard("c"), std::nullopt, false},
        {"continuous asked face down", continuousCard("c"), false, false},
        {"no configuration follows the request", makeCard("s"), true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        PlayerState player(Player::player2, "Player", makeCard("champion", "unit"), nullptr, {});
        player.hand = {c.card};
        ASSERT_TRUE(player.socketCard(c.card, 2, 7, c.faceUp));
        EXPECT_TRUE(player.hand.empty());
        ASSERT_TRUE(player.sockets[2].has_value());
        const SocketedCard& socketed = *player.sockets[2];
        EXPECT_EQ(socketed.instanceId, "Player_socket_2_7");
        EXPECT_EQ(socketed.card, c.card);
        EXPECT_EQ(socketed.owner, Player::player2);
        EXPECT_EQ(socketed.slotIndex, 2);
        EXPECT_EQ(socketed.socketedOnTurn, 7);
        EXPECT_TRUE(socketed.isEnabled);
        EXPECT_TRUE(socketed.isInCooldown);
        EXPECT_EQ(socketed.isFaceUp, c.expectedFaceUp);
        EXPECT_EQ(player.firstEmptySlotIndex(), 0);
    }
}

TEST(PlayerState, SlotQueriesFollowSlotOrder) {
    PlayerState player = makePlayer();
    player.hand = cards("s", 5);
    // Socketing removes cards from the hand and shifts the rest, so slots are paired with cards
    // through this copy, whose indexes stay put.
    const std::vector<CardRef> inHand = player.hand;
    for (int slot : {3, 0, 4})
        ASSERT_TRUE(player.socketCard(inHand[static_cast<std::size_t>(slot)], slot, 1));

    // The slots were filled in the order 3, 0, 4, so the expected 0, 3, 4 shows that the list
    // follows slots and not time of socketing.
    std::vector<int> order;
    for (const SocketedCard* card : player.getSocketedCards())
        order.push_back(card->slotIndex);
    EXPECT_EQ(order, (std::vector<int>{0, 3, 4}));
    EXPECT_EQ(player.firstEmptySlotIndex(), 1);
    EXPECT_EQ(player.emptySocketCount(), 2);

    for (int slot : {1, 2})
        ASSERT_TRUE(player.socketCard(inHand[static_cast<std::size_t>(slot)], slot, 1));
    EXPECT_EQ(player.firstEmptySlotIndex(), -1);
    EXPECT_FALSE(player.hasEmptySocketSlot());
    EXPECT_EQ(player.occupiedSocketCount(), 5);
    EXPECT_EQ(player.emptySocketCount(), 0);
}

TEST(PlayerState, SocketTurnStateAcrossTheMatchLoop) {
    PlayerState player = makePlayer();
    CardRef limited = triggerCard("limited", 1);
    CardRef trigger = triggerCard("free");
    CardRef lens = continuousCard("lens");
    player.hand = {limited, trigger, lens};
    ASSERT_TRUE(player.socketCard(lens, 0, 1, true));
    ASSERT_TRUE(player.socketCard(limited, 2, 1));
    ASSERT_TRUE(player.socketCard(trigger, 4, 1));

    // Fresh sockets wait for the next shared battle phase.
    EXPECT_TRUE(player.getReadyTriggers(1).empty());
    player.exitAllSocketCooldowns();
    // The face-up lens has left its cooldown too but is no trigger, so it is missing from this
    // list.
    std::vector<SocketedCard*> ready = player.getReadyTriggers(1);
    ASSERT_EQ(ready.size(), 2u);
    EXPECT_EQ(ready[0]->slotIndex, 2);
    EXPECT_EQ(ready[1]->slotIndex, 4);

    // The list reaches the slots themselves: a switch made through it sticks.
    EXPECT_TRUE(ready[1]->toggleEnabled());
    EXPECT_FALSE(player.sockets[4]->isEnabled);
    // The slot's switch sets the state it names, also the one it already holds.
    for (const bool enabled : {true, true, false, false, true}) {
        // The return value says that the slot holds a card, not that the state changed. The
        // sequence ends on true because the counts further down need slot 4 ready again.
        EXPECT_TRUE(player.setSocketEnabled(4, enabled));
        EXPECT_EQ(player.sockets[4]->isEnabled, enabled);
    }
    EXPECT_FALSE(player.setSocketEnabled(1, false));  // empty slot
    // An index outside the five slots throws, whereas an empty slot merely returns false.
    EXPECT_THROW(player.setSocketEnabled(5, true), std::out_of_range);

    // A trigger limited to once a turn is spent until the owner's next turn start.
    player.sockets[2]->triggersThisTurn = 1;
    // The count of 1 reaches the limit of 1, so slot 2 drops out and slot 4 remains. Both per-turn
    // marks are set so that the reset can be seen to clear both.
    player.sockets[2]->hasUsedIgnitionThisTurn = true;
    EXPECT_EQ(player.getReadyTriggers(1).size(), 1u);
    player.resetSocketsTurnState();
    EXPECT_EQ(player.sockets[2]->triggersThisTurn, 0);
    EXPECT_FALSE(player.sockets[2]->hasUsedIgnitionThisTurn);
    EXPECT_EQ(player.getReadyTriggers(1).size(), 2u);

    std::vector<SocketedCard*> continuous = player.getActiveContinuousSockets();
    ASSERT_EQ(continuous.size(), 1u);
    EXPECT_EQ(continuous[0]->card, lens);
    player.sockets[0]->isFaceUp = false;
    EXPECT_TRUE(player.getActiveContinuousSockets().empty());
}

}  // namespace
}  // namespace quorvane
