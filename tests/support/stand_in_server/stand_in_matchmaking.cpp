/*
 * Runs the ranked queue and remembers the match each paired account is to be told of. A join
 * appends to queue_ and, while pairing is on, pairQueued at once takes accounts from the front,
 * opens a room on the game server for each two and files a report per seat in matched_. Accounts
 * learn of their match by asking for the status, which reads matched_ before the queue. An account
 * leaves matched_ when it leaves the queue or joins anew.
 */
#include "support/stand_in_server/stand_in_matchmaking.h"

#include <algorithm>

#include "support/stand_in_server/stand_in_game_server.h"
#include "support/stand_in_server/stand_in_server.h"

namespace quorvane::testing {

namespace {

bool standInOwnsDeck(const StandInAccount& account, const std::string& deckId) {
    return std::any_of(account.decks.begin(), account.decks.end(),
                       [&](const Json& deck) { return standInTextField(deck, "deckId") == deckId; });
}

}  // namespace

// A known path with an unsupported method ends in the same 404 as an unknown path.
StandInReply StandInMatchmaking::route(const StandInAccount& caller, const std::string& method, const std::string& path,
                                       const std::string& body) {
    if (path == "/api/matchmaking/queue" && method == "POST")
        return join(caller, body);
    if (path == "/api/matchmaking/queue" && method == "DELETE") {
        // Leaving clears a waiting entry and a reported match alike, and answers 200 even when
        // there was neither.
        std::erase_if(queue_, [&](const Entry& entry) { return entry.username == caller.username; });
        matched_.erase(caller.username);
        return {200, Json{{"message", "Left queue"}}};
    }
    if (path == "/api/matchmaking/status" && method == "GET")
        return status(caller);
    return {404, standInError("Not found")};
}

StandInReply StandInMatchmaking::join(const StandInAccount& caller, const std::string& body) {
    const std::optional<Json> request = standInObjectBody(body);
    if (!request)
        return {400, Json{{"title", "The request body is not a JSON object."}}};
    const std::string deckId = standInTextField(*request, "deckId");
    if (!standInOwnsDeck(caller, deckId))
        return {400, standInError("Deck not found")};
    if (isQueued(caller.username))
        return {409, standInError("Already in queue")};
    // status looks at matched_ first, so an old match left here would hide the new search.
    matched_.erase(caller.username);
    queue_.push_back({caller.username, deckId});
    // The second of two accounts is matched before its own join is answered, yet the reply is the
    // same; the match shows up in the next status.
    if (pairing)
        pairQueued();
    return {200, Json{{"message", "Joined queue"}}};
}

StandInReply StandInMatchmaking::status(const StandInAccount& caller) const {
    if (auto it = matched_.find(caller.username); it != matched_.end())
        return {200, Json{{"status", "matched"}, {"match", it->second}}};
    auto it = std::find_if(queue_.begin(), queue_.end(),
                           [&](const Entry& entry) { return entry.username == caller.username; });
    if (it == queue_.end())
        return {200, Json{{"status", "not_in_queue"}}};
    // The position counts from 1: the front entry has distance 0 and is reported as 1.
    Json reply = {{"status", "searching"}, {"queuePosition", it - queue_.begin() + 1}, {"waitTimeSeconds", 0}};
    if (eloRange)
        reply["currentEloRange"] = *eloRange;
    return {200, reply};
}

bool StandInMatchmaking::isQueued(const std::string& username) const {
    return std::any_of(queue_.begin(), queue_.end(), [&](const Entry& entry) { return entry.username == username; });
}

std::optional<std::string> StandInMatchmaking::matchedRoom(const std::string& username) const {
    auto it = matched_.find(username);
    if (it == matched_.end())
        return std::nullopt;
    return standInTextField(it->second, "roomId");
}

// Takes the two longest waiting each time. With five queued it opens two rooms and leaves the
// fifth account searching.
void StandInMatchmaking::pairQueued() {
    while (queue_.size() >= 2) {
        // Copies, because the erase below destroys the entries.
        const Entry first = queue_[0];
        const Entry second = queue_[1];
        queue_.erase(queue_.begin(), queue_.begin() + 2);
        const StandInRoom& room = game_.addRoom(first.username, second.username);
        for (int seat : {1, 2}) {
            // Seat 1 has index 0 and its opponent 1 - 0 = 1; seat 2 has index 1 and its opponent
            // 0.
            const auto index = static_cast<std::size_t>(seat - 1);
            matched_[room.usernames[index]] = Json{{"matchId", "match-" + room.roomId},
                                                   {"gameToken", room.tokens[index]},
                                                   {"gameServerUrl", game_.url()},
                                                   {"roomId", room.roomId},
                                                   {"opponentUsername", room.usernames[1 - index]},
                                                   {"playerNumber", seat}};
        }
    }
}

}  // namespace quorvane::testing
