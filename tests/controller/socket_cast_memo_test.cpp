// The socket tiles' castable borders (and a socketed card's CAST) keep their answers between rebuilds while
// nothing a plan reads has moved, and answer as a fresh plan after every change of the match.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controller/cast_plan.h"
#include "controller/match_view.h"
#include "controller/self_play_match.h"
#include "controller/socket_cast_memo.h"
#include "controller_fixture.h"
#include "model/tile.h"
#include "support/packaged_cards.h"
#include "support/unit_fixtures.h"

namespace quorvane::testing {
namespace {

using Answers = std::vector<std::optional<std::string>>;

constexpr Position kScoutCell{8, 3};  // beside the river

// Fills player 1's slots 0 to 4 in a main phase and asks about them in two ways: borders() goes
// through the view and its memo, freshPlans() calls planSocketCast directly. An empty optional
// means the cast is allowed, a string is the refusal. plansMade() tells a kept answer from a
// recomputed one, which equal answers alone cannot do.
class SocketCastMemoTest : public ::testing::Test {
protected:
    SocketCastMemoTest() {
        GameState& game = match.state();
        scout = place("scout", Player::player1, kScoutCell);
        place("champion", Player::player1, {12, 7}, UnitCategory::champion);
        place("raider", Player::player2, {6, 3});
        // The index in this list is the slot number. The tests count on Meteor Call in slot 0 and
        // empty slot 4 themselves, so a new order changes what they check.
        const char* cards[] = {"spell_neutral_meteor_call", "spell_neutral_raise_bridge",
                               "spell_neutral_stone_barricade", "spell_white_040", "spell_neutral_overgrowth"};
        for (int slot = 0; slot < 5; ++slot)
            game.player1.sockets[static_cast<std::size_t>(slot)].emplace(
                "Player_socket_" + std::to_string(slot) + "_1",
                packagedCard(std::string("minor_arcana/") + cards[slot]), Player::player1, slot, 1, true);
        match.see();
    }

    // Returns the same shared unit that stands on the board, so a test can change it later through
    // the pointer. The check is an EXPECT because a fatal ASSERT needs a function that returns
    // void.
    UnitRef place(const std::string& id, Player owner, Position at, UnitCategory category = UnitCategory::unit) {
        auto unit = std::make_shared<UnitOnBoard>(makeUnitCard({.id = "unit_" + id, .name = id, .hp = 10}), id, owner,
                                                  at, UnitPlacement{.category = category});
        EXPECT_TRUE(match.state().placeUnit(unit, at));
        return unit;
    }
    // What each slot's border shows, as a screen asks it.
    Answers borders() {
        // The view is a temporary made for this call, so answers kept between calls have to live
        // outside it, in the harness's viewParts(), where plansMade() reads its count.
        const SeatRules rules = MatchView(*match.harness).rules();
        Answers answers;
        for (int slot = 0; slot < 5; ++slot)
            answers.push_back(rules.socketCastButtonRefusal(slot));
        return answers;
    }
    // What a plan made now answers for each slot.
    Answers freshPlans() {
        Answers answers;
        for (int slot = 0; slot < 5; ++slot)
            answers.push_back(planSocketCast(match.harness->match(), Player::player1, slot).refusal);
        return answers;
    }
    std::uint64_t plansMade() { return match.harness->viewParts().socketCasts.plansMade(); }

