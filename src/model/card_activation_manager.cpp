/*
 * Shows card plays one at a time: a new play goes on display or joins the queue, and resolving the
 * current one brings up the oldest that waits. The activation and the completion of its display
 * are separate states. Resolving ends the first, a signal ends the second, and only a reset drops
 * both. Each play put on display gets a fresh completion, on which waiting coroutines suspend.
 */
#include "model/card_activation_manager.h"

#include "foundation/clock.h"
#include "model/game_state.h"
#include "model/seat_sight.h"

namespace quorvane {

void CardActivationManager::DisplayCompletion::complete() {
    if (completed)
        return;
    completed = true;
    // The list is moved out before anyone is woken, so code run by a wake-up cannot change it
    // under the loop. Waiters that are already gone fail the lock and are skipped.
    auto toWake = std::move(waiters);
    waiters.clear();
    for (const auto& weak : toWake)
        if (auto waiter = weak.lock())
            waiter->complete();
}

void CardActivationManager::beginDisplay(CardActivation activation) {
    current_ = std::move(activation);
    display_ = std::make_shared<DisplayCompletion>();
    // Runs last, so the callback already finds this activation as the current one and its display
    // pending.
    if (onActivationStarted)
        onActivationStarted(*current_);
}

CardActivation CardActivationManager::startActivation(Player player, std::shared_ptr<const CardModel> card,
                                                      CardActivationType type, CardActivationTargets targets,
                                                      bool fromHand) {
    CardActivation activation(player, std::move(card), type, std::move(targets));
    activation.fromHand = fromHand;
    if (current_)
        pending_.push_back(activation);
    else
        beginDisplay(activation);
    return activation;
}

void CardActivationManager::resolveCurrentActivation() {
    if (!current_)
        return;
    // The callback may start further activations; they queue behind the one being resolved.
    const CardActivation resolved = *current_;
    if (onActivationResolved)
        onActivationResolved(resolved);
    // Cleared only after the callback, because startActivation queues while current_ is set. If
    // the callback for A starts B with an empty queue, B is queued and then put on display below.
    current_.reset();
    if (pending_.empty())
        return;  // the resolved display's completion stays, signalled or not
    CardActivation next = std::move(pending_.front());
    pending_.pop_front();
    beginDisplay(std::move(next));
}

void CardActivationManager::reset() {
    current_.reset();
    pending_.clear();
    // Waiters hold their own reference to the completion, so dropping it without this call would
    // leave them suspended until the time cap.
    if (display_)
        display_->complete();
    display_.reset();
}

std::optional<CardActivationDisplayInfo> CardActivationManager::getDisplayInfo(const GameState& gameState,
                                                                               Player viewer) const {
    if (!current_)
        return std::nullopt;
    const CardActivation& activation = *current_;
    bool showTarget = true;
    // Only the cell of a summon can be withheld, and only from the other seat; the card and the
    // kind of play are still reported.
    if (viewer != activation.player && activation.type == CardActivationType::summon)
        showTarget = activation.targetPosition && SeatSight(gameState, viewer).sees(*activation.targetPosition);
    return CardActivationDisplayInfo{activation.card, activation.type, showTarget,
                                     showTarget ? activation.targetPosition : std::nullopt};
}

QCoro::Task<void> CardActivationManager::waitForDisplayComplete() {
    // Keeps hold of this display, so a later one taking its place does not change what is being
    // waited for.
    std::shared_ptr<DisplayCompletion> display = display_;
    if (!display || display->completed)
        co_return;
    auto wake = std::make_shared<Completer<void>>();
    display->waiters.push_back(wake);
    // Fetched before suspending, so the code after the wait uses only locals and does not touch
    // the manager, which may be gone by then.
    Clock& clock = context_.clock;
    // The timer holds its own copy of the log slot: the manager may be gone when it fires.
    const TimerId cap =
        clock.singleShot(kDisplayWaitCapMs, [log = context_.diagnostics, weak = std::weak_ptr<Completer<void>>(wake)] {
            if (auto waiter = weak.lock(); waiter && waiter->complete() && log)
                log(Log::format("CardActivationManager", "waitForDisplayComplete timed out after 5s"));
        });
    auto woken = wake->future();
    co_await woken;
    clock.cancel(cap);
}

void CardActivationManager::signalDisplayComplete() {
    if (display_)
        display_->complete();
}

// Resolving the activation does not make this false; a signal or a reset does.
bool CardActivationManager::isDisplayPending() const {
    return display_ && !display_->completed;
}

}  // namespace quorvane
