/*
 * Tells, before a card is played, whether it could find a target, a cell or enough tribute, and
 * whether a possessed item is already worn. The checks are independent, hold no state and can run
 * in any order. Each one reports no obstacle when the card lacks the data it looks at, so a card
 * of any kind can be passed to all of them.
 */
#include "ui/game/card_play_checks.h"

#include <algorithm>

#include "match/game_manager.h"
#include "match/summon_executor.h"
#include "model/game_state.h"

namespace quorvane {
namespace {

Player otherSeat(Player seat) {
    return seat == Player::player1 ? Player::player2 : Player::player1;
}

}  // namespace

bool hasValidSpellTargets(const GameState& game, const CardModel& card, Player human) {
    if (card.effects.empty() || !card.effects.front().target)
        return true;
    // Only the first effect's target word is judged; targets of later effects are not looked at.
    const std::string& target = *card.effects.front().target;
    const auto enemyVisible = [&](bool skipStructures) {
        for (const UnitRef& unit : game.getPlayerUnits(otherSeat(human))) {
            if (skipStructures && unit->card->stats && unit->card->stats->isStructure)
                continue;
            if (game.isVisibleTo(unit->position, human) && !game.isUnitConcealed(*unit, human))
                return true;
        }
        return false;
    };
    const bool hasAlly = !game.getPlayerUnits(human).empty();
    if (target == "enemy_unit" || target == "target_enemy" || target == "target_enemy_unit")
        return enemyVisible(false);
    if (target == "ally_unit" || target == "target_ally" || target == "target_ally_unit")
        return hasAlly;
    if (target == "any_unit" || target == "target_unit")
        return hasAlly || enemyVisible(false);
    // A lone visible structure is no target here, though "enemy_unit" accepts it.
    if (target == "all_visible_enemies")
        return enemyVisible(true);
    // Target words not listed above count as playable, so a new word passes until it gets a
    // branch.
    return true;
}

bool isPlaceable(const GameManager& manager, const CardModel& card, Player seat) {
    if (!card.stats || !card.stats->placementTerrain || card.stats->placementTerrain->empty())
        return true;
    // The match is tested first, so a card with placement terrain is not placeable while there is
    // no match.
    return manager.hasMatch() && !manager.validSummonPlacements(card, seat).empty();
}

bool isPossessedAndEquipped(const GameState& game, const CardModel& card, Player seat) {
    return card.isItem() && card.itemConfig && card.itemConfig->possessed &&
           game.isPossessedItemEquipped(card.id, seat);
}

std::optional<std::string> tributeShortage(const GameState& game, const CardModel& card, Player seat) {
    if (!card.requiresTribute())
        return std::nullopt;
    // Relies on requiresTribute() being true only for a card that has a cast cost.
    const CastCost& cost = *card.castCost;
    int eligible = 0;
    for (const UnitRef& unit : game.getPlayerUnits(seat)) {
        if (cost.filter && cost.filter->excludeChampion && unit->category == UnitCategory::champion)
            continue;
        if (cost.filter && cost.filter->excludeStructure && unit->card->stats && unit->card->stats->isStructure)
            continue;
        ++eligible;
    }
    // With a count of 2, a champion the filter excludes and one other unit, eligible is 1 and the
    // text says "Need 2 units to tribute (have 1)".
    if (eligible >= cost.count)
        return std::nullopt;
    return "Need " + std::to_string(cost.count) + " units to tribute (have " + std::to_string(eligible) + ")";
}

}  // namespace quorvane
