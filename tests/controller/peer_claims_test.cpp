/*
 * Checks how a game-over claim is judged against what this copy knows itself, seen from seat 2.
 * Each row of one table pairs a claim with a set of facts and the verdict expected for them, and a
 * single loop judges them all. No clock or connection takes part: elapsed time enters only as
 * flags such as settleTimeOver, so the rows are independent and can stand in any order. The checks
 * after the loop pin the exact wording of three refusals.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controller/peer_claims.h"

namespace quorvane::testing {
namespace {

using Verdict = PeerClaims::Verdict;

// Every kind of claim at every moment, from the copy of seat 2 (its peer plays seat 1): what this copy's own
// record holds decides, never the claim's reason.
TEST(PeerClaims, AClaimIsTakenOnlyWhenThisCopysOwnRecordBearsItOut) {
    struct Case {
        const char* moment;
        GameOverMessage claim;
        PeerClaims::Facts facts;
        Verdict verdict;
    };
    // Flags not named keep their defaults, so a row states just what differs from a match in play.
    const PeerClaims::Facts playing{.localSeat = 2};
    // Changes a copy, so playing stays the same for the rows that follow. The auto parameter is
    // needed because each lambda has its own type.
    const auto with = [&](auto change) {
        PeerClaims::Facts facts = playing;
        change(facts);
        return facts;
    };
    const PeerClaims::Facts settled = with([](auto& f) { f.settleTimeOver = true; });
    const PeerClaims::Facts silent = with([](auto& f) { f.ownSeatSilent = true; });
    const PeerClaims::Facts decided = with([](auto& f) { f.decidedHere = true; });
    const PeerClaims::Facts referee = with([](auto& f) { f.fromReferee = true; });
    // The number in a claim is the winner it names: 1 is the peer, 2 is this seat, so the peer
    // concedes, and 0 is nobody. Several claims appear twice, before and after the settle time, to
    // show hold turning into a final verdict.
    const std::vector<Case> cases{
        {"the peer names itself while this copy may still reach that end",
         {1, "Champion defeated"},
         playing,
         Verdict::hold},
        {"the peer names itself, settle time over", {1, "Host's Champion was defeated!"}, settled, Verdict::refuse},
        {"the peer claims a silence this copy did not measure",
         {1, "Client did not respond for 120 seconds"},
         settled,
         Verdict::refuse},
        {"a draw while this copy may still reach it", {0, "Both fell"}, playing, Verdict::hold},
        {"a draw, settle time over", {0, "Both fell"}, settled, Verdict::refuse},
        {"a draw while this seat has been silent",
         {0, "Both fell"},
         with([](auto& f) {
             // This seat's silence would bear out a win of the peer but not a draw, so the claim
             // is still refused.
             f.ownSeatSilent = true;
             f.settleTimeOver = true;
         }),
         Verdict::refuse},
        {"a silence of this seat this copy's count did not see run out, while it still may",
         {1, "Client did not respond for 120 seconds"},
         with([](auto& f) { f.claimsThisSeatSilent = true; }),
         Verdict::hold},
        {"a silence of this seat this copy's count did not see run out, settle time over",
         {1, "Client did not respond for 120 seconds"},
         with([](auto& f) {
             // Unlike other unproven wins, a claimed silence of this seat is not refused once the
             // settle time is over: the match ends without a winner.
             f.claimsThisSeatSilent = true;
             f.settleTimeOver = true;
         }),
         Verdict::noWinner},
        {"a silence of this seat that this copy's count saw run out",
         {1, "Client did not respond for 120 seconds"},
         with([](auto& f) {
             f.claimsThisSeatSilent = true;
             f.ownSeatSilent = true;
         }),
         Verdict::take},
        {"no winner, the answer to this copy's own win for a silence",
         {0, std::string(PeerClaims::kNoAgreementReason)},
         with([](auto& f) {
             // decidedHere alone would give keepOwn. The second flag makes the difference: this
             // copy's win rested on a silence, and the peer's answer turns it into no winner.
             f.decidedHere = true;
             f.answersOwnSilenceWin = true;
         }),
         Verdict::noWinner},
        {"a seat that does not exist", {7, "Champion defeated"}, playing, Verdict::refuse},
        {"a seat that does not exist, from the referee", {-1, "x"}, referee, Verdict::take},
        {"this seat fell silent with the move, any reason", {1, "whatever"}, silent, Verdict::take},
        {"a concession", {2, "Host's Champion was defeated!"}, playing, Verdict::take},
        {"after this copy's own end", {1, "Champion defeated"}, decided, Verdict::keepOwn},
        {"a concession after this copy's own end", {2, "Champion defeated"}, decided, Verdict::keepOwn},
        {"the game server's result against this copy's own end",
         {1, "Castle destroyed"},
         with([](auto& f) {
             // The referee's word goes before this copy's own end; the same flag also lets seat -1
             // through above.
             f.fromReferee = true;
             f.decidedHere = true;
         }),
         Verdict::take},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moment);
        const PeerClaims::Judgement judgement = PeerClaims::judge(c.claim, c.facts);
        EXPECT_EQ(judgement.verdict, c.verdict);
        // A reason comes with a refusal and with no other verdict; both sides of the comparison
        // are true when there is nothing to explain.
        EXPECT_EQ(judgement.why.empty(), c.verdict != Verdict::refuse) << judgement.why;
    }
    EXPECT_EQ(PeerClaims::judge({1, "x"}, settled).why,
              "this copy's rules reached no win of seat 1 within 30 s, and this seat did not have the move silent "
              "for 120 s");
    EXPECT_EQ(PeerClaims::judge({0, "x"}, settled).why, "this copy's rules reached no draw within 30 s");
    // Judged with playing, not settled: a seat outside the match is refused at once, since waiting
    // could not bear it out.
    EXPECT_EQ(PeerClaims::judge({7, "x"}, playing).why, "seat 7 is no seat of the match");
}

}  // namespace
}  // namespace quorvane::testing
