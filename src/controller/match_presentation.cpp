/*
 * Feeds the board's presentation by two routes. Typed events arrive through the sink, which words
 * them into the log and then passes them to `present`, where each channel is offered the event in
 * turn. Attacks, deaths and abilities are called directly and return tasks the match can await.
 * Both routes share `effects_`, which the animation helper is also built on.
 */
#include "controller/match_presentation.h"

#include "presentation/action_log_sink.h"
#include "presentation/event_presentation.h"

namespace quorvane {
namespace {

class PresentingActionLogSink final : public ActionLogSink {
public:
    PresentingActionLogSink(GameActionLog* log, std::weak_ptr<MatchPresentation> presentation)
        : ActionLogSink(log), presentation_(std::move(presentation)) {}

    void onEvent(const MatchEvent& event) override {
        ActionLogSink::onEvent(event);
        // The sink holds only a weak pointer, so it never prolongs the presentation's life; the
        // lock keeps it alive for this one call.
        if (const std::shared_ptr<MatchPresentation> shown = presentation_.lock())
            shown->present(event);
    }

private:
    std::weak_ptr<MatchPresentation> presentation_;
};

}  // namespace

// `animations_` takes `effects_`, so `effects_` must stay declared before it in the class: members
// are constructed in declaration order.
MatchPresentation::MatchPresentation(Clock& clock, LogCallback diagnostics)
    : hitsplats_(clock), socketNotifications_(clock), animations_(effects_, clock) {
    effects_.initialize();
    // Copied here because the next line moves the callback away.
    effects_.setLogCallback(diagnostics);
    animations_.setLogCallback(std::move(diagnostics));
}

void MatchPresentation::present(const MatchEvent& event) {
    showNumbersOf(event, hitsplats_);
    showSocketNotificationOf(event, socketNotifications_);
    showEffectOf(event, effects_);
    showOverlayChangeOf(event, overlays_);
    showAnimationOf(event, animations_);
}

QCoro::Task<void> MatchPresentation::showAttack(UnitRef attacker, std::optional<std::string> kind,
                                                std::function<void()> hit, UnitRef defender) {
    return animations_.playAttackAnimation(std::move(attacker), std::move(kind), std::move(hit), std::move(defender));
}

QCoro::Task<void> MatchPresentation::showDeath(UnitRef unit, std::function<void()> removal) {
    return animations_.playDeathAnimation(std::move(removal), std::move(unit));
}

QCoro::Task<void> MatchPresentation::showAbility(AbilityShown ability) {
    return playAbility(std::move(ability), effects_);
}

QCoro::Task<void> MatchPresentation::settled() {
    return animations_.waitForAllAnimations();
}

std::shared_ptr<MatchEventSink> MatchPresentation::sinkFor(GameActionLog* log,
                                                           std::weak_ptr<MatchPresentation> presentation) {
    return std::make_shared<PresentingActionLogSink>(log, std::move(presentation));
}

}  // namespace quorvane
