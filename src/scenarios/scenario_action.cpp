/*
 * Builds the steps and settings that describe a computer-side script, and turns them into JSON or
 * a log line. The step factories fill only the fields their kind of step needs and leave the other
 * optionals empty, which is how the writers know what to leave out. The settings factories wrap
 * such steps into a player 2 script, or name a personality instead. One looping pass-only value is
 * built once and shared by reference.
 */
#include "scenarios/scenario_action.h"

#include <nlohmann/json.hpp>

namespace quorvane {

namespace {

// The fixed-cell attack and move steps name this card, so a scenario using them needs a unit with
// this card id on the board for the step to refer to.
constexpr const char* kScriptedUnitId = "hero_king_clubs";

// Gives the three rule-based presets one shape: a looping attack and pass, differing only in
// target rule and label. The attack names neither unit nor manifest, so both keys are absent from
// its JSON.
ScenarioAISettings scriptedAttackThenWait(ScenarioTargetType targetType, std::string label) {
    return ScenarioAISettings::scriptedP2(
        {ScenarioAction::attackDynamic(std::move(label), targetType), ScenarioAction::pass("Wait")}, true);
}

}  // namespace

ScenarioAction ScenarioAction::pass(std::optional<std::string> label) {
    ScenarioAction action;
    action.label = std::move(label);
    return action;
}

// Stores a target rule and no cell: targetPosition stays empty, so whoever reads the step has to
// work out the target from the rule.
ScenarioAction ScenarioAction::attackDynamic(std::string label, ScenarioTargetType targetType,
                                             std::optional<std::string> unitId, std::optional<std::string> manifest) {
    ScenarioAction action;
    action.type = ScenarioActionType::attack;
    action.unitId = std::move(unitId);
    action.targetType = targetType;
    action.manifest = std::move(manifest);
    action.label = std::move(label);
    return action;
}

ScenarioAction ScenarioAction::attack(Position target) {
    ScenarioAction action;
    action.type = ScenarioActionType::attack;
    action.unitId = kScriptedUnitId;
    action.targetPosition = target;
    action.targetType = ScenarioTargetType::fixed;
    action.manifest = "crush";
    action.label = "Attack with crush";
    return action;
}

ScenarioAction ScenarioAction::move(Position target) {
    ScenarioAction action;
    action.type = ScenarioActionType::move;
    action.unitId = kScriptedUnitId;
    action.targetPosition = target;
    action.targetType = ScenarioTargetType::fixed;
    action.label = "Move to attack range";
    return action;
}

// An empty optional leaves its key out rather than writing null; "type" is written for every step,
// so a bare pass gives just {"type": "pass"}.
Json ScenarioAction::toJson() const {
    Json json = Json::object();
    json["type"] = std::string(enumName(type));
    if (unitId)
        json["unitId"] = *unitId;
    if (targetPosition) {
        Json cell = Json::object();
        cell["col"] = targetPosition->col;
        cell["row"] = targetPosition->row;
        json["targetPosition"] = std::move(cell);
    }
    if (targetType)
        json["targetType"] = std::string(enumName(*targetType));
    if (manifest)
        json["manifest"] = *manifest;
    if (label)
        json["label"] = *label;
    return json;
}

std::string ScenarioAction::toString() const {
    std::string text = "ScenarioAction(" + std::string(enumName(type));
    if (label)
        text += " \"" + *label + "\"";
    if (unitId)
        text += ", unit: " + *unitId;
    // A step without a target type is treated like a fixed one and prints its cell if it has one.
    // With a rule, the rule is printed and a cell, if set, is ignored. Position(9, 7) prints row
    // first, while the JSON names the same numbers as col 7 and row 9.
    if (!targetType || *targetType == ScenarioTargetType::fixed) {
        if (targetPosition)
            text += ", target: Position(" + std::to_string(targetPosition->row) + ", " +
                    std::to_string(targetPosition->col) + ")";
    } else {
        text += ", targetType: " + std::string(enumName(*targetType));
    }
    if (manifest)
        text += ", manifest: " + *manifest;
    return text + ")";
}

// Leaves player1Actions empty, so toJson() omits that list. The 500 ms set here replaces the
// default of 300.
ScenarioAISettings ScenarioAISettings::scriptedP2(std::vector<ScenarioAction> actions, bool loop) {
    ScenarioAISettings settings;
    settings.useScriptedAI = true;
    settings.player2Actions = std::move(actions);
    settings.loopActions = loop;
    settings.actionDelayMs = 500;
    return settings;
}

// useScriptedAI keeps its default of false; getScenarioTags() tests that flag before the
// personality, so setting it here would change the tag from aiActive to scriptedAI.
ScenarioAISettings ScenarioAISettings::withPersonality() {
    ScenarioAISettings settings;
    settings.player2PersonalityId = "arcana_07_the_chariot";
    return settings;
}

ScenarioAISettings ScenarioAISettings::focusLowHp() {
    return scriptedAttackThenWait(ScenarioTargetType::lowestHpEnemy, "Attack lowest HP enemy");
}

ScenarioAISettings ScenarioAISettings::attackPlayerChampion() {
    return scriptedAttackThenWait(ScenarioTargetType::enemyChampion, "Attack enemy champion");
}

ScenarioAISettings ScenarioAISettings::attackAdjacent() {
    return scriptedAttackThenWait(ScenarioTargetType::adjacentEnemy, "Attack adjacent enemy");
}

Json ScenarioAISettings::toJson() const {
    const auto actionList = [](const std::vector<ScenarioAction>& actions) {
        Json list = Json::array();
        for (const ScenarioAction& action : actions)
            list.push_back(action.toJson());
        return list;
    };
    Json json = Json::object();
    json["useScriptedAI"] = useScriptedAI;
    if (player2PersonalityId)
        json["player2PersonalityId"] = *player2PersonalityId;
    if (!player1Actions.empty())
        json["player1Actions"] = actionList(player1Actions);
    if (!player2Actions.empty())
        json["player2Actions"] = actionList(player2Actions);
    json["loopActions"] = loopActions;
    json["actionDelayMs"] = actionDelayMs;
    json["verboseLogging"] = verboseLogging;
    return json;
}

const ScenarioAISettings& passiveAISettings() {
    // A function-local static is built on the first call, so other static data can use it whatever
    // the order of initialization between source files.
    static const ScenarioAISettings settings = [] {
        ScenarioAISettings passive;
        passive.useScriptedAI = true;
        passive.player1Actions = {ScenarioAction::pass()};
        passive.player2Actions = {ScenarioAction::pass()};
        passive.loopActions = true;
        passive.actionDelayMs = 300;
        return passive;
    }();
    return settings;
}

}  // namespace quorvane
