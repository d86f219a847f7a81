/*
 * Decides which scenarios the browser lists and how it groups, counts and colours them, with no
 * widgets involved. A ScenarioFilter tests scenarios one at a time; filterScenarios keeps pointers
 * to those that pass, and scenarioSections groups these pointers by category. The pointers lead
 * into the vector given to filterScenarios, so that vector must outlive them and stay unchanged.
 */
#include "ui/dev/scenario_browser_model.h"

#include <algorithm>
#include <array>
#include <utility>

#include "ui/theme.h"

namespace quorvane {
namespace {

// Lowering goes through QString so that letters outside ASCII are folded too, which a byte by byte
// lowering of UTF-8 would not manage.
std::string lowerCase(const std::string& text) {
    return QString::fromStdString(text).toLower().toStdString();
}

// Only the text is lowered here; the query must arrive in lower case already, or its capitals find
// no match.
bool contains(const std::string& text, const std::string& lowerQuery) {
    return lowerCase(text).find(lowerQuery) != std::string::npos;
}

}  // namespace

// The query, the category and the tags are joined by AND, and a part left empty lets everything
// through. The scenario's own tags are worked out only when the filter has some to compare.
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

// Testing hasTag first keeps a tag from being listed twice. Toggling A, B and then A again leaves
// just B.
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

// Scenarios of the categories Combat, Spells, Combat give a Combat section with two entries and a
// Spells section with one, and Spells is returned first. Only the outer list is reversed, so the
// order inside a section stands.
std::vector<ScenarioSection> scenarioSections(const std::vector<const ScenarioDefinition*>& scenarios) {
    std::vector<ScenarioSection> sections;
    for (const ScenarioDefinition* scenario : scenarios) {
        auto found = std::find_if(sections.begin(), sections.end(), [&](const ScenarioSection& section) {
            return section.category == scenario->category;
        });
        if (found == sections.end()) {
            sections.push_back({scenario->category, {}});
            // push_back may have moved the vector's storage, so the iterator is taken afresh.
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
            return {theme::colors::tagBattlePhase, 0xea0b};  // bolt
        case ScenarioTag::mainPhase:
            return {theme::colors::tagMainPhase, 0xe037};  // play_arrow
        case ScenarioTag::aiActive:
            return {theme::colors::tagComputerActs, 0xe859};  // robot
        case ScenarioTag::scriptedAI:
            return {theme::colors::tagScriptedComputer, 0xe86f};  // code
        case ScenarioTag::hasItems:
            return {theme::colors::tagItems, 0xf19e};  // backpack
        case ScenarioTag::hasSockets:
            return {theme::colors::tagSockets, 0xe8d0};  // stars
        case ScenarioTag::hasUnits:
            return {theme::colors::tagUnits, 0xe7ef};  // group
        case ScenarioTag::sandbox:
            return {theme::colors::tagSandbox, theme::icons::flask};
    }
    // Reached only by a value outside the enumerators; with no default in the switch, a compiler
    // can warn when a new tag lacks a case.
    return {theme::colors::tagSandbox, theme::icons::flask};
}

ScenarioLook scenarioCategoryLook(const std::string& category) {
    static const std::array<std::pair<const char*, ScenarioLook>, 8> looks{{
        {"Multi-Attack", {theme::colors::categoryMultiAttack, 0xea0b}},
        {"Combat", {theme::colors::categoryCombat, 0xeb43}},
        {"Spells", {theme::colors::categorySpells, 0xe65f}},
        {"Movement", {theme::colors::categoryMovement, 0xe536}},
        {"Item System", {theme::colors::categoryItems, 0xf19e}},
        {"Scripted AI", {theme::colors::categoryScriptedComputer, 0xe859}},
        {"Sockets", {theme::colors::categorySockets, 0xe8d0}},
        {"Battle Abilities", {theme::colors::categoryBattleAbilities, 0xea0b}},
    }};
    for (const auto& [name, look] : looks)
        if (category == name)
            return look;
    return {theme::colors::categoryOther, theme::icons::flask};
}

}  // namespace quorvane
