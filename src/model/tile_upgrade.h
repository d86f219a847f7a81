#pragma once

#include <optional>
#include <string>

#include "model/game_enums.h"

namespace quorvane {

// A structure built on a tile: a wood bridge (lets units cross water) or a bush (hides what stands in it).
struct TileUpgrade {
    static constexpr const char* kWoodBridge = "wood_bridge";
    static constexpr const char* kBush = "bush";

    std::string type;             // "wood_bridge" or "bush"
    std::optional<Player> owner;  // none for upgrades that come with the board
    int hp = 0;
    int maxHp = 0;

    static TileUpgrade woodBridge(std::optional<Player> owner = std::nullopt);  // 8 HP
    static TileUpgrade bush(std::optional<Player> owner = std::nullopt);        // 5 HP

    // "Wood Bridge", "Bush", otherwise the type with underscores shown as blanks ("big rock").
    std::string displayName() const;

    // Lowers hp by `amount` within [0, maxHp] (a negative amount repairs); true when the upgrade is
    // destroyed (hp below 1), in which case its user removes it from the tile.
    bool takeDamage(int amount);

    friend bool operator==(const TileUpgrade&, const TileUpgrade&) = default;
};

}  // namespace quorvane
