#pragma once

#include <memory>
#include <optional>
#include <utility>

#include "model/match_context.h"
#include "model/match_event_sink.h"
#include "presentation/event_presentation.h"

namespace quorvane::testing {

// A match's sink that shows each event on the channels a test watches, as the controller's
// presentation does, after handing it to the sink the match had before (if any).
class PresentingEventSink : public MatchEventSink {
public:
    explicit PresentingEventSink(std::shared_ptr<MatchEventSink> next = nullptr) : next_(std::move(next)) {}

    HitsplatController* numbers = nullptr;
    SocketNotificationController* notifications = nullptr;
    VfxController* effects = nullptr;
    UnitOverlayController* overlays = nullptr;
    GameAnimationHelper* animations = nullptr;

    void onEvent(const MatchEvent& event) override {
        if (next_)
            next_->onEvent(event);
        if (numbers)
            showNumbersOf(event, *numbers);
        if (notifications)
            showSocketNotificationOf(event, *notifications);
        if (effects)
            showEffectOf(event, *effects);
        if (overlays)
            showOverlayChangeOf(event, *overlays);
        if (animations)
            showAnimationOf(event, *animations);
    }
    void logAction(const std::string& /*message*/, Player /*seat*/) override {}
    std::optional<Player> viewingSeat() const override { return next_ ? next_->viewingSeat() : std::nullopt; }

private:
    std::shared_ptr<MatchEventSink> next_;
};

// Puts a presenting sink in front of the context's sink and answers it.
inline std::shared_ptr<PresentingEventSink> presentEvents(MatchContext& context) {
    auto sink = std::make_shared<PresentingEventSink>(context.events);
    context.events = sink;
    return sink;
}

}  // namespace quorvane::testing
