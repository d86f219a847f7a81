#include <string>

#include "ai/ai_decision_logger.h"
#include "computer/ai_controller.h"
#include "content/animation_config.h"
#include "foundation/clock.h"
#include "match/game_manager.h"

// Pacing and log lines of the computer player: its waits run on the match clock, scaled by the animation
// speed.
namespace quorvane {

QCoro::Task<> AIController::delay(int ms) {
    if (ms <= 0)
        co_return;
    const auto scaled = AnimationConfig::instance().getScaledDuration(ms).count();
    co_await gameManager.context->clock.delay(scaled);
}

void AIController::log(std::string_view message) {
    AIDecisionLogger::log(message);
}

void AIController::logError(std::string_view message, std::string_view error) {
    AIDecisionLogger::logError(message, error);
}

GameState& AIController::state() const {
    return *gameManager.gameState;
}

}  // namespace quorvane
