/*
 * Scores the cells a unit could move to and picks the best one, or none if staying is better.
 * Everything that does not depend on the cell, such as health, stance, believed enemy positions
 * and own pieces, is gathered once into a MoveDecision. A series of term functions then reads that
 * decision and adds named amounts to each candidate's breakdown. The decision keeps pointers to
 * the state, unit and personality, so these must outlive the scoring. Scoring can be called alone;
 * choosing adds the check for stationary units, a minimum score and a fallback on exceptions.
 */
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>

#include "ai/ai_card_evaluator.h"
#include "ai/ai_decision_logger.h"
#include "ai/ai_goal_manager.h"
#include "ai/ai_personality.h"
#include "ai/ai_tactics.h"
#include "ai/ai_tactics_movement_terms.h"
#include "ai/scored_option.h"
#include "model/game_state.h"
#include "model/seat_sight.h"

namespace quorvane {

namespace {

// Where the seat believes an enemy piece stands: its last known cell, else its own.
Position moveBelievedCellOf(const GameState& state, const UnitOnBoard& enemy) {
    const auto found = state.lastKnownPositions.find(enemy.instanceId);
    return found == state.lastKnownPositions.end() ? enemy.position : found->second;
}

// The visible piece with full confidence, else its fog copy with the seat's confidence, else none.
std::optional<MoveTargetSighting> moveSightingOf(const GameState& state, Player seat, const UnitOnBoard* visible,
                                                 const UnitOnBoard* remembered) {
    if (visible)
        return MoveTargetSighting{moveBelievedCellOf(state, *visible), 1.0, visible->currentHp > 0};
    // The confidence stored here later scales the pull toward the target, and sightings at 0.1 or
    // below exert no approach pull at all. A remembered piece without hit points is still
    // returned, but marked as not alive.
    if (remembered) {
        return MoveTargetSighting{moveBelievedCellOf(state, *remembered),
                                  state.getFoggedUnitConfidence(remembered->instanceId, seat),
                                  remembered->currentHp > 0};
    }
    return std::nullopt;
}

// The order of the steps matters. Role, style and health ratio feed the retreat threshold; the
// retreat flag then feeds the stance, the distance-from-home test and the approach weight.
MoveDecision prepareMoveDecision(Player seat, const AIGoalManager& goals, const ThreatHeatmap* heatmap,
                                 const AIPersonality& personality, StrategicStance stance, const GameState& state,
                                 const UnitOnBoard& unit) {
    MoveDecision decision;
    decision.state = &state;
    decision.unit = &unit;
    decision.personality = &personality;
    decision.heatmap = heatmap;
    decision.goal = goals.getGoal(unit.instanceId);
    decision.seat = seat;
    decision.current = unit.position;
    decision.cycle = state.turnNumber;
    decision.role = AICardEvaluator::getRole(*unit.card);
    decision.style = AICardEvaluator::getMovementStyle(*unit.card);
    decision.isChampion = unit.category == UnitCategory::champion;
    decision.isLarge = unit.width > 1 || unit.height > 1;

    const StrategyConfig& strategy = personality.strategy;
    const double statHp = unit.card->stats ? static_cast<double>(unit.card->stats->hp) : 10.0;
    decision.hpRatio = static_cast<double>(unit.currentHp) / statHp;
    if (decision.isChampion) {
        // With the default values of 0.3 and 0.5 a champion retreats below 0.45. The second
        // argument is a floor that takes over only when retreatHealthThreshold is under 0.25, so a
        // reckless personality still pulls its champion back.
        decision.retreatThreshold = std::max(strategy.retreatHealthThreshold + 0.05 + 0.2 * strategy.championProtection,
                                             0.3 + 0.2 * strategy.championProtection);
    } else if (decision.role == AIRole::defender || decision.role == AIRole::support) {
        // Defenders and supports fall back sooner and finishers later than the rest: at the
        // default threshold of 0.3 they retreat below 0.4 and 0.2 respectively.
        decision.retreatThreshold = strategy.retreatHealthThreshold + 0.1;
    } else if (decision.role == AIRole::finisher) {
        decision.retreatThreshold = strategy.retreatHealthThreshold - 0.1;
    } else {
        decision.retreatThreshold = strategy.retreatHealthThreshold;
    }
    decision.retreating = decision.hpRatio < decision.retreatThreshold;

    // Later assignments win: the card's movement style overrides the stance passed in, and
    // retreating overrides both. Moving the retreat check up would let an aggressive card keep
    // advancing while nearly dead.
    decision.stance = stance;
    if (decision.style == AIMovementStyle::aggressive)
        decision.stance = StrategicStance::aggressive;
    else if (decision.style == AIMovementStyle::defensive)
        decision.stance = StrategicStance::defensive;
    if (decision.retreating)
        decision.stance = StrategicStance::defensive;

    // Applies only to a wounded champion that is not already retreating, so the two reasons for
    // falling back never hold together.
    if (decision.isChampion && !decision.retreating && decision.hpRatio < 1.0) {
        const int homeRow = seat == Player::player1 ? 13 : 1;
        const bool cautious = decision.role == AIRole::support || decision.style == AIMovementStyle::defensive;
        const int allowed = cautious ? 3 : 5;
        // Only rows count. A player1 champion on row 7 is 6 rows from row 13, beyond the usual 5,
        // so at 70% health it counts as far from home; at 80% or more it does not.
        decision.farFromHome = std::abs(unit.position.row - homeRow) > allowed && decision.hpRatio < 0.8;
    }

    decision.aggression = personality.timing.getAggressionForTurn(decision.cycle);
    // The pull toward the enemy champion and castle grows in steps as the match goes on: 1.5
    // through cycle 4, 3 through cycle 9, 5 through cycle 14 and 8 from then on.
    decision.stageFactor = decision.cycle < 5 ? 1.5 : decision.cycle < 10 ? 3.0 : decision.cycle < 15 ? 5.0 : 8.0;
    // A championProtection of 0.5 gives the neutral factor 1.0; the ends of a 0 to 1 range give
    // 0.2 and 1.8.
    decision.protectionFactor = strategy.championProtection * 1.6 + 0.2;

    const SeatSight sight(state, seat);
    const std::shared_ptr<const UnitOnBoard> visibleChampion = sight.knownEnemyChampion();
    // Memory is consulted only if no champion is visible. The remembered pointer may come from a
    // temporary, which lives until this statement ends; moveSightingOf takes out the cell,
    // confidence and liveness, so the pointer is not kept.
    decision.championTarget = moveSightingOf(state, seat, visibleChampion.get(),
                                             visibleChampion ? nullptr : state.getLastKnownEnemyChampion(seat).get());
    const std::shared_ptr<const UnitOnBoard> visibleCastle = sight.knownEnemyCastle();
    decision.castleTarget = moveSightingOf(state, seat, visibleCastle.get(),
                                           visibleCastle ? nullptr : state.getLastKnownEnemyCastle(seat).get());

    // The weight multiplies every approach term for champion and castle, and the first matching
    // case wins. Zero for a retreating champion removes that pull entirely; a support champion at
    // 80% health keeps only 0.15 * 0.8 = 0.12 of it.
    if (!decision.isChampion)
        decision.approachWeight = 1.0;
    else if (decision.retreating)
        decision.approachWeight = 0.0;
    else if (decision.farFromHome)
        decision.approachWeight = 0.1;
    else if (decision.role == AIRole::support)
        decision.approachWeight = 0.15 * decision.hpRatio;
    else if (decision.style == AIMovementStyle::defensive)
        decision.approachWeight = 0.25 * decision.hpRatio;
    else
        decision.approachWeight = decision.hpRatio;

    decision.known = state.getKnownEnemyUnitsForAI(seat);
    // The three lists admit different enemies. Fighters are living units and champions, seen or
    // remembered; stealth watchers also include living buildings; melee threats must be visible,
    // able to attack and have a range below 2.
    for (const AIUnitMemory& known : decision.known) {
        const UnitOnBoard& enemy = *known.unit;
        if (enemy.currentHp > 0 && (enemy.category == UnitCategory::unit || enemy.category == UnitCategory::champion))
            decision.fighters.push_back(known);
        if (enemy.currentHp >= 1)
            decision.stealthWatchers.push_back(moveBelievedCellOf(state, enemy));
        if (known.isVisible && enemy.currentHp >= 1 && enemy.canDeclareAttacks() && enemy.attackRange < 2)
            decision.meleeThreats.push_back(known.position);
    }
    collectMoveDangers(decision);

    const PlayerState& own = state.getPlayerState(seat);
    if (own.champion && own.champion->currentHp > 0)
        decision.ownChampion = own.champion->position;
    if (own.castle && own.castle->currentHp > 0)
        decision.ownCastle = own.castle->position;
    for (const UnitRef& ally : state.allUnits()) {
        // The moving unit is recognised by address, so `unit` has to be the very object the state
        // holds. A copy would be counted as its own neighbour and add to crowding.
        if (ally->owner != seat || ally.get() == &unit || ally->currentHp < 1)
            continue;
        decision.ownOthers.push_back(ally->position);
        // Buildings count toward crowding but not as guards for the champion, hence the second
        // list.
        if (ally->category != UnitCategory::building)
            decision.ownOtherNonBuildings.push_back(ally->position);
    }
    return decision;
}

void addTargetApproachTerms(const MoveDecision& decision, Position candidate, ScoreBreakdown& breakdown) {
    const TargetingConfig& targeting = decision.personality->targeting;
    if (const auto& champion = decision.championTarget; champion && champion->alive && champion->confidence > 0.1) {
        const int d = candidate.distanceTo(champion->cell);
        const int c = decision.current.distanceTo(champion->cell);
        // All pull toward the champion shares this weight. In cycle 7, with a visible champion,
        // priority 1 and approach weight 1, it is 3; stepping from 5 cells away to 4 earns 30 * 3
        // for closing plus 20 * 3 for being near, 150 in all.
        const double w =
            targeting.championPriority * decision.stageFactor * champion->confidence * decision.approachWeight;
        // Moving away is not penalised here; such a cell simply misses the closing bonus. The
        // distance bands below apply even without progress, so a unit already adjacent is still
        // rewarded for staying there.
        if (d < c)
            breakdown.add(ScoreTerm::closerToChampion, (c - d) * 30.0 * w);
        if (d == 1)
            breakdown.add(ScoreTerm::championAdjacent, 100.0 * w);
        else if (d <= 2)
            breakdown.add(ScoreTerm::championInRange, 50.0 * w);
        else if (d <= 4)
            breakdown.add(ScoreTerm::championNearby, 20.0 * w);
    }
    // The castle follows the same pattern with half the closing bonus per cell, smaller band
    // bonuses and no band beyond two cells.
    if (const auto& castle = decision.castleTarget; castle && castle->alive && castle->confidence > 0.1) {
        const int d = candidate.distanceTo(castle->cell);
        const int c = decision.current.distanceTo(castle->cell);
        const double w = targeting.castlePriority * decision.stageFactor * castle->confidence * decision.approachWeight;
        if (d < c)
            breakdown.add(ScoreTerm::closerToCastle, (c - d) * 15.0 * w);
        if (d == 1)
            breakdown.add(ScoreTerm::castleAdjacent, 40.0 * w);
        else if (d <= 2)
            breakdown.add(ScoreTerm::castleInRange, 25.0 * w);
    }
}

// Uncertain enemies are treated as farther away: 3 cells at a confidence of 0.5 count as 6. The
// lower bound of 0.3 limits the stretch to about 3.3 times and keeps the division away from zero.
// With no fighters the result is 0, which would read as contact, so callers must check for an
// empty list first.
double moveNearestFighterGap(const MoveDecision& decision, Position from) {
    double nearest = 0.0;
    bool any = false;
    for (const AIUnitMemory& fighter : decision.fighters) {
        const double gap = from.distanceTo(fighter.position) / std::clamp(fighter.confidence, 0.3, 1.0);
        if (!any || gap < nearest)
            nearest = gap;
        any = true;
    }
    return nearest;
}

void addEngagementTerms(const MoveDecision& decision, Position candidate, ScoreBreakdown& breakdown) {
    // Engagement matters only before cycle 5. The empty check also guards against the 0 that
    // moveNearestFighterGap returns without fighters.
    if (decision.cycle >= 5 || decision.fighters.empty())
        return;
    const double near = moveNearestFighterGap(decision, candidate);
    const double now = moveNearestFighterGap(decision, decision.current);
    const double unitPriority = decision.personality->targeting.unitPriority;
    if (decision.role == AIRole::attacker || decision.role == AIRole::finisher) {
        // Gaps here are the confidence-stretched ones. An attacker closing from 5 to 3 at a
        // unitPriority of 1 gains 2 * 1.5 = 3 points.
        if (near < now)
            breakdown.add(ScoreTerm::engagingEnemy, (now - near) * 1.5 * unitPriority);
        if (near <= 2.0)
            breakdown.add(ScoreTerm::enemyInAttackRange, 4.0 * unitPriority);
    } else if ((decision.role == AIRole::defender || decision.role == AIRole::support) && near >= 2.0) {
        // This bonus keeps growing with distance, so defenders and supports prefer the cell
        // farthest from the nearest fighter, not merely one outside its reach.
        breakdown.add(ScoreTerm::safeDistance, near * 0.5 * decision.personality->positioning.safetyWeight);
    }
}

void addOwnPiecesTerms(const MoveDecision& decision, Position candidate, ScoreBreakdown& breakdown) {
    const double safety = decision.personality->positioning.safetyWeight;
    // Guarding covers any defensive stance, whereas `fallingBack` further down needs actual
    // retreat or a champion far from home. A healthy defensive unit therefore stays near its
    // champion without being drawn to the castle.
    const bool guarding = decision.stance == StrategicStance::defensive || decision.retreating;

    if (decision.ownChampion) {
        const int d = candidate.distanceTo(*decision.ownChampion);
        const int c = decision.current.distanceTo(*decision.ownChampion);
        // At a safety weight of 1, moving from 4 cells to 2 earns 16 for closing and 12 for
        // arriving within two cells.
        if (guarding) {
            if (d < c)
                breakdown.add(ScoreTerm::protectingChampion, (c - d) * 8.0 * safety);
            if (d <= 2)
                breakdown.add(ScoreTerm::championGuardian, 12.0 * safety);
        } else if (decision.role == AIRole::defender && d <= 3) {
            // A defender that is not guarding gets a milder pull: 6 points next to the champion, 4
            // at two cells and 2 at three.
            breakdown.add(ScoreTerm::defenderProximity, (4 - d) * 2.0 * safety);
        }
    }

    const bool fallingBack = decision.retreating || decision.farFromHome;
    if (decision.ownCastle && fallingBack) {
        const int d = candidate.distanceTo(*decision.ownCastle);
        const int c = decision.current.distanceTo(*decision.ownCastle);
        // A champion's closing bonus is tripled, so two cells nearer are worth 2 * 6 * 3 = 36 at a
        // safety weight of 1. It also gains 40 for a cell adjacent to the castle and 20 for one
        // two cells away.
        if (d < c)
            breakdown.add(ScoreTerm::retreatingToCastle, (c - d) * 6.0 * safety * (decision.isChampion ? 3.0 : 1.0));
        if (decision.isChampion && d <= 2)
            breakdown.add(ScoreTerm::championCastleRefuge, (3 - d) * 20.0 * safety);
    }

    if (decision.isChampion && fallingBack) {
        // Player1's own edge lies at the high row numbers, the other seat's at the low ones. The
        // same convention returns in the castle and advance terms, so a change has to reach all of
        // them.
        const bool towardOwnEdge = decision.seat == Player::player1 ? candidate.row > decision.current.row
                                                                    : candidate.row < decision.current.row;
        if (towardOwnEdge)
            breakdown.add(ScoreTerm::championRetreatToBase,
                          std::abs(candidate.row - decision.current.row) * 15.0 * safety);
        // Each guard within two cells of the candidate adds 8 points with no upper limit, so a
        // falling-back champion seeks out groups of its own units.
        const auto guards = std::count_if(decision.ownOtherNonBuildings.begin(), decision.ownOtherNonBuildings.end(),
                                          [&](Position ally) { return ally.distanceTo(candidate) <= 2; });
        if (guards > 0)
            breakdown.add(ScoreTerm::championAllyProtection, static_cast<double>(guards) * 8.0 * safety);
    }

    // Unlike the blocks above, this one needs no retreat: even a healthy champion is rewarded for
    // using its living castle as cover.
    if (decision.isChampion && decision.ownCastle) {
        const Position castle = *decision.ownCastle;
        if (!decision.fighters.empty()) {
            double weightSum = 0.0;
            double rowSum = 0.0;
            double colSum = 0.0;
            for (const AIUnitMemory& fighter : decision.fighters) {
                weightSum += fighter.confidence;
                rowSum += fighter.position.row * fighter.confidence;
                colSum += fighter.position.col * fighter.confidence;
            }
            // The centre is the average of the fighters' cells weighted by confidence: row 4 at
            // 1.0 and row 8 at 0.5 give 8 / 1.5, about 5.3. If all confidences are 0, the fixed
            // point 7, 7 avoids a division by zero.
            const double centreRow = weightSum > 0.0 ? rowSum / weightSum : 7.0;
            const double centreCol = weightSum > 0.0 ? colSum / weightSum : 7.0;
            const auto euclid = [&](Position cell) { return std::hypot(cell.row - centreRow, cell.col - centreCol); };
            const double fromCandidate = euclid(candidate);
            const double fromCastle = euclid(castle);
            // Only cells farther from the enemy centre than the castle itself qualify, at 5 points
            // per unit of straight-line distance. Being on the own-edge side within one column of
            // the castle adds a further 15.
            if (fromCandidate > fromCastle)
                breakdown.add(ScoreTerm::castleShield, (fromCandidate - fromCastle) * 5.0 * safety);
            const bool farSide =
                decision.seat == Player::player1 ? candidate.row > castle.row : candidate.row < castle.row;
            if (std::abs(candidate.col - castle.col) <= 1 && farSide)
                breakdown.add(ScoreTerm::behindCastle, 15.0 * safety);
        }
        // This lies outside the fighter check, so being close to the castle pays even when no
        // enemy is known.
        const int toCastle = candidate.distanceTo(castle);
        if (toCastle <= 2)
            breakdown.add(ScoreTerm::nearCastle, (3 - toCastle) * 4.0 * safety);
    }
}

void addManoeuvreTerms(const MoveDecision& decision, Position candidate, ScoreBreakdown& breakdown) {
    const PositioningConfig& positioning = decision.personality->positioning;
    const auto& champion = decision.championTarget;

    if (decision.style == AIMovementStyle::flanking && champion && champion->confidence > 0.3) {
        // A flanking cell must share neither row nor column with the enemy champion and must also
        // be nearer than the present one. At the default bonus of 0.8 and full confidence it earns
        // 6.4.
        const bool offAxis = candidate.row != champion->cell.row && candidate.col != champion->cell.col;
        if (offAxis && candidate.distanceTo(champion->cell) < decision.current.distanceTo(champion->cell))
            breakdown.add(ScoreTerm::flankingApproach, positioning.flankingBonus * 8.0 * champion->confidence);
    }

    const auto crowd = std::count_if(decision.ownOthers.begin(), decision.ownOthers.end(),
                                     [&](Position ally) { return ally.distanceTo(candidate) < 2; });
    // One neighbour is free. From two upward the penalty is flat, so five neighbours cost no more
    // than two.
    if (crowd > 1)
        breakdown.add(ScoreTerm::crowdedPosition, -5.0 * positioning.clusterPenalty);

    // Role alone is enough to enter, so attackers and finishers receive these terms whatever
    // stance was settled on earlier.
    if (decision.stance == StrategicStance::aggressive || decision.role == AIRole::attacker ||
        decision.role == AIRole::finisher) {
        if (champion && champion->alive && champion->confidence > 0.2) {
            // The pull fades to nothing at 10 cells, and the check below drops negative values
            // instead of punishing distance. At 4 cells with aggression and confidence of 1 it is
            // 6 * 4 = 24.
            const double pull =
                (10 - candidate.distanceTo(champion->cell)) * 4.0 * decision.aggression * champion->confidence;
            if (pull > 0.0)
                breakdown.add(ScoreTerm::aggroChampionProximity, pull);
        }
        // Positive means rows gained toward the enemy side, which is upward to lower numbers for
        // player1. Going from row 10 to row 8 gains 2 and earns 6 points at a forwardBias and
        // aggression of 1; falling back costs nothing here.
        const int gained = decision.seat == Player::player1 ? decision.current.row - candidate.row
                                                            : candidate.row - decision.current.row;
        const double advance = gained * 3.0 * positioning.forwardBias * decision.aggression;
        if (advance > 0.0)
            breakdown.add(ScoreTerm::aggressiveAdvance, advance);
    }

    // A small cost that breaks near-ties in favour of moving when the current cell is among the
    // candidates.
    if (candidate == decision.current)
        breakdown.add(ScoreTerm::stayStill, -1.0);
}

void addStealthTerms(const MoveDecision& decision, Position candidate, ScoreBreakdown& breakdown) {
    if (!decision.unit->hasStealth())
        return;
    // The starting value stands for no watcher at all. It falls into neither band below, so an
    // unwatched cell gets no bonus or penalty.
    int gap = 999;
    for (Position watcher : decision.stealthWatchers)
        gap = std::min(gap, candidate.chebyshevDistanceTo(watcher));
    const double positionBonus = decision.personality->positioning.stealthPositionBonus;
    // The gap is a Chebyshev distance, so a diagonal neighbour counts as 1. Two cells is the
    // wanted spot: close enough to strike next, yet not adjacent to a watcher.
    if (gap <= 1)
        breakdown.add(ScoreTerm::stealthBroken, -8.0 * positionBonus);
    else if (gap == 2)
        breakdown.add(ScoreTerm::stealthStrikingRange, 6.0 * positionBonus);

    if (decision.goal && decision.goal->phase == StealthApproachPhase::advancing) {
        const double planning = decision.personality->strategy.stealthPlanningWeight;
        const Position goalCell = decision.goal->targetPosition;
        // Unlike the approach terms above, this one is signed, so moving away from the goal cell
        // costs as much as closing in earns. Two cells nearer at a planning weight of 0.5 give 6
        // points.
        const int closing = decision.current.chebyshevDistanceTo(goalCell) - candidate.chebyshevDistanceTo(goalCell);
        if (closing != 0)
            breakdown.add(ScoreTerm::stealthGoalApproach, closing * 6.0 * planning);
        if (candidate.chebyshevDistanceTo(goalCell) == 2 && gap > 1)
            breakdown.add(ScoreTerm::stealthGoalStrikingPos, 10.0 * planning);
    }
}

void addRangedSpacingTerms(const MoveDecision& decision, Position candidate, ScoreBreakdown& breakdown) {
    const std::int64_t range = decision.unit->attackRange;
    if (range <= 1)
        return;
    int kiting = 0;
    int adjacent = 0;
    for (Position threat : decision.meleeThreats) {
        const int distance = threat.distanceTo(candidate);
        // Kiting counts melee enemies that stand within the unit's range but not next to the cell.
        // Both counts add up per enemy: one at 2 cells and one adjacent give 35 - 25 = 10 at a
        // safety weight of 1.
        if (distance > 1 && distance <= range)
            ++kiting;
        if (distance < 2)
            ++adjacent;
    }
    const double safety = decision.personality->positioning.safetyWeight;
    if (kiting > 0)
        breakdown.add(ScoreTerm::rangedKitingBonus, kiting * 35.0 * safety);
    if (adjacent > 0)
        breakdown.add(ScoreTerm::rangedMeleeAdjacentPenalty, adjacent * -25.0 * safety);
}

ScoreBreakdown scoreMoveCandidate(const MoveDecision& decision, Position candidate) {
    ScoreBreakdown breakdown;
    // The helpers defined above read only the decision and the candidate, never what an earlier
    // helper added, so a term belongs where its subject fits and need not follow a certain order.
    addTargetApproachTerms(decision, candidate, breakdown);
    addEngagementTerms(decision, candidate, breakdown);
    addOwnPiecesTerms(decision, candidate, breakdown);
    addManoeuvreTerms(decision, candidate, breakdown);
    addStealthTerms(decision, candidate, breakdown);
    addRangedSpacingTerms(decision, candidate, breakdown);
    addMoveDangerAndTerritoryTerms(decision, candidate, breakdown);
    return breakdown;
}

// Only a visible living enemy less than 3 cells away wakes a stationary unit; a remembered one
// does not count, however close it was last seen.
bool moveStationaryUnitMayAct(const GameState& state, Player seat, const UnitOnBoard& unit) {
    for (const AIUnitMemory& known : state.getKnownEnemyUnitsForAI(seat)) {
        if (known.isVisible && known.unit->currentHp > 0 && unit.position.distanceTo(known.position) < 3)
            return true;
    }
    return false;
}

}  // namespace

std::vector<ScoredOption> AITactics::scoreMovePositions(Player seat, const AIGoalManager& goals,
                                                        const ThreatHeatmap* heatmap, const AIPersonality& personality,
                                                        const std::vector<Position>& candidates, StrategicStance stance,
                                                        const GameState& state, const UnitOnBoard& unit) {
    const MoveDecision decision = prepareMoveDecision(seat, goals, heatmap, personality, stance, state, unit);
    std::vector<ScoredOption> options;
    options.reserve(candidates.size());
    // Options are appended one per candidate without skipping any. chooseBestMovePosition relies
    // on this, using the index of the best option to look up the cell.
    for (Position candidate : candidates) {
        ScoreBreakdown breakdown = scoreMoveCandidate(decision, candidate);
        options.push_back({candidate.toString(), breakdown.total, breakdown, false});
    }
    return options;
}

std::optional<Position> AITactics::chooseBestMovePosition(
    Player seat, const AIGoalManager& goals, const ThreatHeatmap* heatmap, const AIPersonality* personality,
    const std::vector<Position>& candidates, StrategicStance stance, const GameState& state, const UnitOnBoard& unit) {
    if (candidates.empty())
        return std::nullopt;
    try {
        // The default is built only when no personality is given. It is declared in this scope
        // because `used` refers to it until the choice is made.
        std::optional<AIPersonality> fallback;
        if (!personality)
            fallback = AIPersonality::defaultPersonality();
        const AIPersonality& used = personality ? *personality : *fallback;

        // Runs before scoring so that a stationary unit with nobody near stays put whatever its
        // cells would have scored.
        if (AICardEvaluator::getMovementStyle(*unit.card) == AIMovementStyle::stationary &&
            !moveStationaryUnitMayAct(state, seat, unit))
            return std::nullopt;

        const std::vector<ScoredOption> options =
            scoreMovePositions(seat, goals, heatmap, used, candidates, stance, state, unit);
        std::size_t bestIndex = 0;
        for (std::size_t i = 1; i < options.size(); ++i) {
            if (options[i].score > options[bestIndex].score)
                bestIndex = i;
        }

        const std::string bestDescription = options[bestIndex].description;
        const double bestScore = options[bestIndex].score;
        // Sorting works on a copy, because `bestIndex` refers to the unsorted order shared with
        // `candidates`.
        std::vector<ScoredOption> sorted = options;
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const ScoredOption& a, const ScoredOption& b) { return a.score > b.score; });
        const auto chosen = std::find_if(sorted.begin(), sorted.end(), [&](const ScoredOption& option) {
            return option.description == bestDescription;
        });
        // `chosen` can be dereferenced without a check: the sorted copy contains the best option,
        // and the candidate list was found not to be empty.
        AIDecisionLogger::logPositionScores(*chosen, "MOVE " + unit.card->name, sorted);

        // A best score of exactly -10 still moves; anything lower means every cell is bad enough
        // that the unit stays.
        if (bestScore >= -10.0)
            return candidates[bestIndex];
        return std::nullopt;
    } catch (const std::exception& error) {
        AIDecisionLogger::logError("Exception choosing move position", error);
        // After an exception the unit takes the first candidate and does not stay. The empty check
        // before the try block guarantees that there is one.
        return candidates.front();
    }
}

}  // namespace quorvane
