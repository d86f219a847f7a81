/*
 * Measures both seats' silence from time marks instead of running counters. Each event stamps the
 * current time and rearms a single timer; what is left is worked out on demand from the latest
 * mark that applies. The timer only refreshes the display and decides nothing: whoever asks for
 * the remaining time acts on the limit.
 */
#include "controller/peer_silence.h"

#include <algorithm>
#include <limits>

namespace quorvane {

namespace {

constexpr std::int64_t kTickMs = 1000;

// Exactly 30000 ms left is already shown, 30001 is not.
std::optional<std::int64_t> inShownWindow(std::int64_t left) {
    if (left > PeerSilence::kShownMs)
        return std::nullopt;
    return left;
}

}  // namespace

std::string PeerSilence::reasonFor(const std::string& name) {
    return name + " did not respond for " + std::to_string(kLimitMs / 1000) + " seconds";
}

PeerSilence::PeerSilence(Clock& clock, std::function<void()> onTick)
    : clock_(clock), onTick_(std::move(onTick)), tick_(clock) {
    restart();
}

void PeerSilence::tookPeerAct() {
    lastTaken_ = now();
    arm();
}

void PeerSilence::sent() {
    lastSent_ = now();
    arm();
}

void PeerSilence::peerHandedOver() {
    handedOver_ = now();
    arm();
}

void PeerSilence::bothSeatsToAct() {
    bothStarted_ = now();
    arm();
}

void PeerSilence::ownStepBegan() {
    ownStepStarted_ = now();
    arm();
}

void PeerSilence::beginWaiting() {
    // Only the outermost wait sets the start, so a nested one does not give the peer fresh time.
    if (waits_++ == 0)
        waitStarted_ = now();
    arm();
}

void PeerSilence::endWaiting() {
    waits_ = std::max(0, waits_ - 1);
    arm();
}

void PeerSilence::beginHeld(bool answerAwaited) {
    ++held_;
    // A further dialog inside the same hold leaves the first start in place.
    if (answerAwaited && !answerAwaited_) {
        answerAwaited_ = true;
        answerStarted_ = now();
    }
    arm();
}

void PeerSilence::endHeld() {
    held_ = std::max(0, held_ - 1);
    // Nested holds end together with the last one; its end is a new starting mark for the peer's
    // count.
    if (held_ == 0) {
        heldEnded_ = now();
        answerAwaited_ = false;
    }
    arm();
}

void PeerSilence::stop() {
    stopped_ = true;
    tick_.cancel();
}

// Arms no timer: ticks begin with the next event that does.
void PeerSilence::restart() {
    stopped_ = false;
    waits_ = held_ = 0;
    answerAwaited_ = false;
    lastTaken_ = lastSent_ = bothStarted_ = ownStepStarted_ = waitStarted_ = heldEnded_ = answerStarted_ = now();
    // Nothing has been handed over yet: no wait counts as handed over.
    handedOver_ = std::numeric_limits<std::int64_t>::min();
    tick_.cancel();
}

bool PeerSilence::peerClockRuns() const {
    return !stopped_ && waits_ > 0 && held_ == 0 && !handedOverInWait();
}

bool PeerSilence::ownClockRuns() const {
    return !stopped_ && (waits_ == 0 || handedOverInWait() || answerAwaited_);
}

std::int64_t PeerSilence::peerSilentMs() const {
    if (!peerClockRuns())
        return 0;
    // The latest mark wins: an act taken at 10000, a wait begun at 15000 and a clock at 40000 give
    // 25000 ms of silence, with 95000 left.
    return now() - std::max({lastTaken_, waitStarted_, heldEnded_, bothStarted_});
}

std::int64_t PeerSilence::peerMsLeft() const {
    return std::max<std::int64_t>(0, kLimitMs - peerSilentMs());
}

std::int64_t PeerSilence::ownMsLeft() const {
    const std::int64_t answer = answerAwaited_ ? answerStarted_ : 0;
    // Hand-over at 50000 after a last send at 40000: a step begun at 60000 still counts from
    // 50000. After a send at 70000, a step begun at 75000 counts from 75000.
    const std::int64_t step = handedOver_ > lastSent_ ? handedOver_ : std::max(handedOver_, ownStepStarted_);
    return std::max<std::int64_t>(0, kLimitMs - (now() - std::max({lastSent_, step, bothStarted_, answer})));
}

std::optional<std::int64_t> PeerSilence::shownPeerMsLeft() const {
    if (!peerClockRuns())
        return std::nullopt;
    return inShownWindow(peerMsLeft());
}

std::optional<std::int64_t> PeerSilence::shownOwnMsLeft() const {
    if (!ownClockRuns())
        return std::nullopt;
    return inShownWindow(ownMsLeft());
}

bool PeerSilence::ownSeatSilentForLimit() const {
    return ownClockRuns() && ownMsLeft() == 0;
}

// The next moment a shown count changes: the start of its window, then every second to its end.
void PeerSilence::arm() {
    if (stopped_ || !onTick_)
        return;
    // The two counts never run together: the peer's needs a wait with no hold and no hand-over,
    // and this seat's needs one of these to differ.
    const bool peer = peerClockRuns();
    if (!peer && !ownClockRuns()) {
        tick_.cancel();
        return;
    }
    const std::int64_t left = peer ? peerMsLeft() : ownMsLeft();
    if (left <= 0) {
        tick_.cancel();
        return;
    }
    const std::int64_t untilShown = left - kShownMs;
    // With 95000 left the timer sleeps 65000, to the window's start. Inside it, 29500 left gives
    // 500, which brings later ticks onto whole seconds.
    const std::int64_t next = untilShown > 0 ? untilShown : std::min(left, (left - 1) % kTickMs + 1);
    // Arming again after the callback reads the state afresh, so a callback that stops the count
    // gets no further tick.
    tick_.startSingleShot(next, [this] {
        onTick_();
        arm();
    });
}

}  // namespace quorvane
