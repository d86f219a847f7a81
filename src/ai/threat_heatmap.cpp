/*
 * Turns the enemies one seat knows of into two sparse maps of expected damage per cell. compute()
 * derives a reach and a damage for each remembered living enemy and spreads them over the board as
 * heat that falls off evenly with Manhattan distance, so overlapping enemies add up. Threat takes
 * enemies that can strike, while suspicion takes just the hidden ones, scaled by the personality's
 * awareness.
 */
#include "ai/threat_heatmap.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <unordered_map>

#include "ai/ai_personality.h"
#include "model/game_state.h"

namespace quorvane {

namespace {

// How far and how hard a known enemy can strike next turn: its move plus its range, and the larger of
// its flat attack and its strongest damage kind. Zero when it cannot strike at all.
struct HeatmapStrike {
    std::int64_t reach = 0;
    std::int64_t damage = 0;
};

HeatmapStrike heatmapStrikeOf(const UnitOnBoard& enemy) {
    HeatmapStrike strike;
    strike.reach = enemy.effectiveMoveWithItems() + enemy.attackRange;
    strike.damage = enemy.effectiveAtkWithItems();
    // The strongest kind replaces the flat attack rather than adding to it: flat 3 with kinds 5
    // and 4 gives 5.
    for (const auto& [kind, value] : enemy.manifestAtk)
        strike.damage = std::max(strike.damage, value);
    return strike;
}

// Adds (1 - dist / (reach + 1)) * weight to every board cell within `reach` of `origin`.
void spreadHeat(std::unordered_map<Position, double, PositionHash>& cells, Position origin, std::int64_t reach,
                double weight) {
    // Rows and columns run from 0 to 14, so no two cells are more than 28 apart. The falloff still
    // divides by the uncapped reach.
    const int span = static_cast<int>(std::min<std::int64_t>(reach, 28));
    for (int row = std::max(0, origin.row - span); row <= std::min(14, origin.row + span); ++row) {
        const int rowGap = std::abs(row - origin.row);
        // What the row gap leaves for columns shapes a diamond: with span 3, a row two away covers
        // one column to each side.
        const int colSpan = span - rowGap;
        for (int col = std::max(0, origin.col - colSpan); col <= std::min(14, origin.col + colSpan); ++col) {
            const int dist = rowGap + std::abs(col - origin.col);
            // With reach 3 and weight 8 the origin gains 8 and a cell at distance 3 gains 2; the +
            // 1 keeps the outermost cells above zero.
            cells[Position(row, col)] += (1.0 - static_cast<double>(dist) / static_cast<double>(reach + 1)) * weight;
        }
    }
}

}  // namespace

ThreatHeatmap ThreatHeatmap::compute(Player seat, const AIPersonality& personality, const GameState& state) {
    ThreatHeatmap heatmap;
    const double stealthAwareness = personality.territory.stealthAwareness;
    const double invisibilityAwareness = personality.territory.invisibilityAwareness;
    const bool suspects = stealthAwareness > 0.0 || invisibilityAwareness > 0.0;

    for (const AIUnitMemory& known : state.getKnownEnemyUnitsForAI(seat)) {
        const UnitOnBoard& enemy = *known.unit;
        if (enemy.currentHp <= 0)
            continue;
        const HeatmapStrike strike = heatmapStrikeOf(enemy);
        if (strike.reach <= 0 || strike.damage <= 0)
            continue;
        const double damage = static_cast<double>(strike.damage);
        // A building that cannot declare attacks adds no threat but still goes on to the suspicion
        // test.
        if (enemy.category != UnitCategory::building || enemy.canDeclareAttacks())
            spreadHeat(heatmap.threat, known.position, strike.reach, damage * known.confidence);
        if (suspects && (enemy.hasStealth() || enemy.isInvisible())) {
            // A unit that is both stealthy and invisible is weighed by the invisibility awareness
            // alone.
            const double awareness = enemy.isInvisible() ? invisibilityAwareness : stealthAwareness;
            spreadHeat(heatmap.suspicion, known.position, strike.reach, damage * known.confidence * awareness);
        }
    }
    return heatmap;
}

double ThreatHeatmap::getThreat(Position cell) const {
    auto found = threat.find(cell);
    return found == threat.end() ? 0.0 : found->second;
}

double ThreatHeatmap::getSuspicion(Position cell) const {
    auto found = suspicion.find(cell);
    return found == suspicion.end() ? 0.0 : found->second;
}

}  // namespace quorvane
