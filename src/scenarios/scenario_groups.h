/*
 * Declares one accessor per scenario group, each handing out a reference to a list that callers
 * read but do not own. ScenarioLibrary::scenarios() calls them all and copies the lists into one.
 * A declaration here does not by itself put a group into the library: the accessor must also be
 * named in that function's list, and its place there, not here, decides where its scenarios
 * appear.
 */
#pragma once

#include <vector>

#include "scenarios/scenario_definition.h"

namespace quorvane {

// The library's groups, in library order; each list is built on first use and never changes.

// battle_ability_scenarios.cpp
const std::vector<ScenarioDefinition>& battleAbilityScenarios();
// movement_scenarios.cpp
const std::vector<ScenarioDefinition>& akazukenScenarios();
const std::vector<ScenarioDefinition>& multiAttackScenarios();
// item_scenarios.cpp
const std::vector<ScenarioDefinition>& itemScenarios();
const std::vector<ScenarioDefinition>& sunBladeScenarios();
const std::vector<ScenarioDefinition>& moonPlateScenarios();
// spell_scenarios.cpp
const std::vector<ScenarioDefinition>& whiteSpellScenarios();
const std::vector<ScenarioDefinition>& blackSpellScenarios();
const std::vector<ScenarioDefinition>& neutralSpellScenarios();
const std::vector<ScenarioDefinition>& shieldScenarios();
// socket_scenarios.cpp
const std::vector<ScenarioDefinition>& soulShieldScenarios();
const std::vector<ScenarioDefinition>& holyBarrierScenarios();
const std::vector<ScenarioDefinition>& battleBannerScenarios();
const std::vector<ScenarioDefinition>& socketComboScenarios();
// scripted_ai_scenarios.cpp
const std::vector<ScenarioDefinition>& scriptedAIScenarios();
// movement_scenarios.cpp
const std::vector<ScenarioDefinition>& waterMovementScenarios();
const std::vector<ScenarioDefinition>& multiTileScenarios();
// gold_scenarios.cpp
const std::vector<ScenarioDefinition>& goldScenarios();

}  // namespace quorvane
