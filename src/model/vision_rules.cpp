/*
 * Works out how far a unit sees by adding bonus layers to a base value. Plain sight starts from
 * the unit's own range and includes sockets, while stealth and invisibility sight start from the
 * card and leave sockets out. The night rule works on the finished total, so bonuses count before
 * the reduction. Nothing is cached, so the layers must be up to date when these functions are
 * called.
 */
#include "model/vision_rules.h"

#include <algorithm>

#include "model/card_model.h"

namespace quorvane {

std::int64_t totalVisionRange(const UnitOnBoard& unit) {
    return unit.visionRange + unit.socketBonus.visionRange + unit.itemBonus.visionRange + unit.shieldBonus.visionRange +
           unit.buffBonus.visionRange;
}

std::int64_t stealthVisionRange(const UnitOnBoard& unit) {
    const std::int64_t base = unit.card->stats ? unit.card->stats->stealthVisionRange : 0;
    return base + unit.itemBonus.stealthVisionRange + unit.shieldBonus.stealthVisionRange +
           unit.buffBonus.stealthVisionRange;
}

std::int64_t invisibilityVisionRange(const UnitOnBoard& unit) {
    const std::int64_t base = unit.card->stats ? unit.card->stats->invisibilityVisionRange : 0;
    return base + unit.itemBonus.invisibilityVisionRange + unit.shieldBonus.invisibilityVisionRange +
           unit.buffBonus.invisibilityVisionRange;
}

int highVisionOf(const UnitOnBoard& unit) {
    return unit.card->stats ? unit.card->stats->highVision : 0;
}

std::int64_t nightAdjustedVisionRange(const UnitOnBoard& unit, bool isMoonCycle) {
    const std::int64_t range = totalVisionRange(unit);
    const bool seesAtNight = unit.card->stats && unit.card->stats->nightVision;
    // A night total of 4 becomes 3 and 2 becomes 1; stopping there keeps the night from taking a
    // unit's last cell of sight.
    if (!isMoonCycle || seesAtNight || range <= 1)
        return range;
    return range - 1;
}

bool hasTrapDetection(const UnitOnBoard& unit) {
    return std::any_of(unit.card->effects.begin(), unit.card->effects.end(), [](const CardEffect& effect) {
        // "trap_detection" is an effect id but no trigger, so only a trigger no table names can read so.
        return effect.effect.id() == EffectId::trapDetection ||
               (effect.trigger.id() == EffectTrigger::unknown && effect.trigger.text() == "trap_detection");
    });
}

}  // namespace quorvane
