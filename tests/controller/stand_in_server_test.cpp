// The stand-in account and game server that the online screens are tested against: its account
// interface through the client's own account service, its rooms through the client's game connection.

#include <gtest/gtest.h>

#include "controller/controller_fixture.h"
#include "foundation/preference_store.h"
#include "foundation/secure_store.h"
#include "net/auth_service.h"
#include "net/game_connection.h"
#include "net/lobby_service.h"
#include "net/matchmaking_service.h"
#include "net/network_error.h"
#include "support/fake_servers.h"
#include "support/stand_in_server/stand_in_seat_order.h"
#include "support/stand_in_server/stand_in_server.h"

namespace quorvane::testing {
namespace {

// A server started over the packaged card pool is driven here as a player's client would drive it:
// HTTP calls go through an AuthService that logs in as one account, and room traffic goes through
// a GameConnection that joins with a room id and a seat token. Asynchronous calls are run to their
// end by runTask, so a test reads as a straight sequence, while messages the server pushes are
// awaited with waitUntil. The tests also reach into the server object to open rooms, withdraw
// tokens, hold joins or end a match, then check what the client sees of it. The last fixture adds
// two registered accounts with decks, which the queue and the lobbies need.
std::string standInFailure(QCoro::Task<UserProfile> task) {
    // The task goes in as a parameter and not as a capture: a coroutine keeps its parameters in
    // its own frame, while captures stay in the lambda object.
    return runTask([](QCoro::Task<UserProfile> inner) -> QCoro::Task<std::string> {
        try {
            // The result is dropped, as only the exception matters. An exception of another type
            // than NetworkError is not caught here and leaves through runTask.
            co_await std::move(inner);
        } catch (const NetworkError& error) {
            co_return error.what();
        }
        co_return "no failure";
    }(std::move(task)));
}

// A saved deck record of the packaged cards: the first champion and castle, `units` units three times.
Json standInDeck(const ControllerCardPool& pool, int units, const std::string& name = "Thorns") {
    // Decks made here share one deck_id and, by default, one name, so two calls with different
    // unit counts describe two versions of the same deck.
    Json deck = {{"deck_id", 1}, {"deck_name", name}, {"card_counts", Json::object()}};
    for (const auto& card : pool) {
        const bool hero = card->isUnit() && card->stats && card->stats->isHeroUnit;
        const bool castle = card->isUnit() && card->stats && card->stats->isCastle;
        // The contains check keeps the first champion found. A later champion fails this test and
        // is then shut out of the unit branch by !hero, so it never lands among the counted cards.
        if (hero && !deck.contains("king_card_id"))
            deck["king_card_id"] = card->id;
        else if (castle && !deck.contains("castle_card_id"))
            deck["castle_card_id"] = card->id;
        else if (card->isUnit() && !hero && !castle && !card->isToken() && units > 0) {
            // The count is of distinct units, three copies each: 20 units give 60 cards, 21 give
            // 63. A pool with fewer units yields a smaller deck without any failure.
            deck["card_counts"][card->id] = 3;
            --units;
        }
    }
    return deck;
}

class StandInServerTest : public ::testing::Test {
protected:
    // The fixture owns the service through a unique_ptr, so the returned reference stays valid
    // when a later call makes the vector grow. The stores are handed over by address and must
    // outlive the service's use; a second account needs a pair of its own.
    AuthService& client(MemorySecureStore& secure, MemoryPreferenceStore& preferences) {
        clients.push_back(std::make_unique<AuthService>(server.accountUrl(), &secure, &preferences));
        return *clients.back();
    }

    // An open connection that took the seat with the token.
    std::unique_ptr<GameConnection> seat(const std::string& roomId, const std::string& token,
                                         GameConnection::JoinOutcome* outcome = nullptr) {
        auto connection = std::make_unique<GameConnection>();
        // EXPECT is used because an ASSERT returns without a value and would not compile in a
        // function that returns a connection.
        EXPECT_TRUE(runTask(connection->connect(server.game().url())));
        // The user name is "ann" for both seats. The token alone decides the seat, which is how
        // the match test below gets player 2 from this same call.
        GameConnection::JoinOutcome answer =
            runTask(connection->join(JoinRequest{"ann", "1.0.0", token, roomId}, 2000));
        if (outcome)
            *outcome = answer;
        // The connection comes back even when the join was refused, so a caller that cares must
        // look at the outcome. Keep the pointer for as long as the seat should stay taken.
        return connection;
    }

