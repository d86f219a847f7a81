#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "support/stand_in_server/stand_in_reply.h"

namespace quorvane::testing {

struct StandInAccount;
class StandInGameServer;

// A hosted lobby: its host's room (seat 1 the host, seat 2 the guest once one joined) and its state,
// "waiting", "in_game" or "closed".
struct StandInLobby {
    std::string lobbyId;
    std::string lobbyName;
    std::string hostUsername;
    int hostElo = 0;
    std::string guestUsername;
    std::string roomId;
    std::string status = "waiting";
    std::int64_t createdAtMs = 0;
};

// The lobbies of the stand-in: "/api/lobbies" (GET lists the waiting lobbies of other hosts, POST creates
// one with its room and the host's game token), "/api/lobbies/<id>" (GET its status, DELETE cancels it:
// host only) and "/api/lobbies/<id>/join" (POST: the caller takes the second seat; the lobby is "in_game").
class StandInLobbies {
public:
    explicit StandInLobbies(StandInGameServer& game);

    // A request under "/api/lobbies" of a logged-in account.
    StandInReply route(const StandInAccount& caller, const std::string& method, const std::string& path,
                       const std::string& body);

    // A waiting lobby made directly, created at the given time.
    StandInLobby& addLobby(const StandInAccount& host, const std::string& lobbyName, std::int64_t createdAtMs);
    StandInLobby* lobby(const std::string& lobbyId);
    const std::map<std::string, StandInLobby>& lobbies() const { return lobbies_; }
    // The waiting lobbies (of any host), in the order they were made.
    std::vector<const StandInLobby*> waiting() const;
    // The server closes the lobby (as when it expires).
    void close(const std::string& lobbyId);

    // The time of a lobby's creation, in milliseconds since the epoch; the system clock by default.
    std::function<std::int64_t()> nowMs;

private:
    StandInReply create(const StandInAccount& caller, const std::string& body);
    StandInReply join(const StandInAccount& caller, StandInLobby& lobby, const std::string& body);
    static Json listed(const StandInLobby& lobby);

    StandInGameServer& game_;
    std::map<std::string, StandInLobby> lobbies_;
    std::vector<std::string> order_;
    int nextLobby_ = 1;
};

}  // namespace quorvane::testing
