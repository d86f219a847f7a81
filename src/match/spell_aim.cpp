#include "match/spell_aim.h"

#include <algorithm>
#include <string>

#include "ai/ai_tactics.h"
#include "model/board_layout.h"
#include "model/seat_sight.h"
#include "rules/builder_placement.h"

namespace quorvane::spell_aim {
namespace {

bool aimIsStructure(const UnitOnBoard& unit) {
    return unit.card->stats && unit.card->stats->isStructure;
}

bool aimIsHealing(const CardEffect& effect) {
    return effect.effect == "heal_target" || effect.effect == "heal_self" || effect.effect.starts_with("heal");
}

template <typename Keep>
void appendKept(std::vector<UnitRef>& into, const std::vector<UnitRef>& units, Keep keep) {
    for (const UnitRef& unit : units)
        if (keep(*unit))
            into.push_back(unit);
}

// The other seat's units the seat knows at their anchor.
std::vector<UnitRef> knownEnemies(const GameState& game, Player seat) {
    const SeatSight sight(game, seat);
    std::vector<UnitRef> seen;
    appendKept(seen, game.getPlayerUnits(opponentOf(seat)),
               [&sight](const UnitOnBoard& unit) { return sight.knowsUnit(unit); });
    return seen;
}

bool aimIsWater(TileType type) {
    return type == TileType::river || type == TileType::ocean || type == TileType::riverOcean;
}

void addAimCell(std::vector<Position>& cells, Position cell) {
    if (std::find(cells.begin(), cells.end(), cell) == cells.end())
        cells.push_back(cell);
}

// A play effect of the card aims at `target`.
bool playAimsAt(const CardModel& card, std::string_view target) {
    return std::any_of(card.effects.begin(), card.effects.end(), [target](const CardEffect& effect) {
        return effect.trigger == "on_play" && effect.target == target;
    });
}

}  // namespace

std::vector<UnitRef> unitTargets(const GameState& game, const CardModel& card, Player seat) {
    std::vector<UnitRef> units;
    const auto notChampion = [](const UnitOnBoard& unit) { return unit.category != UnitCategory::champion; };
    switch (card.playAim()) {
        case AimKind::enemyUnit:
            units = knownEnemies(game, seat);
            break;
        case AimKind::allyUnit:
            units = game.getPlayerUnits(seat);
            if (std::any_of(card.effects.begin(), card.effects.end(), aimIsHealing))
                std::erase_if(units, [](const UnitRef& unit) { return unit->currentHp >= unit->maxHp(); });
            break;
        case AimKind::anyUnit:
            units = game.getPlayerUnits(seat);
            for (const UnitRef& unit : knownEnemies(game, seat))
                units.push_back(unit);
            break;
        case AimKind::anyNonChampionUnit:
            appendKept(units, game.getPlayerUnits(seat), notChampion);
            appendKept(units, knownEnemies(game, seat), notChampion);
            break;
        default:
            return units;
    }

    const std::optional<Json>& filter = card.playAimEffect()->targetFilter;
    if (filter && filter->is_object()) {
        if (const auto exclude = filter->find("exclude_structures");
            exclude != filter->end() && exclude->is_boolean() && exclude->get<bool>())
            std::erase_if(units, [](const UnitRef& unit) { return aimIsStructure(*unit); });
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
               !aimIsStructure(unit);
    };
    std::vector<UnitRef> units;
    appendKept(units, game.getPlayerUnits(seat), swappable);
    const SeatSight sight(game, seat);
    appendKept(units, game.getPlayerUnits(opponentOf(seat)),
               [&](const UnitOnBoard& unit) { return swappable(unit) && sight.knowsUnit(unit); });
    return units;
}

bool socketTargetable(const GameState& game, Player owner, int slot, bool faceUpOnly) {
    if (slot < 0 || slot >= static_cast<int>(PlayerState::kSocketSlotCount))
        return false;
    const auto& socketed = game.getPlayerState(owner).sockets[static_cast<std::size_t>(slot)];
    return socketed && (!faceUpOnly || socketed->isFaceUp);
}

std::vector<Position> visibleCells(const GameState& game, Player seat) {
    const SeatSight sight(game, seat);
    std::vector<Position> cells;
    for (int row = 0; row < board_layout::kBoardSize; ++row)
        for (int col = 0; col < board_layout::kBoardSize; ++col)
            if (sight.sees({row, col}))
                cells.push_back({row, col});
    return cells;
}

std::vector<Position> placementCells(const GameState& game, const CardModel& card, Player seat,
                                     const std::function<std::shared_ptr<const CardModel>(const std::string&)>& token) {
    std::vector<Position> cells;
    const SeatSight sight(game, seat);
    const auto usable = [&sight](Position cell) {
        return board_layout::isOnBoard(cell) && sight.sees(cell) && !sight.occupantAt(cell).unit;
    };
    const auto tileAt = [&game](Position cell) { return board_layout::isOnBoard(cell) ? game.getTile(cell) : nullptr; };
    if (playAimsAt(card, "grass_tile_adjacent")) {
        for (const UnitRef& unit : game.getPlayerUnits(seat))
            for (Position cell : unit->position.allNeighbors()) {
                const Tile* tile = tileAt(cell);
                if (tile && tile->type == TileType::grass && !tile->upgrade && usable(cell))
                    addAimCell(cells, cell);
            }
        return cells;
    }
    if (playAimsAt(card, "river_tile_unit_adjacent")) {
        for (const UnitRef& unit : game.getPlayerUnits(seat))
            for (Position cell : unit->position.orthogonalNeighbors()) {
                const Tile* tile = tileAt(cell);
                if (tile && (tile->type == TileType::river || tile->type == TileType::riverOcean) && !tile->upgrade &&
                    usable(cell))
                    addAimCell(cells, cell);
            }
        return cells;
    }
    if (playAimsAt(card, "empty_tile_in_vision")) {
        for (int row = 0; row < board_layout::kBoardSize; ++row)
            for (int col = 0; col < board_layout::kBoardSize; ++col) {
                const Tile* tile = game.getTile({row, col});
                if (tile && usable({row, col}) && !aimIsWater(tile->type) && tile->type != TileType::water &&
                    tile->type != TileType::bridge && tile->type != TileType::blocked)
                    cells.push_back({row, col});
            }
        return cells;
    }
    for (int row = 0; row < board_layout::kBoardSize; ++row)
        for (int col = 0; col < board_layout::kBoardSize; ++col) {
            const Position cell{row, col};
            const Tile* tile = game.getTile(cell);
            if (isInDeploymentZone(cell, seat) && usable(cell) && !(tile && aimIsWater(tile->type)))
                cells.push_back(cell);
        }
    if (const std::optional<std::string> tokenId = AITactics::getTokenIdFromStructureSpell(card)) {
        const std::shared_ptr<const CardModel> built = token ? token(*tokenId) : nullptr;
        for (Position cell :
             getBuilderPlacementPositions(seat, game, built ? built->material : std::optional<std::string>{}))
            addAimCell(cells, cell);
    }
    return cells;
}

}  // namespace quorvane::spell_aim