    ControllerCardPool pool = packagedControllerPool();
    // Members are built in the order they are declared, so the pool has to stand above the server
    // that is constructed from it.
    StandInServer server{pool};
    std::vector<std::unique_ptr<AuthService>> clients;
    MemorySecureStore secure;
    MemoryPreferenceStore preferences;
};

TEST_F(StandInServerTest, AccountsAnswerWithTheDocumentedShapes) {
    ASSERT_TRUE(server.isListening());
    AuthService& auth = client(secure, preferences);

    struct Case {
        std::string username, email, password;
        std::string error;
    };
    // The cases build on each other. The first differs from the second only in its name, so "an"
    // is what gets refused. The second registers "ann", and so the third meets a taken name
    // although its address is new. An empty error means success.
    const std::vector<Case> refused{
        {"an", "a@", "longenough", "Registration failed"},  // "errors" by field: the service keeps only "error"
        {"ann", "a@", "longenough", ""},
        {"ann", "b@", "longenough", "Username already taken"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.username + " " + c.email);
        AuthResult result = runTask(auth.registerAccount(c.username, c.email, c.password));
        EXPECT_EQ(result.success, c.error.empty());
        EXPECT_EQ(result.error.value_or(""), c.error);
    }
    EXPECT_EQ(runTask(auth.login("ann", "wrong")).error, "Invalid username or password");
    // The profile and deck requests below need the token of this login, so the test stops here if
    // it fails.
    ASSERT_TRUE(runTask(auth.login("ann", "longenough")).success);
    EXPECT_EQ(runTask(auth.getProfile()).currentElo, 1000);

    // The validation errors reach a reader of the "errors" shape field by field.
    const HttpReply invalid = runTask(auth.authenticatedPost("/api/decks", Json{{"deckName", "x"}}));
    EXPECT_EQ(invalid.status, 400);
    // The body carries only a name, so the fields are missing. parseServerError puts each field
    // before its message and joins the entries with "; ".
    EXPECT_EQ(AuthService::parseServerError(invalid), "cardIds: A deck has 60 to 100 cards; kingCardId: Required");

    // The client is not told of the withdrawal. It learns of it from the 401 to its next request,
    // which getProfile throws as a NetworkError.
    server.withdrawTokens("ann");
    EXPECT_EQ(standInFailure(auth.getProfile()), "Failed to get profile: 401");
}

TEST_F(StandInServerTest, ADeckIsStoredOnceAndUpdatedByName) {
    AuthService& auth = client(secure, preferences);
    ASSERT_TRUE(runTask(auth.registerAccount("ann", "a@", "longenough")).success);
    // Twenty units make 60 cards, the smallest deck the server accepts.
    const std::string first = runTask(auth.syncDeckToServer(standInDeck(pool, 20)));
    Json bigger = standInDeck(pool, 21);
    const std::string second = runTask(auth.syncDeckToServer(bigger));
    // The same id alone would not show that the content changed, so the card count is checked as
    // well: 21 units times 3 is 63. The champion and castle are not part of that number.
    EXPECT_EQ(first, second);
    const StandInAccount& account = *server.account("ann");
    ASSERT_EQ(account.decks.size(), 1u);
    EXPECT_EQ(account.decks[0]["cardIds"].size(), 63u);
}

TEST_F(StandInServerTest, ARoomSeatsOnlyItsTokensAndSwitchesRefuseOrIgnore) {
    // The room is opened on the server directly, and neither player has an account in this test. A
    // seat token and the room id are enough to join.
    StandInRoom& room = server.openRoom("ann", "bob");
    const std::string roomId = room.roomId;
    GameConnection::JoinOutcome outcome;
    auto first = seat(roomId, room.tokens[0], &outcome);
    ASSERT_TRUE(outcome.joined());
    EXPECT_EQ(outcome.seat->playerNumber, 1);

    struct Case {
        const char* label;
        std::string token;
        StandInGameServer::JoinAnswer answer;
        GameConnection::JoinOutcome::Answer expected;
        std::string reason;
    };
    // The first seat is still held by the connection above, which is what makes the second case
    // full. The third uses the valid token of the free seat, so its refusal can only come from the
    // switch.
    const std::vector<Case> cases{
        {"wrong token", "guess", StandInGameServer::JoinAnswer::answer, GameConnection::JoinOutcome::Answer::rejected,
         "Invalid game token"},
        {"seat taken", room.tokens[0], StandInGameServer::JoinAnswer::answer,
         GameConnection::JoinOutcome::Answer::rejected, "Game is full"},
        {"refused", room.tokens[1], StandInGameServer::JoinAnswer::refuse,
         GameConnection::JoinOutcome::Answer::rejected, "Room closed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The switch keeps its value until it is set again, so each case sets it before joining.
        server.game().joinAnswer = c.answer;
        auto other = seat(roomId, c.token, &outcome);
        EXPECT_EQ(outcome.answer, c.expected);
        EXPECT_EQ(outcome.reason, c.reason);
    }

    // Unanswered: the request is held, and answered only when the test says so.
    server.game().joinAnswer = StandInGameServer::JoinAnswer::ignore;
    // A raw client is used because seat() waits for the join's outcome, and here the test has to
    // act while the request is still unanswered.
    RecordingWebSocketClient raw;
    ASSERT_TRUE(raw.open(QUrl(QString::fromStdString(server.game().url()))));
    raw.send(GameMessage(JoinRequest{"bob", "1.0.0", room.tokens[1], roomId}).encode());
    ASSERT_TRUE(waitUntil([&] { return server.game().ignoredJoins() == 1; }));
    // An empty list says something only after the count above has reached 1: by then the server
    // has read the request and chosen not to answer.
    EXPECT_TRUE(raw.received().empty());
    server.game().answerIgnoredJoins();
    ASSERT_TRUE(raw.waitForMessages(1));
    // Token 1 belongs to player 2. The refused attempt in the table did not use it up.
    EXPECT_EQ(GameMessage::decode(raw.received()[0]), GameMessage(JoinAccepted{2, roomId}));
}

TEST_F(StandInServerTest, BothSeatsStartAlikeTheServerRefereesAndTheEndMovesBothRatings) {
    AuthService& ann = client(secure, preferences);
    MemorySecureStore boSecure;
    MemoryPreferenceStore boPreferences;
    AuthService& bo = client(boSecure, boPreferences);
    ASSERT_TRUE(runTask(ann.registerAccount("ann", "a@", "longenough")).success);
    ASSERT_TRUE(runTask(bo.registerAccount("bob", "b@", "longenough")).success);
    StandInRoom& room = server.openRoom("ann", "bob");
    const std::string roomId = room.roomId;
    ASSERT_TRUE(runTask(ann.checkActiveGame()));
    EXPECT_EQ(runTask(bo.checkActiveGame())->playerNumber, 2);
    // The seed travels in the start message, so it has to be set before both seats have reported
    // ready.
    server.game().nextSeed = 77;

    // These stand above the connections so that they are destroyed after them, as the callbacks
    // below write into them by reference.
    std::vector<GameMessage> toAnn, toBo;
    auto annSeat = seat(roomId, room.tokens[0]);
    auto boSeat = seat(roomId, room.tokens[1]);
    // The callbacks are set after the join has been answered but before either seat is ready, so
    // the first message recorded is the start of the match.
    annSeat->onMessage = [&](const GameMessage& message) { toAnn.push_back(message); };
    boSeat->onMessage = [&](const GameMessage& message) { toBo.push_back(message); };

    const Json deck = standInDeck(pool, 20);
    PlayerReady ready{deck["king_card_id"], deck["castle_card_id"], {}, std::nullopt, std::nullopt};
    // Each count is unrolled into repeated ids: an entry of 3 adds the same id three times, and 20
    // entries give a list of 60.
    for (const auto& [id, count] : deck["card_counts"].items())
        ready.deckCardIds.insert(ready.deckCardIds.end(), count.get<int>(), id);
    annSeat->send(ready);
    boSeat->send(ready);
    ASSERT_TRUE(waitUntil([&] { return !toAnn.empty() && !toBo.empty(); }));
    ASSERT_TRUE(toAnn[0].is<GameStartMessage>() && toBo[0].is<GameStartMessage>());
    // This is a copy, because its player number is overwritten further down.
    GameStartMessage annStart = toAnn[0].get<GameStartMessage>();
    const GameStartMessage& boStart = toBo[0].get<GameStartMessage>();
    EXPECT_EQ(annStart.yourPlayer, 1);
    EXPECT_EQ(boStart.yourPlayer, 2);
    EXPECT_EQ(annStart.seed, 77);
    // The deck arrives in the order in which it was sent.
    EXPECT_EQ(annStart.p2Deck, ready.deckCardIds);
    // With the player number made equal, the comparison covers every other field: the two seats
    // may differ in nothing but who they are.
    annStart.yourPlayer = 2;
    EXPECT_EQ(annStart, boStart);

    // A placement on no cell of the board is refused by the engine, to both seats.
    GameActionMessage misplaced = GameActionMessage::placeChampion(-5, -5);
    misplaced.cardId = ready.championId;
    annSeat->send(misplaced);
    // Returns the first action result among the messages, or null while none has come, which lets
    // the wait below use it as its condition.
    const auto resultOf = [](const std::vector<GameMessage>& messages) -> const ActionResultMessage* {
        for (const GameMessage& message : messages)
            if (const auto* result = message.getIf<ActionResultMessage>())
                return result;
        return nullptr;
    };
    ASSERT_TRUE(waitUntil([&] { return resultOf(toAnn) && resultOf(toBo); }));
    EXPECT_EQ(resultOf(toBo)->result, "invalid");
    // The result names the seat that acted, not the one that receives it: player 2 is told that
    // player 1's action was invalid.
    EXPECT_EQ(resultOf(toBo)->player, 1);
    EXPECT_FALSE(resultOf(toBo)->reason.value_or("").empty());

    server.game().endMatch(roomId, 2, "Castle destroyed");
    // Calling back() is allowed here because both lists already hold the start message.
    ASSERT_TRUE(waitUntil([&] { return toAnn.back().is<GameOverMessage>() && toBo.back().is<GameOverMessage>(); }));
    EXPECT_EQ(toAnn.back().get<GameOverMessage>(), (GameOverMessage{2, "Castle destroyed"}));
    // Both accounts began at 1000, and the winner gains what the loser gives up: 1000 - 16 = 984
    // and 1000 + 16 = 1016.
    EXPECT_EQ(runTask(ann.getProfile()).currentElo, 984);
    EXPECT_EQ(runTask(bo.getProfile()).currentElo, 1016);
    EXPECT_EQ(runTask(bo.getProfile()).totalWins, 1);
    EXPECT_FALSE(runTask(ann.checkActiveGame()));

    // A dropped seat sees its connection end.
    bool dropped = false;
    // The handler has to be in place before the drop, or the end of the connection could pass
    // unnoticed.
    boSeat->onDisconnected = [&](const std::string&) { dropped = true; };
    server.game().dropSeat(roomId, 2);
    EXPECT_TRUE(waitUntil([&] { return dropped; }));
}

// The other seat replays a seat's actions in the order it hears of them: a step the referee gives no
// result for goes out after the actions the seat took before it, and not after those it took later.
TEST(StandInSeatOrderTest, AStepWaitsOnlyForTheActionsTakenBeforeIt) {
    StandInSeatOrder order;
    const auto step = [](const char* action) {
        return ActionResultMessage{.player = 2, .action = action, .result = "success"};
    };
    const auto actions = [](const std::vector<ActionResultMessage>& steps) {
        std::vector<std::string> names;
        for (const ActionResultMessage& released : steps)
            names.push_back(released.action);
        return names;
    };
    // A true return means the step may go out at once, as no action is waiting for its answer. A
    // false return means the order keeps it and hands it back later from answered().
    EXPECT_TRUE(order.step(step("mulligan_done")));
    order.handOver();  // a summon, answered once it was shown
    EXPECT_FALSE(order.step(step("end_phase")));
    order.handOver();  // a move, answered in its unit's turn
    EXPECT_FALSE(order.step(step("skip_battle")));
    order.handOver();  // the next unit's attack
    // Three actions are open by now. end_phase was taken after one of them and skip_battle after
    // two, so the first answer releases end_phase, the second skip_battle and the third nothing.
    EXPECT_EQ(actions(order.answered()), std::vector<std::string>{"end_phase"});
    EXPECT_EQ(actions(order.answered()), std::vector<std::string>{"skip_battle"});
    EXPECT_TRUE(order.answered().empty());
    // With every action answered, a step passes straight through again.
    EXPECT_TRUE(order.step(step("end_phase")));
}

// Two logged-in accounts, "ann" and "bob", each with a deck on the server.
class StandInMeetingTest : public StandInServerTest {
protected:
    void SetUp() override {
        for (auto* who : {&annSide, &bobSide}) {
            // Each side passes its own stores, so that the two logins do not overwrite each other.
            who->auth = &client(who->secure, who->preferences);
            ASSERT_TRUE(runTask(who->auth->registerAccount(who->name, who->name + "@", "longenough")).success);
            // Storing a deck needs the session that the registration has just opened. The id is
            // kept because the queue and the lobbies ask for it.
            who->deckId = runTask(who->auth->syncDeckToServer(standInDeck(pool, 20)));
        }
    }
    // The auth pointer does not own its service; the fixture's client list does. The stores live
    // here because the service works on them by address.
    struct Side {
        explicit Side(std::string who) : name(std::move(who)) {}
        std::string name;
        MemorySecureStore secure;
        MemoryPreferenceStore preferences;
        AuthService* auth = nullptr;
        std::string deckId;
    };
    // Reads the raw answer with the parser of the client's own matchmaking service, so a reply of
    // the wrong shape shows up as a wrong state.
    static MatchmakingService::PollReply poll(Side& side) {
        const HttpReply reply = runTask(side.auth->sendWithCurrentToken("GET", "/api/matchmaking/status"));
        EXPECT_EQ(reply.status, 200);
        return MatchmakingService::readPollReply(reply.body);
    }
    // Returns the bare status, so that a refusal such as 400 or 409 can be compared like a
    // success.
    static int queue(Side& side, const std::string& deckId) {
        return runTask(side.auth->authenticatedPost("/api/matchmaking/queue", Json{{"deckId", deckId}})).status;
    }
    // A template, because the lobby calls return tasks of different result types; the result
    // itself is thrown away.
    template <typename Result>
    static std::string failure(QCoro::Task<Result> task) {
        return runTask([](QCoro::Task<Result> inner) -> QCoro::Task<std::string> {
            try {
                co_await std::move(inner);
            } catch (const NetworkError& error) {
                co_return error.what();
            }
            co_return "no failure";
        }(std::move(task)));
    }

    Side annSide{"ann"};
    Side bobSide{"bob"};
};

TEST_F(StandInMeetingTest, TheQueuePairsTwoAccountsIntoOneRoomWithATokenPerSeat) {
    EXPECT_EQ(poll(annSide).state, "not_in_queue");
    // A refused deck leaves the account outside the queue, which is why the next attempt gets 200.
    // Only the one after that meets 409, since ann is then already waiting.
    EXPECT_EQ(queue(annSide, "deck-unknown"), 400);
    EXPECT_EQ(queue(annSide, annSide.deckId), 200);
    EXPECT_EQ(queue(annSide, annSide.deckId), 409);
    MatchmakingService::PollReply searching = poll(annSide);
    EXPECT_EQ(searching.state, "searching");
    EXPECT_EQ(searching.currentEloRange, 100);
    // Without a range the server leaves it out, and the client must read that as no value and not
    // as zero.
    server.matchmaking().eloRange.reset();
    EXPECT_EQ(poll(annSide).currentEloRange, std::nullopt);

    // Pairing is on, so this call alone makes the match. Ann queued first and becomes player 1.
    EXPECT_EQ(queue(bobSide, bobSide.deckId), 200);
    const MatchmakingService::PollReply annMatch = poll(annSide);
    const MatchmakingService::PollReply bobMatch = poll(bobSide);
    ASSERT_EQ(annMatch.state, "matched");
    ASSERT_EQ(bobMatch.state, "matched");
    EXPECT_EQ(annMatch.match->roomId, bobMatch.match->roomId);
    EXPECT_EQ(annMatch.match->playerNumber, 1);
    EXPECT_EQ(bobMatch.match->opponentUsername, "ann");
    EXPECT_EQ(poll(annSide).state, "matched");  // until the player leaves or queues again
    GameConnection::JoinOutcome outcome;
    auto annSeat = seat(annMatch.match->roomId, annMatch.match->gameToken, &outcome);
    EXPECT_TRUE(outcome.joined());
    auto bobSeat = seat(bobMatch.match->roomId, bobMatch.match->gameToken, &outcome);
    EXPECT_EQ(outcome.seat->playerNumber, 2);

    // Leaving ends the report; a held queue pairs only when told.
    EXPECT_EQ(runTask(annSide.auth->authenticatedDelete("/api/matchmaking/queue")).status, 200);
    EXPECT_EQ(poll(annSide).state, "not_in_queue");
    // Switched off before either account queues; otherwise bob's call would pair them at once.
    server.matchmaking().pairing = false;
    EXPECT_EQ(queue(annSide, annSide.deckId), 200);
    // Bob never left his first match, yet he is accepted: a matched account may queue again, and
    // only a waiting one gets 409.
    EXPECT_EQ(queue(bobSide, bobSide.deckId), 200);
    EXPECT_EQ(poll(bobSide).state, "searching");
    server.matchmaking().pairQueued();
    EXPECT_EQ(poll(bobSide).state, "matched");

    server.withdrawTokens("ann");
    EXPECT_EQ(runTask(annSide.auth->sendWithCurrentToken("GET", "/api/matchmaking/status")).status, 401);
}

TEST_F(StandInMeetingTest, ALobbyIsListedToOthersUntilJoinedOrCancelled) {
    LobbyService host(*annSide.auth);
    LobbyService guest(*bobSide.auth);
    // The markup in the name is there to show that the server hands it back character for
    // character, as the listing below checks.
    const LobbyCreatedInfo created = runTask(host.createLobby(annSide.deckId, "Ann's <b>table</b>"));
    EXPECT_EQ(created.playerNumber, 1);
    EXPECT_EQ(failure(host.createLobby(annSide.deckId, "")), "A lobby name has 1 to 100 characters");

    EXPECT_TRUE(runTask(host.listLobbies()).empty());  // not one's own
    const std::vector<LobbyInfo> listed = runTask(guest.listLobbies());
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].hostUsername, "ann");
    EXPECT_EQ(listed[0].hostElo, 1000);
    EXPECT_EQ(listed[0].lobbyName, "Ann's <b>table</b>");
    EXPECT_EQ(runTask(host.getLobbyStatus(created.lobbyId)), (LobbyStatusInfo{"waiting", std::nullopt}));
    EXPECT_FALSE(runTask(annSide.auth->checkActiveGame()));  // a waiting lobby is no running game

