#pragma once

#include <optional>
#include <string>
#include <vector>

#include "foundation/json.h"

namespace quorvane {

// How an item card behaves once equipped ("item_config").
struct ItemConfig {
    std::optional<int> cooldownTurns;  // set after each use when above 0
    bool consumable = false;
    std::optional<int> uses;              // none: unlimited
    int equipCost = 0;                    // Flow on top of the card's cost
    std::optional<int> activateCost;      // none: no activated ability
    std::optional<std::string> slotType;  // "any" fits every slot
    // Card ids or subtypes, "hero", "hero_king", "hero_queen", "hero_jack"; absent or empty allows all.
    std::optional<std::vector<std::string>> unitRestrictions;
    bool possessed = false;  // a possessed item has HP of its own and is no equipment
    std::optional<int> possessedHp;
    bool destructible = true;           // carried
    std::optional<bool> sacrificeable;  // carried

    static ItemConfig fromJson(const Json& object);
    Json toJson() const;
    bool operator==(const ItemConfig&) const = default;
};

// How a trap card behaves once set on a tile ("trap_config"). The texts are carried as written; the
// match turns them into the trap on the tile.
struct TrapConfig {
    std::string trapType = "mechanical";  // "magical" makes a magical trap, anything else mechanical
    std::vector<std::string> triggers{"on_move"};
    std::string targetMode = "opponent";                   // "opponent", "own" or "any"
    std::optional<std::vector<std::string>> allowedTiles;  // tile type names; absent allows every tile
    bool persistsAfterTrigger = false;

    static TrapConfig fromJson(const Json& object);
    Json toJson() const;
    bool operator==(const TrapConfig&) const = default;
};

// How a socket card behaves in a socket slot ("socket_config").
struct LumenarSocketConfig {
    bool oneShot = true;                 // true: triggers once when its condition is met; false: continuous
    int speed = 2;                       // carried
    std::optional<int> triggersPerTurn;  // none: no limit
    std::optional<int> ignitionCost;     // carried

    static LumenarSocketConfig fromJson(const Json& object);
    Json toJson() const;
    bool operator==(const LumenarSocketConfig&) const = default;
};

}  // namespace quorvane
