#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/card_ai_tags.h"
#include "model/game_enums.h"

namespace quorvane {

struct CardModel;
class GameState;
class UnitOnBoard;

// What the computer player reads of a card: its AI tags where the card sets them, else what it infers
// from the card's type, stats and effects. Every answer is computed afresh from the card.
class AICardEvaluator {
public:
    static AIRole getRole(const CardModel& card);
    static int getThreatLevel(const CardModel& card);  // 1 to 10
    static bool getMustRemove(const CardModel& card);
    static int getPriority(const CardModel& card);  // 1 to 10
    static std::vector<AITargetPreference> getTargetPreferences(const CardModel& card);
    static AIMovementStyle getMovementStyle(const CardModel& card);

    static AICastTiming getCastTiming(const CardModel& card);
    // Whether the card's cast conditions hold for `seat` now.
    static bool checkConditions(const CardModel& card, const GameState& state, Player seat);
    static double evaluateSynergiesForCard(const CardModel& card, const GameState& state, Player seat);
    static bool cardsSynergize(const CardModel& a, const CardModel& b);
    static std::vector<std::string> getSynergies(const CardModel& card);
    static double relicSynergyBonus(const CardModel& card, const CardModel& relic);
    static double getStealthContextModifier(const CardModel& card, const GameState& state, Player seat);
    static int getBaseSpellDamage(const CardModel& card);
    static int getEffectiveSpellDamage(const CardModel& card, const UnitOnBoard& target);

    // A verbose "[AICardEvaluator] " line: dropped at the decision log's fixed level.
    static void logTrace(std::string_view message);
};

}  // namespace quorvane
