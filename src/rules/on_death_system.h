#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/json.h"
#include "foundation/log.h"

namespace quorvane {

class UnitOnBoard;

// How a unit died. The combat executor builds the one context the rules know, `combat`.
struct DeathContext {
    bool byDamage = false;
    bool byCombat = false;
    bool bySpell = false;
    bool byDestroy = false;
    const UnitOnBoard* killer = nullptr;  // not owned; the caller keeps it alive for the call

    // Killed in an exchange of blows by `killer` (the attacker, or the defender whose counter killed).
    static DeathContext combat(const UnitOnBoard& killer) {
        return DeathContext{.byDamage = true, .byCombat = true, .killer = &killer};
    }
};

// What a dead unit's "on_death" effects ask the combat executor to do.
struct OnDeathResult {
    bool returnToHand = false;
    std::int64_t damageAllEnemies = 0;
    std::int64_t damageVisibleNonStructureEnemies = 0;
    std::int64_t damageKiller = 0;
    std::int64_t cardsToDraw = 0;
    std::vector<std::string> tokensToSummon;
    std::int64_t explodeDamage = 0;
    std::vector<std::string> messages;  // lines for the match's text log

    // The messages alone do not count.
    bool hasEffects() const {
        return returnToHand || damageAllEnemies > 0 || damageVisibleNonStructureEnemies > 0 || damageKiller > 0 ||
               cardsToDraw > 0 || explodeDamage > 0 || !tokensToSummon.empty();
    }
};

// The "on_death" card effects of a unit that died, under the context of its death. Changes nothing.
// One per match; its diagnostic lines go to the log callback, prefixed "[OnDeathSystem] ".
class OnDeathSystem {
public:
    explicit OnDeathSystem(LogCallback logCallback = {}) : log_(std::move(logCallback)) {}

    OnDeathResult processOnDeathEffects(const UnitOnBoard& unit, const DeathContext& context) const;

private:
    // A condition text ("by_damage", "by_combat", "by_spell", "by_destroy", "has_killer") or a map with
    // one as "type"; unknown texts and anything else pass.
    bool checkCondition(const Json& condition, const DeathContext& context) const;
    void logLine(const std::string& text) const;

    LogCallback log_;
};

}  // namespace quorvane
