/*
 * Drives the lobby and matchmaking clients against a fake HTTP server and checks the requests they
 * send, the values they return and the error texts they produce. A test registers a reply for a
 * method and path, runs a client coroutine to its end with runTask, then looks at the result and
 * the recorded requests. The clients share one AuthService, so a login has to come before calls
 * that need the token. Matchmaking also runs on a clock moved by hand, and its callbacks feed one
 * event list that shows their order.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "foundation/json.h"
#include "foundation/preference_store.h"
#include "foundation/secure_store.h"
#include "foundation/virtual_clock.h"
#include "net/auth_service.h"
#include "net/http_json_client.h"
#include "net/lobby_service.h"
#include "net/matchmaking_service.h"
#include "net/network_error.h"
#include "support/fake_servers.h"
#include "support/virtual_time.h"

namespace quorvane {
namespace {

using testing::FakeHttpServer;
using testing::runTask;
using testing::waitUntil;

// Turns the outcome of a task into text, so a test can compare a failure with one EXPECT_EQ. Only
// NetworkError is caught; another exception type passes out of the inner coroutine. A task that
// succeeds gives "no failure", which matches none of the expected messages.
template <typename T>
std::string lobbyFailureOf(QCoro::Task<T> task) {
    // The task goes in as a parameter, not a capture: parameters are moved into the coroutine
    // frame, so the frame owns it while it is suspended.
    return runTask([](QCoro::Task<T> inner) -> QCoro::Task<std::string> {
        try {
            co_await std::move(inner);
        } catch (const NetworkError& error) {
            co_return error.what();
        }
        co_return "no failure";
    }(std::move(task)));
}

class OnlineServiceTest : public ::testing::Test {
protected:
    void logIn() {
        // The token "tok" comes back later as the header "Bearer tok" in the request checks.
        server.on("POST", "/api/auth/login", {200, R"({"token":"tok","user":{"userId":"u","username":"ann"}})"});
        // ASSERT_TRUE returns from this helper only, so after a failed login the calling test
        // still runs on.
        ASSERT_TRUE(runTask(auth.login("ann", "pw")).success);
    }

    FakeHttpServer server;
    MemorySecureStore secure;
    MemoryPreferenceStore preferences;
    // Declared after the server and the two stores because its initializer uses all three; members
    // are built in declaration order and destroyed in reverse.
    AuthService auth{server.baseUrl(), &secure, &preferences};
};

using LobbyServiceTest = OnlineServiceTest;

TEST_F(LobbyServiceTest, ListsAndPollsLobbies) {
    logIn();
    LobbyService lobbies(auth);
    server.on(
        "GET", "/api/lobbies",
        {200,
         R"([{"lobbyId":"l1","hostUsername":"bo","lobbyName":"Duel","hostElo":1033.0,"createdAt":"2026-01-02T03:04:05.000Z"}])"});
    auto list = runTask(lobbies.listLobbies());
    ASSERT_EQ(list.size(), 1u);
    // The whole-valued 1033.0 is accepted as the integer 1033, and createdAt becomes milliseconds
    // since the Unix epoch: 2026-01-02T03:04:05Z is 1767323045 seconds, times 1000.
    EXPECT_EQ(list[0], (LobbyInfo{"l1", "bo", "Duel", 1033, 1767323045000LL}));
    EXPECT_EQ(server.requests().back().headers.at("authorization"), "Bearer tok");

    server.on("GET", "/api/lobbies/l1",
              {200, R"({"lobbyId":"l1","status":"in_game","opponentUsername":"cy","playerNumber":1})"});
    EXPECT_EQ(runTask(lobbies.getLobbyStatus("l1")), (LobbyStatusInfo{"in_game", "cy"}));

    // Registering the same method and path again replaces the earlier reply. The "no" in this body
    // does not reach the message, which is a fixed text plus the status code.
    server.on("GET", "/api/lobbies", {401, R"({"error":"no"})"});
    EXPECT_EQ(lobbyFailureOf(lobbies.listLobbies()), "Failed to list lobbies (401)");
    server.on("GET", "/api/lobbies/l1", {404, ""});
    EXPECT_EQ(lobbyFailureOf(lobbies.getLobbyStatus("l1")), "Failed to get lobby status (404)");
}

TEST_F(LobbyServiceTest, CreateJoinAndCancel) {
    LobbyService lobbies(auth);
    // Runs before logIn on purpose: without a session the call fails with this text, though no
    // reply for the route has been registered yet.
    EXPECT_EQ(lobbyFailureOf(lobbies.createLobby("d1", "Duel")), "Not authenticated");
    logIn();

    server.on("POST", "/api/lobbies",
              {200, R"({"lobbyId":"l9","roomId":"r9","gameToken":"g","gameServerUrl":"ws://gs","playerNumber":1})"});
    EXPECT_EQ(runTask(lobbies.createLobby("d1", "Duel")), (LobbyCreatedInfo{"l9", "r9", "g", "ws://gs", 1}));
    // Compared as raw text, so the key order and the lack of spaces are part of what is checked.
    EXPECT_EQ(server.requests().back().body, R"({"deckId":"d1","lobbyName":"Duel"})");

    server.on(
        "POST", "/api/lobbies/l9/join",
        {200,
         R"({"lobbyId":"l9","gameToken":"g2","gameServerUrl":"ws://gs","roomId":"r9","opponentUsername":"bo","playerNumber":2})"});
    EXPECT_EQ(runTask(lobbies.joinLobby("l9", "d2")), (LobbyJoinedInfo{"g2", "ws://gs", "r9", "bo", 2}));
    EXPECT_EQ(server.requests().back().body, R"({"deckId":"d2"})");

    // A refused cancel is not an error for the caller: the task ends normally despite the 500, and
    // the request count proves that the DELETE was sent.
    server.on("DELETE", "/api/lobbies/l9", {500, "ignored"});
    runTask(lobbies.cancelLobby("l9"));
    EXPECT_EQ(server.requestsTo("DELETE", "/api/lobbies/l9").size(), 1u);
}

// Ids from the server are one path segment each: they cannot point a request at another path.
TEST_F(LobbyServiceTest, LobbyIdsStayInsideTheirPathSegment) {
    logIn();
    LobbyService lobbies(auth);
    runTask(lobbies.cancelLobby("../auth/profile?x=1 #"));
    // Slash, question mark, equals sign, space and hash are percent-encoded, while the dots stay,
    // so the hostile-looking id remains one segment after /api/lobbies/.
    EXPECT_EQ(server.requestsTo("DELETE", "/api/lobbies/..%2Fauth%2Fprofile%3Fx%3D1%20%23").size(), 1u);
    // Letters, digits and the marks - _ . ~ need no encoding in a URL and pass through unchanged.
    EXPECT_EQ(urlPathSegment("l-9_a.b~"), "l-9_a.b~");
}

// The key named by the format error the task ends with, or what else happened.
template <typename T>
std::string formatErrorKeyOf(QCoro::Task<T> task) {
    return runTask([](QCoro::Task<T> inner) -> QCoro::Task<std::string> {
        // Handlers are tried in order, so the specific one stands before the general one; the
        // other way round the key would be lost.
        try {
            co_await std::move(inner);
        } catch (const JsonFormatError& error) {
            co_return error.key();
        } catch (const std::exception& error) {
            co_return std::string("other error: ") + error.what();
        }
        co_return "no failure";
    }(std::move(task)));
}

TEST_F(LobbyServiceTest, NumbersTooLargeForAnyTypeAreFormatErrorsNamingTheKey) {
    logIn();
    LobbyService lobbies(auth);
    // 1e400 is valid JSON syntax but lies beyond the largest double, about 1.8e308. The error
    // still has to name the field, here with the "lobby." prefix.
    server.on(
        "POST", "/api/lobbies",
        {200, R"({"lobbyId":"l9","roomId":"r9","gameToken":"g","gameServerUrl":"ws://gs","playerNumber":1e400})"});
    EXPECT_EQ(formatErrorKeyOf(lobbies.createLobby("d1", "Duel")), "lobby.playerNumber");
    // In a list the key also carries the index of the element. This entry has no lobbyName or
    // createdAt either, yet the number is what gets reported.
    server.on("GET", "/api/lobbies", {200, R"([{"lobbyId":"l1","hostUsername":"bo","hostElo":-1e400}])"});
    EXPECT_EQ(formatErrorKeyOf(lobbies.listLobbies()), "lobbies[0].hostElo");
    // 1e12 fits a double but is far above 2147483647, the largest 32-bit int, so it is refused
    // instead of being narrowed to a wrong rating.
    server.on(
        "GET", "/api/lobbies",
        {200,
         R"([{"lobbyId":"l1","hostUsername":"bo","lobbyName":"Duel","hostElo":1e12,"createdAt":"2026-01-02T03:04:05Z"}])"});
    EXPECT_EQ(formatErrorKeyOf(lobbies.listLobbies()), "lobbies[0].hostElo");
    // In a refusal the body is shown as it is.
    server.on("POST", "/api/lobbies/l9/join", {400, R"({"error":1e400})"});
    EXPECT_EQ(lobbyFailureOf(lobbies.joinLobby("l9", "d2")), R"(Server error (400): {"error":1e400})");
}

TEST(LobbyNetworkErrors, RefusalTextsComeFromTheReply) {
    struct Case {
        int status;
        const char* body;
        const char* message;
    };
    // The cases cover the choices in turn: a string "error" is used as it is, a JSON object
    // without one gives the generic text, and a body that is not JSON or whose "error" is not a
    // string is quoted after the status. In the last two cases line breaks come out as visible \n
    // and \r, so a reply cannot start a new line of its own in the output.
    const std::vector<Case> cases{
        {409, R"({"error":"Lobby is full"})", "Lobby is full"},
        {400, R"({"message":"m"})", "Unknown error (400)"},
        {502, "short", "Server error (502): short"},
        {400, R"({"error":7})", R"(Server error (400): {"error":7})"},
        {409, "{\"error\":\"Lobby is full\\n[Lobby] Joined lobby\"}", "Lobby is full\\n[Lobby] Joined lobby"},
        {502, "bad\r\ngateway", "Server error (502): bad\\r\\ngateway"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LobbyService::parseError({c.status, c.body}), c.message);
    // A long body is cut to its first 200 characters.
    EXPECT_EQ(LobbyService::parseError({500, std::string(300, 'x')}),
              "Server error (500): " + std::string(200, 'x') + "...");
}

// Records the status, match and error callbacks as strings in one list, so a single comparison
// checks both what was reported and in which order.
class MatchmakingTest : public OnlineServiceTest {
protected:
    MatchmakingTest() {
        // The callbacks capture the fixture, which is sound because the service is a member of it.
        // They are set in the constructor body, after events has been built.
        service.onStatusChanged = [this](MatchmakingStatus status) { events.push_back(std::string(enumName(status))); };
        service.onMatchFound = [this](const MatchFoundInfo& match) { events.push_back("found " + match.roomId); };
        service.onError = [this](const std::string& error) { events.push_back("error " + error); };
    }

    // Brings the service to the searching state with polling on. The events of the join are
    // cleared at the end, so a test's expected list starts with what the first poll reports.
    void joinSearching() {
        logIn();
        // A 409 for a player who is already queued counts as a successful join, so the service
        // goes on to poll.
        server.on("POST", "/api/matchmaking/queue", {409, R"({"error":"already queued"})"});
        EXPECT_TRUE(runTask(service.joinQueue("d1")));
        EXPECT_EQ(server.requests().back().body, R"({"deckId":"d1"})");
        EXPECT_EQ(events, (std::vector<std::string>{"joining", "searching"}));
        EXPECT_TRUE(service.isPolling());
        events.clear();
    }

    // Moves time to the next poll and waits for its request to be answered and handled.
    void nextPoll(std::size_t expectedEvents) {
        clock.advance(MatchmakingService::kPollPeriodMs);
        // The number is the total since events was last cleared, not the increase: a test that has
        // seen one event and expects two more passes 3. Surplus events end the wait too and then
        // show up in the comparison that follows.
        ASSERT_TRUE(waitUntil([&] { return events.size() >= expectedEvents; }));
    }

    VirtualClock clock{1767225600000000LL, /*autoAdvance=*/false};
    // Holds the address of the clock, so the clock has to be declared before it and outlive it.
    MatchmakingService service{auth, &clock};
    std::vector<std::string> events;
};

