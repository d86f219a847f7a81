#include "support/stand_in_server/stand_in_server.h"

#include <QHttpServerResponder>
#include <QTcpSocket>

#include <nlohmann/json.hpp>

namespace quorvane::testing {

namespace {

// Any other method becomes "OTHER", which equals none of the names the routes compare with.
std::string standInMethod(QHttpServerRequest::Method method) {
    switch (method) {
        case QHttpServerRequest::Method::Get:
            return "GET";
        case QHttpServerRequest::Method::Post:
            return "POST";
        case QHttpServerRequest::Method::Put:
            return "PUT";
        case QHttpServerRequest::Method::Delete:
            return "DELETE";
        default:
            return "OTHER";
    }
}

}  // namespace

StandInServer::StandInServer(std::vector<std::shared_ptr<const CardModel>> pool, quint16 accountPort, quint16 gamePort)
    : game_(std::move(pool), gamePort) {
    // Keeps the port that listen reports rather than the one asked for, so accountUrl names the
    // port in use.
    port_ = listen(QHostAddress::LocalHost, accountPort);
    game_.onMatchEnded = [this](const StandInRoom& room, int winner) { recordResult(room, winner); };
}

StandInServer::~StandInServer() = default;

std::string StandInServer::accountUrl() const {
    return "http://127.0.0.1:" + std::to_string(port_);
}

// Returns a token that is valid at once, without a login. For an existing name the id, email and
// password are replaced, while decks and rating stay. One counter numbers users, tokens and decks,
// so the two ids made here differ by one.
std::string StandInServer::addAccount(const std::string& username, const std::string& password) {
    StandInAccount& account = accounts_[username];
    account.userId = "user-" + std::to_string(nextId_++);
    account.username = username;
    account.email = username + "@example.test";
    account.password = password;
    std::string token = "token-" + std::to_string(nextId_++);
    tokens_[token] = username;
    return token;
}

// Null for an unknown name; callers test for that.
StandInAccount* StandInServer::account(const std::string& username) {
    auto it = accounts_.find(username);
    return it == accounts_.end() ? nullptr : &it->second;
}

// The account itself stays: its next request gets 401, and a new login gives it a fresh token.
void StandInServer::withdrawTokens(const std::string& username) {
    std::erase_if(tokens_, [&](const auto& entry) { return entry.second == username; });
}

StandInRoom& StandInServer::openRoom(const std::string& player1, const std::string& player2) {
    return game_.addRoom(player1, player2);
}

Json StandInServer::profileOf(const StandInAccount& account) {
    return Json{{"userId", account.userId},     {"username", account.username},
                {"email", account.email},       {"currentElo", account.elo},
                {"rankTier", account.rankTier}, {"totalMatchesPlayed", account.matchesPlayed},
                {"totalWins", account.wins},    {"totalLosses", account.losses}};
}

// A seat whose name has no account is passed over, and the other seat is still booked. With winner
// 2, seat 1 loses ratingStep and seat 2 gains it, so the sum of both ratings is unchanged.
void StandInServer::recordResult(const StandInRoom& room, int winner) {
    for (int seat : {1, 2}) {
        StandInAccount* player = account(room.usernames[static_cast<std::size_t>(seat - 1)]);
        if (!player)
            continue;
        ++player->matchesPlayed;
        // A draw counts as a match played but touches neither wins, losses nor rating.
        if (winner == 0)
            continue;
        if (winner == seat) {
            ++player->wins;
            player->elo += ratingStep;
        } else {
            ++player->losses;
            player->elo -= ratingStep;
        }
    }
}

// serviceRoute is asked first, so what it serves needs no token. Every request is answered here,
// in the end with a 404 from route, hence the constant true.
bool StandInServer::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) {
    if (const std::optional<Reply> served = serviceRoute(request)) {
        auto responder = makeResponder(request, socket);
        responder.write(QByteArray::fromStdString(served->body.dump()), "application/json",
                        static_cast<QHttpServerResponder::StatusCode>(served->status));
        return true;
    }
    std::string authorization;
    // Header names are compared without regard to case, as HTTP requires. If the header occurs
    // more than once, the last one counts.
    for (const auto& [name, value] : request.headers())
        if (name.compare("authorization", Qt::CaseInsensitive) == 0)
            authorization = value.toStdString();
    // The path stays percent-encoded, so routes and ids are compared with the text as it was sent.
    const Reply reply = route(standInMethod(request.method()), request.url().path(QUrl::FullyEncoded).toStdString(),
                              authorization, request.body().toStdString());
    auto responder = makeResponder(request, socket);
    responder.write(QByteArray::fromStdString(reply.body.dump()), "application/json",
                    static_cast<QHttpServerResponder::StatusCode>(reply.status));
    return true;
}

