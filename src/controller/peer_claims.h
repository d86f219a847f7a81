#pragma once

#include <cstdint>
#include <string>
#include <string_view>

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
//   claimant's later silence ends it by the silence rule;
// - but a claim that this seat fell silent, which this copy's count does not bear out within the settle time,
//   means the claimant's copy has ended on a silence this one never saw run out: neither copy can name a winner
//   the other holds, so both end with no winner and the same words (`kNoAgreementReason`), which this copy sends
//   back; the claimant's copy takes them in place of its win for that silence.
class PeerClaims {
public:
    // How long a claim is held for this copy to reach its end: time for the deciding act and its sequence to
    // land here.
    static constexpr std::int64_t kSettleLimitMs = 30'000;
    // The words of a match that ends with no winner because the copies did not agree on a silence.
    static constexpr std::string_view kNoAgreementReason =
        "Connection cut: the two screens did not agree on who ran out of time, so nobody wins this match";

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
        // The claim is that this seat fell silent (its words are this copy's words for that silence).
        bool claimsThisSeatSilent = false;
        // This copy's own result is a win for the peer's silence, and the claim is the no-agreement answer to it.
        bool answersOwnSilenceWin = false;
    };

    enum class Verdict {
        take,      // the claim is this copy's result
        keepOwn,   // this copy's own result stands
        hold,      // judged again until the settle time is over
        refuse,    // nobody is told a result; the match goes on
        noWinner,  // both copies end with no winner (`kNoAgreementReason`)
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
