/*
 * Frames a computer seat's main phase: it refuses to run twice at once, computes the threat map,
 * logs the position, then either just waits in skip mode or hands over to the main phase steps.
 * Run settings follow the stored personality when one is set, and scoring falls back to a shared
 * default without one. Pauses pass through one guarded delay, so stopping the controller surfaces
 * there as a cancellation.
 */
#include "computer/ai_controller.h"

#include <cstdlib>
#include <exception>
#include <string>

#include "ai/ai_decision_logger.h"
#include "ai/ai_personality.h"
#include "content/animation_config.h"
#include "foundation/clock.h"
#include "match/game_manager.h"
#include "model/card_model.h"
#include "presentation/real_text.h"

namespace quorvane {

namespace {}  // namespace

// Members are initialised in the order the class declares them, so runSettings must stay declared
// before storedPersonality, whose initialiser moves the pointer out of the parameter. A match
// without a seed counts as seed 0.
AIController::AIController(Player seat, GameManager& gameManager, AIConfig config,
                           std::shared_ptr<const AIPersonality> personality)
    : aiPlayer(seat),
      gameManager(gameManager),
      runSettings(personality ? personality->toAIConfig() : config),
      storedPersonality(std::move(personality)),
      random(generatorSeed(gameManager.matchSeed().value_or(0), seat)) {
    log("Created AIController for " + displayForm(aiPlayer) + " with mode: " + displayForm(runSettings.mode));
    if (storedPersonality)
        log("  Personality: " + storedPersonality->character.name + " (" + storedPersonality->id + ")");
}

AIController::~AIController() = default;

std::uint64_t AIController::generatorSeed(std::uint64_t matchSeed, Player seat) {
    // Each seat mixes in a different constant, so two computer players in one match get different
    // seeds, while the same match seed and seat give the same seed again.
    return matchSeed ^ (seat == Player::player1 ? 0x9E3779B97F4A7C15ULL : 0xC2B2AE3D27D4EB4FULL);
}

const AIPersonality& AIController::personality() const {
    // Built once on first use and kept for the program's life, so a reference to it stays valid; a
    // reference to a stored personality lasts only as long as something still owns that
    // personality.
    static const AIPersonality fallback = AIPersonality::defaultPersonality();
    return storedPersonality ? *storedPersonality : fallback;
}

// A personality brings its own run settings; clearing it keeps the current ones.
void AIController::setPersonality(std::shared_ptr<const AIPersonality> value) {
    storedPersonality = std::move(value);
    if (!storedPersonality)
        return;
    runSettings = storedPersonality->toAIConfig();
    log("Personality set to: " + storedPersonality->character.name + " (" + storedPersonality->id + ")");
}

const GameState& AIController::state() const {
    return gameManager.state();
}

QCoro::Task<> AIController::processTurn() {
    // A turn suspended at a wait is still running, so a second call must leave before it resets
    // the summon count or acts alongside the first.
    if (processing) {
        log("processTurn called but already processing - skipping");
        co_return;
    }
    processing = true;
    unitsSummonedThisTurn = 0;
    try {
        const GameState& game = state();
        threatHeatmap = ThreatHeatmap::compute(aiPlayer, personality(), game);
        const PlayerState& own = game.getPlayerState(aiPlayer);
        AIDecisionLogger::logTurnStart(own.flow, AIDecisionLogger::sixCycleCount(game.turnNumber),
                                       static_cast<int>(own.hand.size()), own.flowCap, enumName(runSettings.mode),
                                       enumName(aiPlayer), game.turnNumber,
                                       static_cast<int>(game.getPlayerUnits(aiPlayer).size()));
        if (storedPersonality) {
            log("Personality: " + storedPersonality->character.name);
            log("  Aggression: " + realText(storedPersonality->strategy.aggressionLevel));
            log("  Champion Priority: " + realText(storedPersonality->targeting.championPriority));
            log("  Timing: " + std::string(enumName(storedPersonality->timing.getPhaseForTurn(game.turnNumber))) +
                " game");
        }
        if (runSettings.mode == AIMode::skip) {
            log("Skip mode - doing nothing");
            co_await delay(runSettings.actionDelayMs);
            log("Skip mode complete");
        } else {
            co_await processMainPhaseActions();
            // Integer division halves the pause: 500 gives 250, and 1 gives 0, which delay treats
            // as no wait.
            co_await delay(runSettings.actionDelayMs / 2);
            AIDecisionLogger::logTurnEnd();
        }
    } catch (const TaskCancelled&) {
        // Must come before the general handlers, which would swallow the cancellation and let the
        // code below write to a controller that may already be destroyed. The processing flag
        // therefore stays set after a cancelled turn.
        throw;
    } catch (const std::exception& error) {
        // The error ends here, so the flag is still cleared below and the caller carries on; steps
        // not yet reached are dropped for this turn.
        logError("Exception during processTurn", error.what());
    } catch (...) {
        logError("Exception during processTurn", "unknown error");
    }
    processing = false;
    log("Processing flag reset to false");
}

// The pause scales like every other presentation wait: the speed setting multiplies it, so the fastest
// setting (1/16) waits a sixteenth and the slowest (2.0) twice as long.
QCoro::Task<> AIController::delay(int ms) {
    if (ms <= 0) {
        // Even without a pause the guard is consulted, so a stopped turn does not slip through
        // when the delay is zero.
        lifetime.check();
        co_return;
    }
    const std::int64_t scaled = AnimationConfig::instance().getScaledDuration(ms).count();
    co_await lifetime(gameManager.matchContext().clock.delay(scaled));
}

void AIController::log(std::string_view message) {
    AIDecisionLogger::log(message);
}

void AIController::logError(std::string_view message, std::string_view error) {
    AIDecisionLogger::logError(message, error);
}

int AIController::calculateKarmaScore(const std::vector<std::shared_ptr<const CardModel>>& cards) {
    // White 3, black 5 and white 1 give 3 - 5 + 1 = -1; a negative score means black costs
    // outweigh white ones. Null entries are skipped.
    int score = 0;
    for (const auto& card : cards) {
        if (!card)
            continue;
        if (card->karma == "white")
            score += card->cost;
        else if (card->karma == "black")
            score -= card->cost;
    }
    return score;
}

}  // namespace quorvane
