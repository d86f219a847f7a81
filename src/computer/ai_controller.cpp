#include "computer/ai_controller.h"

#include "ai/ai_personality.h"
#include "match/game_manager.h"
#include "net/game_action_message.h"

namespace quorvane {

namespace {

std::uint64_t controllerSeed(std::uint64_t matchSeed, Player seat) {
    return matchSeed ^ (seat == Player::player1 ? 0x9E3779B97F4A7C15ULL : 0xC2B2AE3D27D4EB4FULL);
}

}  // namespace

AIController::AIController(Player seat, GameManager& gameManager, AIConfig config,
                           std::shared_ptr<const AIPersonality> personality)
    : aiPlayer(seat),
      gameManager(gameManager),
      runSettings(config),
      storedPersonality(std::move(personality)),
      random(controllerSeed(gameManager.seed.value_or(0), seat)) {}

AIController::~AIController() = default;

const AIPersonality& AIController::personality() const {
    static const AIPersonality fallback = AIPersonality::defaultPersonality();
    return storedPersonality ? *storedPersonality : fallback;
}

void AIController::setPersonality(std::shared_ptr<const AIPersonality> value) {
    storedPersonality = std::move(value);
}

// Placeholder turns until the computer player's turns land.
QCoro::Task<> AIController::processTurn() {
    co_return;
}
QCoro::Task<> AIController::processBattleUnit(std::shared_ptr<UnitOnBoard>) {
    co_return;
}

}  // namespace quorvane
