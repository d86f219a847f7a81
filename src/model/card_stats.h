#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <tsl/ordered_map.h>

#include "foundation/json.h"
#include "model/damage_kind.h"

namespace quorvane {

// How a unit attacks with one damage kind (a value of a card's "manifestAttackConfigs").
struct ManifestAttackConfig {
    int range = 1;              // reach, in attack distance
    bool isProjectile = false;  // the attack flies as a projectile
    std::string gfxType;        // visual type of the attack (required)
    std::optional<std::string> soundType;

    static ManifestAttackConfig fromJson(const Json& object);
    Json toJson() const;

    bool operator==(const ManifestAttackConfig&) const = default;
};

// The board and combat statistics of a card that can stand on the board: a unit, champion, castle or
// structure (a card's "stats"). Per-kind values are held by manifest kind, in the order of
// `kManifestKinds`; an absent value is none.
struct CardStats {
    using PerKind = std::array<std::optional<int>, kManifestKinds.size()>;

    std::optional<int> atk;  // flat attack of units without per-kind attack
    std::optional<int> def;
    PerKind kindAtk;  // "<kind>Atk"
    PerKind kindDef;  // "<kind>Def"
    std::optional<int> healingEffectiveness;
    std::optional<int> weaponEffectiveness;
    PerKind kindEffectiveness;  // "<kind>Effectiveness"
    int hp = 0;                 // maximum HP (required)
    std::optional<int> speed;
    std::optional<int> move;
    std::optional<int> visionRange;
    std::optional<int> attackRange;
    std::optional<int> level;
    bool isStructure = false;
    bool skipBattlePhaseTurn = false;
    bool autoNova = false;
    bool canMove = false;
    std::optional<std::vector<std::string>> movementTerrain;
    std::optional<std::vector<std::string>> placementTerrain;  // tile type names
    bool isCastle = false;
    bool isHeroUnit = false;
    std::optional<std::string> heroRank;  // "jack", "queen", "king"
    std::optional<std::string> zodiacSign;
    std::optional<std::string> suit;
    std::vector<std::string> basicAttackManifests;
    std::optional<std::string> retaliateManifest;
    int itemSlots = 0;
    std::vector<std::string> itemSlotTypes;
    bool usesProjectile = false;
    std::optional<std::string> meleeAttackType;
    std::optional<std::string> projectileAttackType;
    std::optional<tsl::ordered_map<std::string, ManifestAttackConfig>> manifestAttackConfigs;
    int highVision = 0;
    std::optional<bool> blocksVision;
    bool stealth = false;
    int stealthVisionRange = 0;
    int invisibilityVisionRange = 0;
    bool nightVision = false;
    int width = 1;
    int height = 1;
    bool canRotate = false;
    int goldOnKill = 0;

    static CardStats fromJson(const Json& object);
    Json toJson() const;

    // Base attack per manifest kind: only values above 0, in kind order.
    tsl::ordered_map<std::string, int> manifestAtk() const;
    // Base defence per manifest kind: only values above 0, in kind order.
    tsl::ordered_map<std::string, int> manifestDef() const;
    // "healing", "weapon", then the nine kinds: only values above 0.
    tsl::ordered_map<std::string, double> effectiveness() const;

    // The configured attack of a kind, else one inferred for a basic-attack kind, else none.
    std::optional<ManifestAttackConfig> getAttackConfig(std::string_view kind) const;
    // "attack_" + the projectile or melee attack type ("generic" and "slash" when absent).
    std::string effectiveAttackVfxId() const;
    // A champion's gains per level ({"atk": 1, "def": 1, "hp": 2}); none for other cards.
    std::optional<tsl::ordered_map<std::string, int>> getGainsForLevel() const;
    // Experience a champion needs for its next level (level × 10, a card without a level counting as
    // level 1); 0 for other cards.
    int expToLevel() const;
    bool hasWaterMovement() const { return movementTerrain && !movementTerrain->empty(); }
    bool hasPlacementTerrain() const { return placementTerrain && !placementTerrain->empty(); }
    // A structure blocks vision unless it says "blocksVision": false; other units never do through this.
    bool structureBlocksVision() const { return isStructure && blocksVision.value_or(true); }

    bool operator==(const CardStats&) const = default;
};

}  // namespace quorvane
