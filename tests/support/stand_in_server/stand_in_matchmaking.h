#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "support/stand_in_server/stand_in_reply.h"

namespace quorvane::testing {

struct StandInAccount;
class StandInGameServer;

// The ranked queue of the stand-in: "/api/matchmaking/queue" (POST joins, 409 when already queued; DELETE
// leaves) and "/api/matchmaking/status" ("searching" with the queue position and "currentEloRange",
// "matched" with the match, or "not_in_queue"). Two queued accounts are paired at once in the order they
// joined: a room with a game token per seat, reported to each as "matched" until it leaves or joins again.
class StandInMatchmaking {
public:
    explicit StandInMatchmaking(StandInGameServer& game) : game_(game) {}

    // A request under "/api/matchmaking/" of a logged-in account.
    StandInReply route(const StandInAccount& caller, const std::string& method, const std::string& path,
                       const std::string& body);

    bool isQueued(const std::string& username) const;
    // The room a pairing opened for the account, while it is reported as matched.
    std::optional<std::string> matchedRoom(const std::string& username) const;
    // Pairs the queued accounts (two by two) now.
    void pairQueued();

    // Off: the queue only pairs when pairQueued is called.
    bool pairing = true;
    // The range the "searching" answer reports; none: the key is left out.
    std::optional<int> eloRange = 100;

private:
    struct Entry {
        std::string username;
        std::string deckId;
    };
    StandInReply join(const StandInAccount& caller, const std::string& body);
    StandInReply status(const StandInAccount& caller) const;

    StandInGameServer& game_;
    std::vector<Entry> queue_;
    std::map<std::string, Json> matched_;  // user name -> the match reported to it
};

}  // namespace quorvane::testing
