// The person on each LAN seat ends every turn of theirs as END TURN does and plays nothing: their hands fill
// past the limit, so that from the third counted turn on every end asks for the hand-limit discard on the way.
// The peer hears of each end only after the discard, and both copies stay alike turn after turn.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/unit_on_board.h"
#include "support/lan_match_pair.h"
#include "support/match_digest.h"
#include "support/unit_fixtures.h"

namespace quorvane::testing {
namespace {

using Side = LanMatchPair::Side;

GameModeConfig personOn(GameModeConfig config) {
    config.player1IsHuman = true;
    config.player2IsHuman = true;
    config.showPreBattleIntro = false;
    return config;
}

TEST(LanTurnEnd, EndingEveryTurnWithHandLimitDiscardsKeepsBothCopiesAlike) {
    LanMatchPlan plan;
    plan.seed = 31;
    plan.deckCardIds = std::vector<std::string>(60, "unit_black_003");
    LanMatchPair pair(plan, personOn(GameModeConfig::lanHost("Host", "Client")),
                      personOn(GameModeConfig::lanClient("Client", "Host")));
    ASSERT_TRUE(pair.ready());
    pair.setUpBothSeats(plan.seed);
    const Player firstSeat = Player::player1;
    for (int turn = 2; turn <= 6; ++turn) {
        SCOPED_TRACE("turn " + std::to_string(turn));
        // Both copies at the first seat's main phase of the turn, its loop waiting for the end.
        const auto atTurn = [&](Side& side) {
            const GameState& state = side.harness->match().state();
            return state.turnNumber == turn && state.phase == GamePhase::mainPhase && state.currentPlayer == firstSeat;
        };
        Side& first = pair.host().localSeat() == firstSeat ? pair.host() : pair.client();
        ASSERT_TRUE(pair.passUntil([&](Side& side) { return &side == &first && atTurn(side); },
                                   [&] {
                                       return atTurn(pair.host()) && atTurn(pair.client()) &&
                                              first.harness->match().turns().awaitsMainPhaseEnd(firstSeat);
                                   }));
        EXPECT_EQ(matchDigest(pair.host().state(), false), matchDigest(pair.client().state(), false));
    }
    // Each seat discarded on the way, alike on both copies.
    for (const Player seat : {Player::player1, Player::player2}) {
        EXPECT_FALSE(pair.host().state().getPlayerState(seat).scrapPile.empty()) << seatNumber(seat);
        EXPECT_EQ(pair.host().state().getPlayerState(seat).scrapPile.size(),
                  pair.client().state().getPlayerState(seat).scrapPile.size());
    }
    EXPECT_TRUE(pair.host().partings().empty());
    EXPECT_TRUE(pair.client().partings().empty());
}

// A unit with an effect of the quickest speed keeps each of its seat's phase windows open for a person with
// something to play. Over LAN no answer would reach the other copy: neither screen offers the window, the person's
// seat passes it as the peer's copy passes it, and both copies stay alike.
TEST(LanTurnEnd, APersonsResponseWindowIsNotOfferedAndPassesAlikeOnBothCopies) {
    LanMatchPlan plan;
    plan.seed = 32;
    plan.deckCardIds = std::vector<std::string>(60, "unit_black_003");
    plan.arrange = [](GameState& state) {
        const auto sentry =
            makeUnitCard({.id = "lan_sentry", .name = "Sentry", .effects = {makeEffect("quick_guard", "heal")}});
        for (const auto& [seat, cell] :
             {std::pair{Player::player1, Position(8, 2)}, std::pair{Player::player2, Position(6, 12)}})
            state.placeUnit(
                std::make_shared<UnitOnBoard>(sentry, "sentry_" + std::to_string(seatNumber(seat)), seat, cell), cell);
    };
    LanMatchPair pair(plan, personOn(GameModeConfig::lanHost("Host", "Client")),
                      personOn(GameModeConfig::lanClient("Client", "Host")));
    ASSERT_TRUE(pair.ready());
    pair.setUpBothSeats(plan.seed);
    bool offered = false;
    ASSERT_TRUE(pair.passUntil(
        [&](Side& side) {
            const std::optional<PersonPrompt> prompt = side.harness->personInput().personPrompt();
            offered = offered || (prompt && prompt->kind == PersonPrompt::Kind::response);
            return false;
        },
        [&] {
            return pair.host().state().turnNumber == 3 && pair.client().state().turnNumber == 3 &&
                   pair.host().state().phase == GamePhase::mainPhase &&
                   pair.client().state().phase == GamePhase::mainPhase;
        }));
    EXPECT_FALSE(offered);
    for (Side* side : {&pair.host(), &pair.client()}) {
        const std::string seat = side->localSeat() == Player::player1 ? "player1" : "player2";
        EXPECT_TRUE(side->harness.printed("Auto-passing for " + seat + " (no response windows in a network match)"))
            << seat;
        EXPECT_TRUE(side->partings().empty());
    }
    EXPECT_EQ(matchDigest(pair.host().state(), false), matchDigest(pair.client().state(), false));
}

}  // namespace
}  // namespace quorvane::testing
