// The one path of a seat's act: applied through the match's door, then sent to the peer and told to the
// screens; a refused act is neither sent nor told.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controller_fixture.h"
#include "net/game_action_message.h"

namespace quorvane::testing {
namespace {

class ActionPostTest : public ControllerMatchTest {
protected:
    UnifiedGameController& controller() { return **harness; }
    GameState& state() { return controller().match().arrangeState(); }
};

TEST_F(ActionPostTest, AnAppliedActIsSentOnceAfterTheDoorAppliedIt) {
    std::vector<GameMessage> sent;
    make(GameModeConfig::lanHost("Ann", "Bo"));
    // What the peer would see of the match at the moment the message leaves.
    std::vector<bool> keptWhenSent;
    controller().mirror().setSender([&](const GameMessage& message) {
        sent.push_back(message);
        keptWhenSent.push_back(state().player1.mulliganUsed);
    });
    const int changes = harness->changes;
    const ActionResult kept = controller().post(game_action::MulliganDone{Player::player1, false});
    EXPECT_TRUE(kept.applied());
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].get<GameActionMessage>(), (GameActionMessage{.action = "mulligan_done", .cardIndex = 0}));
    EXPECT_EQ(keptWhenSent, std::vector<bool>{true}) << "sent only once applied";
    EXPECT_EQ(harness->changes, changes + 1);

    // A kind that stays on this client is applied and told, never sent.
    EXPECT_TRUE(controller().post(game_action::EndMulligan{Player::player1}).applied());
    EXPECT_EQ(sent.size(), 1u);
}

TEST_F(ActionPostTest, ARefusedActSendsNothingAndChangesNothing) {
    std::vector<GameMessage> sent;
    make(GameModeConfig::lanHost("Ann", "Bo")).sendActionsTo(sent);
    state().phase = GamePhase::mainPhase;
    state().currentPlayer = Player::player1;
    const std::shared_ptr<const CardModel> card = state().player1.deck.front();
    const std::vector<GameAction> refused{
        game_action::EndPhase{Player::player2},
        game_action::Move{Player::player1, "nobody", {5, 5}},
        game_action::Attack{Player::player1, "nobody", "nobody else"},
        game_action::Socket{Player::player1, card, 0, false},
        game_action::PlaceTrap{Player::player1, card, {5, 5}},
        game_action::CastSpell{Player::player1, card, {}},
        game_action::ToggleSocket{Player::player1, 9},
        game_action::DemolishWall{Player::player1, "nobody"},
        game_action::UseItem{Player::player1, "nobody", 0},
        game_action::PlaceChampion{Player::player1, {7, 7}},
    };
    const std::vector<std::string> log = state().log;
    const std::size_t hand = state().player1.hand.size();
    const int changes = harness->changes;
    for (const GameAction& action : refused) {
        SCOPED_TRACE(action.index());
        EXPECT_FALSE(controller().post(action).applied());
    }
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(harness->changes, changes) << "nothing changed, so nothing is told";
    EXPECT_EQ(state().log, log);
    EXPECT_EQ(state().player1.hand.size(), hand);
}

}  // namespace
}  // namespace quorvane::testing
