// The peer's acts take effect here in the order it made them, every kind alike: a switch of a socketed
// trigger keeps its place behind the sockets, plays, battle acts and the end of the phase that came before it,
// and it names the state it sets.

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "remote_player_fixture.h"

namespace quorvane::testing {
namespace {

using CardRef = std::shared_ptr<const CardModel>;

CardRef trigger(const char* id) {
    return packagedCard(std::string("minor_arcana/") + id);
}

GameActionMessage switchOf(int slot, bool enabled) {
    return {.action = "toggle_socket", .slotIndex = slot, .enabled = enabled};
}

std::vector<std::string> partings(const RemotePlayerFixture& f) {
    std::vector<std::string> lines;
    std::copy_if(f.console.begin(), f.console.end(), std::back_inserter(lines), [](const std::string& line) {
        return line.find(RemotePlayerController::kPartedLine) != std::string::npos;
    });
    return lines;
}

// The peer's computer sockets two fresh triggers and switches the first off in one main phase, then ends it:
// the burst reaches this copy before it has opened that phase (in the peer's draw phase, or in its main phase
// during the pause and announcement), or behind a play still on show. Whenever it comes, the switch finds the
// card it names in its slot, and this copy ends with the peer's sockets, none refused.
TEST(RemotePlayerOrder, ASwitchFindsTheCardSocketedBeforeItWheneverTheBurstArrives) {
    enum class Moment { drawPhase, mainPhaseNotOpened, behindAPlayOnShow };
    for (const Moment moment : {Moment::drawPhase, Moment::mainPhaseNotOpened, Moment::behindAPlayOnShow}) {
        SCOPED_TRACE(static_cast<int>(moment));
        RemotePlayerFixture f;
        const CardRef shield = trigger("socket_white_063");
        const CardRef ward = trigger("socket_white_051");
        const CardRef unit = packagedCard("minor_arcana/unit_white_001");
        f.state().currentPlayer = Player::player2;
        f.state().phase = moment == Moment::drawPhase ? GamePhase::drawPhase : GamePhase::mainPhase;
        f.peer().hand = {unit, shield, ward};
        f.peer().flow = 10;
        if (moment == Moment::behindAPlayOnShow) {
            f.handOverMainPhase();
            f.advance(0);
            const Position cell = f.game.validSummonPlacements(*unit).front();
            f.apply(GameActionMessage::summon(unit->id, 0, cell.row, cell.col));
        }
        f.apply(GameActionMessage::socket(shield->id, 1, 2, false));
        f.apply(GameActionMessage::socket(ward->id, 2, 3, false));
        f.apply(switchOf(2, false));
        f.apply(GameActionMessage::endPhase(), 100);
        EXPECT_FALSE(f.peer().sockets[2]) << "nothing of the burst runs before the phase is handed over here";
        if (moment != Moment::behindAPlayOnShow) {
            f.state().phase = GamePhase::mainPhase;
            f.handOverMainPhase();
        }
        f.advance(10'000);
        EXPECT_TRUE(f.mainPhaseDone);
        ASSERT_TRUE(f.peer().sockets[2] && f.peer().sockets[3]);
        EXPECT_EQ(f.peer().sockets[2]->card->id, shield->id);
        EXPECT_FALSE(f.peer().sockets[2]->isEnabled) << "the switch met the shield in its slot";
        EXPECT_TRUE(f.peer().sockets[3]->isEnabled);
        EXPECT_EQ(partings(f), std::vector<std::string>{});
        for (const ActionResultMessage& result : f.results())
            EXPECT_EQ(result.result, "success") << result.action << ": " << result.reason.value_or("");
    }
}

// A switch made after the peer ended its main phase waits for that end here, behind the play still on show.
TEST(RemotePlayerOrder, ASwitchAfterTheEndOfThePhaseWaitsForThatEnd) {
    RemotePlayerFixture f;
    const CardRef unit = packagedCard("minor_arcana/unit_white_001");
    f.peer().sockets[1] = SocketedCard("shield", trigger("socket_white_063"), Player::player2, 1, 1);
    f.peerMainPhase({unit});
    f.advance(0);
    const Position cell = f.game.validSummonPlacements(*unit).front();
    f.apply(GameActionMessage::summon(unit->id, 0, cell.row, cell.col));
    f.apply(GameActionMessage::endPhase());
    f.apply(switchOf(1, false), 100);
    EXPECT_TRUE(f.peer().sockets[1]->isEnabled);
    EXPECT_TRUE(f.remote->busy());
    f.advance(4000);
    EXPECT_TRUE(f.mainPhaseDone);
    EXPECT_FALSE(f.peer().sockets[1]->isEnabled);
    EXPECT_FALSE(f.remote->busy());
    EXPECT_EQ(partings(f), std::vector<std::string>{});
}

// The peer's unit moves in its battle turn and the peer then switches a trigger off; both arrive before that
// turn has begun here: the switch waits behind the move, and both apply in the unit's turn.
TEST(RemotePlayerOrder, ASwitchWaitsBehindTheBattleActsBeforeIt) {
    RemotePlayerFixture f;
    f.peer().sockets[0] = SocketedCard("shield", trigger("socket_white_063"), Player::player2, 0, 1);
    UnitRef runner = f.put({.id = "runner", .name = "Runner", .move = 2}, Player::player2, {6, 6});
    f.state().phase = GamePhase::battlePhase;
    const Position to{6, 7};
    f.apply(GameActionMessage::move(runner->instanceId, to.row, to.col));
    f.apply(switchOf(0, false));
    EXPECT_TRUE(f.peer().sockets[0]->isEnabled) << "the switch does not overtake the move";
    f.peerBattleTurn(runner);
    EXPECT_EQ(runner->position, to);
    EXPECT_FALSE(f.peer().sockets[0]->isEnabled);
    EXPECT_EQ(partings(f), std::vector<std::string>{});
}

// With nothing of the peer held here, its switch applies at once, at any moment (also in this seat's own turn),
// and sets the state it names: sent twice, or sent for the state the card holds, it never inverts it.
TEST(RemotePlayerOrder, ASwitchSetsTheStateItNamesAtOnceWhenNothingIsHeld) {
    struct Step {
        GamePhase phase;
        Player current;
        bool enabled;
    };
    const std::vector<Step> steps = {
        {GamePhase::mainPhase, Player::player1, false},   {GamePhase::mainPhase, Player::player1, false},
        {GamePhase::battlePhase, Player::player2, true},  {GamePhase::endPhase, Player::player2, true},
        {GamePhase::battlePhase, Player::player1, false},
    };
    RemotePlayerFixture f;
    f.peer().sockets[4] = SocketedCard("shield", trigger("socket_white_063"), Player::player2, 4, 1);
    for (const Step& step : steps) {
        f.state().phase = step.phase;
        f.state().currentPlayer = step.current;
        f.apply(switchOf(4, step.enabled));
        EXPECT_EQ(f.peer().sockets[4]->isEnabled, step.enabled);
    }
    ASSERT_EQ(f.results().size(), steps.size());
    EXPECT_EQ(partings(f), std::vector<std::string>{});
}

// The peer's copy closes its unit's turn or its phase as the match ends there: that end, coming after the match
// is over here, changes nothing and is let go, neither answered nor kept for a later turn.
TEST(RemotePlayerOrder, TheEndOfATurnAfterGameOverIsLetGo) {
    RemotePlayerFixture f;
    f.state().phase = GamePhase::gameOver;
    f.apply({.action = "skip_battle"});
    f.apply(GameActionMessage::endPhase());
    EXPECT_TRUE(f.sent.empty());
    EXPECT_FALSE(f.remote->busy());
    EXPECT_TRUE(f.printed("[RemotePlayer] Ignoring skip_battle: the match is over"));
    EXPECT_EQ(partings(f), std::vector<std::string>{});
}

}  // namespace
}  // namespace quorvane::testing
