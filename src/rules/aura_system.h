#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <tsl/ordered_map.h>

#include "foundation/json.h"

namespace quorvane {

class UnitOnBoard;
struct AuraParams;
struct BuffDebuffInstance;

// HP restored by auras at a turn start, by unit instance id, with the match-log lines.
struct AuraHealResult {
    tsl::ordered_map<std::string, std::int64_t> healedByUnitId;
    std::vector<std::string> messages;
};

// Auras: passive card effects of units on the board that keep changing nearby (or all) units of a side.
// Every recalculation wipes what auras gave before and applies every aura anew, so nothing builds up
// between recalculations. Aura statistics arrive as buffs and debuffs whose source is "aura:<card id>";
// healing and flat damage reduction go into each unit's aura bonus. One per match.
class AuraSystem {
public:
    using Units = std::vector<std::shared_ptr<UnitOnBoard>>;

    // Rebuilds every aura effect over the given units (every unit on the board, in board order). A call
    // made while one is running is dropped.
    void recalculateAuras(const Units& units, std::int64_t turn, std::int64_t battlePhase);
    // Heals each unit by its aura healing, up to its maximum HP.
    AuraHealResult processAuraHeals(const Units& units);

    // An integer as itself, a real truncated, a map's "amount" entry; anything else 0.
    static std::int64_t parseIntValue(const Json* value);

private:
    void processAurasFromUnit(const UnitOnBoard& source, const Units& units, std::int64_t turn,
                              std::int64_t battlePhase);
    // Gives `target` what `aura` of `source` gives: `shared` under its own id, and heal or protection.
    static void applyAuraEffect(const UnitOnBoard& source, UnitOnBoard& target, const AuraParams& aura,
                                const BuffDebuffInstance& shared);

    bool isRecalculating_ = false;
};

}  // namespace quorvane
