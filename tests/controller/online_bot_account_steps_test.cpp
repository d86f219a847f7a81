// The account-server steps of the two-bot online test against the stand-in server on 127.0.0.1, the
// waits between polls in virtual time.

#include <algorithm>

#include <gtest/gtest.h>

#include "controller/controller_fixture.h"
#include "controller/online_bot_account_steps.h"
#include "net/game_connection.h"
#include "net/game_server_address.h"
#include "support/fake_servers.h"
#include "support/stand_in_server/stand_in_server.h"
#include "support/virtual_time.h"

namespace quorvane::testing {
namespace {

// Runs a step to its end and turns its outcome into one string, so a test can compare success and
// failure with a single EXPECT_EQ. Only BotTestFailure is caught; an exception of another type
// leaves the coroutine and is not reported as a step failure.
std::string botStepFailure(QCoro::Task<void> task) {
    // The task comes in as a parameter and not as a capture: a coroutine keeps its parameters in
    // its own frame, while captures stay behind in the lambda object.
    return runTask([](QCoro::Task<void> inner) -> QCoro::Task<std::string> {
        try {
            co_await std::move(inner);
        } catch (const BotTestFailure& failure) {
            co_return failure.what();
        }
        co_return "no failure";
    }(std::move(task)));
}

class OnlineBotAccountStepsTest : public ::testing::Test {
protected:
    OnlineBotAccountSteps steps(std::string base = {}, std::string key = "stand-in-service-key") {
        return OnlineBotAccountSteps(base.empty() ? server.accountUrl() : base, std::move(key),
                                     [this](const std::string& line) { lines.push_back(line); });
    }
    // Adds the account on first use and then logs in through a fresh steps object, so a test may
    // call this again for a name it has already added, as long as that account's password is
    // "password1".
    std::string token(const std::string& name) {
        if (!server.account(name))
            server.addAccount(name, "password1");
        OnlineBotAccountSteps login = steps();
        return runTask(login.authenticate(name, "password1"));
    }
    // Takes the first hero unit of the pool as champion and fills the deck with copies of one id.
    // The tests vary nothing but the count: 60 and 61 cards are accepted, 10 are refused.
    BotTestDeck deckOf(int cards) {
        BotTestDeck deck;
        for (const auto& card : pool)
            if (card->stats && card->stats->isHeroUnit) {
                deck.championId = card->id;
                break;
            }
        deck.cardIds.assign(static_cast<std::size_t>(cards), "unit_white_001");
        return deck;
    }

