/*
 * Creates the two built-in tile upgrades at full health, names them for display and applies damage
 * or repair to them.
 */
#include "model/tile_upgrade.h"

#include <algorithm>
#include <cstdint>

namespace quorvane {

TileUpgrade TileUpgrade::woodBridge(std::optional<Player> owner) {
    return TileUpgrade{kWoodBridge, owner, 8, 8};
}

TileUpgrade TileUpgrade::bush(std::optional<Player> owner) {
    return TileUpgrade{kBush, owner, 5, 5};
}

std::string TileUpgrade::displayName() const {
    if (type == kWoodBridge)
        return "Wood Bridge";
    if (type == kBush)
        return "Bush";
    std::string name = type;
    std::replace(name.begin(), name.end(), '_', ' ');
    return name;
}

bool TileUpgrade::takeDamage(int amount) {
    // Computed in 64 bits so that an extreme amount cannot overflow before the clamp.
    std::int64_t next = static_cast<std::int64_t>(hp) - amount;
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp
    // requires. At 8 of 8, damage of 10 gives -2, stored as 0, and returns true; at 6 of 8, an
    // amount of -3 gives 9, stored as 8.
    hp = static_cast<int>(std::clamp<std::int64_t>(next, 0, std::max(maxHp, 0)));
    return hp < 1;
}

}  // namespace quorvane
