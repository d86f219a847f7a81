#include "controller/peer_silence.h"

#include <algorithm>

namespace quorvane {

namespace {

constexpr std::int64_t kTickMs = 1000;

std::optional<std::int64_t> inShownWindow(std::int64_t left) {
    if (left > PeerSilence::kShownMs)
        return std::nullopt;
    return left;
}

}  // namespace

PeerSilence::PeerSilence(Clock& clock, std::function<void()> onTick)
    : clock_(clock), onTick_(std::move(onTick)), tick_(clock) {
    lastTaken_ = lastSent_ = waitStarted_ = waitEnded_ = now();
}

void PeerSilence::tookPeerAct() {
    lastTaken_ = now();
    arm();
}

void PeerSilence::sent() {
    lastSent_ = now();
    arm();
}

void PeerSilence::beginWaiting() {
    if (waits_++ == 0)
        waitStarted_ = now();
    arm();
}

void PeerSilence::endWaiting() {
    waits_ = std::max(0, waits_ - 1);
    if (waits_ == 0)
        waitEnded_ = now();
    arm();
}

void PeerSilence::stop() {
    stopped_ = true;
    tick_.cancel();
}

void PeerSilence::restart() {
    stopped_ = false;
    waits_ = 0;
    lastTaken_ = lastSent_ = waitStarted_ = waitEnded_ = now();
    tick_.cancel();
}

std::int64_t PeerSilence::peerSilentMs() const {
    return now() - std::max(lastTaken_, waitStarted_);
}

std::int64_t PeerSilence::peerMsLeft() const {
    return std::max<std::int64_t>(0, kLimitMs - peerSilentMs());
}

std::int64_t PeerSilence::ownMsLeft() const {
    return std::max<std::int64_t>(0, kLimitMs - (now() - std::max(lastSent_, lastTaken_)));
}

std::optional<std::int64_t> PeerSilence::shownPeerMsLeft() const {
    if (!waitingForPeer())
        return std::nullopt;
    return inShownWindow(peerMsLeft());
}

std::optional<std::int64_t> PeerSilence::shownOwnMsLeft() const {
    if (stopped_ || waits_ > 0)
        return std::nullopt;
    return inShownWindow(ownMsLeft());
}

bool PeerSilence::ownSeatSilentForLimit() const {
    return !stopped_ && waits_ == 0 && now() - std::max({lastSent_, lastTaken_, waitEnded_}) >= kLimitMs;
}

// The next moment a shown count changes: the start of its window, then every second to its end.
void PeerSilence::arm() {
    if (stopped_ || !onTick_)
        return;
    const std::int64_t left = waits_ > 0 ? peerMsLeft() : ownMsLeft();
    if (left <= 0) {
        tick_.cancel();
        return;
    }
    const std::int64_t untilShown = left - kShownMs;
    const std::int64_t next = untilShown > 0 ? untilShown : std::min(left, (left - 1) % kTickMs + 1);
    tick_.startSingleShot(next, [this] {
        onTick_();
        arm();
    });
}

}  // namespace quorvane
