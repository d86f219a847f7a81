#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QCoro/QCoroTask>

#include "foundation/completer.h"
#include "model/card_activation.h"
#include "model/match_context.h"

namespace quorvane {

// The card plays of one match as they are shown to both players: the activation on display and those
// waiting behind it, oldest first. A display ends when the showing side signals it; whoever must wait
// for it (the computer player) waits at most kDisplayWaitCapMs, on the match's clock.
class CardActivationManager {
public:
    static constexpr std::int64_t kDisplayWaitCapMs = 5000;

    explicit CardActivationManager(const MatchContext& context) : context_(context) {}

    // Run synchronously when an activation becomes current and when the current one is resolved.
    std::function<void(const CardActivation&)> onActivationStarted;
    std::function<void(const CardActivation&)> onActivationResolved;

    const std::optional<CardActivation>& currentActivation() const { return current_; }
    const std::deque<CardActivation>& pendingActivations() const { return pending_; }

    // Builds the activation; it becomes current (with a new display) when nothing is on display,
    // else it waits. `fromHand`: the card was played from the player's hand.
    CardActivation startActivation(Player player, std::shared_ptr<const CardModel> card, CardActivationType type,
                                   CardActivationTargets targets = {}, bool fromHand = false);
    // Ends the current activation and puts the next waiting one on display.
    void resolveCurrentActivation();
    // Drops every activation without callbacks and releases everyone waiting for the display.
    void reset();

    // What the viewer may see of the current activation; none while nothing is on display.
    std::optional<CardActivationDisplayInfo> getDisplayInfo(const GameState& gameState, Player viewer) const;

    // Finishes when the current display has been signalled complete, or after kDisplayWaitCapMs.
    QCoro::Task<void> waitForDisplayComplete();
    void signalDisplayComplete();
    // A display was started and has not been signalled complete yet.
    bool isDisplayPending() const;

private:
    // The one-shot completion of one display. Waiters register their own wake-up so that a wait that
    // timed out leaves nothing behind on a display that never ends.
    struct DisplayCompletion {
        bool completed = false;
        std::vector<std::weak_ptr<Completer<void>>> waiters;

        void complete();
    };

    void beginDisplay(CardActivation activation);

    const MatchContext& context_;
    std::optional<CardActivation> current_;
    std::deque<CardActivation> pending_;
    std::shared_ptr<DisplayCompletion> display_;
};

}  // namespace quorvane
