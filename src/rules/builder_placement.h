#pragma once

#include <optional>
#include <string>
#include <vector>

#include "model/game_state.h"

namespace quorvane {

// The cells where a card of `material` may be placed next to one of the seat's builders (units with the
// passive "builder" whose "materials" list names the material): each builder's four orthogonal
// neighbours, in the order up, down, left, right, that lie on the board, are free, are seen by the seat
// and have a tile. Without `placementTerrain` the tile may be anything but river, ocean or river-ocean;
// with it, its type name must be listed and it must carry no wood bridge. Each cell once, at its first
// finding; none without a material.
std::vector<Position> getBuilderPlacementPositions(
    Player seat, const GameState& state, const std::optional<std::string>& material,
    const std::optional<std::vector<std::string>>& placementTerrain = std::nullopt);

}  // namespace quorvane
