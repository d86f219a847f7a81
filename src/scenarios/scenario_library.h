#pragma once

#include <string>
#include <vector>

#include "scenarios/scenario_definition.h"

namespace quorvane {

// The fixed library of prepared match states: 99 scenarios in 18 groups (scenario_groups.h), joined in a
// fixed order. Built on first use and kept, unchanged, until the program ends.
class ScenarioLibrary {
public:
    static const std::vector<ScenarioDefinition>& scenarios();
    // The distinct categories in order of first appearance.
    static std::vector<std::string> categories();
    // The scenario with that id, or null.
    static const ScenarioDefinition* find(const std::string& id);
    // Every card id the library names (hands, scrap piles, units, their items, socket cards), each once,
    // in order of first mention.
    static std::vector<std::string> cardIds();
};

}  // namespace quorvane
