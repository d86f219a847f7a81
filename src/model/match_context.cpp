#include "model/match_context.h"

#include "foundation/random.h"

namespace quorvane {

MatchContext::MatchContext(Clock& clockRef, std::shared_ptr<Random> randomRef, const Json* boardMapRef)
    : clock(clockRef),
      random(randomRef ? std::move(randomRef) : std::make_shared<Random>()),
      ids(clockRef),
      boardMap(boardMapRef) {}

void MatchContext::diagnose(std::string_view component, std::string_view message) const {
    if (diagnostics)
        diagnostics(Log::format(component, message));
}

}  // namespace quorvane
