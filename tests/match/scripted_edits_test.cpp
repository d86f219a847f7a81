/*
 * Drives the GameManager edits that change a running match directly, and checks both sides of
 * their contract: an empty optional means the edit was done, a string is the reason it was
 * refused. The fixture builds a known match, and two table tests rebuild it before every row, so
 * rows do not depend on one another. Accepted edits must also leave the manager's count of
 * arrangeState calls alone, while refused ones must leave the match digest unchanged. A last test
 * runs the edits on a manager that was never given a match.
 */
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/random.h"
#include "match/game_manager.h"
#include "support/game_manager_probe.h"
#include "support/match_digest.h"
#include "support/match_fixture.h"
#include "support/unit_fixtures.h"
#include "support/virtual_time.h"

namespace quorvane::testing {
namespace {

using CardRef = std::shared_ptr<const CardModel>;

// Ten cards per seat matter to the counts below: four go to the opening hand and six stay in the
// deck. The running number keeps the cards of one deck apart.
std::vector<CardRef> editedDeck(const std::string& prefix) {
    std::vector<CardRef> cards;
    for (int i = 1; i <= 10; ++i)
        cards.push_back(makeSpellCard(1, "neutral", prefix + std::to_string(i)));
    return cards;
}

// A fresh match (in its mulligan) whose board holds a 20 HP soldier of player 1 at (7, 7) and nothing
// else but the walls; each seat has Flow 5 of cap 10.
class ScriptedEditsTest : public ::testing::Test {
public:
    // The members are public because the case lambdas reach them through a ScriptedEditsTest&,
    // which protected access from the derived test classes would not allow.
    ScriptedEditsTest() { newMatch(); }

    // Starts the match over on the same GameManager and replaces the soldier, so a unit pointer
    // kept from an earlier call belongs to an earlier match. The tables call it once per row, on
    // top of the call made by the constructor.
    void newMatch() {
        game.initializeGame(makeUnitCard({.id = "a_champion", .isHeroUnit = true}), editedDeck("a"), "Alice",
                            makeUnitCard({.id = "b_champion", .isHeroUnit = true}), editedDeck("b"), "Bob");
        // Arranging goes through the mutable state, which the probe counts. Counts to compare must
        // therefore be read after newMatch has returned.
        GameState& state = game.arrangeState();
        for (PlayerState* seat : {&state.player1, &state.player2}) {
            seat->flow = 5;
            seat->flowCap = 10;
        }
        soldier = std::make_shared<UnitOnBoard>(
            makeUnit({.id = "soldier", .hp = 20, .atk = 3, .move = 2}, "soldier_1", Player::player1, centre));
        // 12 of 20 leaves room both ways, so a gain that stops at 20 and a loss that stops at 0
        // both show as real changes.
        soldier->currentHp = 12;
        ASSERT_TRUE(state.placeUnit(soldier, centre));
    }

    const GameState& state() const { return game.state(); }
    // Builds a player 2 unit without placing it. The width also serves as the height, so 2 gives a
    // 2 by 2 body. The instance id is fixed, so one match can hold only one such unit.
    UnitRef newUnit(Position at, int width = 1) const {
        return std::make_shared<UnitOnBoard>(
            makeUnit({.id = "newcomer", .hp = 8, .width = width, .height = width}, "newcomer_1", Player::player2, at));
    }

