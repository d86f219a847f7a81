/*
 * Turns the loosely written action of a story beat into a typed StoryAction. fromBeat copies the
 * beat's parameter object, then reads the typed fields out of that copy, with the parse functions
 * accepting several spellings for names, players and positions. Text that matches no known player
 * leaves the field empty, while an unknown action name falls back to a message.
 */
#include "story/story_action.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "foundation/log.h"
#include "story/story_beat.h"

namespace quorvane {
namespace {

// Brings script spellings to one form: "spawn_unit", "SpawnUnit" and "spawnUnit" all become
// "spawnunit".
std::string foldedActionName(std::string_view name) {
    std::string folded;
    // std::tolower is defined only for unsigned char values and EOF, so a possibly negative char
    // is cast first.
    for (char c : name)
        if (c != '_')
            folded += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return folded;
}

std::string lowerText(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// One branch is compiled per field type; std::to_string is left for the numeric fields.
template <typename T>
std::string actionFieldText(const std::optional<T>& value) {
    if (!value)
        return "null";
    if constexpr (std::is_same_v<T, std::string>)
        return *value;
    else if constexpr (std::is_same_v<T, Position>)
        return value->toString();
    else if constexpr (std::is_same_v<T, Player>)
        return displayForm(*value);
    else
        return std::to_string(*value);
}

}  // namespace

StoryActionType StoryAction::parseActionType(std::string_view name) {
    const std::string folded = foldedActionName(name);
    // The table names hold no underscores, so lowering their case is enough to match the folded
    // name.
    for (const auto& [type, typeName] : EnumTraits<StoryActionType>::values)
        if (lowerText(typeName) == folded)
            return type;
    Log::line("StoryAction", "Unknown action type: " + std::string(name));
    return StoryActionType::showMessage;
}

std::optional<Player> StoryAction::parsePlayer(const std::optional<std::string>& text) {
    if (!text)
        return std::nullopt;
    const std::string lower = lowerText(*text);
    if (lower == "player" || lower == "player1" || lower == "p1")
        return Player::player1;
    if (lower == "opponent" || lower == "player2" || lower == "p2" || lower == "ai")
        return Player::player2;
    return std::nullopt;
}

std::optional<Position> StoryAction::parsePosition(const Json& value) {
    if (value.is_object()) {
        // A lone row or column gives no position rather than one filled up with zero.
        if (!value.contains("row") || !value.contains("col"))
            return std::nullopt;
        return Position{json::asInt32(value["row"], "position.row"), json::asInt32(value["col"], "position.col")};
    }
    // Elements after the second are ignored: [2, 3, 9] gives row 2, column 3.
    if (value.is_array() && value.size() >= 2)
        return Position{json::asInt32(value[0], "position[0]"), json::asInt32(value[1], "position[1]")};
    return std::nullopt;
}

StoryAction StoryAction::fromBeat(const StoryBeat& beat) {
    if (!beat.action)
        throw std::invalid_argument("Beat has no action");
    StoryAction action;
    if (beat.actionParams && beat.actionParams->is_object())
        action.params = *beat.actionParams;
    // Refers to the action's own copy, which stays an empty object when the beat has no usable
    // parameters, so the lookups below need no further check.
    const Json& params = action.params;
    action.type = parseActionType(*beat.action);
    action.player = parsePlayer(json::optionalString(params, "player"));
    action.cardId = json::optionalString(params, json::aliasedKey(params, "cardId", "card_id"));
    action.unitId = json::optionalString(params, json::aliasedKey(params, "unitId", "unit_id"));
    if (params.contains("position"))
        action.position = parsePosition(params["position"]);
    action.value = json::optionalInt64(params, json::aliasedKey(params, "value", "amount"));
    action.stat = json::optionalString(params, "stat");
    action.effectType = json::optionalString(params, json::aliasedKey(params, "effectType", "effect_type"));
    return action;
}

std::string StoryAction::toString() const {
    // stat, effectType and params are left out of the text.
    return "StoryAction(type: " + std::string(enumName(type)) + ", player: " + actionFieldText(player) +
           ", cardId: " + actionFieldText(cardId) + ", unitId: " + actionFieldText(unitId) +
           ", position: " + actionFieldText(position) + ", value: " + actionFieldText(value) + ")";
}

}  // namespace quorvane
