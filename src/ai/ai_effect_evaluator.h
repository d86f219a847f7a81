#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/game_enums.h"
#include "model/position.h"

namespace quorvane {

struct AIPersonality;
struct CardEffect;
class ActivatedAbility;
class AIGoalManager;
class GameState;
class UnitOnBoard;

// How much the computer player wants to use an ability now. A missing personality reads as the default
// one wherever a weight is needed.
class AIEffectEvaluator {
public:
    // The effect's "intent" hint, else a word inferred from its id ("heal", "damage", ... "utility").
    static std::string inferIntent(const CardEffect& effect);

    static double scoreBattleAbility(const std::vector<std::shared_ptr<UnitOnBoard>>& targets, Player seat,
                                     const CardEffect& effect, const AIGoalManager& goals,
                                     const AIPersonality* personality, const std::vector<Position>& placements,
                                     const GameState& state, const UnitOnBoard& unit);

    static double scoreActivatedAbility(const ActivatedAbility& ability, Player seat, const CardEffect& effect,
                                        const AIGoalManager& goals, const AIPersonality* personality,
                                        const GameState& state, const UnitOnBoard& unit);

    static bool canAffordAbilityCost(const CardEffect& effect, const GameState& state, Player seat);
    static double scoreStealthAbility(const UnitOnBoard& unit, const GameState& state, Player seat,
                                      const AIPersonality* personality, const AIGoalManager& goals);
    static std::optional<std::string> getDebuffName(const CardEffect& effect);
};

}  // namespace quorvane
