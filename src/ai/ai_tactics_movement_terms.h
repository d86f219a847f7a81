#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "ai/strategic_stance.h"
#include "model/card_ai_tags.h"
#include "model/fog_memory.h"
#include "model/game_enums.h"
#include "model/position.h"

namespace quorvane {

struct AIPersonality;
struct AIUnitGoal;
class ScoreBreakdown;
class GameState;
class ThreatHeatmap;
class UnitOnBoard;

// An enemy piece that a move is scored against: where the seat believes it is and how sure it is.
struct MoveTargetSighting {
    Position cell;
    double confidence = 0.0;
    bool alive = false;
};

// A visible enemy archer that can shoot at a cell within `range` for `damage`.
struct MoveRangedShooter {
    Position cell;
    std::int64_t range = 0;
    std::int64_t damage = 0;
};

// A known enemy that can reach the moving champion: strikes cells within `reach` for `damage` (rounded,
// weighted by confidence).
struct MoveChampionThreat {
    Position cell;
    std::int64_t reach = 0;
    std::int64_t damage = 0;
};

// What one move decision reads, computed once before its candidates are scored: the unit's factors,
// the targets, and the known enemies and own units sorted by the terms that look at them. Everything a
// term reads of the enemy comes from the seat's knowledge (visible units, fog memory), never the board.
struct MoveDecision {
    const GameState* state = nullptr;
    const UnitOnBoard* unit = nullptr;
    const AIPersonality* personality = nullptr;
    const ThreatHeatmap* heatmap = nullptr;
    const AIUnitGoal* goal = nullptr;
    Player seat = Player::player1;
    Position current;
    int cycle = 1;

    AIRole role = AIRole::attacker;
    AIMovementStyle style = AIMovementStyle::aggressive;
    bool isChampion = false;
    bool isLarge = false;
    double hpRatio = 1.0;
    double retreatThreshold = 0.0;
    bool retreating = false;
    StrategicStance stance = StrategicStance::advancing;
    bool farFromHome = false;
    double aggression = 1.0;
    double stageFactor = 1.5;
    double approachWeight = 1.0;
    double protectionFactor = 1.0;

    std::optional<MoveTargetSighting> championTarget;
    std::optional<MoveTargetSighting> castleTarget;
    std::vector<AIUnitMemory> known;
    std::vector<AIUnitMemory> fighters;
    std::vector<Position> stealthWatchers;  // living known enemies, at their last known cell
    std::vector<Position> meleeThreats;
    std::vector<MoveRangedShooter> shooters;
    std::vector<MoveChampionThreat> championThreats;
    std::optional<Position> ownChampion;
    std::optional<Position> ownCastle;
    std::vector<Position> ownOthers;             // the seat's other living units
    std::vector<Position> ownOtherNonBuildings;  // the same without buildings
    std::int64_t unitReach = 0;                  // the unit's move plus its attack range
};

// The terms of water, ranged fire, champion danger, the heatmap, traps and territory for one candidate.
void addMoveDangerAndTerritoryTerms(const MoveDecision& decision, Position candidate, ScoreBreakdown& breakdown);

// Fills the enemy-fire lists of a decision whose unit, seat and known enemies are set.
void collectMoveDangers(MoveDecision& decision);

}  // namespace quorvane
