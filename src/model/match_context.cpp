/*
 * Holds what a match shares with its rules and passes its events and diagnostic lines on to
 * whoever listens. A null generator is replaced by a fresh one at construction; without a
 * listener, both forwarders do nothing.
 */
#include "model/match_context.h"

#include "foundation/random.h"
#include "model/match_event_sink.h"

namespace quorvane {

MatchContext::MatchContext(Clock& clockRef, std::shared_ptr<Random> randomRef, const Json* boardMapRef)
    : clock(clockRef),
      random(randomRef ? std::move(randomRef) : std::make_shared<Random>()),
      ids(clockRef),
      boardMap(boardMapRef) {}

void MatchContext::report(const MatchEvent& event) const {
    if (events)
        events->onEvent(event);
}

void MatchContext::diagnose(std::string_view component, std::string_view message) const {
    if (diagnostics)
        diagnostics(Log::format(component, message));
}

}  // namespace quorvane
