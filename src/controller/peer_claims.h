#pragma once

#include <cstdint>
#include <string>

#include "net/match_messages.h"

namespace quorvane {

// The one place where a peer's "game_over" is judged, for the LAN host, the LAN client and the online window
// alike. A copy records a result only from its own rules: the end its own board reaches, the peer's silence as
// its own clock measured it, the peer leaving. A peer's "game_over" is a claim, borne out by what this copy
// holds or not:
// - online, the claimant is the game server, the referee of the match: its result is taken, whatever this
//   copy held;
// - a copy whose own rules (or a result of its own) ended the match keeps its result;
// - a claim that this copy's seat won (a concession) is taken;
// - a claim that the peer's seat won is taken when this copy's own record shows that this seat had the move
//   and sent nothing for the silence limit;
// - any other claim is held while this copy may still reach that end by its own rules (the deciding act still
//   settling here), and refused once the settle time is over, with what did not hold. The match goes on: the
//   claimant's later silence ends it by the silence rule.
class PeerClaims {
public:
    // How long a claim is held for this copy to reach its end: time for the deciding act and its sequence to
    // land here.
    static constexpr std::int64_t kSettleLimitMs = 30'000;

    // What this copy's own record says when the claim is judged.
    struct Facts {
        int localSeat = 1;
        // The claimant is the game server.
        bool fromReferee = false;
        // This copy's own rules, or a result of its own, ended the match.
        bool decidedHere = false;
        // This seat had the move and sent nothing for the silence limit (`PeerSilence::ownSeatSilentForLimit`).
        bool ownSeatSilent = false;
        // The claim has been held for the whole settle time.
        bool settleTimeOver = false;
    };

    enum class Verdict {
        take,     // the claim is this copy's result
        keepOwn,  // this copy's own result stands
        hold,     // judged again until the settle time is over
        refuse,   // nobody is told a result; the match goes on
    };

    struct Judgement {
        Verdict verdict;
        // For a refusal: what did not hold.
        std::string why;
        bool operator==(const Judgement&) const = default;
    };

    static Judgement judge(const GameOverMessage& claim, const Facts& facts);
    // The claim as the log names it: "winner=2, reason=…".
    static std::string describe(const GameOverMessage& claim);
};

}  // namespace quorvane
