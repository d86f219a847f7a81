#include "ui/dev/scenario_browser_model.h"

#include <algorithm>
#include <array>
#include <utility>

#include "ui/theme.h"

namespace quorvane {
namespace {

std::string lowerCase(const std::string& text) {
    return QString::fromStdString(text).toLower().toStdString();
}

bool contains(const std::string& text, const std::string& lowerQuery) {
    return lowerCase(text).find(lowerQuery) != std::string::npos;
}

}  // namespace

bool ScenarioFilter::passes(const ScenarioDefinition& scenario) const {
    if (!query.empty()) {
        const std::string lowerQuery = lowerCase(query);
        if (!contains(scenario.name, lowerQuery) && !contains(scenario.description, lowerQuery) &&
            !contains(scenario.id, lowerQuery))
            return false;
    }
    if (category && scenario.category != *category)
        return false;
    if (!tags.empty()) {
        const std::vector<ScenarioTag> carried = getScenarioTags(scenario);
        for (ScenarioTag tag : tags)
            if (std::find(carried.begin(), carried.end(), tag) == carried.end())
                return false;
    }
    return true;
}

void ScenarioFilter::toggleTag(ScenarioTag tag) {
    if (hasTag(tag))
        std::erase(tags, tag);
    else
        tags.push_back(tag);
}

bool ScenarioFilter::hasTag(ScenarioTag tag) const {
    return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

std::vector<const ScenarioDefinition*> filterScenarios(const std::vector<ScenarioDefinition>& scenarios,
                                                       const ScenarioFilter& filter) {
    std::vector<const ScenarioDefinition*> passing;
    for (const ScenarioDefinition& scenario : scenarios)
        if (filter.passes(scenario))
            passing.push_back(&scenario);
    return passing;
}

std::vector<ScenarioSection> scenarioSections(const std::vector<const ScenarioDefinition*>& scenarios) {
    std::vector<ScenarioSection> sections;
    for (const ScenarioDefinition* scenario : scenarios) {
        auto found = std::find_if(sections.begin(), sections.end(), [&](const ScenarioSection& section) {
            return section.category == scenario->category;
        });
        if (found == sections.end()) {
            sections.push_back({scenario->category, {}});
            found = sections.end() - 1;
        }
        found->scenarios.push_back(scenario);
    }
    std::reverse(sections.begin(), sections.end());
    return sections;
}

QString scenarioCountLine(std::size_t passing, std::size_t all) {
    return QStringLiteral("%1 of %2 scenarios").arg(passing).arg(all);
}

ScenarioLook scenarioTagLook(ScenarioTag tag) {
    switch (tag) {
        case ScenarioTag::battlePhase:
            return {0xFFF44336, 0xea0b};  // bolt
        case ScenarioTag::mainPhase:
            return {0xFF2196F3, 0xe037};  // play_arrow
        case ScenarioTag::aiActive:
            return {0xFFFF9800, 0xe859};  // robot
        case ScenarioTag::scriptedAI:
            return {0xFF00BCD4, 0xe86f};  // code
        case ScenarioTag::hasItems:
            return {0xFF795548, 0xf19e};  // backpack
        case ScenarioTag::hasSockets:
            return {0xFF9C27B0, 0xe8d0};  // stars
        case ScenarioTag::hasUnits:
            return {0xFF4CAF50, 0xe7ef};  // group
        case ScenarioTag::sandbox:
            return {0xFF009688, theme::icons::flask};
    }
    return {0xFF009688, theme::icons::flask};
}

ScenarioLook scenarioCategoryLook(const std::string& category) {
    static const std::array<std::pair<const char*, ScenarioLook>, 8> looks{{
        {"Multi-Attack", {0xFFFF9800, 0xea0b}},
        {"Combat", {0xFFF44336, 0xeb43}},
        {"Spells", {0xFF9C27B0, 0xe65f}},
        {"Movement", {0xFF2196F3, 0xe536}},
        {"Item System", {0xFF795548, 0xf19e}},
        {"Scripted AI", {0xFF00BCD4, 0xe859}},
        {"Sockets", {0xFF673AB7, 0xe8d0}},
        {"Battle Abilities", {0xFFFFC107, 0xea0b}},
    }};
    for (const auto& [name, look] : looks)
        if (category == name)
            return look;
    return {0xFF009688, theme::icons::flask};
}

}  // namespace quorvane
