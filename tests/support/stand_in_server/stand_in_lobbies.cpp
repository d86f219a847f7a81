/*
 * Answers the lobby requests of a logged-in account and keeps the lobbies they act on. route sorts
 * a request by path and method and hands creating and joining to their own methods. create goes
 * through addLobby, which opens the game room at the same time, so a lobby has its room before a
 * guest can join. The map holds the lobbies by id and order_ keeps the order they were made in;
 * entries are not removed, only their status moves from "waiting" to "in_game" or "closed". The
 * tokens handed out are the room's own, one for each seat.
 */
#include "support/stand_in_server/stand_in_lobbies.h"

#include <algorithm>

#include <QDateTime>
#include <QTimeZone>

#include "foundation/graphemes.h"
#include "support/stand_in_server/stand_in_game_server.h"
#include "support/stand_in_server/stand_in_server.h"

namespace quorvane::testing {

namespace {

// An account without decks fails this check, so it can neither host nor join.
bool standInLobbyDeck(const StandInAccount& account, const std::string& deckId) {
    return std::any_of(account.decks.begin(), account.decks.end(),
                       [&](const Json& deck) { return standInTextField(deck, "deckId") == deckId; });
}

// Written in UTC, so the text does not depend on the machine's time zone: 1500 starts as
// 1970-01-01T00:00:01.500.
std::string isoTime(std::int64_t ms) {
    return QDateTime::fromMSecsSinceEpoch(ms, QTimeZone::utc()).toString(Qt::ISODateWithMs).toStdString();
}

}  // namespace

// The game server is kept by reference and must outlive this object.
StandInLobbies::StandInLobbies(StandInGameServer& game)
    : nowMs([] { return QDateTime::currentMSecsSinceEpoch(); }), game_(game) {}

// The path must be "/api/lobbies" or start with "/api/lobbies/", because the prefix is cut off by
// length alone. A lobby is looked up before the method is judged, so an unknown id gives 404
// whatever the method.
StandInReply StandInLobbies::route(const StandInAccount& caller, const std::string& method, const std::string& path,
                                   const std::string& body) {
    if (path == "/api/lobbies") {
        if (method == "POST")
            return create(caller, body);
        if (method != "GET")
            return {405, standInError("Method not allowed")};
        Json list = Json::array();
        // The caller's own lobby is left out of the list, since join would refuse it anyway.
        for (const StandInLobby* open : waiting())
            if (open->hostUsername != caller.username)
                list.push_back(listed(*open));
        return {200, list};
    }
    // "/api/lobbies/lobby-3/join" leaves "lobby-3/join" here; the ending marks it as a join and is
    // cut off, so that "lobby-3" is looked up.
    std::string rest = path.substr(std::string_view("/api/lobbies/").size());
    const bool joining = rest.ends_with("/join");
    if (joining)
        rest.resize(rest.size() - std::string_view("/join").size());
    StandInLobby* found = lobby(rest);
    if (!found)
        return {404, standInError("Lobby not found")};
    if (joining && method == "POST")
        return join(caller, *found, body);
    if (joining)
        return {405, standInError("Method not allowed")};
    if (method == "GET") {
        Json reply = {{"lobbyId", found->lobbyId}, {"status", found->status}};
        // Both name keys are absent until a guest has joined, so a polling host can tell by them.
        // The host is given the guest as opponent, any other caller the host.
        if (!found->guestUsername.empty()) {
            reply["guestUsername"] = found->guestUsername;
            reply["opponentUsername"] =
                caller.username == found->hostUsername ? found->guestUsername : found->hostUsername;
        }
        return {200, reply};
    }
    if (method == "DELETE") {
        if (found->hostUsername != caller.username)
            return {403, standInError("Only the host can cancel the lobby")};
        // Only a started game blocks cancelling; a lobby already closed is closed again and
        // answers 200.
        if (found->status == "in_game")
            return {409, standInError("The lobby's game has started")};
        found->status = "closed";
        return {200, Json{{"message", "Lobby cancelled"}}};
    }
    return {405, standInError("Method not allowed")};
}

// Every check comes before addLobby, so a refused request leaves neither a lobby nor a room
// behind.
StandInReply StandInLobbies::create(const StandInAccount& caller, const std::string& body) {
    const std::optional<Json> request = standInObjectBody(body);
    if (!request)
        return {400, Json{{"title", "The request body is not a JSON object."}}};
    const std::string name = standInTextField(*request, "lobbyName");
    // Characters as a player sees them, counted as the client's name field counts them.
    if (name.empty() || graphemeCount(name) > 100)
        return {400, standInError("A lobby name has 1 to 100 characters")};
    if (!standInLobbyDeck(caller, standInTextField(*request, "deckId")))
        return {400, standInError("Deck not found")};
    StandInLobby& made = addLobby(caller, name, nowMs());
    // addLobby has just opened this room, so the lookup finds it. The host has seat 1, hence token
    // 0.
    const StandInRoom& room = *game_.room(made.roomId);
    return {200, Json{{"lobbyId", made.lobbyId},
                      {"roomId", made.roomId},
                      {"gameToken", room.tokens[0]},
                      {"gameServerUrl", game_.url()},
                      {"playerNumber", 1}}};
}

// Nothing is changed until all checks have passed. Their order picks the answer: a host who joins
// their own closed lobby gets 400, not 409.
StandInReply StandInLobbies::join(const StandInAccount& caller, StandInLobby& lobby, const std::string& body) {
    const std::optional<Json> request = standInObjectBody(body);
    if (!request)
        return {400, Json{{"title", "The request body is not a JSON object."}}};
    if (!standInLobbyDeck(caller, standInTextField(*request, "deckId")))
        return {400, standInError("Deck not found")};
    if (lobby.hostUsername == caller.username)
        return {400, standInError("You cannot join your own lobby")};
    // This also keeps out a second guest, as the first join has already set "in_game".
    if (lobby.status != "waiting")
        return {409, standInError("Lobby is no longer open")};
    StandInRoom& room = *game_.room(lobby.roomId);
    // The room was opened with an empty name for seat 2. The name must go in here, because a
    // match's result is booked to accounts by the room's names.
    room.usernames[1] = caller.username;
    lobby.guestUsername = caller.username;
    lobby.status = "in_game";
    return {200, Json{{"lobbyId", lobby.lobbyId},
                      {"gameToken", room.tokens[1]},
                      {"gameServerUrl", game_.url()},
                      {"roomId", room.roomId},
                      {"opponentUsername", lobby.hostUsername},
                      {"playerNumber", 2}}};
}

// The host's rating is copied, so the list keeps showing the value from the time of creation. The
// counter only rises, so ids are not reused.
StandInLobby& StandInLobbies::addLobby(const StandInAccount& host, const std::string& lobbyName,
                                       std::int64_t createdAtMs) {
    StandInLobby made;
    made.lobbyId = "lobby-" + std::to_string(nextLobby_++);
    made.lobbyName = lobbyName;
    made.hostUsername = host.username;
    made.hostElo = host.elo;
    made.roomId = game_.addRoom(host.username, "").roomId;
    made.createdAtMs = createdAtMs;
    order_.push_back(made.lobbyId);
    // The move takes place inside the assignment, after the key has been read, so lobbyId is still
    // intact when it selects the entry. The returned reference stays valid as more lobbies are
    // added to the map.
    return lobbies_[made.lobbyId] = std::move(made);
}

StandInLobby* StandInLobbies::lobby(const std::string& lobbyId) {
    auto it = lobbies_.find(lobbyId);
    return it == lobbies_.end() ? nullptr : &it->second;
}

// Goes by order_ because the map sorts ids as text, which would put "lobby-10" before "lobby-2".
std::vector<const StandInLobby*> StandInLobbies::waiting() const {
    std::vector<const StandInLobby*> open;
    for (const std::string& id : order_)
        if (const StandInLobby& entry = lobbies_.at(id); entry.status == "waiting")
            open.push_back(&entry);
    return open;
}

// Has none of the checks of a DELETE: a lobby in a game is closed as well, and an unknown id does
// nothing.
void StandInLobbies::close(const std::string& lobbyId) {
    if (StandInLobby* found = lobby(lobbyId))
        found->status = "closed";
}

// The entry carries no room id or token; a guest receives those from join.
Json StandInLobbies::listed(const StandInLobby& lobby) {
    return Json{{"lobbyId", lobby.lobbyId},
                {"hostUsername", lobby.hostUsername},
                {"hostElo", lobby.hostElo},
                {"lobbyName", lobby.lobbyName},
                {"createdAt", isoTime(lobby.createdAtMs)}};
}

}  // namespace quorvane::testing
