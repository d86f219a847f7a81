#include "ai/ai_tactics.h"

// Placeholder answers until summon placement lands.
namespace quorvane {
std::vector<Position> AITactics::getValidSummonPositions(const GameState&, Player, int, int) {
    return {};
}
std::optional<Position> AITactics::chooseBestSummonPosition(Player, const CardModel&, const ThreatHeatmap*,
                                                            const AIPersonality*,
                                                            const std::vector<Position>& candidates, const GameState&) {
    if (candidates.empty())
        return std::nullopt;
    return candidates.front();
}
double AITactics::deployZoneBlockingPenalty(Position, const GameState&, Player) {
    return 0.0;
}
std::optional<std::string> AITactics::getTokenIdFromStructureSpell(const CardModel&) {
    return std::nullopt;
}
}  // namespace quorvane
