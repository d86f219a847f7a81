/*
 * Reads, writes, tests and describes the limits that a conditional attack bonus sets on its
 * defender. Each field that is set is one test, and isMet needs all of them to pass, so a
 * condition with no field set accepts every defender. Reading and writing use the same seven keys,
 * which have to be changed together.
 */
#include "model/buff_debuff_condition.h"

#include <nlohmann/json.hpp>

#include "model/card_model.h"
#include "model/unit_on_board.h"

namespace quorvane {
namespace {

// An HP bound as a whole percentage, cut toward zero.
std::string percent(double fraction) {
    // 0.999 is shown as 99, while isMet compares the uncut fraction.
    return std::to_string(static_cast<std::int64_t>(fraction * 100));
}

}  // namespace

CombatCondition CombatCondition::fromJson(const Json& object) {
    json::requireObject(object, "combatCondition");
    CombatCondition condition;
    condition.targetKarma = json::optionalString(object, "target_karma");
    condition.targetType = json::optionalString(object, "target_type");
    condition.targetSubtype = json::optionalString(object, "target_subtype");
    condition.targetMinHpPercent = json::optionalReal(object, "target_min_hp_percent");
    condition.targetMaxHpPercent = json::optionalReal(object, "target_max_hp_percent");
    condition.targetHasStatus = json::optionalString(object, "target_has_status");
    condition.targetNotStatus = json::optionalString(object, "target_not_status");
    return condition;
}

Json CombatCondition::toJson() const {
    Json object = Json::object();
    if (targetKarma)
        object["target_karma"] = *targetKarma;
    if (targetType)
        object["target_type"] = *targetType;
    if (targetSubtype)
        object["target_subtype"] = *targetSubtype;
    if (targetMinHpPercent)
        object["target_min_hp_percent"] = *targetMinHpPercent;
    if (targetMaxHpPercent)
        object["target_max_hp_percent"] = *targetMaxHpPercent;
    if (targetHasStatus)
        object["target_has_status"] = *targetHasStatus;
    if (targetNotStatus)
        object["target_not_status"] = *targetNotStatus;
    return object;
}

bool CombatCondition::isMet(const UnitOnBoard& defender) const {
    const CardModel& card = *defender.card;
    // A card without karma holds an empty text, which no condition names.
    if (targetKarma && (card.karma.empty() || card.karma != *targetKarma))
        return false;
    // The kind is taken from the unit on the board, whereas karma and subtype come from its card.
    if (targetType && enumName(defender.category) != *targetType)
        return false;
    if (targetSubtype && card.subtype != *targetSubtype)
        return false;
    if (targetMinHpPercent || targetMaxHpPercent) {
        const std::int64_t maximum = defender.maxHp();
        // Without a positive maximum there is no fraction to compare, so a condition with an HP
        // bound fails here instead of dividing by zero.
        if (maximum <= 0)
            return false;
        // The casts keep this from being a whole-number division. A unit with 15 of 20 HP gives
        // 0.75, which passes a minimum of 0.5 and fails a maximum of 0.5; at exactly 0.5 it passes
        // both, as the bounds are inclusive.
        const double fraction = static_cast<double>(defender.currentHp) / static_cast<double>(maximum);
        if (targetMinHpPercent && fraction < *targetMinHpPercent)
            return false;
        if (targetMaxHpPercent && fraction > *targetMaxHpPercent)
            return false;
    }
    // The two status tests are independent, so a condition naming the same status in both is met
    // by no defender.
    if (targetHasStatus && !contains(defender.statusEffects, *targetHasStatus))
        return false;
    if (targetNotStatus && contains(defender.statusEffects, *targetNotStatus))
        return false;
    return true;
}

std::string CombatCondition::toString() const {
    std::string text;
    // Puts the separator before each part except the first, so the parts below can appear in any
    // combination without a stray comma.
    auto piece = [&text](const std::string& part) {
        if (!text.empty())
            text += ", ";
        text += part;
    };
    if (targetKarma)
        piece("vs " + *targetKarma + " karma");
    if (targetType)
        piece("vs " + *targetType);
    if (targetSubtype)
        piece("vs " + *targetSubtype);
    if (targetMinHpPercent)
        piece("target HP >= " + percent(*targetMinHpPercent) + "%");
    if (targetMaxHpPercent)
        piece("target HP <= " + percent(*targetMaxHpPercent) + "%");
    if (targetHasStatus)
        piece("target has " + *targetHasStatus);
    if (targetNotStatus)
        piece("target not " + *targetNotStatus);
    return text.empty() ? "always" : text;
}

}  // namespace quorvane
