/*
 * Finds the cells where a seat may place a card beside its own builders.
 * getBuilderPlacementPositions walks the seat's units and their effects; buildsWithMaterial picks
 * the effects that count, and builderCellTakesTerrain judges the ground of a neighbouring cell.
 * The state is only read, and the result keeps the order in which cells were found.
 */
#include "rules/builder_placement.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "foundation/enum_names.h"
#include "model/seat_sight.h"

namespace quorvane {
namespace {

// Malformed card data, such as a value that is no object or a "materials" that is no array, gives
// false instead of throwing.
bool buildsWithMaterial(const CardEffect& effect, const std::string& material) {
    if (effect.trigger.id() != EffectTrigger::passive || effect.effect.id() != EffectId::builder)
        return false;
    const EffectValue value = effect.effectiveValue();
    // get_if points into value, so value must stay a named local while map and materials are in
    // use.
    const Json* map = std::get_if<Json>(&value);
    if (!map || !map->is_object())
        return false;
    auto materials = map->find("materials");
    if (materials == map->end() || !materials->is_array())
        return false;
    return std::any_of(materials->begin(), materials->end(), [&material](const Json& entry) {
        return entry.is_string() && entry.get<std::string>() == material;
    });
}

bool builderCellTakesTerrain(const Tile& tile, const std::optional<std::vector<std::string>>& placementTerrain) {
    // No list and an empty list differ: without a list the water rule applies, while an empty list
    // matches no type and refuses every tile.
    if (!placementTerrain)
        return tile.type != TileType::river && tile.type != TileType::ocean && tile.type != TileType::riverOcean;
    const std::string typeName(enumName(tile.type));
    return std::find(placementTerrain->begin(), placementTerrain->end(), typeName) != placementTerrain->end() &&
           !tile.hasBridge();
}

}  // namespace

std::vector<Position> getBuilderPlacementPositions(Player seat, const GameState& state,
                                                   const std::optional<std::string>& material,
                                                   const std::optional<std::vector<std::string>>& placementTerrain) {
    std::vector<Position> cells;
    if (!material)
        return cells;
    const SeatSight sight(state, seat);
    for (const UnitRef& builder : state.getPlayerUnits(seat)) {
        for (const CardEffect& effect : builder->card->effects) {
            if (!buildsWithMaterial(effect, *material))
                continue;
            for (const Position cell : builder->position.orthogonalNeighbors()) {
                if (cell.row < 0 || cell.row > 14 || cell.col < 0 || cell.col > 14)
                    continue;
                if (sight.occupantAt(cell).unit || !sight.sees(cell))
                    continue;
                const Tile* tile = state.getTile(cell);
                if (!tile || !builderCellTakesTerrain(*tile, placementTerrain))
                    continue;
                // Builders at (5,5) and (5,7) both reach (5,6); the search keeps it from being
                // listed twice.
                if (std::find(cells.begin(), cells.end(), cell) == cells.end())
                    cells.push_back(cell);
            }
        }
    }
    return cells;
}

}  // namespace quorvane