    VirtualTime time;
    ControllerCardPool pool = packagedControllerPool();
    // Built from pool, so it has to stay declared below it: members are constructed in declaration
    // order and destroyed in reverse.
    StandInServer server{pool};
    std::vector<std::string> lines;
};

// A password goes only to an https:// address or to this machine over http://; refused logins carry the
// server's reply unshortened.
TEST_F(OnlineBotAccountStepsTest, LoginsAndWhereAPasswordMayGo) {
    server.addAccount("test", "password1");
    struct Case {
        std::string base, password, failure;
    };
    const std::string refused = "API URL must be https:// or a loopback http:// address: ";
    const std::vector<Case> cases{
        {"", "wrong", R"(Auth failed for test: 401 {"error":"Invalid username or password"})"},
        {"http://example.com:5000", "password1", refused + "http://example.com:5000"},
        {"http://10.0.0.7:5000", "password1", refused + "http://10.0.0.7:5000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.base);
        OnlineBotAccountSteps login = steps(c.base);
        // The steps object goes in by reference and must live until runTask returns; the password
        // goes in by value and lives in the coroutine frame.
        EXPECT_EQ(botStepFailure([](OnlineBotAccountSteps& s, std::string p) -> QCoro::Task<void> {
                      co_await s.authenticate("test", std::move(p));
                  }(login, c.password)),
                  c.failure);
    }
    EXPECT_TRUE(accountAddressAllowed("https://accounts.example.com"));
    EXPECT_TRUE(accountAddressAllowed("http://localhost:5000"));
    // The host is loopback, yet a user and password written before it make the address
    // unacceptable.
    EXPECT_FALSE(accountAddressAllowed("http://user:pw@127.0.0.1:5000"));
    // The wrong password in the first case did not lock the account: token() finds "test" already
    // there and logs in.
    EXPECT_FALSE(token("test").empty());
}

// The clean-up of a stale game sends the service key and no login; whatever happens it only logs, and
// the key never reaches the log.
TEST_F(OnlineBotAccountStepsTest, TheStaleGameCleanUpSendsTheKeyWithoutALoginAndOnlyLogs) {
    const std::string ann = token("ann");
    // Called for its side effect: the account has to exist before openRoom seats bob.
    token("bob");
    OnlineBotAccountSteps clean = steps();
    runTask(clean.forceCleanStaleGame(ann, "Bot 1"));
    EXPECT_TRUE(lines.empty());

    const std::string room = server.openRoom("ann", "bob").roomId;
    OnlineBotAccountSteps wrongKey = steps({}, "guessed-key");
    runTask(wrongKey.forceCleanStaleGame(ann, "Bot 1"));
    runTask(clean.forceCleanStaleGame(ann, "Bot 1"));
    // One entry, not two: the call with the guessed key abandoned nothing.
    EXPECT_EQ(server.abandonedRooms, std::vector<std::string>{room});
    // Gone: the server has closed its port.
    OnlineBotAccountSteps unreachable = steps("http://127.0.0.1:1");
    runTask(unreachable.forceCleanStaleGame(ann, "Bot 2"));
    // An ASSERT, because the indexes below would read past the end of a shorter list. The
    // unreachable server adds just one line, the warning, which makes 2 + 2 + 1 = 5.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "Bot 1 has stale active game (room=" + room + ") — force-cleaning...");
    EXPECT_EQ(lines[1], "Bot 1 stale game cleaned (status=401)");
    EXPECT_EQ(lines[3], "Bot 1 stale game cleaned (status=200)");
    EXPECT_TRUE(lines[4].starts_with("WARNING: Bot 2 stale game cleanup failed: ")) << lines[4];
    for (const std::string& line : lines)
        EXPECT_EQ(line.find("stand-in-service-key"), std::string::npos) << line;
}

// The deck named "Bot Test Deck" is replaced by PUT on the next run; a refused deck fails with the reply.
TEST_F(OnlineBotAccountStepsTest, TheBotDeckIsCreatedOnceThenReplaced) {
    const std::string ann = token("ann");
    OnlineBotAccountSteps upload = steps();
    const SyncedBotDeck first = runTask(upload.uploadDeck(ann, deckOf(60)));
    // One card more than the first upload, so the stored deck's size shows which upload it holds:
    // 61 after a replacement, 60 if the second upload had changed nothing.
    const SyncedBotDeck second = runTask(upload.uploadDeck(ann, deckOf(61)));
    EXPECT_EQ(first.serverDeckId, second.serverDeckId);
    const StandInAccount& account = *server.account("ann");
    ASSERT_EQ(account.decks.size(), 1u);
    EXPECT_EQ(account.decks[0]["cardIds"].size(), 61u);
    const std::string failure =
        botStepFailure([](OnlineBotAccountSteps& s, std::string t, BotTestDeck d) -> QCoro::Task<void> {
            // Token and deck are parameters by value, so they stay alive in the coroutine frame
            // while the upload is suspended.
            co_await s.uploadDeck(t, d);
        }(upload, ann, deckOf(10)));
    // Only the start is compared; from the brace on, the text is the server's own reply.
    EXPECT_TRUE(failure.starts_with("Deck create failed: 400 {")) << failure;
}

// A 409 naming an active game fails with its advice, any other 409 counts as queued, other refusals fail.
TEST_F(OnlineBotAccountStepsTest, QueueAnswers) {
    const std::string ann = token("ann");
    token("bob");
    OnlineBotAccountSteps queue = steps();
    const std::string deckId = runTask(queue.uploadDeck(ann, deckOf(60))).serverDeckId;
    // Starts a new join on each call and returns its failure text, so the same request can be
    // repeated under different server answers.
    const auto join = [&] {
        return botStepFailure([](OnlineBotAccountSteps& s, std::string t, std::string d) -> QCoro::Task<void> {
            co_await s.joinQueue(t, d);
        }(queue, ann, deckId));
    };
    EXPECT_EQ(join(), "no failure");
    EXPECT_TRUE(server.matchmaking().isQueued("ann"));
    server.intercept = [](const std::string& method, const std::string& path) -> std::optional<StandInReply> {
        if (method == "POST" && path == "/api/matchmaking/queue")
            return StandInReply{409, standInError("Already in queue")};
        return std::nullopt;
    };
    EXPECT_EQ(join(), "no failure");
    server.intercept = [](const std::string& method, const std::string& path) -> std::optional<StandInReply> {
        if (method == "POST" && path == "/api/matchmaking/queue")
            return StandInReply{503, standInError("Queue closed")};
        return std::nullopt;
    };
    EXPECT_EQ(join(), R"(Join queue failed: 503 {"error":"Queue closed"})");
    // Same status as the first hook, another text: the error message alone decides between
    // counting as queued and failing with the advice.
    server.intercept = [](const std::string& method, const std::string& path) -> std::optional<StandInReply> {
        if (method == "POST" && path == "/api/matchmaking/queue")
            return StandInReply{409, standInError("Player already has an active game")};
        return std::nullopt;
    };
    const std::string advice =
        "Cannot join queue: there is still an active game. Wait for the stale game sweep (~10 min) or restart the "
        "Quorvane account API.";
    EXPECT_EQ(join(), advice);

    // The stand-in's own refusal: a room whose match has started (both seats joined and ready) is an active
    // game; before the start the queue answers as before.
    server.intercept = nullptr;
    StandInRoom& room = server.openRoom("ann", "bob");
    EXPECT_EQ(join(), "no failure");
    std::vector<std::unique_ptr<GameConnection>> seats;
    for (std::size_t seat = 0; seat < 2; ++seat) {
        // Held by pointer in a vector that lives to the end of the test, so both connections are
        // still open when the last join is made.
        seats.push_back(std::make_unique<GameConnection>());
        ASSERT_TRUE(runTask(seats.back()->connect(server.game().url())));
        // Name and token must belong to the same seat: seat 0 is ann and seat 1 is bob, the order
        // given to openRoom. The join goes out before the ready message.
        seats.back()->send(JoinRequest{seat == 0 ? "ann" : "bob", "1.0.0", room.tokens[seat], room.roomId});
        seats.back()->send(PlayerReady{});
    }
    // The messages are handled after send returns, so the test waits for the referee to appear,
    // the sign that the match has started. Joining earlier could still get the answer of an
    // unstarted room.
    ASSERT_TRUE(waitUntil([&] { return room.referee != nullptr; }));
    EXPECT_EQ(join(), advice);
}

// Polls come 2 s apart, 30 of them; a "matched" without its match counts as one and is retried.
TEST_F(OnlineBotAccountStepsTest, PollingEndsInTheMatchOrTimesOutAfterThirtyAttempts) {
    const std::string ann = token("ann");
    OnlineBotAccountSteps poll = steps();
    const std::int64_t before = time.clock().nowMicros();
    EXPECT_EQ(botStepFailure([](OnlineBotAccountSteps& s, std::string t) -> QCoro::Task<void> {
                  co_await s.pollForMatch(t);
              }(poll, ann)),
              "Matchmaking timeout (60s)");
    // 30 polls of 2 s are 60 s, or 60,000,000 microseconds. The difference is exact because the
    // clock is virtual.
    EXPECT_EQ(time.clock().nowMicros() - before, 60'000'000);
    // Ann never joined the queue in this test, so each of the 30 polls logs the warning once.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "WARNING: not in queue, re-joining may be needed"), 30);

    lines.clear();
    int polls = 0;
    server.intercept = [&polls](const std::string&, const std::string& path) -> std::optional<StandInReply> {
        if (path != "/api/matchmaking/status")
            return std::nullopt;
        // Poll 1 gets a 500, poll 2 a 200 without a match, poll 3 the full match. The 500 is
        // retried without a log line although its body says "matched", so the one warning expected
        // below comes from poll 2.
        if (++polls < 3)
            return StandInReply{polls == 1 ? 500 : 200, Json{{"status", "matched"}}};
        return StandInReply{200, Json{{"status", "matched"},
                                      {"match", {{"playerNumber", 2}, {"roomId", "room-9"}, {"gameToken", "g"}}}}};
    };
    const BotMatchRecord match = runTask(poll.pollForMatch(ann));
    EXPECT_EQ(match.playerNumber, 2);
    EXPECT_EQ(match.roomId, "room-9");
    EXPECT_EQ(lines, std::vector<std::string>{"WARNING: matched status but no match data, retrying..."});
}

// Replies that are not the JSON the steps expect fail the step instead of being read.
TEST(OnlineBotAccountReplies, HostileRepliesFailTheStep) {
    // Nothing at all, an array, a token of the wrong type, a cut-off literal and 2 MiB of blanks
    // (2 << 20 = 2,097,152 bytes). None of them holds a deck id either, so both readers must throw
    // on each.
    const std::vector<std::string> bodies{"", "[]", "{\"token\": 5}", "nul", std::string(2 << 20, ' ')};
    for (const std::string& body : bodies) {
        EXPECT_THROW(OnlineBotAccountSteps::readLoginToken(body), BotTestFailure);
        EXPECT_THROW(OnlineBotAccountSteps::readDeckId(body), BotTestFailure);
    }
    // Both replies do carry a match object, so they fail at once and are not retried like a
    // "matched" without one.
    EXPECT_THROW(OnlineBotAccountSteps::readPollReply(R"({"status":"matched","match":{"playerNumber":7}})"),
                 BotTestFailure);
    EXPECT_THROW(OnlineBotAccountSteps::readPollReply(R"({"status":"matched","match":{"playerNumber":"1"}})"),
                 BotTestFailure);
    EXPECT_THROW(OnlineBotAccountSteps::readExistingDeckId(R"({"deckName":"Bot Test Deck"})"), BotTestFailure);
    // An element that is no object is skipped, and the search goes on to the deck with the right
    // name.
    EXPECT_EQ(OnlineBotAccountSteps::readExistingDeckId(R"([1,{"deckName":"Bot Test Deck","deckId":"d-2"}])"), "d-2");
    // The string "yes" does not count as true; the reply reads as no active game and does not
    // throw.
    EXPECT_FALSE(OnlineBotAccountSteps::readActiveGame(R"({"hasActiveGame":"yes"})").active);
    EXPECT_EQ(OnlineBotAccountSteps::readConflictError(R"({"title":"x"})"), "");
}

}  // namespace
}  // namespace quorvane::testing
