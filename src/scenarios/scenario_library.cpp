/*
 * Joins the scenario groups into one list and answers queries by walking it from front to back.
 * The joined list is the only stored state; categories and card ids are collected anew on each
 * call, and their order follows from the order of the groups.
 */
#include "scenarios/scenario_library.h"

#include <algorithm>
#include <unordered_set>

#include "scenarios/scenario_groups.h"

namespace quorvane {

const std::vector<ScenarioDefinition>& ScenarioLibrary::scenarios() {
    static const std::vector<ScenarioDefinition> all = [] {
        std::vector<ScenarioDefinition> joined;
        // The order of this list is the library order, which also sets the order of categories()
        // and cardIds().
        for (const auto* group :
             {&battleAbilityScenarios(), &akazukenScenarios(), &multiAttackScenarios(), &itemScenarios(),
              &sunBladeScenarios(), &moonPlateScenarios(), &whiteSpellScenarios(), &blackSpellScenarios(),
              &neutralSpellScenarios(), &shieldScenarios(), &soulShieldScenarios(), &holyBarrierScenarios(),
              &battleBannerScenarios(), &socketComboScenarios(), &scriptedAIScenarios(), &waterMovementScenarios(),
              &multiTileScenarios(), &goldScenarios()})
            joined.insert(joined.end(), group->begin(), group->end());
        return joined;
    }();
    return all;
}

std::vector<std::string> ScenarioLibrary::categories() {
    std::vector<std::string> result;
    for (const ScenarioDefinition& scenario : scenarios()) {
        // The comparison is exact, so two spellings of a category would count as two.
        if (std::find(result.begin(), result.end(), scenario.category) == result.end())
            result.push_back(scenario.category);
    }
    return result;
}

const ScenarioDefinition* ScenarioLibrary::find(const std::string& id) {
    const auto& all = scenarios();
    auto found = std::find_if(all.begin(), all.end(), [&](const ScenarioDefinition& s) { return s.id == id; });
    // The pointer leads into the static list, so it stays valid and the caller must not delete it.
    // If an id occurred twice, the earlier scenario would win.
    return found != all.end() ? &*found : nullptr;
}

std::vector<std::string> ScenarioLibrary::cardIds() {
    std::vector<std::string> ids;
    std::unordered_set<std::string> seen;
    const auto add = [&](const std::string& id) {
        // insert() reports true only for a new id; the set filters repeats while the vector keeps
        // the order.
        if (seen.insert(id).second)
            ids.push_back(id);
    };
    for (const ScenarioDefinition& scenario : scenarios()) {
        for (const auto* list :
             {&scenario.player1Hand, &scenario.player2Hand, &scenario.player1ScrapPile, &scenario.player2ScrapPile})
            std::for_each(list->begin(), list->end(), add);
        for (const ScenarioUnit& unit : scenario.units) {
            add(unit.cardId);
            std::for_each(unit.equippedItems.begin(), unit.equippedItems.end(), add);
        }
        for (const ScenarioSocketCard& socket : scenario.socketCards)
            add(socket.cardId);
    }
    return ids;
}

}  // namespace quorvane