// Has nothing to do, since handleRequest claims every request.
void StandInServer::missingHandler(const QHttpServerRequest&, QTcpSocket*) {}

// Null when the prefix is absent, the token unknown or its account gone; route answers all three
// with 401. The prefix is matched exactly, including its case and the space.
StandInAccount* StandInServer::bearer(const std::string& authorization) {
    constexpr std::string_view kPrefix = "Bearer ";
    if (!authorization.starts_with(kPrefix))
        return nullptr;
    auto it = tokens_.find(authorization.substr(kPrefix.size()));
    return it == tokens_.end() ? nullptr : account(it->second);
}

// The order matters: login and registration come before the token check because their callers have
// no token yet, and everything below that check can rely on a caller.
StandInServer::Reply StandInServer::route(const std::string& method, const std::string& path,
                                          const std::string& authorization, const std::string& body) {
    if (method == "POST" && path == "/api/auth/login")
        return credentials(body, false);
    if (method == "POST" && path == "/api/auth/register")
        return credentials(body, true);
    if (!path.starts_with("/api/"))
        return {404, standInError("Not found")};
    StandInAccount* caller = bearer(authorization);
    if (!caller)
        return {401, standInError("Unauthorized")};
    // Asked after the token check and before the routes, so a test can replace the answer of any
    // route below but does not see requests that failed with 401. An empty optional lets the
    // request go on.
    if (intercept)
        if (std::optional<Reply> answer = intercept(method, path))
            return *answer;
    if (method == "GET" && path == "/api/auth/profile")
        return {200, profileOf(*caller)};
    if (method == "GET" && path == "/api/matches/active")
        return activeGame(*caller);
    if (path.starts_with("/api/matchmaking/"))
        return matchmaking_.route(*caller, method, path, body);
    // The slash in the second test keeps out longer names that merely begin alike, which the lobby
    // routing could not take apart.
    if (path == "/api/lobbies" || path.starts_with("/api/lobbies/"))
        return lobbies_.route(*caller, method, path, body);
    if (path == "/api/decks")
        return decks(*caller, method, "", body);
    // "/api/decks/deck-4" hands on "deck-4"; the bare path above hands on an empty id.
    if (path.starts_with("/api/decks/"))
        return decks(*caller, method, path.substr(std::string_view("/api/decks/").size()), body);
    return {404, standInError("Not found")};
}

