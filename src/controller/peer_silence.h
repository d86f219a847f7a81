#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "foundation/clock.h"

namespace quorvane {

// The one silence limit of a network match, one count per seat, kept alike on both copies: a seat loses once it
// has made no act for `kLimitMs` since the later of its last act the other copy took and the start of the step
// both copies agree is its to act. Only agreed moments start a count, never the moment this copy happens to take
// an act of the peer (a dialog or the peer's chained plays may hold this copy a while):
// - the peer's count, on this copy, starts again with each act of the peer taken here (applied, or refused alike
//   for the price it still takes; a refused act, a claim or any other message does not) and with each wait for
//   the peer's step here; it stands still while a dialog holds this copy for its own person, and once the peer's
//   act that ends its step has arrived, as the peer's copy has handed the move over when it sent it;
// - this seat's own count starts again with each act it sends, with the arrival of the peer's act that ended the
//   peer's step (when the peer's copy began to wait), never when that act is taken here later, and with a step of
//   its own that follows its own act (both copies reach it alike).
// The mulligan and the set-up are open to both seats at once: both counts start at their beginning.
// The copy that waits for the peer ends the match at the limit; the acting copy shows its own count, which ends
// no sooner than the other copy's (by the time a message takes to arrive). Both are shown from `kShownMs` before
// the limit.
class PeerSilence {
public:
    static constexpr std::int64_t kLimitMs = 120'000;
    static constexpr std::int64_t kShownMs = 30'000;

    // The words of a match ended for the silence of the seat `name` plays.
    static std::string reasonFor(const std::string& name);

    // `onTick` is called once a second while a count is inside its shown window (the screens rebuild).
    PeerSilence(Clock& clock, std::function<void()> onTick);
    PeerSilence(const PeerSilence&) = delete;
    PeerSilence& operator=(const PeerSilence&) = delete;

    // This copy took an act of the peer / sent one of this seat's acts to the peer.
    void tookPeerAct();
    void sent();
    // The peer's act that ends its step (its main phase, its unit's turn) arrived, whenever it is taken.
    void peerHandedOver();
    // A step open to both seats begins (the mulligan, the set-up, the first turn): both counts start now.
    void bothSeatsToAct();
    // A step of this seat begins here (its main phase, its unit's battle turn). It starts this seat's count only
    // when this seat's own act came last (the copies run to it alike); after the peer's hand-over the count runs
    // from that act's arrival, as this copy may reach the step late.
    void ownStepBegan();
    // This copy waits for the peer's act (nested waits count once) until `endWaiting`.
    void beginWaiting();
    void endWaiting();
    bool waitingForPeer() const { return waits_ > 0 && !stopped_; }
    // A dialog holds this copy for its own person (the poker reveal or picks) until `endHeld`. When the peer's
    // copy waits for its answer (the picks this seat decides), this seat's count runs from the dialog's start.
    void beginHeld(bool answerAwaited);
    void endHeld();
    // The match is over (nothing is counted any more) / a new one begins.
    void stop();
    void restart();

    // Whether each count runs here now: the peer's while this copy waits for it (and is not held, and the peer
    // has not handed over); this seat's while this copy waits for nothing of the peer, the peer has handed over
    // during the wait, or a dialog holds this copy for an answer the peer awaits.
    bool peerClockRuns() const;
    bool ownClockRuns() const;
    // How long the peer has been silent, and what is left of its limit (never below 0); 0 and the whole limit
    // while its count stands still.
    std::int64_t peerSilentMs() const;
    std::int64_t peerMsLeft() const;
    // What is left of this seat's limit, by its own count.
    std::int64_t ownMsLeft() const;
    // What is left, when its count runs and it is inside the shown window.
    std::optional<std::int64_t> shownPeerMsLeft() const;
    std::optional<std::int64_t> shownOwnMsLeft() const;
    // This seat's count ran out here: what a peer's claim that this seat fell silent needs.
    bool ownSeatSilentForLimit() const;

private:
    std::int64_t now() const { return clock_.nowMs(); }
    bool handedOverInWait() const { return waits_ > 0 && handedOver_ >= waitStarted_; }
    void arm();

    Clock& clock_;
    std::function<void()> onTick_;
    ScopedTimer tick_;
    std::int64_t lastTaken_ = 0;
    std::int64_t lastSent_ = 0;
    std::int64_t handedOver_ = 0;
    std::int64_t bothStarted_ = 0;
    std::int64_t ownStepStarted_ = 0;
    std::int64_t waitStarted_ = 0;
    std::int64_t heldEnded_ = 0;
    std::int64_t answerStarted_ = 0;
    int waits_ = 0;
    int held_ = 0;
    bool answerAwaited_ = false;
    bool stopped_ = false;
};

}  // namespace quorvane
