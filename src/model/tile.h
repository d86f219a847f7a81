#pragma once

#include <optional>
#include <string>
#include <vector>

#include "model/game_enums.h"
#include "model/position.h"
#include "model/tile_trap.h"
#include "model/tile_upgrade.h"

namespace quorvane {

// One cell of the board: its terrain, an optional upgrade built on it, the traps the two seats have set
// on it (at most one each) and the art variant the board map chose for it.
struct Tile {
    Position position;
    TileType type = TileType::grass;
    std::vector<std::string> effects;  // names of effects lying on the tile, shown by the tile views
    std::optional<TileUpgrade> upgrade;
    std::vector<TileTrap> traps;  // in the order they were set
    std::optional<std::string> artVariant;

    Tile() = default;
    Tile(Position at, TileType terrain) : position(at), type(terrain) {}

    bool hasBridge() const { return upgrade && upgrade->type == TileUpgrade::kWoodBridge; }

    // River, water, ocean, river mouth and coast. Bridge terrain is dry land.
    bool isWater() const;
    // A wood bridge lets units walk over water.
    bool isWaterForMovement() const { return !hasBridge() && isWater(); }
    // Whether standing here leaves a unit "waterlogged"; a wood bridge keeps it dry.
    bool causesWaterlogged() const { return isWaterForMovement(); }
    bool canBeEntered() const { return type != TileType::blocked; }
    // Bush terrain or a bush upgrade blocks sight and hides what stands inside.
    bool blocksVision() const;
    bool providesConcealment() const { return blocksVision(); }

    bool hasTrap() const { return !traps.empty(); }
    // Some trap here was set by the other seat.
    bool hasEnemyTrap(Player player) const;
    // The first trap `player` set here, or null; valid until the tile's traps change.
    const TileTrap* getTrapForPlayer(Player player) const;

    // Refused (false) when `player`'s trap already lies here: each seat has at most one trap per tile.
    bool addTrap(TileTrap trap);
    std::optional<TileTrap> removeTrap(Player player);
    std::optional<TileTrap> removeTrapById(const std::string& id);
};

}  // namespace quorvane
