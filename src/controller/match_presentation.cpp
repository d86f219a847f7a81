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
        if (const std::shared_ptr<MatchPresentation> shown = presentation_.lock())
            shown->present(event);
    }

private:
    std::weak_ptr<MatchPresentation> presentation_;
};

}  // namespace

void MatchPresentation::present(const MatchEvent& event) {
    showNumbersOf(event, hitsplats_);
    showSocketNotificationOf(event, socketNotifications_);
}

std::shared_ptr<MatchEventSink> MatchPresentation::sinkFor(GameActionLog* log,
                                                           std::weak_ptr<MatchPresentation> presentation) {
    return std::make_shared<PresentingActionLogSink>(log, std::move(presentation));
}

}  // namespace quorvane
