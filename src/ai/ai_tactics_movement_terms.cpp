/*
 * Scores one candidate cell of a move for danger and for territorial value, as signed terms added
 * to a ScoreBreakdown. The work has two stages: collectMoveDangers turns the known enemies into
 * threat lists and the unit's reach, then addMoveDangerAndTerritoryTerms reads them for a
 * candidate. If the first stage is left out, the lists stay empty and the ranged-fire and
 * champion-danger terms never appear. The unit, personality and state pointers are dereferenced
 * unchecked, while a null heatmap just drops its term.
 */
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
    if (unit.hasStatus(StatusId::flying))
        return;
    const double safety = decision.personality->positioning.safetyWeight;
    const Tile* tile = decision.state->getTile(candidate);
    const bool waterlogged = unit.hasStatus(StatusId::waterlogged);
    // Entering such a tile is penalised only while the unit is not yet waterlogged; once it is,
    // the tile costs nothing more here.
    if (tile && tile->causesWaterlogged() && !waterlogged)
        breakdown.add(ScoreTerm::waterloggedPenalty, -25.0 * safety);
    // A flat amount, unlike the term above: the personality's safety weight cannot soften it.
    if (waterlogged && decision.retreating && candidate.distanceTo(decision.current) > 1)
        breakdown.add(ScoreTerm::waterloggedUnreachable, -100.0);
}

void addRangedFireTerms(const MoveDecision& decision, Position candidate, ScoreBreakdown& breakdown) {
    std::int64_t fire = 0;
    bool reachable = false;
    for (const MoveRangedShooter& shooter : decision.shooters) {
        const int distance = shooter.cell.distanceTo(candidate);
        if (distance > shooter.range)
            continue;
        fire += shooter.damage;
        // One shooter the unit could answer from this cell cancels the whole term, even if others
        // stay out of reach. With a reach of 4 and shooters firing from 3 and 5 cells away,
        // nothing is added.
        if (decision.unitReach >= distance)
            reachable = true;
    }
    if (fire <= 0 || reachable)
        return;
    const double weight = decision.isChampion ? 2.5 : 1.0;
    // Assumes current HP above zero. Fire of 6 against 10 HP gives 0.6 and costs 24, or 60 for a
    // champion; fire of 3 gives 0.3 and costs 4.5. The two bands exclude each other.
    const double ratio = static_cast<double>(fire) / static_cast<double>(decision.unit->currentHp);
    if (ratio > 0.5)
        breakdown.add(ScoreTerm::fortifiedKillZone, ratio * -40.0 * weight);
    else if (ratio > 0.2)
        breakdown.add(ScoreTerm::rangedPressure, ratio * -15.0 * weight);
}

void addChampionDangerTerms(const MoveDecision& decision, Position candidate, ScoreBreakdown& breakdown) {
    if (!decision.isChampion)
        return;
    std::int64_t danger = 0;
    int count = 0;
    for (const MoveChampionThreat& threat : decision.championThreats) {
        // Reach already includes the enemy's movement, so this counts enemies that could come and
        // strike, not just those in range now.
        if (threat.reach < threat.cell.distanceTo(candidate))
            continue;
        danger += threat.damage;
        ++count;
    }
    if (danger <= 0)
        return;
    const double pressure = decision.stageFactor * decision.protectionFactor;
    const auto hp = decision.unit->currentHp;
    // Damage equal to the remaining HP counts as lethal. Before pressure, 7 danger against 10 HP
    // costs 140, while 10 or more costs a flat 500 however large the excess.
    if (danger < hp) {
        const double ratio = static_cast<double>(danger) / static_cast<double>(hp);
        if (ratio > 0.6)
            breakdown.add(ScoreTerm::championHighDanger, ratio * -200.0 * pressure);
        else if (ratio > 0.3)
            breakdown.add(ScoreTerm::championModDanger, ratio * -50.0 * pressure);
    } else {
        breakdown.add(ScoreTerm::championLethalDanger, -500.0 * pressure);
    }
    if (count > 1)
        breakdown.add(ScoreTerm::championSwarmed, count * -30.0 * pressure);
    // Added on top of the terms above, and only when some threat reaches the cell. At a quarter of
    // its HP the champion loses 0.75 * 2 * 100 = 150 before pressure.
    if (decision.hpRatio < 0.5)
        breakdown.add(ScoreTerm::championLowHpCaution, (1.0 - decision.hpRatio) * 2.0 * -100.0 * pressure);
}

void addHeatmapAndTrapTerms(const MoveDecision& decision, Position candidate, ScoreBreakdown& breakdown) {
    const double awareness = decision.personality->strategy.threatMapAwareness;
    const double championCare = decision.isChampion ? decision.personality->strategy.championProtection + 0.5 : 1.0;
    if (decision.heatmap) {
        const double heat = decision.heatmap->getThreat(candidate) + decision.heatmap->getSuspicion(candidate);
        if (heat > 0.0)
            breakdown.add(ScoreTerm::threatHeatmap, -heat * awareness * 2.0 * championCare);
    }
    const Tile* tile = decision.state->getTile(candidate);
    if (!tile)
        return;
    // Hidden enemy traps are left out so that the score does not give away what the seat has not
    // discovered. Several revealed traps on one tile still cost a single penalty.
    const bool revealedEnemyTrap = std::any_of(tile->traps.begin(), tile->traps.end(), [&](const TileTrap& trap) {
        return trap.isRevealed && trap.owner != decision.seat;
    });
    if (revealedEnemyTrap)
        breakdown.add(ScoreTerm::trapAvoidance, -40.0 * awareness * championCare);
}

