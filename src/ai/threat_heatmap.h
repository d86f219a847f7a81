#pragma once

#include <unordered_map>

#include "model/game_enums.h"
#include "model/position.h"

namespace quorvane {

class GameState;
struct AIPersonality;

// What a computer side fears on each cell next turn: the threat of the enemies it knows of, and the
// suspicion of the hidden ones. Absent cells count 0.
class ThreatHeatmap {
public:
    static ThreatHeatmap compute(Player seat, const AIPersonality& personality, const GameState& state);

    double getThreat(Position cell) const;
    double getSuspicion(Position cell) const;

    std::unordered_map<Position, double, PositionHash> threat;
    std::unordered_map<Position, double, PositionHash> suspicion;
};

}  // namespace quorvane