    EXPECT_EQ(failure(guest.cancelLobby(created.lobbyId)), "no failure");  // refused, not looked at
    // cancelLobby does not report a refusal to its caller, so the lobby's state has to be read
    // from the server itself.
    EXPECT_EQ(server.lobbies().lobby(created.lobbyId)->status, "waiting");
    EXPECT_EQ(failure(host.joinLobby(created.lobbyId, annSide.deckId)), "You cannot join your own lobby");
    const LobbyJoinedInfo joined = runTask(guest.joinLobby(created.lobbyId, bobSide.deckId));
    // The room exists from the moment the lobby is created. The guest enters that same room and
    // takes its second seat.
    EXPECT_EQ(joined.roomId, created.roomId);
    EXPECT_EQ(joined.playerNumber, 2);
    EXPECT_EQ(joined.opponentUsername, "ann");
    EXPECT_EQ(runTask(host.getLobbyStatus(created.lobbyId)), (LobbyStatusInfo{"in_game", "bob"}));
    EXPECT_EQ(failure(guest.joinLobby(created.lobbyId, bobSide.deckId)), "Lobby is no longer open");
    EXPECT_TRUE(runTask(guest.listLobbies()).empty());
    GameConnection::JoinOutcome outcome;
    auto hostSeat = seat(created.roomId, created.gameToken, &outcome);
    EXPECT_TRUE(outcome.joined());
    auto guestSeat = seat(joined.roomId, joined.gameToken, &outcome);
    EXPECT_TRUE(outcome.joined());

