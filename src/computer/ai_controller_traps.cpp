/*
 * Sets trap cards from the computer seat's hand and scores the cells they could go on.
 * tryPlaceTraps takes the traps in hand order, passes over those it cannot afford and collects the
 * cells the rules accept; chooseBestTrapPosition then adds up weighted terms per cell and returns
 * the best one or nothing. A card without a good enough cell is not played. Exceptions are not
 * caught here and reach the awaiting caller.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "ai/ai_decision_logger.h"
#include "ai/ai_personality.h"
#include "ai/scored_option.h"
#include "chain/effect_resolver.h"
#include "computer/ai_controller.h"
#include "foundation/enum_names.h"
#include "match/game_manager.h"
#include "model/seat_sight.h"
#include "rules/cost_rules.h"
#include "rules/trap_placement_system.h"

// The trap step of the computer player's main phase: which trap cards to set, and on which cell.
namespace quorvane {
namespace {

// Counted per call of tryPlaceTraps, as the counter is local; refused placements do not use it up.
constexpr int kMaxTrapsPerMainPhase = 2;

// A terrain named by its value name ("riverOcean") or in snake_case ("river_ocean"); any other name
// counts as grass.
TileType trapStepTileTypeOf(const std::string& name) {
    if (auto type = enumFromName<TileType>(name))
        return *type;
    return enumFromName<TileType>(EffectResolver::normalizeEnumName(name)).value_or(TileType::grass);
}

bool isOwnDeploymentRow(int row, Player seat) {
    return seat == Player::player1 ? row >= 12 && row <= 14 : row >= 0 && row <= 2;
}

}  // namespace

QCoro::Task<> AIController::tryPlaceTraps(const PlayerState& playerState) {
    std::vector<std::shared_ptr<const CardModel>> candidates;
    for (const auto& card : playerState.hand)
        if (card->type == "trap")
            candidates.push_back(card);
    if (candidates.empty()) {
        log("No trap cards in hand");
        co_return;
    }
    log("Trap cards in hand: " + std::to_string(candidates.size()));

    int placed = 0;
    for (const auto& card : candidates) {
        if (placed >= kMaxTrapsPerMainPhase)
            break;
        const int cost = getEffectiveCost(state(), *card, aiPlayer);
        if (playerState.flow < cost) {
            log("Cannot afford trap " + card->name + " (cost: " + std::to_string(cost) +
                ", flow: " + std::to_string(playerState.flow) + ")");
            continue;
        }
        // Left unset when the card names no tiles, which is distinct from a set but empty list.
        AllowedTrapTiles allowed;
        if (card->trapConfig && card->trapConfig->allowedTiles) {
            allowed.emplace();
            for (const std::string& name : *card->trapConfig->allowedTiles)
                allowed->push_back(trapStepTileTypeOf(name));
        }
        const GameState& game = state();
        std::vector<Position> cells =
            getValidTrapPositions(allowed, SeatSight(game, aiPlayer).occupancy(), game.phase, aiPlayer, game.tiles);
        std::erase_if(cells, [&](Position at) {
            return gameManager.check(game_action::PlaceTrap{aiPlayer, card, at}).has_value();
        });
        if (cells.empty()) {
            log("No valid positions for trap " + card->name);
            continue;
        }
        const std::optional<Position> cell = chooseBestTrapPosition(cells, *card);
        if (!cell) {
            log("No suitable position found for trap " + card->name);
            continue;
        }
        co_await delay(runSettings.actionDelayMs / 2);
        const game_action::PlaceTrap place{aiPlayer, card, *cell};
        // The cells were checked before the delay, so a refusal is still possible; it skips the
        // card without counting.
        if (auto error = act(place).error()) {
            log("Failed to place trap " + card->name + ": " + *error);
            continue;
        }
        log("Placed trap " + card->name + " at (" + std::to_string(cell->row) + ", " + std::to_string(cell->col) + ")");
        ++placed;
    }
}

std::optional<Position> AIController::chooseBestTrapPosition(const std::vector<Position>& cells,
                                                             const CardModel& card) const {
    if (cells.empty())
        return std::nullopt;
    const GameState& game = state();
    // A card without a trap config is scored like one whose target mode is not "own".
    const bool ownSide = card.trapConfig && card.trapConfig->targetMode == "own";
    const UnitRef& enemyChampion = game.getPlayerState(opponentOf(aiPlayer)).champion;
    const UnitRef& ownChampion = game.getPlayerState(aiPlayer).champion;
    const double forwardBias = personality().positioning.forwardBias;

    std::optional<ScoredOption> best;
    std::optional<Position> bestCell;
    double bestScore = -100.0;
    std::vector<ScoredOption> options;
    for (const Position& cell : cells) {
        ScoredOption option;
        option.description = cell.toString();
        // Score changes go through here so that the logged breakdown adds up to the score.
        auto term = [&](ScoreTerm name, double value) {
            option.breakdown.add(name, value);
            option.score += value;
        };
        const Tile* tile = game.getTile(cell);
        if (tile && tile->hasBridge())
            term(ScoreTerm::bridge, 20.0);
        if (cell.col >= 6 && cell.col <= 8)
            term(ScoreTerm::centre, 10.0);
        if (!ownSide) {
            // Falls by 2 per step: distance 3 gives 14, and 10 or more gives 0.
            if (enemyChampion)
                term(ScoreTerm::enemyChampion,
                     2.0 * std::clamp(10 - cell.chebyshevDistanceTo(enemyChampion->position), 0, 10));
            if (ownChampion) {
                const int distance = cell.chebyshevDistanceTo(ownChampion->position);
                // Distance 1 gives 6 and distance 4 gives 1.5; the cut-off keeps far cells from
                // going negative.
                if (distance <= 4)
                    term(ScoreTerm::guardChampion, (5 - distance) * 1.5);
            }
        } else if (ownChampion) {
            term(ScoreTerm::ownSideCover, 2.0 * std::clamp(8 - cell.chebyshevDistanceTo(ownChampion->position), 0, 8));
        }
        if (isOwnDeploymentRow(cell.row, aiPlayer))
            term(ScoreTerm::ownDeployment, -25.0);
        if (tile && std::any_of(tile->traps.begin(), tile->traps.end(),
                                [&](const TileTrap& trap) { return trap.owner != aiPlayer; }))
            term(ScoreTerm::enemyTrap, -40.0);
        if (!ownSide) {
            // Rows are counted from the seat's own edge, so row 5 is an advance of 5 for player2
            // and 9 for player1; with a bias of 1 that adds 2.5 or 4.5.
            const int advance = aiPlayer == Player::player2 ? cell.row : 14 - cell.row;
            term(ScoreTerm::forward, advance * 0.5 * forwardBias);
        }
        // The strict comparison keeps the earliest cell on a tie. The option is copied here,
        // before the move below gives its contents away.
        if (option.score > bestScore) {
            bestScore = option.score;
            best = option;
            bestCell = cell;
        }
        options.push_back(std::move(option));
    }
    // A best cell under 5 is turned down, so the trap is held: an own-side trap 6 cells from its
    // champion with no other term scores 2 x (8 - 6) = 4.
    if (!best || bestScore < 5.0)
        return std::nullopt;
    // Marks only the separate copy; its counterpart in options is not flagged.
    best->chosen = true;
    AIDecisionLogger::logPositionScores(best, "Trap placement", options);
    return bestCell;
}

}  // namespace quorvane
