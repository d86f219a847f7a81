/*
 * Decides what a peer's claimed result means for this copy, as a chain of early returns in which
 * each test relies on those above not having applied. The decision keeps no state: it reads the
 * claim and the facts handed in. Only a held claim has to be judged again by the caller, with
 * fresh facts.
 */
#include "controller/peer_claims.h"

#include "controller/peer_silence.h"
#include "foundation/outside_text.h"

namespace quorvane {

namespace {

std::string claimSeconds(std::int64_t ms) {
    return std::to_string(ms / 1000) + " s";
}

}  // namespace

PeerClaims::Judgement PeerClaims::judge(const GameOverMessage& claim, const Facts& facts) {
    if (facts.fromReferee)
        return {Verdict::take, {}};
    if (claim.winner != 0 && claim.winner != 1 && claim.winner != 2)
        return {Verdict::refuse, "seat " + std::to_string(claim.winner) + " is no seat of the match"};
    // Comes before the concession test: a copy that has its own result keeps it even when the peer
    // concedes.
    if (facts.decidedHere)
        return {facts.answersOwnSilenceWin ? Verdict::noWinner : Verdict::keepOwn, {}};
    if (claim.winner == facts.localSeat)
        return {Verdict::take, {}};
    const bool peerWins = claim.winner != 0;
    if (peerWins && facts.ownSeatSilent)
        return {Verdict::take, {}};
    if (!facts.settleTimeOver)
        return {Verdict::hold, {}};
    // With local seat 1 and a claimed winner 2, this is reached only if seat 1's own silence is
    // not on record.
    if (peerWins && facts.claimsThisSeatSilent)
        return {Verdict::noWinner, {}};
    const std::string settle = claimSeconds(kSettleLimitMs);
    if (!peerWins)
        return {Verdict::refuse, "this copy's rules reached no draw within " + settle};
    return {Verdict::refuse, "this copy's rules reached no win of seat " + std::to_string(claim.winner) + " within " +
                                 settle + ", and this seat did not have the move silent for " +
                                 claimSeconds(PeerSilence::kLimitMs)};
}

std::string PeerClaims::describe(const GameOverMessage& claim) {
    return "winner=" + std::to_string(claim.winner) + ", reason=" + outsideText(claim.reason);
}

}  // namespace quorvane
