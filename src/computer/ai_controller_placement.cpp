/*
 * Picks board cells for structures, tile upgrades, totems and area damage; it only returns a
 * choice and never carries it out. The placement selectors gather candidate cells in a fixed order
 * and take the first one when no enemy is known, apart from a preference for cells beside a
 * castle, or else let bestPlacementCell compare scores. What the computer's seat can see, read
 * through SeatSight, limits the main board scans and the list of known enemies. The meteor
 * selector instead keeps a running best over the seen cells and declines when the best score is
 * too low. An empty optional means there is no cell worth using.
 */
#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "ai/ai_decision_logger.h"
#include "ai/ai_tactics.h"
#include "computer/ai_controller.h"
#include "match/game_manager.h"
#include "model/board_layout.h"
#include "model/seat_sight.h"
#include "rules/builder_placement.h"

namespace quorvane {
namespace {

// A null tile gives false, so a caller that needs a real tile has to test for that itself.
bool placementIsWater(const Tile* tile) {
    return tile &&
           (tile->type == TileType::river || tile->type == TileType::ocean || tile->type == TileType::riverOcean);
}

// Own structures do not count as support next to a new placement; a unit without stats does.
bool placementSupportsUnit(const UnitOnBoard& unit) {
    return !(unit.card->stats && unit.card->stats->isStructure);
}

// Insertion-ordered candidate cells without duplicates.
void addPlacementCandidate(std::vector<Position>& cells, Position cell) {
    // The order of insertion carries meaning: the first cell can be the answer when no enemy is
    // known, and the earlier of two equal scores wins.
    if (std::find(cells.begin(), cells.end(), cell) == cells.end())
        cells.push_back(cell);
}

// The smallest distance from the cell to a visible enemy's anchor.
int placementNearestEnemy(Position cell, const std::vector<const UnitOnBoard*>& enemies) {
    // Stays at the largest int when the list is empty, so the callers deal with the case of no
    // enemies first.
    int nearest = std::numeric_limits<int>::max();
    for (const UnitOnBoard* enemy : enemies)
        nearest = std::min(nearest, cell.distanceTo(enemy->position));
    return nearest;
}

bool placementSupportNextTo(Position cell, const std::vector<UnitRef>& own) {
    return std::any_of(own.begin(), own.end(), [cell](const UnitRef& unit) {
        return placementSupportsUnit(*unit) && cell.isAdjacentTo(unit->position);
    });
}

// The first candidate of the highest score; the score to beat starts at -1.
template <typename Score>
std::optional<Position> bestPlacementCell(const std::vector<Position>& cells, Score score) {
    // Stays empty only for an empty list, because the scores passed in here are 0 or more and so
    // beat -1. The strict comparison keeps the earlier cell on a tie.
    std::optional<Position> best;
    double bestScore = -1.0;
    for (Position cell : cells) {
        const double value = score(cell);
        if (value > bestScore) {
            bestScore = value;
            best = cell;
        }
    }
    return best;
}

std::optional<std::string> placementUpgradeType(const CardEffect& effect) {
    // Kept in a local because the pointer taken from it on the next line points into this value.
    const EffectValue value = effect.effectiveValue();
    if (const Json* json = std::get_if<Json>(&value); json && json->is_string())
        return json->get<std::string>();
    return std::nullopt;
}

// The fallback covers a missing map, a value that is not an object, an absent key and an entry
// that is not a number.
double placementNumberOr(const std::optional<Json>& map, const char* key, double fallback) {
    if (!map || !map->is_object())
        return fallback;
    const auto found = map->find(key);
    return found != map->end() && found->is_number() ? found->get<double>() : fallback;
}

}  // namespace

// The card's effects choose the rule, in this order: an on-play effect aimed at an empty tile in
// vision, then a wood bridge, then a bush, and otherwise the general placement in the deployment
// zone. An earlier match returns, even with no cell found, so the later rules are not tried as a
// substitute.
std::optional<Position> AIController::selectStructurePlacement(const CardModel& card) const {
    const GameState& state = this->state();
    const bool inVision = std::any_of(card.effects.begin(), card.effects.end(), [](const CardEffect& effect) {
        return effect.trigger == "on_play" && effect.targetWord() == TargetWord::emptyTileInVision;
    });
    if (inVision)
        return selectFireTotemPlacement(state);

    const std::vector<UnitRef> own = state.getPlayerUnits(aiPlayer);
    // Only enemies known to this seat steer the scores. The raw pointers are used within this call
    // alone, which does not suspend.
    const std::vector<const UnitOnBoard*> enemies = SeatSight(state, aiPlayer).knownEnemies();
    const auto upgrade = std::find_if(card.effects.begin(), card.effects.end(),
                                      [](const CardEffect& effect) { return effect.effect == "place_tile_upgrade"; });
    // Only the first place_tile_upgrade effect is read. Without one, or with a value that is not a
    // string, this stays empty, matches neither upgrade below and leads to the general rule.
    const std::optional<std::string> upgradeType =
        upgrade == card.effects.end() ? std::nullopt : placementUpgradeType(*upgrade);

    if (upgradeType == TileUpgrade::kWoodBridge) {
        std::vector<Position> cells;
        for (const UnitRef& unit : own)
            for (Position cell : unit->position.orthogonalNeighbors()) {
                // The neighbour of a unit at the edge can lie off the board, so the range is
                // tested before the tile is looked up.
                const Tile* tile = board_layout::isOnBoard(cell) ? state.getTile(cell) : nullptr;
                if (tile && (tile->type == TileType::river || tile->type == TileType::riverOcean) && !tile->upgrade &&
                    !state.unitsByPosition.contains(cell) && SeatSight(state, aiPlayer).sees(cell))
                    addPlacementCandidate(cells, cell);
            }
        if (cells.empty())
            return std::nullopt;
        if (enemies.empty())
            return cells.front();
        return bestPlacementCell(cells, [&](Position cell) {
            const int distance = placementNearestEnemy(cell, enemies);
            // The nearest known enemy decides: distance 2 scores 8, 5 scores 5, and anything
            // nearer or farther scores 1. With the support bonus, a cell at distance 5 draws level
            // with an unsupported one at distance 2.
            double score = distance >= 2 && distance <= 5 ? 10.0 - distance : 1.0;
            if (placementSupportNextTo(cell, own))
                score += 3.0;
            return score;
        });
    }
    if (upgradeType == TileUpgrade::kBush) {
        std::vector<Position> cells;
        for (const UnitRef& unit : own)
            for (Position cell : unit->position.allNeighbors()) {
                const Tile* tile = board_layout::isOnBoard(cell) ? state.getTile(cell) : nullptr;
                if (tile && tile->type == TileType::grass && !tile->upgrade && !state.unitsByPosition.contains(cell) &&
                    SeatSight(state, aiPlayer).sees(cell))
                    addPlacementCandidate(cells, cell);
            }
        if (cells.empty())
            return std::nullopt;
        if (enemies.empty())
            return cells.front();
        return bestPlacementCell(cells, [&](Position cell) {
            // Unlike the bridge score, this one adds up over units instead of using the nearest
            // alone. Two enemies at distance 3, one supporting unit alongside and a bush nearby
            // give 10 + 3 + 2 = 15.
            double score = 0.0;
            for (const UnitOnBoard* enemy : enemies) {
                const int distance = cell.distanceTo(enemy->position);
                if (distance >= 2 && distance <= 4)
                    score += 5.0;
            }
            for (const UnitRef& unit : own)
                if (placementSupportsUnit(*unit) && cell.isAdjacentTo(unit->position))
                    score += 3.0;
            const auto neighbours = cell.allNeighbors();
            // Accepts both a bush tile and a bush placed as an upgrade. The bonus is given once,
            // however many bushes are near.
            const bool bushNearby = std::any_of(neighbours.begin(), neighbours.end(), [&state](Position next) {
                const Tile* tile = board_layout::isOnBoard(next) ? state.getTile(next) : nullptr;
                return tile &&
                       (tile->type == TileType::bush || (tile->upgrade && tile->upgrade->type == TileUpgrade::kBush));
            });
            if (bushNearby)
                score += 2.0;
            return score;
        });
    }

    std::vector<Position> cells;
    for (int row = 0; row < board_layout::kBoardSize; ++row)
        for (int col = 0; col < board_layout::kBoardSize; ++col) {
            const Position cell{row, col};
            // Takes free, visible cells of the own zone that are not river or ocean, row by row
            // from row 0.
            if (isInDeploymentZone(cell, aiPlayer) && !state.unitsByPosition.contains(cell) &&
                SeatSight(state, aiPlayer).sees(cell) && !placementIsWater(state.getTile(cell)))
                addPlacementCandidate(cells, cell);
        }
    // A structure spell that creates a token may also use the builder positions for the token's
    // material. They are added after the zone cells and do not pass through the filter above; an
    // unknown token simply gives no material.
    if (const auto tokenId = AITactics::getTokenIdFromStructureSpell(card)) {
        const auto token = gameManager.tokenCard(*tokenId);
        const std::optional<std::string> material = token ? token->material : std::nullopt;
        for (Position cell : getBuilderPlacementPositions(aiPlayer, state, material))
            addPlacementCandidate(cells, cell);
    }
    if (cells.empty())
        return std::nullopt;

    // With no enemy to measure against, the first candidate beside an own castle is taken, or the
    // first candidate of all if there is no castle or no cell next to it.
    if (enemies.empty()) {
        const auto castle = std::find_if(own.begin(), own.end(), [](const UnitRef& unit) {
            return unit->card->type == "castle" || unit->card->id.find("castle") != std::string::npos;
        });
        if (castle != own.end()) {
            const Position castleCell = (*castle)->position;
            const auto beside = std::find_if(cells.begin(), cells.end(),
                                             [castleCell](Position cell) { return cell.isAdjacentTo(castleCell); });
            if (beside != cells.end())
                return *beside;
        }
        return cells.front();
    }
    return bestPlacementCell(cells, [&](Position cell) {
        const int distance = placementNearestEnemy(cell, enemies);
        // Peaks at distance 2 with 8 points, then 7 at 3 and 6 at 4. A cell right beside an enemy
        // gets 3, still more than the 1 point for cells 5 or more away.
        double score = distance < 2 ? 3.0 : distance <= 4 ? 10.0 - distance : 1.0;
        if (placementSupportNextTo(cell, own))
            score += 2.0;
        return score;
    });
}

// Searches the whole board and not just the deployment zone, for free, visible cells on ground the
// switch below allows.
std::optional<Position> AIController::selectFireTotemPlacement(const GameState& gameState) const {
    const GameState& state = gameState;
    std::vector<Position> cells;
    for (int row = 0; row < board_layout::kBoardSize; ++row)
        for (int col = 0; col < board_layout::kBoardSize; ++col) {
            const Position cell{row, col};
            const Tile* tile = state.getTile(cell);
            if (!tile || state.unitsByPosition.contains(cell) || !SeatSight(state, aiPlayer).sees(cell))
                continue;
            // The continue inside the switch moves on to the next column. A tile type not listed
            // falls to the default and is accepted, so a new impassable type has to be added here.
            switch (tile->type) {
                case TileType::river:
                case TileType::ocean:
                case TileType::riverOcean:
                case TileType::water:
                case TileType::bridge:
                case TileType::blocked:
                    continue;
                default:
                    cells.push_back(cell);
            }
        }
    if (cells.empty())
        return std::nullopt;
    const std::vector<const UnitOnBoard*> enemies = SeatSight(state, aiPlayer).knownEnemies();
    if (enemies.empty())
        return cells.front();
    // The 5 points are given for each neighbouring cell held by the other side. Two such cells
    // with the nearest known enemy at distance 1 give 10 + 3 = 13.
    return bestPlacementCell(cells, [&](Position cell) {
        double score = 0.0;
        for (Position next : cell.allNeighbors()) {
            const auto covering = state.unitsByPosition.find(next);
            if (covering != state.unitsByPosition.end() && covering->second->owner != aiPlayer)
                score += 5.0;
        }
        const int distance = placementNearestEnemy(cell, enemies);
        if (distance >= 1 && distance <= 3)
            score += 3.0;
        return score;
    });
}

// Weighs damage to the other side against harm to own units for each seen cell, and returns a
// target only from 5 points up. With the default damage, a lone enemy with 3 hp that is not a
// champion scores 3 + 3 = 6 and is worth it; one with 8 hp scores 3 and is not.
std::optional<Position> AIController::selectMeteorTarget(const CardModel& card) const {
    const GameState& state = this->state();
    if (card.effects.empty())
        return std::nullopt;
    const auto areaEffect = std::find_if(card.effects.begin(), card.effects.end(),
                                         [](const CardEffect& effect) { return effect.effect == "damage_tile_area"; });
    // Falls back to the first effect, which exists because an empty list has already returned.
    const CardEffect& damage = areaEffect != card.effects.end() ? *areaEffect : card.effects.front();
    const std::int64_t centre = damage.effectiveIntValue().value_or(3);
    // The cast drops any fraction, so 2.5 counts as 2, while the splash damage below keeps its
    // fraction.
    const auto crush = static_cast<std::int64_t>(placementNumberOr(damage.valueMap, "crush_damage", 0.0));
    const double splash = placementNumberOr(damage.valueMap, "splash_damage", 1.0);

    std::optional<Position> best;
    // Starting from 0 with a strict comparison, a cell that scores 0 or less is never chosen, so
    // best can still be empty after the loop.
    double bestScore = 0.0;
    for (Position cell : SeatSight(state, aiPlayer).seenCells()) {
        double score = 0.0;
        if (const auto covering = state.unitsByPosition.find(cell); covering != state.unitsByPosition.end()) {
            const UnitOnBoard& unit = *covering->second;
            if (unit.owner == aiPlayer) {
                score -= 8.0;
            } else {
                const std::int64_t hp = unit.currentHp;
                // Damage is credited up to 3 beyond the target's hp, so heavy overkill earns
                // little. A hit of 10 on 1 hp counts as min(10, 4) = 4, plus 3 for the kill.
                score += static_cast<double>(std::max<std::int64_t>(0, std::min(centre + crush, hp + 3)));
                if (centre + crush >= hp)
                    score += 3.0;
                if (unit.category == UnitCategory::champion)
                    score += 5.0;
            }
        }
        // Works per neighbouring cell: an own unit costs 2 points, while an enemy adds the splash
        // up to its hp and 2 more if that kills it. A splash of 1 on 1 hp gives 3.
        for (Position next : cell.allNeighbors()) {
            if (!board_layout::isOnBoard(next))
                continue;
            const auto covering = state.unitsByPosition.find(next);
            if (covering == state.unitsByPosition.end())
                continue;
            const UnitOnBoard& unit = *covering->second;
            if (unit.owner == aiPlayer) {
                score -= 2.0;
            } else {
                const double hp = static_cast<double>(unit.currentHp);
                score += std::max(0.0, std::min(splash, hp));
                if (splash >= hp)
                    score += 2.0;
            }
        }
        const Tile* tile = state.getTile(cell);
        if (tile && tile->upgrade && tile->upgrade->owner != aiPlayer)
            score += 1.0;
        if (score > bestScore) {
            bestScore = score;
            best = cell;
        }
    }
    const auto scoreText = [](double value) {
        // std::to_string writes six decimals; trailing zeros go first and then a bare point, so
        // 6.500000 becomes 6.5 and 6.000000 becomes 6.
        std::string text = std::to_string(value);
        text.erase(text.find_last_not_of('0') + 1);
        if (!text.empty() && text.back() == '.')
            text.pop_back();
        return text;
    };
    // A score of exactly 5 is enough. A kill worth 6 with one own unit in a neighbouring cell
    // drops to 4 and is held back.
    if (best && bestScore >= 5.0) {
        log("  -> Best meteor target: " + best->toString() + " (score: " + scoreText(bestScore) + ")");
        return best;
    }
    // The cell may be absent here, when no seen cell scored above 0; the log then shows null.
    log("  -> Best meteor score " + scoreText(bestScore) + " at " + (best ? best->toString() : std::string("null")) +
        " \u2014 below threshold 5, holding");
    return std::nullopt;
}

}  // namespace quorvane
