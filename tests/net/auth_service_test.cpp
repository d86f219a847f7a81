/*
 * Runs an AuthService against a fake HTTP server and in-memory stores, and checks both what it
 * returns and what it leaves in those stores. The fixture owns the server, the two stores and a
 * service tied to them. A test scripts a reply with server.on, runs a call through runTask, then
 * looks at the recorded requests and the saved keys. A reply must be scripted before the call that
 * fetches it, and a later one for the same method and path replaces the earlier. Tests that need
 * no login stand outside the fixture, and the one that swaps process-wide objects puts them back.
 */
#include "net/auth_service.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "content/app_mode_config.h"
#include "foundation/outside_text.h"
#include "foundation/preference_store.h"
#include "foundation/secure_store.h"
#include "net/network_error.h"
#include "support/fake_servers.h"
#include "support/virtual_time.h"

namespace quorvane {
namespace {

using testing::FakeHttpServer;
using testing::runTask;

// Besides the profile, this gives the token and user id that later checks look for, such as
// "Bearer tok-123" in a request header.
constexpr const char* kLoginReply =
    R"({"token":"tok-123","user":{"userId":"u-1","username":"ann","currentElo":1200,"rankTier":"Silver","totalWins":3}})";

// GoogleTest builds a new fixture for each TEST_F, so no login, saved key or scripted reply passes
// from one test to the next.
class AuthServiceTest : public ::testing::Test {
protected:
    // Reads the secure store directly, past the service, so a test sees what was saved and not
    // what auth holds in memory. An empty optional means the key has no value.
    std::optional<std::string> stored(const std::string& key) { return runTask(secure.read(key)).value; }

    // An ASSERT in a helper leaves the helper alone: after a failed login the calling test is
    // marked as failed but still runs on.
    void logIn() {
        server.on("POST", "/api/auth/login", {200, kLoginReply});
        ASSERT_TRUE(runTask(auth.login("ann", "pw")).success);
    }

    // The text of the NetworkError the task ends with (caught inside the task: an exception must not
    // escape a task that runTask waits for).
    template <typename T>
    static std::string failureOf(QCoro::Task<T> task) {
        // The task comes in as a parameter and not as a capture, because a coroutine keeps its
        // parameters in its own frame, while captures stay in the lambda object.
        return runTask([](QCoro::Task<T> inner) -> QCoro::Task<std::string> {
            try {
                co_await std::move(inner);
            } catch (const NetworkError& error) {
                co_return error.what();
            }
            // A task that ends normally gives this text, so a test that expects an error shows a
            // readable mismatch.
            co_return "no failure";
        }(std::move(task)));
    }

    // A saved deck record as the local deck store gives it.
    static Json deck(int copies, std::string champion = "king", std::string castle = "keep") {
        Json record = {{"deck_id", 4},
                       {"deck_name", "Fire"},
                       {"king_card_id", champion},
                       {"castle_card_id", castle},
                       {"relic_card_ids", "relic_a"},
                       {"socket_slots", Json::array()}};
        // Made an object before the loop, so that a deck without copies still has an empty
        // card_counts.
        record["card_counts"] = Json::object();
        // Deals the copies out three to a card: deck(100) gives card_0 to card_32 three each and
        // card_33 the last one.
        for (int i = 0; copies > 0; ++i, copies -= 3)
            record["card_counts"]["card_" + std::to_string(i)] = std::min(3, copies);
        return record;
    }

