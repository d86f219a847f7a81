#include "ai/ai_tactics.h"

// Placeholder answers until movement scoring lands.
namespace quorvane {
std::optional<Position> AITactics::chooseBestMovePosition(Player, const AIGoalManager&, const ThreatHeatmap*,
                                                          const AIPersonality*, const std::vector<Position>& candidates,
                                                          StrategicStance, const GameState&, const UnitOnBoard&) {
    if (candidates.empty())
        return std::nullopt;
    return candidates.front();
}
StrategicStance AITactics::evaluateStrategicStance(Player, const AIPersonality*, const GameState&) {
    return StrategicStance::advancing;
}
}  // namespace quorvane
