/*
 * Decides whether a match event sets off a battle beat's trigger. The type is compared first, then
 * each field the trigger sets can turn the event down, and an event that passes them all matches.
 * Some fields count only for one type of trigger and are ignored for the rest.
 */
#include "story/trigger_matcher.h"

#include <string_view>

namespace quorvane {
namespace {

// "player" is the human side (player 1), "opponent" the computer (player 2).
bool matchesPlayer(std::string_view word, std::optional<Player> player) {
    if (word == "player")
        return player == Player::player1;
    if (word == "opponent")
        return player == Player::player2;
    // Any other word fits no event. An event without a player fits only "any", since an empty
    // optional equals neither side.
    return word == "any";
}

// "any", a side word followed by "_any" ("enemy_any": a player-2 unit), or one card id.
bool matchesUnit(const std::string& unitId, const StoryGameEvent& event) {
    if (unitId == "any")
        return true;
    if (unitId.ends_with("_any")) {
        // Copies the id without its "_any" parts: for "enemy_any" the first five letters are
        // copied, "_any" is found at 5, and the loop ends at 9 with "enemy".
        std::string rest;
        for (std::size_t at = 0; at < unitId.size();) {
            if (unitId.compare(at, 4, "_any") == 0) {
                at += 4;
            } else {
                rest += unitId[at++];
            }
        }
        // Both side tests ask for "not the other side", so an event without a player passes either
        // one.
        if (rest == "enemy")
            return event.player != Player::player1;
        if (rest == "ally")
            return event.player != Player::player2;
        // Any other word in front of "_any" puts no limit on the unit.
        return true;
    }
    return event.unitId == unitId;
}

bool matchesThreshold(const StoryTrigger& trigger, std::int64_t value) {
    // The caller must have checked that the threshold is set, as it is read here without a test.
    const std::int64_t threshold = *trigger.threshold;
    switch (trigger.type) {
        case TriggerType::unitHpBelow:
        case TriggerType::playerFlowBelow:
        case TriggerType::championHpBelow:
            // Strictly below: with a threshold of 10, a value of 9 fits and 10 does not.
            return value < threshold;
        // With a threshold of 3 and no comparison given, counts up to and including 3 fit. An
        // unknown comparison word accepts every count.
        case TriggerType::unitCount: {
            const std::string comparison = trigger.comparison.value_or("lte");
            if (comparison == "lte")
                return value <= threshold;
            if (comparison == "gte")
                return value >= threshold;
            if (comparison == "eq")
                return value == threshold;
            return true;
        }
        default:
            return true;
    }
}

}  // namespace

bool TriggerMatcher::matches(const StoryTrigger& trigger, const StoryGameEvent& event) {
    if (trigger.type != event.type)
        return false;
    if (trigger.turn && event.turn != trigger.turn)
        return false;
    if (trigger.player && !matchesPlayer(*trigger.player, event.player))
        return false;
    // An event that carries no phase cannot meet a trigger that asks for one.
    if (trigger.phase && (!event.phase || enumName(*event.phase) != *trigger.phase))
        return false;
    if (trigger.unitId && !matchesUnit(*trigger.unitId, event))
        return false;
    if (trigger.cardId && event.cardId != trigger.cardId)
        return false;
    // The threshold is tested only when the event carries a value; without one the check is passed
    // over. The cycle check below is stricter: a cycleStart event without a value fails it.
    if (trigger.threshold && event.value && !matchesThreshold(trigger, *event.value))
        return false;
    if (trigger.cycle && trigger.type == TriggerType::cycleStart && event.value != trigger.cycle)
        return false;
    if (trigger.killerUnitId && trigger.type == TriggerType::unitKill && *trigger.killerUnitId != "any" &&
        event.dataText("killerUnitId") != trigger.killerUnitId)
        return false;
    // For this type of event the item's id is compared with the event's cardId.
    if (trigger.itemId && trigger.type == TriggerType::itemEquipped && event.cardId != trigger.itemId)
        return false;
    return true;
}

}  // namespace quorvane
