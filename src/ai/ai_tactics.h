#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ai/scored_option.h"
#include "ai/strategic_stance.h"
#include "model/game_enums.h"
#include "model/position.h"

namespace quorvane {

struct AIPersonality;
struct CardModel;
class AIGoalManager;
class GameState;
class ThreatHeatmap;
class UnitOnBoard;

// A target and the damage kind to hit it with; no kind is the attacker's default attack.
struct AttackChoice {
    std::optional<std::string> manifest;
    std::shared_ptr<UnitOnBoard> target;
};

// The computer player's choices of targets and cells. Each candidate is scored as a sum of named terms;
// the highest total wins and the first candidate wins a tie. A missing personality reads as the default.
class AITactics {
public:
    // Attack target and damage kind.
    static AttackChoice chooseBestAttackWithManifest(const UnitOnBoard& attacker, const AIPersonality* personality,
                                                     const std::vector<std::shared_ptr<UnitOnBoard>>& targets);
    static std::shared_ptr<UnitOnBoard> chooseBestAttackTarget(
        const UnitOnBoard& attacker, const AIPersonality* personality,
        const std::vector<std::shared_ptr<UnitOnBoard>>& targets);
    static std::optional<std::string> chooseBestAttackManifest(const UnitOnBoard& attacker, const UnitOnBoard& target);
    static bool isAllyFocusedSupport(const CardModel& card);

    // Movement: the cell to move to, or none to stay.
    static std::optional<Position> chooseBestMovePosition(Player seat, const AIGoalManager& goals,
                                                          const ThreatHeatmap* heatmap,
                                                          const AIPersonality* personality,
                                                          const std::vector<Position>& candidates,
                                                          StrategicStance stance, const GameState& state,
                                                          const UnitOnBoard& unit);
    // Every candidate of a move with its named terms, in candidate order; the scoring behind
    // chooseBestMovePosition, without its early exits and its choice.
    static std::vector<ScoredOption> scoreMovePositions(Player seat, const AIGoalManager& goals,
                                                        const ThreatHeatmap* heatmap, const AIPersonality& personality,
                                                        const std::vector<Position>& candidates, StrategicStance stance,
                                                        const GameState& state, const UnitOnBoard& unit);
    static StrategicStance evaluateStrategicStance(Player seat, const AIPersonality* personality,
                                                   const GameState& state);

    // Summon placement.
    static std::vector<Position> getValidSummonPositions(const GameState& state, Player seat, int height, int width);
    static std::optional<Position> chooseBestSummonPosition(Player seat, const CardModel& card,
                                                            const ThreatHeatmap* heatmap,
                                                            const AIPersonality* personality,
                                                            const std::vector<Position>& candidates,
                                                            const GameState& state);
    static double deployZoneBlockingPenalty(Position cell, const GameState& state, Player seat);
    static std::optional<std::string> getTokenIdFromStructureSpell(const CardModel& card);
};

}  // namespace quorvane
