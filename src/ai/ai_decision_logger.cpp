/*
 * Turns the computer player's reasoning into console lines, which leave through one helper that
 * puts the same component name on them. Plain text passes a level check first; errors, banners,
 * phase marks, hand lists and scores go straight to the helper, so the level does not silence
 * them. The functions that format the most text first ask whether the log is on at all.
 */
#include "ai/ai_decision_logger.h"

#include <string>

#include "foundation/log.h"
#include "model/card_model.h"

namespace quorvane {
namespace {

constexpr std::string_view kComponent = "AIController";
constexpr std::string_view kRule = "========================================";

void print(std::string_view text) {
    Log::line(kComponent, text);
}

}  // namespace

void AIDecisionLogger::log(std::string_view text, AILogLevel level) {
    // A later place in the enum means more detail, so a line prints when its level is no more
    // detailed than the fixed one: quiet and normal pass, verbose does not.
    if (enumIndex(level) <= enumIndex(kLevel))
        print(text);
}

void AIDecisionLogger::logVerbose(std::string_view text) {
    log(text, AILogLevel::verbose);
}

void AIDecisionLogger::logVerbose(const CombatPrediction& prediction) {
    // Settled at compile time: at the fixed level the function returns here, before the long text
    // is put together.
    if constexpr (!verboseEnabled())
        return;
    std::string text = "COMBAT PREDICTION: " + prediction.attackerName + " (ATK " +
                       std::to_string(prediction.attackerBaseAtk) + ") vs " + prediction.defenderName + " (DEF " +
                       std::to_string(prediction.defenderBaseDef) + ", HP " + std::to_string(prediction.defenderHp) +
                       "): damage " + std::to_string(prediction.predictedDamage) +
                       (prediction.kills ? ", kills" : ", survives");
    // Presence is tested, not the value, so a counter of 0 is still written while an absent one
    // adds nothing.
    if (prediction.counterDamage)
        text += ", counter " + std::to_string(*prediction.counterDamage);
    if (prediction.attackerHpAfterCounter)
        text += ", attacker HP after " + std::to_string(*prediction.attackerHpAfterCounter);
    logVerbose(text);
}

void AIDecisionLogger::logError(std::string_view text, std::string_view error) {
    print("ERROR: " + std::string(text));
    print("Exception: " + std::string(error));
}

void AIDecisionLogger::logError(std::string_view text, const std::exception& error) {
    // The text from what() belongs to the exception, which outlives this call, so a view is
    // enough.
    logError(text, std::string_view(error.what()));
}

void AIDecisionLogger::logTurnStart(int flow, int sixCycleCount, int handSize, int flowCap, std::string_view modeName,
                                    std::string_view playerName, int cycle, int unitCount) {
    if (!Log::enabled())
        return;  // nothing to format for
    print(kRule);
    print("TURN START - Cycle " + std::to_string(sixCycleCount) + ", Turn " + std::to_string(cycle));
    print("Player: " + std::string(playerName) + ", Mode: " + std::string(modeName));
    print(kRule);
    print("Hand: " + std::to_string(handSize) + " cards");
    print("Flow: " + std::to_string(flow) + "/" + std::to_string(flowCap));
    print("Units on board: " + std::to_string(unitCount));
}

void AIDecisionLogger::logTurnEnd() {
    print(kRule);
    print("TURN COMPLETE");
    print(kRule);
}

void AIDecisionLogger::logPhaseStart(std::string_view name) {
    print("--- " + std::string(name) + " Start ---");
}

void AIDecisionLogger::logPhaseEnd() {
    print("--- Main Phase Actions Complete ---");
}

void AIDecisionLogger::logHandContents(const std::vector<std::shared_ptr<const CardModel>>& hand) {
    if (!Log::enabled())
        return;
    print("Hand contents:");
    // The printed index is the card's place in the hand, counted from 0. Entries must not be null,
    // as each is dereferenced directly.
    for (std::size_t i = 0; i < hand.size(); ++i) {
        const CardModel& card = *hand[i];
        print("  [" + std::to_string(i) + "] " + card.name + " (" + card.type + ", cost: " + std::to_string(card.cost) +
              ")");
    }
}

void AIDecisionLogger::logPositionScores(const std::optional<ScoredOption>& chosen, std::string_view /*title*/,
                                         const std::vector<ScoredOption>& /*options*/) {
    if (!chosen || !Log::enabled())
        return;
    print("CHOSEN: " + chosen->description + " (score: " + formatScore(chosen->score) + ")");
    std::string terms;
    // Terms of exactly 0 are skipped. The comma goes in front of each term but the first printed
    // one, so the text stays empty, and the breakdown line is left out, when all terms are 0.
    chosen->breakdown.forEach([&terms](ScoreTerm term, double value) {
        if (value == 0.0)
            return;
        if (!terms.empty())
            terms += ", ";
        terms += formatTerm(scoreTermName(term), value);
    });
    if (!terms.empty())
        print("  Breakdown: " + terms);
}

}  // namespace quorvane
