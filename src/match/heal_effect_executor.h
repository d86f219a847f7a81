#pragma once

#include <cstdint>

#include "model/game_state.h"

namespace quorvane {

struct CardEffect;

// Restores HP for the heal spells: one target unit, the caster's most wounded unit, or all of the
// caster's units, never above a unit's maximum HP. The spell dispatcher owns one per match; it holds
// references to the match's state and presentation controllers and writes only "  → " match-log lines.
class HealEffectExecutor {
public:
    explicit HealEffectExecutor(GameState& gameState);

    void execute(const CardEffect& effect, Player caster, const UnitRef& target, const CardModel& card);

    // Raises the unit's HP by the amount, up to its maximum HP; never lowers it (a negative amount, or a
    // unit already above its maximum, gains nothing). The HP gained.
    static std::int64_t healUpToMax(UnitOnBoard& unit, std::int64_t amount);

private:
    void executeHealSingleTarget(UnitOnBoard& unit, std::int64_t amount, const CardModel& card);
    void executeHealLowestAlly(Player caster, std::int64_t amount);
    void executeHealAllAllies(Player caster, std::int64_t amount);

    GameState& gameState;
};

}  // namespace quorvane
