#include "controller/casting_candidates.h"

#include <algorithm>

#include "ai/ai_tactics.h"
#include "match/game_manager.h"
#include "match/trap_setting.h"
#include "model/board_layout.h"
#include "model/seat_sight.h"
#include "rules/builder_placement.h"

namespace quorvane::casting_candidates {
namespace {

bool castingIsWater(TileType type) {
    return type == TileType::river || type == TileType::ocean || type == TileType::riverOcean;
}

bool castingIsStructure(const UnitOnBoard& unit) {
    return unit.card->stats && unit.card->stats->isStructure;
}

void addCastingCell(std::vector<Position>& cells, Position cell) {
    if (std::find(cells.begin(), cells.end(), cell) == cells.end())
        cells.push_back(cell);
}

bool isHealingEffect(const CardEffect& effect) {
    return effect.effect == "heal_target" || effect.effect == "heal_self" || effect.effect.starts_with("heal");
}

// A play effect of the card aims at `target`.
bool castingPlayTargets(const CardModel& card, std::string_view target) {
    return std::any_of(card.effects.begin(), card.effects.end(), [target](const CardEffect& effect) {
        return effect.trigger == "on_play" && effect.target == target;
    });
}

Player otherSeat(Player seat) {
    return seat == Player::player1 ? Player::player2 : Player::player1;
}

template <typename Units>
void appendUnitsWhere(std::vector<UnitRef>& into, const Units& units, bool (*keep)(const UnitOnBoard&)) {
    for (const UnitRef& unit : units)
        if (keep(*unit))
            into.push_back(unit);
}

}  // namespace

std::vector<UnitRef> spellTargets(const GameState& game, const CardModel& card, std::optional<Player> forSeat) {
    std::vector<UnitRef> units;
    const std::optional<std::string> requirement = card.targetingRequirement();
    if (!requirement)
        return units;
    const Player seat = forSeat.value_or(game.currentPlayer);
    const Player opponent = otherSeat(seat);
    const auto visibleEnemies = [&game, seat, opponent] {
        const SeatSight sight(game, seat);
        std::vector<UnitRef> seen;
        for (const UnitRef& unit : game.getPlayerUnits(opponent))
            if (sight.knowsUnit(*unit))
                seen.push_back(unit);
        return seen;
    };
    const std::string& target = *requirement;
    if (target == "enemy_unit" || target == "target_enemy" || target == "target_enemy_unit") {
        units = visibleEnemies();
    } else if (target == "ally_unit" || target == "target_ally" || target == "target_ally_unit") {
        units = game.getPlayerUnits(seat);
        if (std::any_of(card.effects.begin(), card.effects.end(), isHealingEffect))
            std::erase_if(units, [](const UnitRef& unit) { return unit->currentHp >= unit->maxHp(); });
    } else if (target == "any_unit" || target == "target_unit") {
        units = game.getPlayerUnits(seat);
        for (const UnitRef& unit : visibleEnemies())
            units.push_back(unit);
    } else if (target == "any_non_champion_unit") {
        const auto notChampion = [](const UnitOnBoard& unit) { return unit.category != UnitCategory::champion; };
        appendUnitsWhere(units, game.getPlayerUnits(seat), notChampion);
        appendUnitsWhere(units, visibleEnemies(), notChampion);
    }

    const std::optional<Json>& filter = card.effects.front().targetFilter;
    if (filter && filter->is_object()) {
        if (const auto exclude = filter->find("exclude_structures");
            exclude != filter->end() && exclude->is_boolean() && exclude->get<bool>())
            std::erase_if(units, [](const UnitRef& unit) { return castingIsStructure(*unit); });
        if (const auto manifests = filter->find("require_manifest");
            manifests != filter->end() && manifests->is_array() && !manifests->empty()) {
            std::erase_if(units, [&manifests](const UnitRef& unit) {
                return std::none_of(manifests->begin(), manifests->end(), [&unit](const Json& kind) {
                    const auto& own = unit->basicAttackManifests;
                    return kind.is_string() && std::find(own.begin(), own.end(), kind.get<std::string>()) != own.end();
                });
            });
        }
    }
    return units;
}

std::vector<UnitRef> swapTargets(const GameState& game, Player seat) {
    const auto swappable = [](const UnitOnBoard& unit) {
        return unit.category != UnitCategory::champion && unit.category != UnitCategory::building &&
               !castingIsStructure(unit);
    };
    std::vector<UnitRef> units;
    appendUnitsWhere(units, game.getPlayerUnits(seat), swappable);
    const SeatSight sight(game, seat);
    for (const UnitRef& unit : game.getPlayerUnits(otherSeat(seat)))
        if (swappable(*unit) && sight.knowsUnit(*unit))
            units.push_back(unit);
    return units;
}

std::vector<SocketReference> socketTargets(const GameState& game, bool faceUpOnly) {
    std::vector<SocketReference> slots;
    for (int slot = 0; slot < static_cast<int>(PlayerState::kSocketSlotCount); ++slot)
        for (const Player owner : {Player::player1, Player::player2})
            if (const auto& socketed = game.getPlayerState(owner).sockets[static_cast<std::size_t>(slot)];
                socketed && (!faceUpOnly || socketed->isFaceUp))
                slots.push_back({owner, slot});
    return slots;
}

std::vector<Position> trapCells(const GameState& game, Player seat, const CardModel& card) {
    return getValidTrapPositions(allowedTrapTilesOf(card), SeatSight(game, seat).occupancy(), game.phase, seat,
                                 game.tiles);
}

std::vector<Position> visibleCells(const GameState& game, std::optional<Player> seat) {
    const Player viewer = seat.value_or(game.currentPlayer);
    std::vector<Position> cells;
    for (int row = 0; row < board_layout::kBoardSize; ++row)
        for (int col = 0; col < board_layout::kBoardSize; ++col)
            if (SeatSight(game, viewer).sees({row, col}))
                cells.push_back({row, col});
    return cells;
}

std::vector<Position> spellPlacementCells(const GameManager& match, const CardModel& card,
                                          std::optional<Player> forSeat) {
    const GameState& game = match.state();
    const Player seat = forSeat.value_or(game.currentPlayer);
    std::vector<Position> cells;
    const SeatSight sight(game, seat);
    const auto usable = [&sight](Position cell) {
        return board_layout::isOnBoard(cell) && sight.sees(cell) && !sight.occupantAt(cell).unit;
    };
    if (castingPlayTargets(card, "grass_tile_adjacent")) {
        for (const UnitRef& unit : game.getPlayerUnits(seat))
            for (Position cell : unit->position.allNeighbors()) {
                const Tile* tile = board_layout::isOnBoard(cell) ? game.getTile(cell) : nullptr;
                if (tile && tile->type == TileType::grass && !tile->upgrade && usable(cell))
                    addCastingCell(cells, cell);
            }
        return cells;
    }
    if (castingPlayTargets(card, "river_tile_unit_adjacent")) {
        for (const UnitRef& unit : game.getPlayerUnits(seat))
            for (Position cell : unit->position.orthogonalNeighbors()) {
                const Tile* tile = board_layout::isOnBoard(cell) ? game.getTile(cell) : nullptr;
                if (tile && (tile->type == TileType::river || tile->type == TileType::riverOcean) && !tile->upgrade &&
                    usable(cell))
                    addCastingCell(cells, cell);
            }
        return cells;
    }
    if (castingPlayTargets(card, "empty_tile_in_vision")) {
        for (int row = 0; row < board_layout::kBoardSize; ++row)
            for (int col = 0; col < board_layout::kBoardSize; ++col) {
                const Tile* tile = game.getTile({row, col});
                if (tile && usable({row, col}) && !castingIsWater(tile->type) && tile->type != TileType::water &&
                    tile->type != TileType::bridge && tile->type != TileType::blocked)
                    cells.push_back({row, col});
            }
        return cells;
    }
    for (int row = 0; row < board_layout::kBoardSize; ++row)
        for (int col = 0; col < board_layout::kBoardSize; ++col) {
            const Position cell{row, col};
            const Tile* tile = game.getTile(cell);
            if (isInDeploymentZone(cell, seat) && usable(cell) && !(tile && castingIsWater(tile->type)))
                cells.push_back(cell);
        }
    if (const std::optional<std::string> tokenId = AITactics::getTokenIdFromStructureSpell(card)) {
        const std::shared_ptr<const CardModel> token = match.tokenCard(*tokenId);
        for (Position cell :
             getBuilderPlacementPositions(seat, game, token ? token->material : std::optional<std::string>{}))
            addCastingCell(cells, cell);
    }
    return cells;
}

}  // namespace quorvane::casting_candidates