// Registration runs on into the login part, so both give the same reply, a token and the profile.
StandInServer::Reply StandInServer::credentials(const std::string& body, bool registering) {
    const std::optional<Json> request = standInObjectBody(body);
    if (!request)
        return {400, Json{{"title", "The request body is not a JSON object."}}};
    const std::string username = standInTextField(*request, "username");
    const std::string password = standInTextField(*request, "password");
    if (registering) {
        // Errors are gathered by field instead of stopping at the first, so one reply names every
        // field at fault. Lengths are in bytes, not characters.
        Json errors = Json::object();
        if (username.size() < 3)
            errors["username"] = Json::array({"At least 3 characters"});
        if (standInTextField(*request, "email").find('@') == std::string::npos)
            errors["email"] = Json::array({"Invalid email"});
        if (password.size() < 8)
            errors["password"] = Json::array({"At least 8 characters"});
        if (!errors.empty())
            return {400, Json{{"title", "One or more validation errors occurred."}, {"errors", errors}}};
        if (accounts_.contains(username))
            return {409, standInError("Username already taken")};
        addAccount(username, password);
        // addAccount fills in an address of its own, so the one from the request has to be set
        // after it.
        accounts_[username].email = standInTextField(*request, "email");
    }
    StandInAccount* found = account(username);
    // An unknown name and a wrong password give the same answer.
    if (!found || found->password != password)
        return {401, standInError("Invalid username or password")};
    std::string token = "token-" + std::to_string(nextId_++);
    // Adds to the account's earlier tokens, which stay valid, so one account can be logged in
    // several times.
    tokens_[token] = username;
    return {200, Json{{"token", token}, {"user", profileOf(*found)}}};
}

// GET only lists all decks; with an id it falls through to the 405. POST and PUT share the checks
// below, and nothing is stored unless all of them pass.
StandInServer::Reply StandInServer::decks(StandInAccount& account, const std::string& method, const std::string& deckId,
                                          const std::string& body) {
    if (method == "GET" && deckId.empty())
        return {200, Json(account.decks)};
    if (method != "POST" && method != "PUT")
        return {405, standInError("Method not allowed")};
    const std::optional<Json> request = standInObjectBody(body);
    if (!request)
        return {400, Json{{"title", "The request body is not a JSON object."}}};
    Json errors = Json::object();
    if (standInTextField(*request, "deckName").empty())
        errors["deckName"] = Json::array({"Required"});
    const auto cards = request->find("cardIds");
    // The tests for a missing key and for an array come first, because the size means a card count
    // only after them. 60 and 100 cards pass, 59 and 101 do not.
    if (cards == request->end() || !cards->is_array() || cards->size() < 60 || cards->size() > 100)
        errors["cardIds"] = Json::array({"A deck has 60 to 100 cards"});
    if (standInTextField(*request, "kingCardId").empty())
        errors["kingCardId"] = Json::array({"Required"});
    if (!errors.empty())
        return {400, Json{{"title", "One or more validation errors occurred."}, {"errors", errors}}};

    // The request is stored as sent, further keys included; only deckId is set by the server, over
    // whatever the client wrote there.
    Json deck = *request;
    if (method == "POST") {
        deck["deckId"] = "deck-" + std::to_string(nextId_++);
        account.decks.push_back(deck);
        return {201, deck};
    }
    // A PUT replaces the whole stored deck, so keys left out of the request are lost. It does not
    // create a deck: an unknown id ends in the 404 below.
    for (Json& stored : account.decks)
        if (stored.value("deckId", "") == deckId) {
            deck["deckId"] = deckId;
            stored = deck;
            return {200, deck};
        }
    return {404, standInError("Deck not found")};
}

// Gives the account what it needs to return to a running match: the server's address, the room and
// the token of its own seat.
StandInServer::Reply StandInServer::activeGame(const StandInAccount& account) {
    StandInGameServer& game = game_;
    StandInRoom* room = game.runningRoomOf(account.username);
    if (!room)
        return {200, Json{{"hasActiveGame", false}}};
    // Seat 1 finds its token at index 0 and its opponent at 2 - 1 = 1; seat 2 finds them at 1 and
    // 0.
    const int seat = room->usernames[0] == account.username ? 1 : 2;
    return {200, Json{{"hasActiveGame", true},
                      {"gameId", room->roomId},
                      {"matchId", "match-" + room->roomId},
                      {"gameServerUrl", game.url()},
                      {"roomId", room->roomId},
                      {"playerNumber", seat},
                      {"gameToken", room->tokens[static_cast<std::size_t>(seat - 1)]},
                      {"opponentUsername", room->usernames[static_cast<std::size_t>(2 - seat)]}}};
}

}  // namespace quorvane::testing
