#include "ui/online/online_game_join.h"

#include "net/network_error.h"
#include "ui/online/online_fixture.h"

namespace quorvane::testing {
namespace {

class GameServerJoinTest : public OnlineTest {
protected:
    GameServerJoinTest() {
        server.addAccount("ann", "password1");
        server.addAccount("bo", "password1");
        room = server.openRoom("ann", "bo").roomId;
        runTask(account->login("ann", "password1"));
    }

    // `done` is set last, on success and on a NetworkError alike, so a test that sees it finds the
    // other two fields final. Both of them empty means the caller closed while the join was
    // waiting.
    struct Outcome {
        std::unique_ptr<GameConnection> connection;
        std::optional<std::string> error;
        bool done = false;
    };
    // Starts the handshake for seat 1 of the room; `shown` says whether the calling screen is still shown.
    std::shared_ptr<Outcome> start(
        std::string address, std::function<bool()> shown = [] { return true; }, std::string token = {}) {
        auto outcome = std::make_shared<Outcome>();
        GameServerJoin join{std::move(address),
                            token.empty() ? server.game().room(room)->tokens[0] : token,
                            room,
                            "Player",
                            "Server rejected the connection",
                            "Matchmaking"};
        // The lambda captures nothing and takes what it needs as parameters: a coroutine keeps its
        // parameters in its own frame, whereas captures would be gone with the temporary lambda
        // while the join still waits.
        spawnDetached(
            [](std::shared_ptr<AuthService> auth, GameServerJoin request, std::function<bool()> stillShown,
               std::shared_ptr<Outcome> into, Clock* clock) -> QCoro::Task<void> {
                try {
                    into->connection = co_await joinGameServer(*auth, std::move(request), stillShown, clock);
                } catch (const NetworkError& error) {
                    into->error = error.what();
                }
                into->done = true;
            }(account, std::move(join), std::move(shown), outcome, &time.clock()),
            "JoinTest");
        return outcome;
    }

    MemorySecureStore secure;
    MemoryPreferenceStore preferences;
    std::shared_ptr<AuthService> account = std::make_shared<AuthService>(server.accountUrl(), &secure, &preferences);
    std::string room;
};

TEST_F(GameServerJoinTest, AcceptedRefusedAtOnceOrUnansweredForTenSeconds) {
    auto accepted = start(server.game().url());
    ASSERT_TRUE(settle([&] { return accepted->done; }));
    ASSERT_TRUE(accepted->connection);
    EXPECT_EQ(accepted->connection->state(), ConnectionState::connected);
    EXPECT_TRUE(server.game().room(room)->sockets[0]);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "[Matchmaking] Joined room " + room + " as Player 1"), lines.end());
    // The joins below ask for the same seat with the same token, so this one gives it up first.
    accepted->connection->disconnect();

    server.game().joinAnswer = StandInGameServer::JoinAnswer::refuse;
    auto refused = start(server.game().url());
    ASSERT_TRUE(settle([&] { return refused->done; }));
    EXPECT_EQ(refused->error, "Server rejected the connection");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "[Matchmaking] Join rejected: Room closed"), lines.end());

    server.game().joinAnswer = StandInGameServer::JoinAnswer::ignore;
    auto unanswered = start(server.game().url());
    // The join must have reached the server before virtual time moves; the two passes then stop
    // 100 ms short of the limit and 100 ms beyond it.
    ASSERT_TRUE(settle([&] { return server.game().ignoredJoins() == 1; }));
    pass(GameConnection::kOnlineJoinTimeoutMs - 100);
    EXPECT_FALSE(unanswered->done);
    pass(200);
    ASSERT_TRUE(settle([&] { return unanswered->done; }));
    EXPECT_EQ(unanswered->error, "Server rejected the connection");
    // A late acceptance finds the connection closed: the seat stays free, nothing opens.
    server.game().answerIgnoredJoins();
    // The condition never holds, so this waits out its 200 ms of real time for the late answer to
    // arrive.
    settle([] { return false; }, 200);
    EXPECT_FALSE(unanswered->connection);
    for (const std::string& line : lines)
        EXPECT_EQ(line.find(server.game().room(room)->tokens[0]), std::string::npos) << line;
}

TEST_F(GameServerJoinTest, ACallerClosedMidWaitOpensNothingAndAnUnsafeAddressGetsNoToken) {
    bool shown = true;
    server.game().joinAnswer = StandInGameServer::JoinAnswer::ignore;
    auto closing = start(server.game().url(), [&] { return shown; });
    ASSERT_TRUE(settle([&] { return server.game().ignoredJoins() == 1; }));
    // Cleared before the held answer is released, so the acceptance finds the caller gone.
    shown = false;
    server.game().answerIgnoredJoins();
    ASSERT_TRUE(settle([&] { return closing->done; }));
    EXPECT_FALSE(closing->connection);
    EXPECT_FALSE(closing->error);
    ASSERT_TRUE(settle([&] {
        const auto& seat = server.game().room(room)->sockets[0];
        return !seat || seat->state() != QAbstractSocket::ConnectedState;
    }));

    struct Case {
        std::string address;
        AppMode mode;
    };
    for (const Case& c : std::vector<Case>{{server.game().url(), AppMode::release},
                                           {"ws://games.example.invalid:5001", AppMode::debug},
                                           {"http://127.0.0.1:1", AppMode::debug}}) {
        SCOPED_TRACE(c.address);
        AppModeConfig::setCurrentForTesting(c.mode);
        auto refused = start(c.address);
        ASSERT_TRUE(settle([&] { return refused->done; }));
        EXPECT_EQ(refused->error, "Game server address is not secure");
    }
    // The mode is set for the whole process, so later tests need debug back.
    AppModeConfig::setCurrentForTesting(AppMode::debug);
}

}  // namespace
}  // namespace quorvane::testing
