#include "ai/ai_tactics_movement_terms.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "ai/ai_personality.h"
#include "ai/scored_option.h"
#include "ai/territory_scoring.h"
#include "ai/threat_heatmap.h"
#include "model/game_state.h"
#include "rules/combat_system.h"

namespace quorvane {

namespace {

void addWaterTerms(const MoveDecision& decision, Position candidate, ScoreBreakdown& breakdown) {
    const UnitOnBoard& unit = *decision.unit;
    if (unit.hasStatus("flying"))
        return;
    const double safety = decision.personality->positioning.safetyWeight;
    const Tile* tile = decision.state->getTile(candidate);
    const bool waterlogged = unit.hasStatus("waterlogged");
    if (tile && tile->causesWaterlogged() && !waterlogged)
        breakdown.add("waterlogged_penalty", -25.0 * safety);
    if (waterlogged && decision.retreating && candidate.distanceTo(decision.current) > 1)
        breakdown.add("waterlogged_unreachable", -100.0);
}

void addRangedFireTerms(const MoveDecision& decision, Position candidate, ScoreBreakdown& breakdown) {
    std::int64_t fire = 0;
    bool reachable = false;
    for (const MoveRangedShooter& shooter : decision.shooters) {
        const int distance = shooter.cell.distanceTo(candidate);
        if (distance > shooter.range)
            continue;
        fire += shooter.damage;
        if (decision.unitReach >= distance)
            reachable = true;
    }
    if (fire <= 0 || reachable)
        return;
    const double weight = decision.isChampion ? 2.5 : 1.0;
    const double ratio = static_cast<double>(fire) / static_cast<double>(decision.unit->currentHp);
    if (ratio > 0.5)
        breakdown.add("fortified_kill_zone", ratio * -40.0 * weight);
    else if (ratio > 0.2)
        breakdown.add("ranged_pressure", ratio * -15.0 * weight);
}

void addChampionDangerTerms(const MoveDecision& decision, Position candidate, ScoreBreakdown& breakdown) {
    if (!decision.isChampion)
        return;
    std::int64_t danger = 0;
    int count = 0;
    for (const MoveChampionThreat& threat : decision.championThreats) {
        if (threat.reach < threat.cell.distanceTo(candidate))
            continue;
        danger += threat.damage;
        ++count;
    }
    if (danger <= 0)
        return;
    const double pressure = decision.stageFactor * decision.protectionFactor;
    const auto hp = decision.unit->currentHp;
    if (danger < hp) {
        const double ratio = static_cast<double>(danger) / static_cast<double>(hp);
        if (ratio > 0.6)
            breakdown.add("champion_high_danger", ratio * -200.0 * pressure);
        else if (ratio > 0.3)
            breakdown.add("champion_mod_danger", ratio * -50.0 * pressure);
    } else {
        breakdown.add("champion_lethal_danger", -500.0 * pressure);
    }
    if (count > 1)
        breakdown.add("champion_swarmed", count * -30.0 * pressure);
    if (decision.hpRatio < 0.5)
        breakdown.add("champion_low_hp_caution", (1.0 - decision.hpRatio) * 2.0 * -100.0 * pressure);
}

void addHeatmapAndTrapTerms(const MoveDecision& decision, Position candidate, ScoreBreakdown& breakdown) {
    const double awareness = decision.personality->strategy.threatMapAwareness;
    const double championCare = decision.isChampion ? decision.personality->strategy.championProtection + 0.5 : 1.0;
    if (decision.heatmap) {
        const double heat = decision.heatmap->getThreat(candidate) + decision.heatmap->getSuspicion(candidate);
        if (heat > 0.0)
            breakdown.add("threat_heatmap", -heat * awareness * 2.0 * championCare);
    }
    const Tile* tile = decision.state->getTile(candidate);
    if (!tile)
        return;
    const bool revealedEnemyTrap = std::any_of(tile->traps.begin(), tile->traps.end(), [&](const TileTrap& trap) {
        return trap.isRevealed && trap.owner != decision.seat;
    });
    if (revealedEnemyTrap)
        breakdown.add("trap_avoidance", -40.0 * awareness * championCare);
}

void addTerritoryTerms(const MoveDecision& decision, Position candidate, ScoreBreakdown& breakdown) {
    const TerritoryConfig& territory = decision.personality->territory;
    const int cycle = decision.cycle;

    const double zoneGain = TerritoryScoring::movementTerritoryBonus(decision.current, candidate, decision.seat, cycle,
                                                                     territory.territoryWeight);
    if (std::abs(zoneGain) > 0.1)
        breakdown.add("territory_value", zoneGain);

    const BoardZone candidateZone = TerritoryScoring::zoneOf(candidate.row, decision.seat);
    if (candidateZone == BoardZone::ownBase) {
        const double stagnation = cycle <= 2 ? 0.5 : cycle <= 4 ? 1.5 : cycle <= 6 ? 2.5 : 3.5;
        const double value = -15.0 * territory.antiTurtleWeight * stagnation;
        if (value < -0.1)
            breakdown.add("base_stagnation", value);
    }

    const bool early = cycle <= 6;
    // The bridges are the board's own: its wood bridges and any bridge terrain.
    const Tile* tile = decision.state->getTile(candidate);
    const bool onBridge = tile && (tile->hasBridge() || tile->type == TileType::bridge);
    if (onBridge)
        breakdown.add("bridge_control", 20.0 * territory.centerControlWeight * (early ? 1.5 : 1.0));
    else if (candidate.col == 7)
        breakdown.add("center_control", 8.0 * territory.centerControlWeight * (early ? 1.3 : 1.0));

    if (TerritoryScoring::zoneOf(decision.current.row, decision.seat) != BoardZone::ownBase)
        return;
    const int cost = decision.unit->card->cost;
    if (candidateZone != BoardZone::ownBase) {
        double leave = cycle <= 4 ? 25.0 * territory.earlyDeploymentUrgency : 0.0;
        if (cost > 4)
            leave = std::max(leave, (cost - 5) * 5.0 + 15.0);
        if (decision.isLarge)
            leave += 20.0;
        if (leave > 0.0)
            breakdown.add("leave_base", leave);
    }
    if (candidateZone == BoardZone::ownTerritory) {
        double advance = cycle <= 4 ? 10.0 * territory.earlyDeploymentUrgency : 0.0;
        if (decision.isLarge || cost > 4)
            advance = std::max(advance, 10.0);
        if (advance > 0.0)
            breakdown.add("first_advance", advance);
    }
}

}  // namespace

void collectMoveDangers(MoveDecision& decision) {
    const UnitOnBoard& unit = *decision.unit;
    decision.unitReach = unit.attackRange + unit.effectiveMoveWithItems();
    for (const AIUnitMemory& known : decision.known) {
        const UnitOnBoard& enemy = *known.unit;
        if (enemy.currentHp < 1 || !enemy.canDeclareAttacks())
            continue;
        if (known.isVisible && enemy.attackRange > 1)
            decision.shooters.push_back({known.position, enemy.attackRange, calculateBasicAttackDamage(enemy, unit)});
        if (decision.isChampion && known.confidence >= 0.5) {
            const double weighted = static_cast<double>(calculateBasicAttackDamage(enemy, unit)) * known.confidence;
            decision.championThreats.push_back({known.position, enemy.attackRange + enemy.effectiveMoveWithItems(),
                                                static_cast<std::int64_t>(std::round(weighted))});
        }
    }
}

void addMoveDangerAndTerritoryTerms(const MoveDecision& decision, Position candidate, ScoreBreakdown& breakdown) {
    addWaterTerms(decision, candidate, breakdown);
    addRangedFireTerms(decision, candidate, breakdown);
    addChampionDangerTerms(decision, candidate, breakdown);
    addHeatmapAndTrapTerms(decision, candidate, breakdown);
    addTerritoryTerms(decision, candidate, breakdown);
}

}  // namespace quorvane
