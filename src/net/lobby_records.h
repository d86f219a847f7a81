#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "foundation/json.h"

// Replies of the account server's lobby and matchmaking calls. Each reader also checks the kinds of the
// keys it does not keep and throws a JsonFormatError on a key of the wrong kind. The names shown to the
// player (host, lobby and opponent names) come out cleaned of what shows nothing and bounded (cleanName);
// a name that shows nothing comes out empty.
namespace quorvane {

// An open lobby in the lobby list.
struct LobbyInfo {
    std::string lobbyId;
    std::string hostUsername;
    std::string lobbyName;
    int hostElo = 0;
    std::int64_t createdAtMs = 0;  // "createdAt" (ISO 8601), as milliseconds since the epoch

    static LobbyInfo fromJson(const Json& json);
    friend bool operator==(const LobbyInfo&, const LobbyInfo&) = default;
};

// The lobby this player just created, with the game it waits in.
struct LobbyCreatedInfo {
    std::string lobbyId;
    std::string roomId;
    std::string gameToken;
    std::string gameServerUrl;
    int playerNumber = 0;

    static LobbyCreatedInfo fromJson(const Json& json);
    friend bool operator==(const LobbyCreatedInfo&, const LobbyCreatedInfo&) = default;
};

// The game of a lobby this player joined.
struct LobbyJoinedInfo {
    std::string gameToken;
    std::string gameServerUrl;
    std::string roomId;
    std::string opponentUsername;
    int playerNumber = 0;

    static LobbyJoinedInfo fromJson(const Json& json);
    friend bool operator==(const LobbyJoinedInfo&, const LobbyJoinedInfo&) = default;
};

// A hosted lobby's state: "status" ("waiting", "in_game", "closed", ...) and the guest, once there is one.
struct LobbyStatusInfo {
    std::string status;
    std::optional<std::string> opponentUsername;

    static LobbyStatusInfo fromJson(const Json& json);
    friend bool operator==(const LobbyStatusInfo&, const LobbyStatusInfo&) = default;
};

// The game that matchmaking found.
struct MatchFoundInfo {
    std::string gameToken;
    std::string gameServerUrl;
    std::string roomId;
    std::string opponentUsername;
    int playerNumber = 0;

    static MatchFoundInfo fromJson(const Json& json);
    friend bool operator==(const MatchFoundInfo&, const MatchFoundInfo&) = default;
};

}  // namespace quorvane
