/*
 * Derives a scenario's tags from its data and gives each tag its display text. The tags are
 * computed afresh on each call, and the checks run in an order that keeps the result in enum order
 * without sorting.
 */
#include "scenarios/scenario_tags.h"

#include <algorithm>

namespace quorvane {

std::string_view scenarioTagLabel(ScenarioTag tag) {
    switch (tag) {
        case ScenarioTag::battlePhase:
            return "Battle Phase";
        case ScenarioTag::mainPhase:
            return "Main Phase";
        case ScenarioTag::aiActive:
            return "AI Active";
        case ScenarioTag::scriptedAI:
            return "Scripted AI";
        case ScenarioTag::hasItems:
            return "Has Items";
        case ScenarioTag::hasSockets:
            return "Has Sockets";
        case ScenarioTag::hasUnits:
            return "Has Units";
        case ScenarioTag::sandbox:
            return "Sandbox";
    }
    // Reached only by a value outside the enum, which gets an empty label.
    return {};
}

std::vector<ScenarioTag> getScenarioTags(const ScenarioDefinition& scenario) {
    std::vector<ScenarioTag> tags;
    // The phase is judged by its name: one containing "battle" counts as battle, and any other
    // phase is tagged as main.
    const bool battle = enumName(scenario.startingPhase).find("battle") != std::string_view::npos;
    tags.push_back(battle ? ScenarioTag::battlePhase : ScenarioTag::mainPhase);

    const auto& settings = scenario.aiSettings;
    // At most one of the two computer tags is given, and a script wins over a personality. A
    // scenario that leaves aiSettings at its default carries the passive script, so it is tagged
    // scriptedAI even when aiEnabled is set.
    if (settings && settings->useScriptedAI)
        tags.push_back(ScenarioTag::scriptedAI);
    else if ((settings && settings->player2PersonalityId) || (!settings && scenario.aiEnabled))
        tags.push_back(ScenarioTag::aiActive);

    const bool equipped = std::any_of(scenario.units.begin(), scenario.units.end(),
                                      [](const ScenarioUnit& unit) { return !unit.equippedItems.empty(); });
    // Only player 1's hand is searched; item cards in player 2's hand or in a scrap pile do not
    // add the tag.
    const bool itemInHand = std::any_of(scenario.player1Hand.begin(), scenario.player1Hand.end(),
                                        [](const std::string& id) { return id.starts_with("item_"); });
    if (equipped || itemInHand)
        tags.push_back(ScenarioTag::hasItems);
    if (!scenario.socketCards.empty())
        tags.push_back(ScenarioTag::hasSockets);
    if (!scenario.units.empty())
        tags.push_back(ScenarioTag::hasUnits);
    if (scenario.isSandbox)
        tags.push_back(ScenarioTag::sandbox);
    return tags;
}

}  // namespace quorvane
