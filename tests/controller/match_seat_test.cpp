#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "controller/match_seat.h"
#include "controller_fixture.h"
#include "foundation/task_guard.h"

namespace quorvane::testing {
namespace {

// Runs the task detached and keeps its answer once it has one.
template <typename T>
QCoro::Task<void> keepAnswer(QCoro::Task<T> task, std::optional<T>& answer) {
    answer = co_await std::move(task);
}

QCoro::Task<void> markDone(QCoro::Task<void> task, bool& done) {
    co_await std::move(task);
    done = true;
}

using SeatKind = MatchSeat::Kind;

struct SeatCase {
    const char* mode;
    std::function<GameModeConfig()> config;
    SeatKind seat1;
    SeatKind seat2;
};

using MatchSeatTest = ControllerMatchTest;

TEST_F(MatchSeatTest, EachModeGivesEachSeatItsKind) {
    const SeatCase cases[] = {
        {"person against the computer", [] { return GameModeConfig::debugGameplay(nullptr, true); }, SeatKind::person,
         SeatKind::computer},
        {"the computer against a person", [] { return GameModeConfig::debugGameplay(nullptr, false); },
         SeatKind::computer, SeatKind::person},
        {"two computers", [] { return GameModeConfig::aiVsAi(false, nullptr, nullptr); }, SeatKind::computer,
         SeatKind::computer},
        {"LAN host", [] { return GameModeConfig::lanHost("Ann", "Bo"); }, SeatKind::person, SeatKind::remote},
        {"LAN client", [] { return GameModeConfig::lanClient("Bo", "Ann"); }, SeatKind::remote, SeatKind::person},
        {"online bot on seat 2", [] { return GameModeConfig::onlineBotTest(nullptr, 2, std::nullopt); },
         SeatKind::remote, SeatKind::computer},
    };
    for (const SeatCase& c : cases) {
        make(c.config());
        const MatchSession& session = (*harness)->session();
        for (const auto& [player, kind] : {std::pair{Player::player1, c.seat1}, std::pair{Player::player2, c.seat2}}) {
            const MatchSeat& seat = session.seat(player);
            EXPECT_EQ(seat.kind(), kind) << c.mode << ", " << displayForm(player);
            EXPECT_EQ(seat.isPlayedElsewhere(), kind != SeatKind::person) << c.mode << ", " << displayForm(player);
            // Only a computer seat has a computer player, and it is the one the controller names.
            EXPECT_EQ(seat.computer() != nullptr, kind == SeatKind::computer) << c.mode << ", " << displayForm(player);
            EXPECT_EQ((*harness)->session().computerPlayerOf(player), seat.computer()) << c.mode;
        }
    }
}

// The turn loop's questions, answered by a person's and the peer's seat through the one interface.
TEST_F(MatchSeatTest, PersonAndPeerSeatsAnswerTheTurnLoop) {
    make(GameModeConfig::lanHost("Ann", "Bo"));
    UnifiedGameController& c = **harness;
    SilentRemoteSeat peer(Player::player2);
    c.session().setRemoteSeat(&peer);
    MatchSeat& person = c.session().seat(Player::player1);
    MatchSeat& remote = c.session().seat(Player::player2);

    // The person's hand-limit discard is the dialog request of that seat, answered by the screen.
    std::optional<bool> discarded;
    spawnDetached(keepAnswer(person.discardToHandLimit(), discarded), "test");
    harness->advance(0);
    EXPECT_EQ(c.personInput().discardRequestSeat(), Player::player1);
    EXPECT_FALSE(discarded);
    c.actions().answerDiscard(false);
    harness->advance(0);
    EXPECT_EQ(discarded, false);

    // The peer's seat is never asked to discard here: its own copy of the match does.
    std::optional<bool> peerDiscarded;
    spawnDetached(keepAnswer(remote.discardToHandLimit(), peerDiscarded), "test");
    EXPECT_EQ(peerDiscarded, true);

    // A person's main phase ends with END TURN, which the loop waits for itself: nothing reaches the peer.
    bool personDone = false;
    spawnDetached(markDone(person.playMainPhase(), personDone), "test");
    EXPECT_TRUE(personDone);
    EXPECT_EQ(peer.mainPhases, 0);

    // The peer's main phase and unit turn wait on the remote player.
    c.match().arrangeState().currentPlayer = Player::player2;
    bool remoteDone = false;
    spawnDetached(markDone(remote.playMainPhase(), remoteDone), "test");
    harness->advance(0);
    EXPECT_EQ(peer.mainPhases, 1);
    EXPECT_FALSE(remoteDone);
    GameState& state = c.match().arrangeState();
    auto unit = std::make_shared<UnitOnBoard>(state.player2.championCard, "p2_scout", Player::player2, Position{1, 1});
    bool unitDone = false;
    spawnDetached(markDone(remote.playBattleUnit(unit), unitDone), "test");
    harness->advance(0);
    EXPECT_EQ(peer.battleUnits, 1);
    EXPECT_TRUE(c.mirror().remoteActingStatus());
    EXPECT_FALSE(unitDone);
    // Both return once the remote player does.
    peer.never.complete();
    harness->advance(0);
    EXPECT_TRUE(remoteDone);
    EXPECT_TRUE(unitDone);
    EXPECT_FALSE(c.mirror().remoteActingStatus());
}

TEST_F(MatchSeatTest, ComputerSeatPlaysItsMainPhaseAndIsNeverAskedToDiscard) {
    make(GameModeConfig::aiVsAi(false, nullptr, nullptr));
    UnifiedGameController& c = **harness;
    c.match().arrangeState().currentPlayer = Player::player2;
    MatchSeat& computer = c.session().seat(Player::player2);

    std::optional<bool> discarded;
    spawnDetached(keepAnswer(computer.discardToHandLimit(), discarded), "test");
    EXPECT_EQ(discarded, true);
    EXPECT_FALSE(c.personInput().discardRequestSeat());

    bool done = false;
    spawnDetached(markDone(computer.playMainPhase(), done), "test");
    harness->advance(60'000);  // the computer's own pacing between its actions
    EXPECT_TRUE(done);
    EXPECT_EQ(c.status().aiTurnCount(), 1);
}

}  // namespace
}  // namespace quorvane::testing
