#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "foundation/clock.h"

namespace quorvane {

// The one silence limit of a network match, kept alike on both copies: the copy that waits for the peer ends
// the match once this copy has taken no act of the peer for `kLimitMs` (counted from the last act it took, or
// from the start of the wait when that is later). Only an act taken counts as the peer's answer: applied, or
// refused alike on both copies for the price it still takes; a refused act, a claim or any other message does
// not restart the count. The acting copy counts the same limit from its own last act sent (or the peer's last
// act taken, after which the peer began to wait), so that its person sees how long is left; both copies show it
// from `kShownMs` before the limit.
class PeerSilence {
public:
    static constexpr std::int64_t kLimitMs = 120'000;
    static constexpr std::int64_t kShownMs = 30'000;

    // `onTick` is called once a second while a count is inside its shown window (the screens rebuild).
    PeerSilence(Clock& clock, std::function<void()> onTick);
    PeerSilence(const PeerSilence&) = delete;
    PeerSilence& operator=(const PeerSilence&) = delete;

    // This copy took an act of the peer / sent one of this seat's acts to the peer.
    void tookPeerAct();
    void sent();
    // This copy waits for the peer's act (nested waits count once) until `endWaiting`.
    void beginWaiting();
    void endWaiting();
    bool waitingForPeer() const { return waits_ > 0 && !stopped_; }
    // The match is over (nothing is counted any more) / a new one begins.
    void stop();
    void restart();

    // While waiting: how long the peer has been silent, and what is left of the limit (never below 0).
    std::int64_t peerSilentMs() const;
    std::int64_t peerMsLeft() const;
    // For the acting seat here: what is left of the limit since the last act either way.
    std::int64_t ownMsLeft() const;
    // What is left, when it is inside the shown window: the peer's while waiting, else this seat's.
    std::optional<std::int64_t> shownPeerMsLeft() const;
    std::optional<std::int64_t> shownOwnMsLeft() const;
    // This seat has had the move (this copy waits for nothing of the peer) and has sent nothing for the whole
    // limit, by this copy's own clock: what a peer's claim that this seat fell silent needs.
    bool ownSeatSilentForLimit() const;

private:
    std::int64_t now() const { return clock_.nowMs(); }
    void arm();

    Clock& clock_;
    std::function<void()> onTick_;
    ScopedTimer tick_;
    std::int64_t lastTaken_ = 0;
    std::int64_t lastSent_ = 0;
    std::int64_t waitStarted_ = 0;
    // When this copy last stopped waiting for the peer: this seat has had the move since.
    std::int64_t waitEnded_ = 0;
    int waits_ = 0;
    bool stopped_ = false;
};

}  // namespace quorvane