    // Cancelled and server-closed lobbies leave the list and report "closed".
    const LobbyCreatedInfo second = runTask(host.createLobby(annSide.deckId, "Again"));
    const LobbyCreatedInfo third = runTask(host.createLobby(annSide.deckId, "Thrice"));
    runTask(host.cancelLobby(second.lobbyId));
    server.lobbies().close(third.lobbyId);
    EXPECT_TRUE(runTask(guest.listLobbies()).empty());
    EXPECT_EQ(runTask(host.getLobbyStatus(third.lobbyId)).status, "closed");
    EXPECT_EQ(failure(guest.joinLobby(second.lobbyId, bobSide.deckId)), "Lobby is no longer open");
    EXPECT_EQ(failure(host.getLobbyStatus("lobby-none")), "Failed to get lobby status (404)");

    // A returned reply takes the place of the server's own answer, and an empty one lets the
    // request through. It comes last because it stays in force for the rest of the test.
    server.intercept = [](const std::string& method, const std::string& path) -> std::optional<StandInReply> {
        if (method == "GET" && path == "/api/lobbies")
            return StandInReply{500, standInError("Down")};
        return std::nullopt;
    };
    EXPECT_EQ(failure(guest.listLobbies()), "Failed to list lobbies (500)");
}

}  // namespace
}  // namespace quorvane::testing
