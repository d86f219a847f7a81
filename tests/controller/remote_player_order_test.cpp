// The peer's acts take effect here in the order it made them, every kind alike: a switch of a socketed
// trigger counts in the peer's main phase, behind the sockets and plays that came before it, and it names the
// state it sets.

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "remote_player_fixture.h"

namespace quorvane::testing {
namespace {

using CardRef = std::shared_ptr<const CardModel>;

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
        const CardRef shield = packagedCard("socket_white_063");
        const CardRef ward = packagedCard("socket_white_051");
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

// A switch that comes after the peer ended its main phase (a modified peer's: a person's switch is offered, and
// the computer switches, only in the seat's own main phase) belongs to the peer's next main phase, whether it
// comes while that phase still runs here (a play on show) or before this copy has opened it at all; the end that
// follows it ends the next phase, not this one.
TEST(RemotePlayerOrder, ASwitchAfterTheEndOfAMainPhaseCountsInTheNext) {
    for (const bool opened : {true, false}) {
        SCOPED_TRACE(opened ? "while the phase runs here" : "before the phase opened here");
        RemotePlayerFixture f;
        const CardRef unit = packagedCard("minor_arcana/unit_white_001");
        f.peer().sockets[1] = SocketedCard("shield", packagedCard("socket_white_063"), Player::player2, 1, 1);
        f.state().phase = GamePhase::mainPhase;
        f.state().currentPlayer = Player::player2;
        f.peer().hand = {unit};
        f.peer().flow = 10;
        if (opened) {
            f.handOverMainPhase();
            f.advance(0);
        }
        const Position cell = f.game.validSummonPlacements(*unit).front();
        f.apply(GameActionMessage::summon(unit->id, 0, cell.row, cell.col));
        f.apply(GameActionMessage::endPhase());
        f.apply(switchOf(1, false));
        f.apply(GameActionMessage::endPhase(), 100);
        if (!opened)
            f.handOverMainPhase();
        f.advance(4000);
        EXPECT_TRUE(f.mainPhaseDone);
        EXPECT_TRUE(f.state().getUnitAt(cell));
        EXPECT_TRUE(f.peer().sockets[1]->isEnabled) << "the switch waits for the next main phase";
        EXPECT_TRUE(f.remote->busy());

        f.mainPhaseDone = false;
        f.handOverMainPhase();
        f.advance(0);
        EXPECT_FALSE(f.peer().sockets[1]->isEnabled);
        EXPECT_TRUE(f.mainPhaseDone) << "the end held behind the switch ends this phase";
        EXPECT_FALSE(f.remote->busy());
        EXPECT_EQ(partings(f), std::vector<std::string>{});
    }
}

// The peer's unit moves in its battle turn and the peer then switches a trigger off: the switch is not ordered
// with the acts of the battle phase on both copies, so it does not count in the unit's turn; it counts at the
// start of the peer's next main phase.
TEST(RemotePlayerOrder, ASwitchInTheBattlePhaseWaitsForThePeersNextMainPhase) {
    RemotePlayerFixture f;
    f.peer().sockets[0] = SocketedCard("shield", packagedCard("socket_white_063"), Player::player2, 0, 1);
    UnitRef runner = f.put({.id = "runner", .name = "Runner", .move = 2}, Player::player2, {6, 6});
    f.state().phase = GamePhase::battlePhase;
    const Position to{6, 7};
    f.apply(GameActionMessage::move(runner->instanceId, to.row, to.col));
    f.apply(switchOf(0, false));
    f.peerBattleTurn(runner);
    f.apply({.action = "skip_battle"});
    EXPECT_EQ(runner->position, to);
    EXPECT_TRUE(f.battleTurnDone);
    EXPECT_TRUE(f.peer().sockets[0]->isEnabled) << "the switch does not count in the battle phase";
    f.peerMainPhase();
    f.advance(0);
    EXPECT_FALSE(f.peer().sockets[0]->isEnabled);
    EXPECT_EQ(partings(f), std::vector<std::string>{});
}

// Where a switch of the peer counts, with nothing of the peer held here: in the peer's open main phase at once;
// in the peer's draw or end phase, or in the battle phase, at the start of its next main phase; in this seat's
// own turn never (refused, a parting: the peer's copy took it). Sent twice it never inverts the state: it names
// the state it sets.
TEST(RemotePlayerOrder, ASwitchCountsOnlyInThePeersMainPhase) {
    enum class Counts { atOnce, inTheNextMainPhase, never };
    struct Case {
        const char* name;
        GamePhase phase;
        Player current;
        Counts counts;
    };
    const std::vector<Case> cases = {
        {"the peer's main phase", GamePhase::mainPhase, Player::player2, Counts::atOnce},
        {"the peer's draw phase", GamePhase::drawPhase, Player::player2, Counts::inTheNextMainPhase},
        {"the peer's end phase", GamePhase::endPhase, Player::player2, Counts::inTheNextMainPhase},
        {"the battle phase", GamePhase::battlePhase, Player::player1, Counts::inTheNextMainPhase},
        {"this seat's main phase", GamePhase::mainPhase, Player::player1, Counts::never},
        {"this seat's standby phase", GamePhase::standbyPhase, Player::player1, Counts::never},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        RemotePlayerFixture f;
        f.peer().sockets[4] = SocketedCard("shield", packagedCard("socket_white_063"), Player::player2, 4, 1);
        f.state().phase = row.phase;
        f.state().currentPlayer = row.current;
        if (row.counts == Counts::atOnce)
            f.handOverMainPhase();
        f.apply(switchOf(4, false));
        f.apply(switchOf(4, false));
        EXPECT_EQ(f.peer().sockets[4]->isEnabled, row.counts != Counts::atOnce);
        if (row.counts != Counts::atOnce)
            f.peerMainPhase();
        f.advance(0);
        EXPECT_EQ(f.peer().sockets[4]->isEnabled, row.counts == Counts::never);
        EXPECT_EQ(partings(f).size(), row.counts == Counts::never ? 2u : 0u);
        for (const ActionResultMessage& result : f.results())
            EXPECT_EQ(result.result, row.counts == Counts::never ? "invalid" : "success") << result.reason.value_or("");
    }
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
