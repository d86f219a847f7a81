#pragma once

#include <array>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/enum_names.h"
#include "scenarios/scenario_definition.h"

namespace quorvane {

// The browser's tags of a scenario, in the order of its chips.
enum class ScenarioTag { battlePhase, mainPhase, aiActive, scriptedAI, hasItems, hasSockets, hasUnits, sandbox };

template <>
struct EnumTraits<ScenarioTag> {
    static constexpr std::string_view typeName = "ScenarioTag";
    static constexpr std::array values{std::pair{ScenarioTag::battlePhase, std::string_view("battlePhase")},
                                       std::pair{ScenarioTag::mainPhase, std::string_view("mainPhase")},
                                       std::pair{ScenarioTag::aiActive, std::string_view("aiActive")},
                                       std::pair{ScenarioTag::scriptedAI, std::string_view("scriptedAI")},
                                       std::pair{ScenarioTag::hasItems, std::string_view("hasItems")},
                                       std::pair{ScenarioTag::hasSockets, std::string_view("hasSockets")},
                                       std::pair{ScenarioTag::hasUnits, std::string_view("hasUnits")},
                                       std::pair{ScenarioTag::sandbox, std::string_view("sandbox")}};
};

// The tag as the browser shows it: "Battle Phase", "AI Active", "Has Items", ...
std::string_view scenarioTagLabel(ScenarioTag tag);

// The scenario's tags, in the order of ScenarioTag: its phase; scripted AI, or an active computer (a
// personality, or no settings with `aiEnabled`); items (equipped, or an "item_" card in player 1's hand);
// sockets; units; sandbox.
std::vector<ScenarioTag> getScenarioTags(const ScenarioDefinition& scenario);

}  // namespace quorvane
