/*
 * Lists the anchor cells where a piece of a given size fits, and picks the best of a list of cells
 * for one card. chooseBestSummonPosition does not test its candidates again, so they should
 * already fit, as those from getValidSummonPositions do. It reads the seat's memory of enemy units
 * once, has scoreSummonCell build a breakdown per cell, keeps the highest total and logs the
 * ranking. For a card that cannot move, the score also takes in deployZoneBlockingPenalty, a
 * search over the board from the zone's gate. The state is only read, and the two cell functions
 * log a standard exception instead of passing it on.
 */
#include <algorithm>
#include <deque>
#include <exception>
#include <string>
#include <unordered_set>
#include <variant>

#include <nlohmann/json.hpp>

#include "ai/ai_card_evaluator.h"
#include "ai/ai_decision_logger.h"
#include "ai/ai_personality.h"
#include "ai/ai_tactics.h"
#include "ai/scored_option.h"
#include "ai/threat_heatmap.h"
#include "model/board_layout.h"
#include "model/card_effect.h"
#include "model/card_model.h"
#include "model/footprint.h"
#include "model/game_state.h"
#include "model/seat_sight.h"

// Where the computer player puts a unit it summons: the free cells of its deployment zone, each scored
// by named terms (closeness to the enemy champion and castle and to its own champion, distance to the
// enemy units it knows of, a row bias, threat, and whether an immobile piece would wall its own units in).
namespace quorvane {
namespace {

using board_layout::kBoardSize;

const AIPersonality& summonPersonalityOrDefault(const AIPersonality* personality) {
    // Built once on first use and kept for the program's life, so the returned reference stays
    // valid after the call.
    static const AIPersonality fallback = AIPersonality::defaultPersonality();
    return personality ? *personality : fallback;
}

bool summonCellOnBoard(Position cell) {
    return board_layout::isOnBoard(cell);
}

// The opening of the seat's wall row in front of the middle of its zone.
Position deployZoneGate(Player seat) {
    // The two gates mirror each other: row 11 is three rows from row 14, as row 3 is from row 0.
    return seat == Player::player1 ? Position{11, 7} : Position{3, 7};
}

// The card's move; a card without statistics, or without a move, counts as 0.
int summonCardMove(const CardModel& card) {
    return card.stats ? card.stats->move.value_or(0) : 0;
}

// An enemy piece as the computer sees it: the live one while visible (confidence 1), else its fog copy
// with the confidence of its age.
struct RememberedTarget {
    std::shared_ptr<const UnitOnBoard> unit;
    double confidence = 0.0;
};

// The live piece is asked for first, so a fog copy is used only while the champion is out of
// sight. With neither, the unit stays null and rememberedTargetCounts rejects it.
RememberedTarget enemyChampionForSummon(const GameState& state, Player seat) {
    if (auto visible = SeatSight(state, seat).knownEnemyChampion())
        return {visible, 1.0};
    if (auto remembered = state.getLastKnownEnemyChampion(seat))
        return {remembered, state.getFoggedUnitConfidence(remembered->instanceId, seat)};
    return {};
}

RememberedTarget enemyCastleForSummon(const GameState& state, Player seat) {
    if (auto visible = SeatSight(state, seat).knownEnemyCastle())
        return {visible, 1.0};
    if (auto remembered = state.getLastKnownEnemyCastle(seat))
        return {remembered, state.getFoggedUnitConfidence(remembered->instanceId, seat)};
    return {};
}

bool rememberedTargetCounts(const RememberedTarget& target) {
    // The null test must come first, since the hit points are read through the pointer. A
    // confidence of exactly 0.1 is already too faint to count.
    return target.unit && target.unit->currentHp > 0 && target.confidence > 0.1;
}

Position believedCell(const GameState& state, const UnitOnBoard& unit) {
    // A recorded last known position wins over the piece's own position field; that field serves
    // only when the map has no entry for the instance.
    auto remembered = state.lastKnownPositions.find(unit.instanceId);
    return remembered != state.lastKnownPositions.end() ? remembered->second : unit.position;
}

bool hasRiverFlowGain(const CardModel& card) {
    return std::any_of(card.effects.begin(), card.effects.end(), [](const CardEffect& effect) {
        return effect.trigger == "on_turn_start" && effect.effect == "flow_gain";
    });
}

// A structure counts as immobile even if its statistics give it a move above 0.
bool summonCardCannotMove(const CardModel& card) {
    return summonCardMove(card) == 0 || (card.stats && card.stats->isStructure);
}

// `known` is the seat's memory of the enemy units (`getKnownEnemyUnitsForAI`), the same for every cell.
ScoredOption scoreSummonCell(Position cell, Player seat, const CardModel& card, AIRole role,
                             const ThreatHeatmap* heatmap, const AIPersonality& personality, const GameState& state,
                             const std::vector<AIUnitMemory>& known) {
    ScoreBreakdown breakdown;

    if (const RememberedTarget champion = enemyChampionForSummon(state, seat); rememberedTargetCounts(champion)) {
        const int distance = cell.distanceTo(believedCell(state, *champion.unit));
        const double roleFactor = role == AIRole::attacker || role == AIRole::finisher ? 2.0 : 1.0;
        // Distance 4 for an attacker, with weight 1 and full confidence, gives (10 - 4) * 2 = 12.
        // Past distance 10 the factor turns negative, so a far cell loses points instead of merely
        // gaining none.
        breakdown.add(
            ScoreTerm::championProximity,
            (10 - distance) * roleFactor * personality.positioning.championProximityWeight * champion.confidence);
    }

    if (const RememberedTarget castle = enemyCastleForSummon(state, seat); rememberedTargetCounts(castle)) {
        const int distance = cell.distanceTo(believedCell(state, *castle.unit));
        breakdown.add(ScoreTerm::castleProximity,
                      (10 - distance) * 0.5 * personality.targeting.castlePriority * castle.confidence);
    }

    // This flag also decides below whether distance from enemy units is rewarded or closeness to
    // them.
    const bool guardsOwnSide = role == AIRole::defender || role == AIRole::support;
    if (const auto& ownChampion = state.getPlayerState(seat).champion; ownChampion && ownChampion->currentHp > 0) {
        const int distance = cell.distanceTo(ownChampion->position);
        breakdown.add(ScoreTerm::ourChampionDefense,
                      (10 - distance) * (guardsOwnSide ? 1.5 : 0.3) * personality.positioning.safetyWeight);
    }

    bool knowsEnemyUnit = false;
    double nearest = 99.0;
    for (const AIUnitMemory& memory : known) {
        // Buildings, dead units and empty memories are left out, so a castle does not pass for the
        // nearest enemy unit.
        if (!memory.unit || memory.unit->category != UnitCategory::unit || memory.unit->currentHp <= 0)
            continue;
        knowsEnemyUnit = true;
        // Doubt stretches the distance: a unit 6 away at confidence 0.5 counts as 12 away. The
        // lower clamp of 0.3 limits the stretch and keeps a confidence of 0 from dividing by zero.
        nearest = std::min(nearest, cell.distanceTo(memory.position) / std::clamp(memory.confidence, 0.3, 1.0));
    }
    // Without this flag the starting value of 99 would enter the score as a real distance.
    if (knowsEnemyUnit) {
        if (guardsOwnSide)
            breakdown.add(ScoreTerm::enemySafety, nearest * 0.5 * personality.positioning.safetyWeight);
        else
            breakdown.add(ScoreTerm::enemyEngagement, (10 - nearest) * 0.3 * personality.strategy.aggressionLevel);
    }

    const int rowsFromTop = seat == Player::player1 ? cell.row : 14 - cell.row;
    breakdown.add(ScoreTerm::forwardBias, rowsFromTop * 0.3 * personality.positioning.forwardBias);

    if (hasRiverFlowGain(card)) {
        const Tile* tile = state.getTile(cell);
        if (tile && tile->type == TileType::river)
            breakdown.add(ScoreTerm::riverFlowBonus, 15.0);
    }

    if (heatmap) {
        // Threat 2 and suspicion 1 at awareness 1 cost 3 * 1.5 = 4.5 points.
        const double danger = heatmap->getThreat(cell) + heatmap->getSuspicion(cell);
        if (danger > 0)
            breakdown.add(ScoreTerm::threatHeatmap, -danger * personality.strategy.threatMapAwareness * 1.5);
    }

    // Only an immobile piece pays for this, as one that can move may clear the way later. It also
    // keeps the board search from running for other cards.
    if (summonCardCannotMove(card) && isInDeploymentZone(cell, seat)) {
        const double penalty = AITactics::deployZoneBlockingPenalty(cell, state, seat);
        if (penalty < 0)
            breakdown.add(ScoreTerm::exitBlocking, penalty);
    }

    return ScoredOption{cell.toString(), breakdown.total, breakdown, false};
}

}  // namespace

// Cells come out row by row, left to right, and this order later settles ties. Height comes before
// width here, while computeFootprint takes width first; both are int, so the compiler would not
// notice a swap.
std::vector<Position> AITactics::getValidSummonPositions(const GameState& state, Player seat, int height, int width) {
    std::vector<Position> cells;
    try {
        for (int row = 0; row < kBoardSize; ++row) {
            for (int col = 0; col < kBoardSize; ++col) {
                const Position anchor{row, col};
                if (!isInDeploymentZone(anchor, seat) || state.getUnitAt(anchor))
                    continue;
                if (width > 1 || height > 1) {
                    const std::vector<Position> footprint = computeFootprint(anchor, width, height);
                    const bool fits = std::all_of(footprint.begin(), footprint.end(), [&](Position cell) {
                        // The board test stands first so that a footprint cell beyond the edge is
                        // rejected before the zone and the state are asked about it.
                        return summonCellOnBoard(cell) && isInDeploymentZone(cell, seat) && !state.getUnitAt(cell);
                    });
                    if (!fits)
                        continue;
                }
                cells.push_back(anchor);
            }
        }
    } catch (const std::exception& error) {
        // Cells gathered before the exception are still returned, so the list may be incomplete.
        AIDecisionLogger::logError("Exception getting valid summon positions", error);
    }
    return cells;
}

// Gives no cell only for an empty candidate list; if scoring throws a standard exception, the
// first candidate is the answer.
std::optional<Position> AITactics::chooseBestSummonPosition(Player seat, const CardModel& card,
                                                            const ThreatHeatmap* heatmap,
                                                            const AIPersonality* personality,
                                                            const std::vector<Position>& candidates,
                                                            const GameState& state) {
    if (candidates.empty())
        return std::nullopt;
    try {
        const AIPersonality& weights = summonPersonalityOrDefault(personality);
        const AIRole role = AICardEvaluator::getRole(card);
        std::vector<ScoredOption> options;
        options.reserve(candidates.size());
        std::size_t best = 0;
        const std::vector<AIUnitMemory> known = state.getKnownEnemyUnitsForAI(seat);
        for (std::size_t i = 0; i < candidates.size(); ++i) {
            options.push_back(scoreSummonCell(candidates[i], seat, card, role, heatmap, weights, state, known));
            // The strict comparison leaves a tie with the earlier candidate. For i = 0 the option
            // is compared with itself, so best stays 0.
            if (options[i].score > options[best].score)
                best = i;
        }
        options[best].chosen = true;
        // Cell and option are copied before the sort, because best indexes the candidates' order
        // and would point at another option afterwards.
        const Position chosenCell = candidates[best];
        ScoredOption chosen = options[best];
        std::stable_sort(options.begin(), options.end(),
                         [](const ScoredOption& a, const ScoredOption& b) { return a.score > b.score; });
        AIDecisionLogger::logPositionScores(chosen, "SUMMON " + card.name, options);
        return chosenCell;
    } catch (const std::exception& error) {
        AIDecisionLogger::logError("Exception choosing summon position", error);
        return candidates.front();
    }
}

// Gives 0 or a negative multiple of 15, treating the candidate cell as occupied although nothing
// is placed in the state.
double AITactics::deployZoneBlockingPenalty(Position cell, const GameState& state, Player seat) {
    std::vector<Position> movers;
    for (int row = 0; row < kBoardSize; ++row) {
        for (int col = 0; col < kBoardSize; ++col) {
            const Position zoneCell{row, col};
            if (!isInDeploymentZone(zoneCell, seat))
                continue;
            const UnitRef& unit = state.getUnitAt(zoneCell);
            // The card is dereferenced unchecked, so a non-building piece of this seat standing in
            // the zone must have one.
            if (unit && unit->owner == seat && unit->category != UnitCategory::building &&
                summonCardMove(*unit->card) > 0)
                movers.push_back(zoneCell);
        }
    }
    if (movers.empty())
        return 0.0;

    // Breadth-first from the gate over all eight neighbours; the candidate cell and movement-blocking
    // pieces stop the search, terrain does not.
    const Position gate = deployZoneGate(seat);
    // The gate is entered without a test, so the search starts there even if it is occupied or is
    // the candidate cell itself.
    std::unordered_set<Position, PositionHash> visited{gate};
    std::deque<Position> frontier{gate};
    while (!frontier.empty()) {
        const Position current = frontier.front();
        frontier.pop_front();
        for (Position next : current.allNeighbors()) {
            if (!summonCellOnBoard(next) || next == cell || visited.count(next))
                continue;
            const UnitRef& occupant = state.getUnitAt(next);
            if (occupant && occupant->blocksMovement)
                continue;
            // Marking a cell when it is queued, not when it is taken out, keeps it from entering
            // the queue twice.
            visited.insert(next);
            frontier.push_back(next);
        }
    }

    const auto unreachable =
        std::count_if(movers.begin(), movers.end(), [&visited](Position mover) { return !visited.count(mover); });
    // Two movers that the search did not reach give -30.
    return -15.0 * static_cast<double>(unreachable);
}

// The first summon_structure effect whose parameter is a JSON string decides; one with another
// kind of parameter is passed over and the search goes on.
std::optional<std::string> AITactics::getTokenIdFromStructureSpell(const CardModel& card) {
    for (const CardEffect& effect : card.effects) {
        if (effect.effect != "summon_structure")
            continue;
        const EffectValue parameter = effect.effectiveValue();
        // The pointer looks into the local parameter, so the text is returned as a copy that
        // outlives it.
        if (const Json* json = std::get_if<Json>(&parameter); json && json->is_string())
            return json->get<std::string>();
    }
    return std::nullopt;
}

}  // namespace quorvane