void addTerritoryTerms(const MoveDecision& decision, Position candidate, ScoreBreakdown& breakdown) {
    const TerritoryConfig& territory = decision.personality->territory;
    const int cycle = decision.cycle;

    const double zoneGain = TerritoryScoring::movementTerritoryBonus(decision.current, candidate, decision.seat, cycle,
                                                                     territory.territoryWeight);
    if (std::abs(zoneGain) > 0.1)
        breakdown.add(ScoreTerm::territoryValue, zoneGain);

    const BoardZone candidateZone = TerritoryScoring::zoneOf(candidate.row, decision.seat);
    if (candidateZone == BoardZone::ownBase) {
        // The penalty for ending in the own base grows with the cycle: at weight 1 it is 7.5 in
        // cycle 2 and 37.5 in cycle 5. Standing still there is charged too.
        const double stagnation = cycle <= 2 ? 0.5 : cycle <= 4 ? 1.5 : cycle <= 6 ? 2.5 : 3.5;
        const double value = -15.0 * territory.antiTurtleWeight * stagnation;
        if (value < -0.1)
            breakdown.add(ScoreTerm::baseStagnation, value);
    }

    const bool early = cycle <= 6;
    // The bridges are the board's own: its wood bridges and any bridge terrain.
    const Tile* tile = decision.state->getTile(candidate);
    // A bridge takes precedence over the centre column, so a bridge cell in column 7 earns only
    // the bridge term.
    const bool onBridge = tile && (tile->hasBridge() || tile->type == TileType::bridge);
    if (onBridge)
        breakdown.add(ScoreTerm::bridgeControl, 20.0 * territory.centerControlWeight * (early ? 1.5 : 1.0));
    else if (candidate.col == 7)
        breakdown.add(ScoreTerm::centerControl, 8.0 * territory.centerControlWeight * (early ? 1.3 : 1.0));

    // What follows rewards only a unit that starts in its own base; elsewhere it would pay again
    // for a departure already made.
    if (TerritoryScoring::zoneOf(decision.current.row, decision.seat) != BoardZone::ownBase)
        return;
    const int cost = decision.unit->card->cost;
    if (candidateZone != BoardZone::ownBase) {
        // The early bonus and the cost bonus compete through max, while the large-unit bonus is
        // added afterwards. In cycle 3 with urgency 1, a large unit of cost 8 gets max(25, 30) +
        // 20 = 50.
        double leave = cycle <= 4 ? 25.0 * territory.earlyDeploymentUrgency : 0.0;
        if (cost > 4)
            leave = std::max(leave, (cost - 5) * 5.0 + 15.0);
        if (decision.isLarge)
            leave += 20.0;
        if (leave > 0.0)
            breakdown.add(ScoreTerm::leaveBase, leave);
    }
    // Stacks with the leave bonus, since this zone also lies outside the base.
    if (candidateZone == BoardZone::ownTerritory) {
        double advance = cycle <= 4 ? 10.0 * territory.earlyDeploymentUrgency : 0.0;
        if (decision.isLarge || cost > 4)
            advance = std::max(advance, 10.0);
        if (advance > 0.0)
            breakdown.add(ScoreTerm::firstAdvance, advance);
    }
}

}  // namespace

// Appends without clearing, so a second call on the same decision would double the fire. It also
// reads isChampion, which must be set beforehand.
void collectMoveDangers(MoveDecision& decision) {
    const UnitOnBoard& unit = *decision.unit;
    decision.unitReach = unit.attackRange + unit.effectiveMoveWithItems();
    for (const AIUnitMemory& known : decision.known) {
        const UnitOnBoard& enemy = *known.unit;
        if (enemy.currentHp < 1 || !enemy.canDeclareAttacks())
            continue;
        // Uses attack range alone, without movement, and requires current sight; a remembered
        // archer adds no ranged fire.
        if (known.isVisible && enemy.attackRange > 1)
            decision.shooters.push_back({known.position, enemy.attackRange, calculateBasicAttackDamage(enemy, unit)});
        if (decision.isChampion && known.confidence >= 0.5) {
            // Remembered enemies count here, scaled by confidence: 5 damage at 0.5 becomes 2.5 and
            // rounds to 3. A visible archer can enter both lists.
            const double weighted = static_cast<double>(calculateBasicAttackDamage(enemy, unit)) * known.confidence;
            decision.championThreats.push_back({known.position, enemy.attackRange + enemy.effectiveMoveWithItems(),
                                                static_cast<std::int64_t>(std::round(weighted))});
        }
    }
}

// The helpers do not depend on each other: an early return in one skips only its own terms.
void addMoveDangerAndTerritoryTerms(const MoveDecision& decision, Position candidate, ScoreBreakdown& breakdown) {
    addWaterTerms(decision, candidate, breakdown);
    addRangedFireTerms(decision, candidate, breakdown);
    addChampionDangerTerms(decision, candidate, breakdown);
    addHeatmapAndTrapTerms(decision, candidate, breakdown);
    addTerritoryTerms(decision, candidate, breakdown);
}

}  // namespace quorvane
