#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/enum_names.h"
#include "foundation/json.h"
#include "model/position.h"

namespace quorvane {

// What one step of a computer-side script does.
enum class ScenarioActionType { pass, move, attack };

// How a scripted step picks its target: the step's own cell, or a rule.
enum class ScenarioTargetType { fixed, adjacentEnemy, enemyChampion, lowestHpEnemy };

template <>
struct EnumTraits<ScenarioActionType> {
    static constexpr std::string_view typeName = "ScenarioActionType";
    static constexpr std::array values{std::pair{ScenarioActionType::pass, std::string_view("pass")},
                                       std::pair{ScenarioActionType::move, std::string_view("move")},
                                       std::pair{ScenarioActionType::attack, std::string_view("attack")}};
};

template <>
struct EnumTraits<ScenarioTargetType> {
    static constexpr std::string_view typeName = "ScenarioTargetType";
    static constexpr std::array values{std::pair{ScenarioTargetType::fixed, std::string_view("fixed")},
                                       std::pair{ScenarioTargetType::adjacentEnemy, std::string_view("adjacentEnemy")},
                                       std::pair{ScenarioTargetType::enemyChampion, std::string_view("enemyChampion")},
                                       std::pair{ScenarioTargetType::lowestHpEnemy, std::string_view("lowestHpEnemy")}};
};

// One step of a scenario's computer-side script. Scenarios carry these as data: the browser tags them
// and they have a JSON form; no match plays them.
struct ScenarioAction {
    ScenarioActionType type = ScenarioActionType::pass;
    std::optional<std::string> unitId{};
    std::optional<Position> targetPosition{};
    std::optional<ScenarioTargetType> targetType{};
    std::optional<std::string> manifest{};  // the damage kind of an attack ("crush", "slash", ...)
    std::optional<std::string> label{};

    static ScenarioAction pass(std::optional<std::string> label = std::nullopt);
    static ScenarioAction attackDynamic(std::string label, ScenarioTargetType targetType,
                                        std::optional<std::string> unitId = std::nullopt,
                                        std::optional<std::string> manifest = std::nullopt);
    // "hero_king_clubs" attacks the cell with "crush".
    static ScenarioAction attack(Position target);
    // "hero_king_clubs" moves to the cell.
    static ScenarioAction move(Position target);

    // Keys "type", "unitId", "targetPosition" ({"col", "row"}), "targetType", "manifest", "label"; only
    // those present.
    Json toJson() const;
    // One line for logs: ScenarioAction(attack "Attack with crush", unit: ..., target: Position(9, 7), ...).
    std::string toString() const;

    bool operator==(const ScenarioAction&) const = default;
};

// The computer-side settings a scenario carries: a script or a personality. Read by the browser's tags
// and written as JSON; the match itself follows only the scenario's `aiEnabled`.
struct ScenarioAISettings {
    bool useScriptedAI = false;
    std::optional<std::string> player2PersonalityId{};
    std::vector<ScenarioAction> player1Actions{};
    std::vector<ScenarioAction> player2Actions{};
    bool loopActions = false;
    int actionDelayMs = 300;
    bool verboseLogging = true;

    // Player 2 follows the actions, 500 ms apart.
    static ScenarioAISettings scriptedP2(std::vector<ScenarioAction> actions, bool loop);
    // Player 2 plays the personality "arcana_07_the_chariot".
    static ScenarioAISettings withPersonality();
    static ScenarioAISettings focusLowHp();
    static ScenarioAISettings attackPlayerChampion();
    static ScenarioAISettings attackAdjacent();

    // Keys in declaration order; "player2PersonalityId" only when set, an action list only when not empty.
    Json toJson() const;

    bool operator==(const ScenarioAISettings&) const = default;
};

// The one shared value of the scenarios that keep the computer out of the way: both sides pass, looping.
const ScenarioAISettings& passiveAISettings();

}  // namespace quorvane
