#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "foundation/log.h"
#include "model/buff_debuff.h"
#include "model/game_state.h"

namespace quorvane {

struct CardEffect;

// What the battle-phase triggers did: the buffs they added and lines for the match's text log.
struct BattleTurnTriggerResult {
    std::vector<BuffDebuffInstance> buffs{};
    std::vector<std::string> messages{};

    bool hasEffects() const { return !buffs.empty() || !messages.empty(); }
};

// The card effects of the shared battle phase: a unit's "on_battle_phase_start" effects just before its
// battle turn (a stat buff, a self heal) and every unit's "on_battle_phase_end" build-up towards stealth
// or invisibility while the enemy does not see it. Changes the units directly (HP, statuses, counters,
// buffs) and returns what it did. One per match; its diagnostic lines go to the log callback, prefixed
// "[BattleTurnTriggerSystem] ".
class BattleTurnTriggerSystem {
public:
    // Whether the cell is in the player's current visible set.
    using VisibilityTest = std::function<bool(Position, Player)>;

    explicit BattleTurnTriggerSystem(LogCallback logCallback = {}) : log_(std::move(logCallback)) {}

    BattleTurnTriggerResult processBattleTurnStart(std::int64_t battlePhase, const VisibilityTest& isVisible,
                                                   std::int64_t turn, UnitOnBoard& unit) const;
    BattleTurnTriggerResult processBattlePhaseEnd(const std::vector<UnitRef>& units,
                                                  const VisibilityTest& isVisible) const;

private:
    bool conditionHolds(const CardEffect& effect, const UnitOnBoard& unit, const VisibilityTest& isVisible) const;
    std::optional<BuffDebuffInstance> buffStats(const CardEffect& effect, const UnitOnBoard& unit,
                                                std::int64_t battlePhase, std::int64_t turn,
                                                std::vector<std::string>& messages) const;
    std::optional<BuffDebuffInstance> buildUp(const CardEffect& effect, UnitOnBoard& unit, bool invisibility,
                                              bool unseen, std::vector<std::string>& messages) const;
    bool logging() const { return static_cast<bool>(log_); }
    void log(const std::string& text) const;

    LogCallback log_;
};

}  // namespace quorvane
