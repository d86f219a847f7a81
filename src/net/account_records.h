#pragma once

#include <optional>
#include <string>

#include "foundation/json.h"

namespace quorvane {

// The outcome of a login or registration.
struct AuthResult {
    bool success = false;
    std::optional<std::string> error;
};

// The player's profile as the account server reports it. The reader also checks the kinds of
// "userId", "username" (both required), "displayName", "email" and "peakElo", which are not kept.
struct UserProfile {
    int currentElo = 1000;
    std::string rankTier = "Bronze";
    int totalMatchesPlayed = 0;
    int totalWins = 0;
    int totalLosses = 0;

    static UserProfile fromJson(const Json& json);
    friend bool operator==(const UserProfile&, const UserProfile&) = default;
};

// A running game the player can rejoin.
struct ActiveGameInfo {
    std::string gameServerUrl;
    std::string roomId;
    int playerNumber = 0;
    std::optional<std::string> gameToken;
    // The other seat's player, when the server names it (cleaned and bounded as every outside name).
    std::optional<std::string> opponentUsername{};

    friend bool operator==(const ActiveGameInfo&, const ActiveGameInfo&) = default;
};

}  // namespace quorvane
