// The one path of a seat's act: applied through the match's door, then sent to the peer and told to the
// screens; a refused act is neither sent nor told.

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "controller_fixture.h"
#include "net/game_action_message.h"
#include "support/game_manager_probe.h"
#include "support/match_digest.h"
#include "support/unit_fixtures.h"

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
        // An end of the seat's own main phase that its loop does not wait for ends nothing: it is not sent.
        game_action::EndPhase{Player::player1},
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
    // Nor while the hand-limit discard of an end is open.
    GameManagerProbe::openHandLimitDiscard(GameManagerProbe::turns(controller().match()));
    EXPECT_EQ(controller().post(game_action::EndPhase{Player::player1}).error(),
              "Discard down to the hand limit first");
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(harness->changes, changes) << "nothing changed, so nothing is told";
    EXPECT_EQ(state().log, log);
    EXPECT_EQ(state().player1.hand.size(), hand);
}

// The person's path takes an act only for a seat a person here plays, and only with a unit of such a seat:
// any other is refused with the same words before the door is asked, nothing applied, sent or told.
TEST_F(ActionPostTest, APersonsActForASeatItDoesNotPlayIsRefusedBeforeTheDoor) {
    GameModeConfig hotSeat;
    hotSeat.player1IsHuman = true;
    hotSeat.player2IsHuman = true;
    struct Mode {
        GameModeConfig config;
        bool playsSeat1, playsSeat2;
    };
    const Mode modes[] = {
        {GameModeConfig::debugGameplay(nullptr, true), true, false},
        {hotSeat, true, true},
        {GameModeConfig::lanHost("Ann", "Bo"), true, false},
        {GameModeConfig::lanClient("Bo", "Ann"), false, true},
        {GameModeConfig::online("Bo", 2, "ws://127.0.0.1:1"), false, true},
        {GameModeConfig::aiVsAi(false, nullptr, nullptr), false, false},
    };
    for (const Mode& mode : modes) {
        SCOPED_TRACE(mode.config.modeName);
        std::vector<GameMessage> sent;
        make(mode.config).sendActionsTo(sent);
        state().phase = GamePhase::battlePhase;
        const UnitRef first = harness->place(makeUnitCard({}), Player::player1, {7, 6});
        const UnitRef second = harness->place(makeUnitCard({}), Player::player2, {7, 7});
        const std::string before = matchDigest(state());
        const int changes = harness->changes;
        for (const auto& [seat, plays, unit, foe] : {std::tuple{Player::player1, mode.playsSeat1, first, second},
                                                     std::tuple{Player::player2, mode.playsSeat2, second, first}}) {
            const Player other = seat == Player::player1 ? Player::player2 : Player::player1;
            const std::vector<GameAction> acts{
                game_action::EndBattleTurn{seat, true},
                game_action::Attack{seat, unit->instanceId, foe->instanceId},
                game_action::AnimatedMove{seat, unit->instanceId, {8, 6}, true},
                game_action::UseBattleAbility{seat, unit->instanceId},
                // Made with the unit of the seat, whatever seat it names.
                game_action::Attack{other, unit->instanceId, foe->instanceId},
                game_action::UseItem{other, unit->instanceId, 0},
            };
            for (std::size_t at = 0; at < acts.size(); ++at) {
                SCOPED_TRACE("seat " + std::to_string(seatNumber(seat)) + ", act " + std::to_string(at));
                const bool named = at < 4;
                if (!plays) {
                    EXPECT_EQ(controller().posting().personsRefusal(acts[at]), std::string(ActionPost::kNotYours));
                    EXPECT_EQ(controller().posting().postByPerson(acts[at]).error(),
                              std::string(ActionPost::kNotYours));
                } else if (named) {
                    EXPECT_EQ(controller().posting().personsRefusal(acts[at]), std::nullopt);
                }
            }
        }
        EXPECT_TRUE(sent.empty());
        EXPECT_EQ(harness->changes, changes);
        EXPECT_EQ(matchDigest(state()), before);
    }
}

}  // namespace
}  // namespace quorvane::testing
