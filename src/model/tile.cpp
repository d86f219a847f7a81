/*
 * Answers terrain questions about one board cell and manages the traps on it. addTrap keeps the
 * rule of one trap per seat by looking up the owner first, and the lookups and removals by player
 * rely on it, as they stop at the first match. Code that fills `traps` directly has to keep that
 * rule itself.
 */
#include "model/tile.h"

#include <algorithm>

namespace quorvane {

// Looks at the terrain alone, so a river under a wood bridge still counts as water here;
// isWaterForMovement takes the bridge into account.
bool Tile::isWater() const {
    switch (type) {
        case TileType::river:
        case TileType::water:
        case TileType::ocean:
        case TileType::riverOcean:
        case TileType::coast:
            return true;
        default:
            return false;
    }
}

bool Tile::blocksVision() const {
    return type == TileType::bush || (upgrade && upgrade->type == TileUpgrade::kBush);
}

bool Tile::hasEnemyTrap(Player player) const {
    return std::any_of(traps.begin(), traps.end(), [player](const TileTrap& trap) { return trap.owner != player; });
}

const TileTrap* Tile::getTrapForPlayer(Player player) const {
    auto it = std::find_if(traps.begin(), traps.end(), [player](const TileTrap& trap) { return trap.owner == player; });
    return it == traps.end() ? nullptr : &*it;
}

bool Tile::addTrap(TileTrap trap) {
    if (getTrapForPlayer(trap.owner))
        return false;
    traps.push_back(std::move(trap));
    return true;
}

std::optional<TileTrap> Tile::removeTrap(Player player) {
    auto it = std::find_if(traps.begin(), traps.end(), [player](const TileTrap& trap) { return trap.owner == player; });
    if (it == traps.end())
        return std::nullopt;
    // The trap is moved out before the erase, which destroys or overwrites its slot. Pointers from
    // getTrapForPlayer may be stale afterwards.
    TileTrap removed = std::move(*it);
    traps.erase(it);
    return removed;
}

std::optional<TileTrap> Tile::removeTrapById(const std::string& id) {
    auto it = std::find_if(traps.begin(), traps.end(), [&id](const TileTrap& trap) { return trap.id == id; });
    if (it == traps.end())
        return std::nullopt;
    TileTrap removed = std::move(*it);
    traps.erase(it);
    return removed;
}

}  // namespace quorvane