    FakeHttpServer server;
    MemorySecureStore secure;
    MemoryPreferenceStore preferences;
    // Must stay the last member: it takes the server's address and pointers to both stores, and
    // members are built in order of declaration and destroyed in reverse.
    AuthService auth{server.baseUrl(), &secure, &preferences};
};

TEST_F(AuthServiceTest, LoginKeepsTheTokenOnlyInTheSecureStore) {
    logIn();
    const auto& request = server.requests().back();
    // Compared as text, so the order of the keys counts as well as their values.
    EXPECT_EQ(request.body, R"({"username":"ann","password":"pw"})");
    EXPECT_EQ(request.headers.at("content-type"), "application/json");
    EXPECT_FALSE(request.headers.contains("authorization"));

    EXPECT_TRUE(auth.isAuthenticated());
    EXPECT_EQ(auth.username(), "ann");
    // The reply gives 1200, "Silver" and three wins; the two zeros are numbers it leaves out.
    EXPECT_EQ(auth.profile(), (UserProfile{1200, "Silver", 0, 3, 0}));
    EXPECT_EQ(stored("auth_token"), "tok-123");
    EXPECT_EQ(stored("auth_user_id"), "u-1");
    // The whole key list is compared, so a token or user id copied into the plain preferences
    // would fail here.
    EXPECT_EQ(preferences.keys(), std::vector<std::string>{"auth_username"});
    EXPECT_EQ(preferences.getString("auth_username"), "ann");

    runTask(auth.logout());
    EXPECT_FALSE(auth.isAuthenticated());
    EXPECT_FALSE(stored("auth_token"));
    EXPECT_FALSE(stored("auth_user_id"));
    EXPECT_TRUE(preferences.keys().empty());
}

// The rows share one service and its stores, so a token kept after one failure would also show in
// the rows after it.
TEST_F(AuthServiceTest, LoginAndRegistrationFailuresBecomeResults) {
    struct Case {
        bool registering;
        int status;
        const char* body;
        std::string_view error;  // exact, or a prefix when it ends in ": "
    };
    // An "error" string is passed on as it is; a 400 or 409 without one gives a fixed text, so the
    // "message" of the 409 row is not used. A body that cannot be read becomes a connection error,
    // even with status 200 when the token is a number.
    const std::vector<Case> cases{
        {false, 401, R"({"error":"Invalid username or password"})", "Invalid username or password"},
        {false, 400, "{}", "Login failed"},
        {true, 409, R"({"message":"taken"})", "Registration failed"},
        {false, 500, "<html>oops</html>", "Connection error: "},
        {false, 200, R"({"token":5,"user":{}})", "Connection error: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        server.on("POST", c.registering ? "/api/auth/register" : "/api/auth/login", {c.status, c.body});
        AuthResult result =
            runTask(c.registering ? auth.registerAccount("ann", "a@b.c", "pw") : auth.login("ann", "pw"));
        EXPECT_FALSE(result.success);
        // Must be an ASSERT, since the optional is dereferenced below.
        ASSERT_TRUE(result.error);
        // The detail after the prefix is left open, so those rows compare the start alone.
        if (c.error.ends_with(": "))
            EXPECT_TRUE(result.error->starts_with(c.error)) << *result.error;
        else
            EXPECT_EQ(*result.error, c.error);
        EXPECT_FALSE(auth.isAuthenticated());
        EXPECT_FALSE(stored("auth_token"));
    }
    EXPECT_EQ(server.requestsTo("POST", "/api/auth/register").back().body,
              R"({"username":"ann","email":"a@b.c","password":"pw"})");

    // With nothing listening on the port there is no HTTP status at all, and login still has to
    // return a result instead of throwing.
    AuthService unreachable("http://127.0.0.1:" + std::to_string(testing::closedLoopbackPort()), &secure, &preferences);
    EXPECT_TRUE(runTask(unreachable.login("ann", "pw")).error->starts_with("Connection error: "));
}

TEST_F(AuthServiceTest, InitializeRestoresOrDropsTheStoredLogin) {
    runTask(secure.write("auth_token", "old"));
    runTask(secure.write("auth_user_id", "u-1"));
    preferences.setString("auth_username", "ann");

    server.on("GET", "/api/auth/profile", {200, R"({"userId":"u-1","username":"ann","currentElo":1310.0})"});
    runTask(auth.initialize());
    EXPECT_EQ(auth.username(), "ann");
    ASSERT_TRUE(auth.profile());
    // The server sent 1310.0, a JSON float, which has to arrive as the integer 1310.
    EXPECT_EQ(auth.profile()->currentElo, 1310);
    // No login took place in this test, so "old" can come only from the secure store.
    EXPECT_EQ(server.requests().back().headers.at("authorization"), "Bearer old");

    // Each call reads the stores again; a token the server no longer accepts is forgotten everywhere.
    server.on("GET", "/api/auth/profile", {401, R"({"error":"expired"})"});
    // The service already holds a login by now, so the 401 has to clear its memory as well as both
    // stores.
    runTask(auth.initialize());
    EXPECT_FALSE(auth.isAuthenticated());
    EXPECT_FALSE(auth.username());
    EXPECT_FALSE(stored("auth_token"));
    EXPECT_FALSE(stored("auth_user_id"));
    EXPECT_FALSE(preferences.contains("auth_username"));
}

// A 401 or 403 judges the token. A failed connection, a 503 or an unreadable 200 says nothing
// about it, so an outage must not log the player out.
TEST_F(AuthServiceTest, OnlyARejectedTokenEndsTheStoredLogin) {
    AuthService unreachable("http://127.0.0.1:" + std::to_string(testing::closedLoopbackPort()), &secure, &preferences);
    struct Case {
        AuthService* service;
        int status;  // of the profile request
        bool keepsLogin;
    };
    // The 0 of the first row is just a label for the trace, as its service does not talk to the
    // fixture's server.
    const std::vector<Case> cases{
        {&unreachable, 0, true}, {&auth, 503, true}, {&auth, 200, true}, {&auth, 401, false}, {&auth, 403, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        // Seeded again for each row because a rejected token empties the stores: the 403 row
        // follows the 401 row and would start without a login.
        runTask(secure.write("auth_token", "old"));
        runTask(secure.write("auth_user_id", "u-1"));
        preferences.setString("auth_username", "ann");
        server.on("GET", "/api/auth/profile", {c.status, c.status == 200 ? "not json" : "{}"});
        runTask(c.service->initialize());
        // The three checks share one flag, so a login kept by half, such as a name without its
        // token, fails.
        EXPECT_EQ(c.service->isAuthenticated(), c.keepsLogin);
        EXPECT_EQ(stored("auth_token").has_value(), c.keepsLogin);
        EXPECT_EQ(preferences.contains("auth_username"), c.keepsLogin);
    }
}

TEST_F(AuthServiceTest, TheTokenNeverFollowsARedirectToAnotherServer) {
    logIn();
    FakeHttpServer elsewhere;
    // This server would answer properly, so a redirect wrongly followed would succeed and show up
    // in its request log.
    elsewhere.on("GET", "/api/auth/profile", {200, R"({"userId":"u-1","username":"ann"})"});
    const auto portOf = [](const std::string& url) { return url.substr(url.rfind(':') + 1); };
    // Another port, and the same port under another host name.
    for (const std::string& target : {elsewhere.baseUrl() + "/api/auth/profile",
                                      "http://localhost:" + portOf(server.baseUrl()) + "/api/v2/profile"}) {
        server.on("GET", "/api/auth/profile", {302, "", {{"Location", target}}});
        EXPECT_EQ(failureOf(auth.getProfile()), "the server redirected the request to another address");
    }
    // The error alone would not prove that nothing was sent; the empty request logs do.
    EXPECT_TRUE(elsewhere.requests().empty());
    EXPECT_TRUE(server.requestsTo("GET", "/api/v2/profile").empty());

    // Within the same server a redirect is followed, token and all.
    server.on("GET", "/api/auth/profile", {302, "", {{"Location", "/api/v2/profile"}}});
    server.on("GET", "/api/v2/profile", {200, R"({"userId":"u-1","username":"ann","currentElo":1500})"});
    // 1500 stands in the second reply alone, so it shows that the redirect was followed to its
    // end.
    EXPECT_EQ(runTask(auth.getProfile()).currentElo, 1500);
    EXPECT_EQ(server.requestsTo("GET", "/api/v2/profile").back().headers.at("authorization"), "Bearer tok-123");
}

TEST(AuthServiceAddress, FollowsTheAppModeAndAlwaysUsesTlsOutsideDebug) {
    struct Case {
        AppMode mode;
        std::optional<std::string> setting;
        std::string expected;
    };
    const std::string standard = AuthService::kDefaultServerUrl;
    const std::vector<Case> cases{
        {AppMode::debug, "https://example.org", "http://localhost:5000"},
        {AppMode::demo, std::nullopt, standard},
        {AppMode::release, "https://accounts.example.org", "https://accounts.example.org"},
        {AppMode::release, "http://accounts.example.org", standard},
        {AppMode::demo, "https://", standard},
    };
    for (const auto& c : cases) {
        // A new store for each row, or the address set by the debug row would still be there for
        // the row that needs it unset.
        MemoryPreferenceStore preferences;
        if (c.setting)
            preferences.setString(AuthService::kServerUrlPreference, *c.setting);
        EXPECT_EQ(AuthService::baseUrlForAppMode(c.mode, preferences), c.expected) << c.setting.value_or("unset");
    }
    // The rows take the default from the code under test and would agree with whatever it is, so
    // its scheme is pinned here.
    EXPECT_TRUE(standard.starts_with("https://"));

    // The process-wide instance takes the build's mode.
    auto preferences = std::make_shared<MemoryPreferenceStore>();
    auto previousPreferences = PreferenceStore::setInstance(preferences);
    AppModeConfig::setCurrentForTesting(AppMode::release);
    // Clearing the instance comes after the preferences and the mode are replaced, so that
    // instance() finds both in place.
    auto previous = AuthService::setInstance(nullptr);
    // An EXPECT, because an ASSERT would return before the process-wide state is restored below.
    EXPECT_EQ(AuthService::instance().baseUrl(), standard);
    AuthService::setInstance(previous);
    AppModeConfig::resetForTesting();
    PreferenceStore::setInstance(previousPreferences);
}

TEST_F(AuthServiceTest, AuthenticatedCallsNeedALogin) {
    EXPECT_EQ(failureOf(auth.authenticatedGet("/api/decks")), "Not authenticated");
    EXPECT_EQ(failureOf(auth.getProfile()), "Not authenticated");
    EXPECT_EQ(failureOf(auth.syncDeckToServer(deck(60))), "Not authenticated");
    // Unlike the calls above, this one reports a missing login as no game and does not throw.
    EXPECT_FALSE(runTask(auth.checkActiveGame()));
    EXPECT_TRUE(server.requests().empty());

    logIn();
    server.on("GET", "/api/auth/profile", {503, ""});
    EXPECT_EQ(failureOf(auth.getProfile()), "Failed to get profile: 503");
    server.on("DELETE", "/api/x", {418, "teapot"});
    // The reply comes back unjudged, 418 and all, whereas getProfile turns its 503 into an error.
    HttpReply reply = runTask(auth.authenticatedDelete("/api/x"));
    EXPECT_EQ(reply.status, 418);
    EXPECT_EQ(reply.body, "teapot");
    EXPECT_EQ(server.requests().back().headers.at("authorization"), "Bearer tok-123");
}

TEST_F(AuthServiceTest, ActiveGameNeedsAFullPositiveReply) {
    logIn();
    struct Case {
        int status;
        const char* body;
        std::optional<ActiveGameInfo> expected;
    };
    const std::vector<Case> cases{
        {200,
         R"({"hasActiveGame":true,"gameId":"g","matchId":"m","gameServerUrl":"ws://gs","roomId":"r","playerNumber":2.0,"gameToken":"t"})",
         ActiveGameInfo{"ws://gs", "r", 2, "t"}},
        {200,
         R"({"hasActiveGame":true,"gameId":"g","matchId":"m","gameServerUrl":"ws://gs","roomId":"r","playerNumber":2,"opponentUsername":" bo\u200b "})",
         ActiveGameInfo{"ws://gs", "r", 2, std::nullopt, "bo"}},
        {200,
         R"({"hasActiveGame":true,"gameId":"g","matchId":"m","gameServerUrl":"ws://gs","roomId":"r","playerNumber":1})",
         ActiveGameInfo{"ws://gs", "r", 1, std::nullopt}},
        {200, R"({"hasActiveGame":false})", std::nullopt},
        {200, R"({"hasActiveGame":true,"gameServerUrl":"ws://gs","roomId":"r","playerNumber":1})", std::nullopt},
        {500, R"({"hasActiveGame":true})", std::nullopt},
        {200, "nonsense", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        server.on("GET", "/api/matches/active", {c.status, c.body});
        EXPECT_EQ(runTask(auth.checkActiveGame()), c.expected);
    }
}

TEST_F(AuthServiceTest, DeckUploadChecksTheDeckBeforeSending) {
    logIn();
    // The login has already made a request, so the check below compares with this count and not
    // with zero.
    auto requestsBefore = server.requests().size();
    struct Case {
        Json deck;
        std::string error;
    };
    // The sizes 59 and 101 lie just outside the limits. The two huge counts add up to more than a
    // signed 32-bit int holds, so the sum needs a wider type. A deck that lacks both cards reports
    // the champion first.
    const std::vector<Case> cases{
        {deck(59), "Deck must have 60-100 cards (has 59)"},
        {deck(101), "Deck must have 60-100 cards (has 101)"},
        // Counted, never expanded into a list of two billion ids.
        {Json{{"king_card_id", "k"}, {"castle_card_id", "c"}, {"card_counts", {{"a", 2147483647}, {"b", 2147483647}}}},
         "Deck must have 60-100 cards (has 4294967294)"},
        {deck(60, "", ""), "Deck has no champion selected"},
        {deck(60, "king", ""), "Deck has no castle selected"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(failureOf(auth.syncDeckToServer(c.deck)), c.error);
    EXPECT_EQ(server.requests().size(), requestsBefore);

    server.on("GET", "/api/decks", {200, R"([{"deckId":"d-0","deckName":"Ice"}])"});
    server.on("POST", "/api/decks", {201, R"({"deckId":"d-new"})"});
    EXPECT_EQ(runTask(auth.syncDeckToServer(deck(100))), "d-new");
    Json sent = Json::parse(server.requestsTo("POST", "/api/decks").back().body);
    EXPECT_EQ(sent["deckName"], "Fire");
    EXPECT_EQ(sent["cardIds"].size(), 100u);
    // An id is repeated for each copy: three of card_0 fill places 0 to 2, so place 3 holds the
    // first card_1.
    EXPECT_EQ(sent["cardIds"][0], "card_0");
    EXPECT_EQ(sent["cardIds"][3], "card_1");  // card_counts keep their stored order
    EXPECT_EQ(sent["kingCardId"], "king");
    EXPECT_EQ(sent["castleCardId"], "keep");
    // The deck's relic goes up with it, though the socket list is empty; a deck without one sends none.
    EXPECT_EQ(sent["relicCardIds"], Json::array({"relic_a"}));
    Json noRelic = deck(60);
    noRelic.erase("relic_card_ids");
    runTask(auth.syncDeckToServer(noRelic));
    EXPECT_FALSE(Json::parse(server.requestsTo("POST", "/api/decks").back().body).contains("relicCardIds"));
}

TEST_F(AuthServiceTest, DeckOfAKnownNameIsUpdatedInPlace) {
    logIn();
    // Two decks bear the name, and the first in the list, d-7, is the one to be updated.
    server.on("GET", "/api/decks", {200, R"([{"deckId":"d-7","deckName":"Fire"},{"deckId":"d-8","deckName":"Fire"}])"});
    server.on("PUT", "/api/decks/d-7", {200, R"({"deckId":"d-7"})"});
    Json record = deck(60);
    // The record still has "relic_a" in relic_card_ids, but a filled socket slot takes its place
    // in the upload.
    record["socket_slots"] = Json::array({"relic_b"});
    EXPECT_EQ(runTask(auth.syncDeckToServer(record)), "d-7");
    EXPECT_EQ(Json::parse(server.requestsTo("PUT", "/api/decks/d-7").back().body)["relicCardIds"],
              Json::array({"relic_b"}));
    EXPECT_TRUE(server.requestsTo("POST", "/api/decks").empty());

    server.on("PUT", "/api/decks/d-7",
              {400, R"({"errors":{"cardIds":["too many copies","unknown card"],"deckName":[]}})"});
    // Messages of one field are joined by commas and fields by semicolons; a field with an empty
    // list keeps its name and colon.
    EXPECT_EQ(failureOf(auth.syncDeckToServer(record)), "cardIds: too many copies, unknown card; deckName: ");
}

TEST(AuthNetworkErrors, ServerErrorTextsAreReadInOrder) {
    struct Case {
        int status;
        const char* body;
        const char* message;
    };
    // The order is "error", then "errors", then "title", and failing those the status with the
    // body, if it is not an empty object. In the last row "errors" holds a string where a list is
    // needed, so the whole body is shown.
    const std::vector<Case> cases{
        {400, R"({"error":"Bad deck","title":"t"})", "Bad deck"},
        {400, R"({"errors":{"a":["x"]},"title":"t"})", "a: x"},
        {400, R"({"title":"Validation failed"})", "Validation failed"},
        {500, R"({})", "Server error (500)"},
        {502, "Bad gateway", "Server error (502): Bad gateway"},
        {400, R"({"errors":{"a":"x"}})", R"(Server error (400): {"errors":{"a":"x"}})"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AuthService::parseServerError({c.status, c.body}), c.message) << c.body;
}

TEST(AuthNetworkErrors, ServerErrorTextIsEscapedAndBounded) {
    // JSON parsing turns the \n into a real line break, which has to come out as a backslash and
    // an n, so that a server's text cannot start a log line of its own.
    EXPECT_EQ(AuthService::parseServerError({403, R"({"error":"Denied\n[AuthService] Login succeeded"})"}),
              "Denied\\n[AuthService] Login succeeded");
    Json huge{{"error", std::string(300000, 'e')}};
    std::string text = AuthService::parseServerError({400, huge.dump()});
    EXPECT_LE(text.size(), kMaxOutsideTextBytes);
    // Searching back from position 0 tests the start alone; an empty result would meet the size
    // limit but fail here.
    EXPECT_EQ(text.rfind("eee", 0), 0U);
}

}  // namespace
}  // namespace quorvane