TEST_F(MatchmakingTest, PollsUntilMatchedAndReportsTheMatchAfterTheStatus) {
    joinSearching();
    // These two replies are used up first, in order; the third poll gets the "matched" reply
    // registered below.
    server.onceThen("GET", "/api/matchmaking/status",
                    {{500, "down"}, {200, R"({"status":"searching","queuePosition":3,"currentEloRange":150.0})"}});
    server.on(
        "GET", "/api/matchmaking/status",
        {200,
         R"({"status":"matched","match":{"matchId":"m","gameToken":"g","gameServerUrl":"ws://gs","roomId":"r1","opponentUsername":"bo","playerNumber":2}})"});
    clock.advance(MatchmakingService::kPollPeriodMs);  // 500: nothing changes
    // The failed poll raises no event, so nextPoll would have nothing to wait for; the arrival of
    // the request is awaited instead.
    ASSERT_TRUE(waitUntil([&] { return server.requestsTo("GET", "/api/matchmaking/status").size() == 1; }));
    nextPoll(1);
    // "searching" is reported again although it was already the status, this time with the Elo
    // range from the reply.
    EXPECT_EQ(events, (std::vector<std::string>{"searching"}));
    EXPECT_EQ(service.currentEloRange(), 150);
    EXPECT_EQ(server.requests().back().headers.at("authorization"), "Bearer tok");

    nextPoll(3);
    // The status changes before the match is announced, so a match handler that reads the status
    // already sees "matched".
    EXPECT_EQ(events, (std::vector<std::string>{"searching", "matched", "found r1"}));
    EXPECT_EQ(service.status(), MatchmakingStatus::matched);
    EXPECT_FALSE(service.isPolling());
}

TEST_F(MatchmakingTest, ExpiredSessionStopsPollingWithAnError) {
    joinSearching();
    // Unlike the 500 above, which polling survives, a 401 ends it: another poll with the same
    // token would be refused again.
    server.on("GET", "/api/matchmaking/status", {401, ""});
    nextPoll(2);
    EXPECT_EQ(events, (std::vector<std::string>{"error", "error Session expired — please log in again"}));
    EXPECT_EQ(service.error(), "Session expired — please log in again");
    EXPECT_FALSE(service.isPolling());
}

TEST_F(MatchmakingTest, NotInQueueGoesIdle) {
    joinSearching();
    // The server no longer knows the player as queued. That ends the search quietly, with one
    // status event and no error.
    server.on("GET", "/api/matchmaking/status", {200, R"({"status":"not_in_queue"})"});
    nextPoll(1);
    EXPECT_EQ(service.status(), MatchmakingStatus::idle);
    EXPECT_FALSE(service.isPolling());
}

TEST_F(MatchmakingTest, JoinFailuresBecomeTheErrorStatus) {
    // Without a session the join fails before "joining" is reported and before a request goes out.
    EXPECT_FALSE(runTask(service.joinQueue("d1")));
    EXPECT_EQ(events, (std::vector<std::string>{"error", "error Not authenticated"}));
    EXPECT_TRUE(server.requests().empty());

    logIn();
    // Has to outlive the cases, which keep a bare pointer into it. At 250 characters it exceeds
    // the limit of 200, so the message holds the first 200 and "...".
    const std::string longBody(250, 'e');
    struct Case {
        int status;
        const char* body;
        std::string error;
    };
    const std::vector<Case> cases{
        {400, R"({"error":"Deck not found"})", "Deck not found"},
        {403, R"({})", "Failed to join queue (403)"},
        {500, longBody.c_str(), "Server error (500): " + longBody.substr(0, 200) + "..."},
    };
    for (const auto& c : cases) {
        events.clear();
        server.on("POST", "/api/matchmaking/queue", {c.status, c.body});
        // From the second case on, the join starts in the error status left by the one before, so
        // this also shows that a failed join can be retried.
        EXPECT_FALSE(runTask(service.joinQueue("d1")));
        EXPECT_EQ(events, (std::vector<std::string>{"joining", "error", "error " + c.error}));
        EXPECT_EQ(service.status(), MatchmakingStatus::error);
        EXPECT_FALSE(service.isPolling());
    }
}

TEST_F(MatchmakingTest, LeavingStopsPollingAndGoesIdle) {
    joinSearching();
    runTask(service.leaveQueue());
    // Counts the DELETE so far; the same count after the logout shows that the second leave sent
    // nothing.
    EXPECT_EQ(server.requestsTo("DELETE", "/api/matchmaking/queue").size(), 1u);
    EXPECT_FALSE(service.isPolling());
    EXPECT_EQ(events, (std::vector<std::string>{"idle"}));

    runTask(auth.logout());
    runTask(service.leaveQueue());  // logged out: no request, still idle
    EXPECT_EQ(server.requestsTo("DELETE", "/api/matchmaking/queue").size(), 1u);
    EXPECT_EQ(service.status(), MatchmakingStatus::idle);
}

}  // namespace
}  // namespace quorvane
