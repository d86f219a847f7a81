/*
 * Plays scripted timelines of one match against PeerSilence on a virtual clock and reads how much
 * is left of two counts, this seat's own and the peer's. The first test is a table: each row lists
 * timed calls, the clock is moved to each moment before its call, and the remainders are compared
 * at the row's end. The second walks one count up to its limit and checks the exact millisecond at
 * which the seat counts as silent. Calls must be listed in time order, because the clock moves by
 * the difference between neighbours.
 */
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controller/peer_silence.h"
#include "foundation/virtual_clock.h"

namespace quorvane::testing {
namespace {

// One seat's moments as this copy meets them, each at a time (ms after the match began), and what this copy's
// counts say at the end: only agreed moments start a count, never a late take of the peer's act.
TEST(PeerSilence, EachSeatIsCountedFromTheMomentsBothCopiesAgreeOn) {
    struct Step {
        std::int64_t at;
        std::function<void(PeerSilence&)> does;
    };
    struct Case {
        const char* story;
        std::vector<Step> steps;
        std::int64_t endAt;
        // What is left of each count at the end; none: the count stands still.
        std::optional<std::int64_t> ownLeft, peerLeft;
    };
    const auto wait = [](PeerSilence& s) { s.beginWaiting(); };
    const auto stopWaiting = [](PeerSilence& s) { s.endWaiting(); };
    const auto took = [](PeerSilence& s) { s.tookPeerAct(); };
    const auto sent = [](PeerSilence& s) { s.sent(); };
    const auto handOver = [](PeerSilence& s) { s.peerHandedOver(); };
    // The flag of beginHeld decides who is charged: with false neither count runs until the peer
    // hands over or the hold ends, with true this seat's own count runs from that moment.
    const auto reveal = [](PeerSilence& s) { s.beginHeld(false); };
    const auto picks = [](PeerSilence& s) { s.beginHeld(true); };
    const auto closed = [](PeerSilence& s) { s.endHeld(); };
    const auto opening = [](PeerSilence& s) { s.bothSeatsToAct(); };
    const auto ownStep = [](PeerSilence& s) { s.ownStepBegan(); };
    const std::int64_t limit = PeerSilence::kLimitMs;
    // In the first row the act sent at 30'000 restarts this seat's count, so at 40'000 it has used
    // 10'000, not the 30'000 since the take at 10'000.
    const std::vector<Case> cases{
        {"the peer's act taken, this seat's own act sent",
         {{0, wait}, {10'000, took}, {20'000, stopWaiting}, {30'000, sent}},
         40'000,
         limit - 10'000,
         std::nullopt},
        {"the peer is waited for from its step's start", {{5'000, wait}}, 35'000, std::nullopt, limit - 30'000},
        {"a late take of the peer's end starts this seat's count where the end arrived",
         {{0, wait}, {1'000, reveal}, {10'000, handOver}, {100'000, closed}, {100'000, took}, {100'000, stopWaiting}},
         110'000,
         limit - 100'000,
         std::nullopt},
        {"held by a reveal before the peer's end arrived: neither count runs",
         {{0, wait}, {1'000, reveal}},
         200'000,
         std::nullopt,
         std::nullopt},
        {"after the reveal the peer's count starts again",
         {{0, wait}, {1'000, reveal}, {150'000, closed}},
         160'000,
         std::nullopt,
         limit - 10'000},
        {"picks the peer waits for run this seat's count from the dialog",
         {{0, wait}, {20'000, picks}},
         50'000,
         limit - 30'000,
         std::nullopt},
        {"picks that hand the move back start this seat's count where they arrived",
         {{0, sent}, {5'000, wait}, {60'000, handOver}, {61'000, took}, {61'000, stopWaiting}},
         70'000,
         limit - 10'000,
         std::nullopt},
        {"a step of this seat after its own act starts its count",
         {{10'000, sent}, {15'000, ownStep}},
         25'000,
         limit - 10'000,
         std::nullopt},
        {"a step of this seat reached late after the peer's hand-over counts from the hand-over",
         {{0, sent}, {5'000, wait}, {10'000, handOver}, {60'000, took}, {60'000, stopWaiting}, {61'000, ownStep}},
         70'000,
         limit - 60'000,
         std::nullopt},
        {"the set-up starts both counts", {{90'000, opening}}, 100'000, limit - 10'000, std::nullopt},
        {"a seat done with the set-up waits for the other from the step's start",
         {{90'000, opening}, {95'000, sent}, {95'000, wait}},
         100'000,
         std::nullopt,
         limit - 5'000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.story);
        VirtualClock clock(0, false);
        PeerSilence silence(clock, nullptr);
        std::int64_t now = 0;
        for (const Step& step : c.steps) {
            // Times are absolute, so the clock gets the difference; steps that share a moment, as
            // the three at 100'000, advance it by 0 and keep their order.
            clock.advance(step.at - now);
            now = step.at;
            step.does(silence);
        }
        clock.advance(c.endAt - now);
        // A stopped count reads as none here, whatever its remainder, so a count that runs when it
        // should stand still fails just as a wrong figure does.
        EXPECT_EQ(silence.ownClockRuns() ? std::optional(silence.ownMsLeft()) : std::nullopt, c.ownLeft);
        EXPECT_EQ(silence.peerClockRuns() ? std::optional(silence.peerMsLeft()) : std::nullopt, c.peerLeft);
    }
}

// A claim that this seat fell silent is borne out exactly when this seat's own count has run out here.
TEST(PeerSilence, ThisSeatIsSilentForTheLimitOnlyWhenItsOwnCountRanOut) {
    VirtualClock clock(0, false);
    PeerSilence silence(clock, nullptr);
    silence.beginWaiting();
    silence.beginHeld(false);
    clock.advance(10'000);
    // The hand-over comes at 10'000, inside the hold. Were the count measured from 0, it would
    // have run out before the next check, which still expects false.
    silence.peerHandedOver();
    clock.advance(PeerSilence::kLimitMs - 1);
    EXPECT_FALSE(silence.ownSeatSilentForLimit());
    clock.advance(1);
    EXPECT_TRUE(silence.ownSeatSilentForLimit()) << "the peer handed over while a dialog held this copy";
    // Stopping takes back the verdict, though the time used has already reached the limit.
    silence.stop();
    EXPECT_FALSE(silence.ownSeatSilentForLimit());
    EXPECT_EQ(PeerSilence::reasonFor("Ann"), "Ann did not respond for 120 seconds");
}

}  // namespace
}  // namespace quorvane::testing