    // Being static and constexpr, it can be named in the lambdas without a capture.
    static constexpr Position centre{7, 7};
    // Declaration order counts from here on: the context takes its clock from time, and game takes
    // the context, so neither may move above what it uses. The fixed seed keeps runs repeatable.
    VirtualTime time;
    std::shared_ptr<MatchContext> context = std::make_shared<MatchContext>(time.clock(), std::make_shared<Random>(5));
    GameManager game{context};
    UnitRef soldier;
};

// Each edit does what it says and hands out no state to arrange.
TEST_F(ScriptedEditsTest, EachEditChangesWhatItNames) {
    // Both functions receive the fixture when they run, not when the table is built, so they see
    // the soldier and the hands of the match made for their row.
    struct Case {
        std::string name;
        std::function<std::optional<std::string>(ScriptedEditsTest&)> edit;
        std::function<void(ScriptedEditsTest&)> check;
    };
    const CardRef gift = makeSpellCard(2, "neutral", "gift");
    // Written by an edit lambda and read by the check of the same row, both through a reference
    // capture. It has to be noted before the edit, since afterwards the card is no longer where it
    // was found.
    CardRef moved;  // the card a case moves
    const std::vector<Case> cases{
        {"a card joins the end of a hand", [&](auto& t) { return t.game.putCardInHand(Player::player2, gift); },
         [&](auto& t) {
             // Four opening cards and the gift make five.
             EXPECT_EQ(t.state().player2.hand.size(), 5u);
             EXPECT_EQ(t.state().player2.hand.back(), gift);
         }},
        {"the top card of the deck is drawn",
         [&](auto& t) {
             // The front of the deck is its top, while a drawn card arrives at the back of the
             // hand.
             moved = t.state().player1.deck.front();
             return t.game.drawCardToHand(Player::player1);
         },
         [&](auto& t) {
             // The hand goes from 4 to 5 and the deck from 6 to 5.
             EXPECT_EQ(t.state().player1.hand.size(), 5u);
             EXPECT_EQ(t.state().player1.hand.back(), moved);
             EXPECT_EQ(t.state().player1.deck.size(), 5u);
         }},
        {"a hand card goes to the scrap pile",
         [&](auto& t) {
             moved = t.state().player1.hand[1];
             return t.game.scrapHandCard(Player::player1, 1);
         },
         [&](auto& t) {
             // One of the four opening cards is gone, and the newest scrapped card lies at the
             // back of the pile.
             EXPECT_EQ(t.state().player1.hand.size(), 3u);
             EXPECT_EQ(t.state().player1.scrapPile.back(), moved);
         }},
        {"a clamped Flow stops at the cap", [](auto& t) { return t.game.setFlow(Player::player1, 99, FlowCap::clamp); },
         [](auto& t) { EXPECT_EQ(t.state().player1.flow, 10); }},
        {"a clamped Flow stops at 0", [](auto& t) { return t.game.setFlow(Player::player1, -3, FlowCap::clamp); },
         [](auto& t) { EXPECT_EQ(t.state().player1.flow, 0); }},
        {"a raised Flow lifts the cap", [](auto& t) { return t.game.setFlow(Player::player2, 12, FlowCap::raise); },
         [](auto& t) {
             // 12 is above the cap of 10, so raise lifts the cap to the new Flow.
             EXPECT_EQ(t.state().player2.flow, 12);
             EXPECT_EQ(t.state().player2.flowCap, 12);
         }},
        {"a raised Flow below the cap keeps it",
         [](auto& t) { return t.game.setFlow(Player::player2, 4, FlowCap::raise); },
         [](auto& t) {
             // 4 is under the cap of 10; raise moves the cap upwards only and does not pull it
             // down to the Flow.
             EXPECT_EQ(t.state().player2.flow, 4);
             EXPECT_EQ(t.state().player2.flowCap, 10);
         }},
        {"an uncapped Flow passes the cap",
         [](auto& t) { return t.game.setFlow(Player::player1, 11, FlowCap::ignore); },
         [](auto& t) {
             // ignore stores 11 and leaves the cap at 10, so Flow may exceed its cap after this
             // edit.
             EXPECT_EQ(t.state().player1.flow, 11);
             EXPECT_EQ(t.state().player1.flowCap, 10);
         }},
        {"a new unit stands and is seen",
         [](auto& t) {
             return t.game.placeNewUnit(t.newUnit({3, 3}));
         },
         [](auto& t) {
             ASSERT_TRUE(t.state().getUnitAt({3, 3}));
             EXPECT_EQ(t.state().getUnitAt({3, 3})->instanceId, "newcomer_1");
             // The owner's visible cells must include the new unit's cell as soon as the edit
             // returns, as the test runs no vision pass of its own.
             EXPECT_TRUE(t.state().visiblePositions.at(Player::player2).contains(Position{3, 3}));
         }},
        {"a unit leaves the board", [](auto& t) { return t.game.removeUnitAt(centre); },
         [](auto& t) {
             EXPECT_FALSE(t.state().getUnitAt(centre));
             // Removal also sends the unit's card to its owner's scrap pile, so the unit does not
             // just vanish from the board.
             EXPECT_EQ(t.state().player1.scrapPile.back()->id, "soldier");
         }},
        {"a unit moves",
         [](auto& t) {
             return t.game.relocateUnit(centre, {8, 7});
         },
         [](auto& t) {
             EXPECT_FALSE(t.state().getUnitAt(centre));
             // The same object must stand on the new cell, not a copy, and the relocation uses up
             // the unit's move.
             EXPECT_EQ(t.state().getUnitAt({8, 7}), t.soldier);
             EXPECT_TRUE(t.soldier->hasMoved);
         }},
        {"HP grows no higher than the card's", [](auto& t) { return t.game.changeUnitStat(centre, UnitStat::hp, 50); },
         [](auto& t) { EXPECT_EQ(t.soldier->currentHp, 20); }},
        {"HP falls to 0 and the unit stays", [](auto& t) { return t.game.changeUnitStat(centre, UnitStat::hp, -50); },
         [](auto& t) {
             // 12 - 50 stops at 0 instead of going negative. The edit does not clear away a unit
             // without HP, so a caller who wants it gone has to remove it separately.
             EXPECT_EQ(t.soldier->currentHp, 0);
             EXPECT_EQ(t.state().getUnitAt(centre), t.soldier);
         }},
        {"ATK grows", [](auto& t) { return t.game.changeUnitStat(centre, UnitStat::atk, 2); },
         [](auto& t) { EXPECT_EQ(t.soldier->atk, 5); }},
        {"move shrinks", [](auto& t) { return t.game.changeUnitStat(centre, UnitStat::move, -1); },
         [](auto& t) { EXPECT_EQ(t.soldier->move, 1); }},
        {"HP is set within the card's", [](auto& t) { return t.game.setUnitHp(centre, 99); },
         [](auto& t) { EXPECT_EQ(t.soldier->currentHp, 20); }},
        {"the phase is forced", [](auto& t) { return t.game.forcePhase(GamePhase::battlePhase); },
         [](auto& t) { EXPECT_EQ(t.state().phase, GamePhase::battlePhase); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        newMatch();
        // Read after newMatch, which arranges state itself; any later rise would come from the
        // edit.
        const std::uint64_t arranged = GameManagerProbe::arrangeCalls(game);
        EXPECT_EQ(c.edit(*this), std::nullopt);
        EXPECT_EQ(GameManagerProbe::arrangeCalls(game), arranged);
        c.check(*this);
    }
}

// A refused edit gives its reason and leaves the match as it was.
TEST_F(ScriptedEditsTest, RefusedEditsChangeNothing) {
    using Step = std::function<void(ScriptedEditsTest&)>;
    // arrange brings about the situation that makes the edit fail, and reason is the full text
    // expected, not a part of it.
    struct Case {
        Step arrange;
        std::function<std::optional<std::string>(ScriptedEditsTest&)> edit;
        std::string reason;
    };
    const Step nothing = [](auto&) {};
    // Negative Flow is refused for raise and ignore only, since clamp turns it into 0. The 2^40
    // row passes a value far beyond a 32-bit integer and expects a refusal instead of a truncated
    // Flow. Hand indexes run from 0 to 3, so -1 and 4 are the nearest bad ones on either side.
    const std::vector<Case> cases{
        {nothing, [](auto& t) { return t.game.putCardInHand(Player::player1, nullptr); }, "No card"},
        {[](auto& t) { t.game.arrangeState().player2.deck.clear(); },
         [](auto& t) { return t.game.drawCardToHand(Player::player2); }, "Deck is empty!"},
        {nothing, [](auto& t) { return t.game.scrapHandCard(Player::player1, -1); }, "No hand card at index -1"},
        {nothing, [](auto& t) { return t.game.scrapHandCard(Player::player1, 4); }, "No hand card at index 4"},
        {nothing, [](auto& t) { return t.game.setFlow(Player::player1, -1, FlowCap::raise); },
         "Flow cannot be negative"},
        {nothing, [](auto& t) { return t.game.setFlow(Player::player1, -1, FlowCap::ignore); },
         "Flow cannot be negative"},
        {nothing, [](auto& t) { return t.game.setFlow(Player::player1, std::int64_t{1} << 40, FlowCap::ignore); },
         "Flow is too large"},
        {nothing, [](auto& t) { return t.game.placeNewUnit(nullptr); }, "No unit"},
        {nothing,
         [](auto& t) {
             // Rows run from 0 to 14, so 15 is the first one off the board.
             return t.game.placeNewUnit(t.newUnit({15, 0}));
         },
         "Cell (15, 0) is off the board"},
        {nothing, [](auto& t) { return t.game.placeNewUnit(t.newUnit(centre)); }, "Cell (7, 7) is already occupied"},
        {nothing,
         [](auto& t) {
             // The soldier stands on (7, 7), not on the anchor (7, 6), but a 2 by 2 body from that
             // anchor also needs (7, 7). Hence the text about the whole unit and not the one about
             // an occupied cell.
             return t.game.placeNewUnit(t.newUnit({7, 6}, 2));
         },
         "The board cannot take the unit at (7, 6)"},
        {nothing,
         [](auto& t) {
             // The cell (3, 3) is free, so only the repeated instance id can cause the refusal:
             // ids are unique on the board.
             auto again = std::make_shared<UnitOnBoard>(makeUnit({}, "soldier_1", Player::player1, {3, 3}));
             return t.game.placeNewUnit(again);
         },
         "Unit soldier_1 is already on the board"},
        {nothing,
         [](auto& t) {
             return t.game.removeUnitAt({3, 3});
         },
         "No unit at (3, 3)"},
        {nothing,
         [](auto& t) {
             return t.game.relocateUnit({3, 3}, {3, 4});
         },
         "No unit at (3, 3)"},
        {[](auto& t) {
             // The blocker is put down through the state, so the relocation is the only edit under
             // test in this row.
             ASSERT_TRUE(t.game.arrangeState().placeUnit(t.newUnit({8, 7}), {8, 7}));
         },
         [](auto& t) {
             return t.game.relocateUnit(centre, {8, 7});
         },
         "Cell (8, 7) is already occupied"},
        {[](auto& t) { t.soldier->hasMoved = true; },
         [](auto& t) {
             // The first test makes this very move with success; the spent move is the only
             // difference.
             return t.game.relocateUnit(centre, {8, 7});
         },
         "The unit at (7, 7) cannot move to (8, 7)"},
        {nothing,
         [](auto& t) {
             return t.game.changeUnitStat({3, 3}, UnitStat::atk, 1);
         },
         "No unit at (3, 3)"},
        {nothing,
         [](auto& t) {
             return t.game.setUnitHp({3, 3}, 1);
         },
         "No unit at (3, 3)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        newMatch();
        // Has to follow newMatch, which would otherwise wipe out the arranged situation.
        c.arrange(*this);
        // Taken after arrange, so that the comparison covers the edit alone.
        const std::string before = matchDigest(state());
        EXPECT_EQ(c.edit(*this), c.reason);
        EXPECT_EQ(matchDigest(state()), before);
    }
}

// Without a match every edit refuses.
TEST(ScriptedEditsWithoutMatch, EveryEditRefuses) {
    VirtualTime time;
    GameManager game(std::make_shared<MatchContext>(time.clock(), std::make_shared<Random>(5)));
    // The arguments are ones that could pass or fail for other reasons, such as hand index 0 with
    // no hand at all. Getting the same text from every call shows that the missing match is
    // reported ahead of those reasons.
    const std::vector<std::optional<std::string>> refusals{
        game.putCardInHand(Player::player1, makeSpellCard()),
        game.drawCardToHand(Player::player1),
        game.scrapHandCard(Player::player1, 0),
        game.setFlow(Player::player1, 1, FlowCap::clamp),
        game.placeNewUnit(std::make_shared<UnitOnBoard>(makeUnit())),
        game.removeUnitAt({7, 7}),
        game.relocateUnit({7, 7}, {8, 7}),
        game.changeUnitStat({7, 7}, UnitStat::hp, 1),
        game.setUnitHp({7, 7}, 1),
        game.forcePhase(GamePhase::mainPhase),
    };
    for (const std::optional<std::string>& refusal : refusals)
        EXPECT_EQ(refusal, "No match");
}

}  // namespace
}  // namespace quorvane::testing
