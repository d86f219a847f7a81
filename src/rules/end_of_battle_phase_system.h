#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <tsl/ordered_map.h>

#include "foundation/json.h"
#include "foundation/log.h"

namespace quorvane {

class Random;
class UnitOnBoard;
struct CardEffect;

// What the end-of-battle-phase effects did, for the executor to show and log. A unit's later entry in
// a map replaces its earlier value in place; the messages keep every line.
struct EndOfBattlePhaseResult {
    tsl::ordered_map<std::string, std::int64_t> healsByUnitId;   // HP gained, by the healed unit's id
    tsl::ordered_map<std::string, std::int64_t> damageByUnitId;  // damage dealt, by the damaged unit's id
    std::vector<std::string> messages;                           // one per heal and per damaged unit
    tsl::ordered_map<std::string, std::string> vfxByUnitId;      // "heal_pulse" for healed units
};

// The "end_of_battle_phase" effects of every living unit, once each when the shared battle phase ends:
// "heal_lowest_hp_ally" and "damage_all_enemies". They heal and damage the units at once, in unit
// order, so a unit brought to 0 HP by an earlier one does nothing more; the dead stay on the board for
// the caller to remove.
//
// One per match. Ties between equally wounded allies are broken with the generator it is given (the
// match's, so that a seeded match plays alike everywhere); its diagnostic lines go to the log callback,
// prefixed "[EndOfBattlePhaseSystem] ".
class EndOfBattlePhaseSystem {
public:
    using Units = std::vector<std::shared_ptr<UnitOnBoard>>;

    explicit EndOfBattlePhaseSystem(Random& random, LogCallback logCallback = {})
        : random_(random), log_(std::move(logCallback)) {}

    // `units`: every unit on the board, in board order.
    EndOfBattlePhaseResult processEndOfBattlePhaseEffects(const Units& units);

private:
    struct DamageResult {
        std::string unitId;
        std::int64_t amount = 0;
        std::string message;
    };
    struct HealResult {
        std::string unitId;
        std::int64_t amount = 0;  // HP actually gained
        std::string message;
        std::string vfxId;
    };

    std::optional<HealResult> processHealLowestHpAlly(const UnitOnBoard& source, const Units& units,
                                                      const CardEffect& effect);
    static std::vector<DamageResult> processDamageAllEnemies(const UnitOnBoard& source, const Units& units,
                                                             const CardEffect& effect);
    // An integer as itself, another number truncated, a map's first present entry of "amount", "damage"
    // and "heal_amount" read the same way (0 when that entry is no number); anything else 0.
    static std::int64_t parseIntValue(const Json* value);
    void logLine(const std::string& text) const;

    Random& random_;
    LogCallback log_;
};

}  // namespace quorvane