    VirtualTime time;
    PersonMainPhase match{time.clock()};
    UnitRef scout;
};

TEST_F(SocketCastMemoTest, AHoverOntoOtherCellsPlansNothingAgain) {
    const Answers first = borders();
    EXPECT_EQ(first, freshPlans());
    EXPECT_EQ(first[0], std::nullopt) << "Meteor Call is lit";
    // Taken after the first borders and the fresh plans, so the comparison at the end covers just
    // the hovers, the tile selection and the second round of borders.
    const std::uint64_t made = plansMade();
    for (const Position cell : {Position{9, 3}, Position{9, 4}, Position{3, 3}})
        match.input().setHoveredPosition(cell);
    match.input().selectTile(Position{10, 10});
    EXPECT_EQ(borders(), first);
    EXPECT_EQ(plansMade(), made);
}

TEST_F(SocketCastMemoTest, EveryChangeAPlanReadsIsAnsweredAsAFreshPlan) {
    struct Change {
        const char* name;
        std::function<void(GameState&)> apply;
        bool movesABorder;  // the change lights or greys some slot
    };
    // The changes pile up on one match, so their order matters: Flow drops to 3 and returns to 10
    // before the ally is hurt, and the battle phase comes last because nothing restores the main
    // phase.
    const std::vector<Change> changes{
        {"Flow below Meteor Call's cost", [](GameState& game) { game.player1.flow = 3; }, true},
        {"Flow back", [](GameState& game) { game.player1.flow = 10; }, true},
        {"an ally hurt", [this](GameState&) { scout->currentHp = 4; }, true},
        {"a bridge raised beside the scout",
         [](GameState& game) {
             game.getTile({7, 3})->upgrade = TileUpgrade::woodBridge();
         },
         false},
        {"the scout moves away from the river",
         [this](GameState& game) {
             game.removeUnit(scout);
             scout->position = {10, 12};
             EXPECT_TRUE(game.placeUnit(scout, scout->position));
             match.see();
         },
         false},
        {"a slot emptied", [](GameState& game) { game.player1.sockets[4].reset(); }, true},
        {"the battle phase", [](GameState& game) { game.phase = GamePhase::battlePhase; }, true},
    };
    Answers before = borders();
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        // Some changes write straight into a unit or a tile, as scout->currentHp = 4 does, with no
        // call that could announce them; borders() must notice them all the same.
        change.apply(match.state());
        const Answers now = borders();
        EXPECT_EQ(now, freshPlans());
        // A false flag makes no claim that the borders stayed the same; it asks for agreement with
        // the fresh plan alone.
        if (change.movesABorder) {
            EXPECT_NE(now, before);
        }
        before = now;
    }
}

// Over whole seeded matches of two computer seats, at every change of a main phase the borders of the seat in
// turn answer as a fresh plan: whatever changes a match, the memo sees it move.
TEST(SocketCastMemoOverMatches, TheBordersAnswerAsAFreshPlanAtEveryChange) {
    VirtualTime time;
    int asked = 0;
    for (const std::uint64_t seed : {11u, 12u, 13u, 243u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::vector<std::string> parted;
        // Runs inside the match through onChange, so it gathers mismatches in parted and leaves
        // the assertion for after the run. At most five are kept, which keeps a failure readable.
        const auto compare = [&](const UnifiedGameController& controller) {
            const GameState& game = controller.match().state();
            if (game.phase != GamePhase::mainPhase)
                return;
            const SeatRules rules = MatchView(controller).rules();
            const Player seat = rules.viewedSeat();
            for (int slot = 0; slot < static_cast<int>(PlayerState::kSocketSlotCount); ++slot) {
                if (!game.getPlayerState(seat).sockets[static_cast<std::size_t>(slot)])
                    continue;
                ++asked;
                const std::optional<std::string> shown = rules.socketCastButtonRefusal(slot);
                // The button also refuses while a shown card has to be waited for. That refusal is
                // asked for separately and first, and the plan is made when there is none.
                std::optional<std::string> fresh = rules.waitForShownCard();
                if (!fresh)
                    fresh = planSocketCast(controller.match(), seat, slot).refusal;
                if (shown != fresh && parted.size() < 5)
                    parted.push_back(game.getPlayerState(seat).sockets[static_cast<std::size_t>(slot)]->card->name +
                                     ": " + shown.value_or("lit") + " / fresh: " + fresh.value_or("lit"));
            }
        };
        const selfplay::SelfPlayResult result =
            runTask(selfplay::playSelfMatch(packagedControllerPool(), {.seed = seed, .onChange = compare}));
        EXPECT_TRUE(result.finished);
        EXPECT_EQ(parted, std::vector<std::string>{});
    }
    // Without a socketed card in a main phase the loop would compare nothing, and an empty parted
    // would prove nothing.
    EXPECT_GT(asked, 0) << "the computer socketed no card";
}

}  // namespace
}  // namespace quorvane::testing
