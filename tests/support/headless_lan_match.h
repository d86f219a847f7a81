#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "model/game_enums.h"
#include "support/scripted_person.h"
#include "support/seat_record.h"

namespace quorvane {
class GameState;
}

namespace quorvane::testing {

// A match of two controllers in one process joined through a real LAN host on 127.0.0.1, played headless
// to its end on a virtual clock: both seats by the computer, or one seat (the host's or the client's) by the
// scripted person through the controller's operations (`LanMatchPeople`, slice for slice as the windows' LAN
// match plays it by clicks) and the other by the computer. Every action crosses the socket.
struct LanMatchPlan {
    std::uint64_t seed = 1;
    // Both seats' decks, one id per copy; empty: the seed's random decks.
    std::vector<std::string> deckCardIds;
    // The scripted person's seat, if any: the host's or the client's (not both).
    bool personOnHost = false;
    bool personOnClient = false;
    // What the scripted person plays, and how long it thinks before each decision.
    ScriptedPerson::Plays personPlays{};
    std::int64_t personThinksMs = 0;
    // Looks at both copies after each slice of the scripted person's match (the host's, the client's).
    std::function<void(UnifiedGameController&, UnifiedGameController&)> eachSlice;
    std::string hostName = "Host";
    std::string clientName = "Client";
    // Run on both copies of the match alike once both are built, before the mulligan: puts what the
    // test needs on the board.
    std::function<void(GameState&)> arrange;
    // The bounds of the whole match: the diagnostic lines each side may write (a loop that never yields
    // spends them; a whole match writes a few ten thousand), and the virtual time it may take (a match
    // of the tests takes well under an hour).
    std::size_t diagnosticLines = 1'000'000;
    std::int64_t virtualLimitMs = 6 * 3600 * 1000;
    // Run on the host's copy alone, once both are built: a fault put in on purpose, which the test must see.
    std::function<void(GameState&)> hostOnly;
};

struct LanMatchOutcome {
    bool finished = false;
    // Why the match was cut short: a side spent its diagnostic budget (the first line past it), or the
    // virtual time ran out; empty when it was not.
    std::string cutShort;
    int cycles = 0;
    std::vector<std::string> hostLog, clientLog;
    std::map<std::string, std::string> hostBoard, clientBoard;
    std::vector<std::string> hostHand, clientHand;  // the host's seat's hand, as each side holds it
    std::optional<Player> hostWinner, clientWinner;
    std::optional<std::string> hostReason, clientReason;
    // Everything each copy holds at the end but its log (`matchDigest`), with the next draws of its
    // generators.
    std::string hostCopy, clientCopy;
    std::int64_t matchTimeMs = 0;
    std::size_t hostConsoleLines = 0, clientConsoleLines = 0;
    std::vector<std::string> hostSteps, clientSteps;  // the attack and death steps of the diagnostics
    std::vector<bool> hostShifts, clientShifts;       // each Sun (true) or Moon (false) cycle as it began
    SeatRecord host, client;
};

LanMatchOutcome playHeadlessLanMatch(const LanMatchPlan& plan);

}  // namespace quorvane::testing
