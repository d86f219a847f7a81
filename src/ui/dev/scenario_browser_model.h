#pragma once

#include <optional>
#include <string>
#include <vector>

#include <QString>

#include "scenarios/scenario_definition.h"
#include "scenarios/scenario_tags.h"

namespace quorvane {

// What the scenario browser narrows the library by: a search text (matched without regard to case in
// the name, description or id, untrimmed), at most one category and any number of tags (all of which a
// scenario must carry), the tags in the order they were chosen.
struct ScenarioFilter {
    std::string query;
    std::optional<std::string> category;
    std::vector<ScenarioTag> tags;

    bool isFiltering() const { return !query.empty() || category || !tags.empty(); }
    bool passes(const ScenarioDefinition& scenario) const;
    // Adds the tag, or removes it when it is chosen already.
    void toggleTag(ScenarioTag tag);
    bool hasTag(ScenarioTag tag) const;
};

// The scenarios that pass, in library order.
std::vector<const ScenarioDefinition*> filterScenarios(const std::vector<ScenarioDefinition>& scenarios,
                                                       const ScenarioFilter& filter);

// One category of the list with its scenarios in library order.
struct ScenarioSection {
    std::string category;
    std::vector<const ScenarioDefinition*> scenarios;
};
// The passing scenarios grouped by category, the categories in the reverse of their first appearance.
std::vector<ScenarioSection> scenarioSections(const std::vector<const ScenarioDefinition*>& scenarios);

// "<passing> of <all> scenarios".
QString scenarioCountLine(std::size_t passing, std::size_t all);

// How a tag or category is drawn: a colour (ARGB) and a Material Icons code point.
struct ScenarioLook {
    quint32 color;
    char16_t icon;
};
ScenarioLook scenarioTagLook(ScenarioTag tag);
// Looked up by the category's exact text; any other is teal with a flask.
ScenarioLook scenarioCategoryLook(const std::string& category);

}  // namespace quorvane
