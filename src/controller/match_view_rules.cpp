/*
 * Answers what a screen needs to know about the rules for the seat being viewed: a card's cost and
 * whether it can be played, the cells and units open to an act, and the battle order's progress.
 * The checks on a card are worked out here from the game state and meet in canPlay, which joins
 * them with the turn, the phase and the flow at hand. Questions about units, abilities and set-up
 * go to the rules object, with the arguments adapted where needed. The methods are const and keep
 * no result between calls.
 */
#include <algorithm>

#include "controller/match_view.h"
#include "match/game_manager.h"
#include "model/game_state.h"
#include "rules/cost_rules.h"

namespace quorvane {
namespace {

Player seatAcross(Player seat) {
    return seat == Player::player1 ? Player::player2 : Player::player1;
}

// The other seat has a unit the seat sees (structures left out when asked).
bool seesEnemyUnit(const GameState& game, Player seat, bool skipStructures) {
    for (const UnitRef& unit : game.getPlayerUnits(seatAcross(seat))) {
        if (skipStructures && unit->card->stats && unit->card->stats->isStructure)
            continue;
        // Both tests are needed: a concealed unit can stand on a cell the seat sees, and it must
        // not count, or a card would reveal it by becoming playable.
        if (game.isVisibleTo(unit->position, seat) && !game.isUnitConcealed(*unit, seat))
            return true;
    }
    return false;
}

}  // namespace

Player MatchView::viewedSeat() const {
    // Without a fixed viewer, the seat whose turn it is stands in, so the card checks below then
    // change sides with the turn.
    return viewer().value_or(currentSeat());
}

int MatchView::costOf(const CardModel& card) const {
    return getEffectiveCost(game(), card, viewedSeat());
}

bool MatchView::hasTargets(const CardModel& card) const {
    // Only the first effect's target decides. A card with no effects, or whose first effect names
    // no target, needs nothing on the board and passes.
    if (card.effects.empty() || !card.effects.front().target)
        return true;
    const std::string& target = *card.effects.front().target;
    const Player seat = viewedSeat();
    // The seat's own units count without any visibility test, unlike the enemy's.
    const bool hasAlly = !game().getPlayerUnits(seat).empty();
    if (target == "enemy_unit" || target == "target_enemy" || target == "target_enemy_unit")
        return seesEnemyUnit(game(), seat, false);
    if (target == "ally_unit" || target == "target_ally" || target == "target_ally_unit")
        return hasAlly;
    if (target == "any_unit" || target == "target_unit")
        return hasAlly || seesEnemyUnit(game(), seat, false);
    // The one target word that leaves structures out: if the only enemy unit in sight is a
    // structure, this answers false while "enemy_unit" answers true.
    if (target == "all_visible_enemies")
        return seesEnemyUnit(game(), seat, true);
    // A target word not listed above does not block the card.
    return true;
}

std::vector<Position> MatchView::placementCells(const CardModel& card) const {
    return rules().validSummonPlacements(card, viewedSeat());
}

bool MatchView::isPlaceable(const CardModel& card) const {
    // The search for cells is made only for a card that names placement terrain; any other card
    // passes without a look at the board.
    if (!card.stats || !card.stats->placementTerrain || card.stats->placementTerrain->empty())
        return true;
    return !placementCells(card).empty();
}

bool MatchView::isEquipped(const CardModel& card) const {
    return card.isItem() && card.itemConfig && card.itemConfig->possessed &&
           game().isPossessedItemEquipped(card.id, viewedSeat());
}

std::optional<std::string> MatchView::tributeShortage(const CardModel& card) const {
    if (!card.requiresTribute())
        return std::nullopt;
    // Reading castCost without a check relies on requiresTribute() being true only when it is set.
    const CastCost& cost = *card.castCost;
    // Counts the units the cost's filter leaves in. With three units, one of them a champion, and
    // a filter excluding champions, 2 are eligible: a count of 2 gives no shortage, a count of 3
    // gives "Need 3 units to tribute (have 2)".
    int eligible = 0;
    for (const UnitRef& unit : game().getPlayerUnits(viewedSeat())) {
        if (cost.filter && cost.filter->excludeChampion && unit->category == UnitCategory::champion)
            continue;
        if (cost.filter && cost.filter->excludeStructure && unit->card->stats && unit->card->stats->isStructure)
            continue;
        ++eligible;
    }
    if (eligible >= cost.count)
        return std::nullopt;
    return "Need " + std::to_string(cost.count) + " units to tribute (have " + std::to_string(eligible) + ")";
}

bool MatchView::canPlay(const CardModel& card) const {
    const Player seat = viewedSeat();
    // Outside the viewed seat's own main phase the chain stops before the costlier board checks.
    // Flow equal to the cost is enough. Tribute is not part of this answer: tributeShortage
    // reports it separately.
    return phase() == GamePhase::mainPhase && currentSeat() == seat &&
           game().getPlayerState(seat).flow >= costOf(card) && !isEquipped(card) && hasTargets(card) &&
           isPlaceable(card) && !isWaitingForPlacement();
}

std::vector<Position> MatchView::moveCells(const UnitRef& unit) const {
    return rules().getValidMovePositions(unit);
}

std::vector<MatchView::UnitRef> MatchView::attackTargetsOf(const UnitRef& unit) const {
    return rules().getValidAttackTargets(unit);
}

std::vector<Position> MatchView::attackableUpgradeCells(const UnitRef& unit) const {
    return rules().getAttackableTileUpgradePositions(unit);
}

std::optional<BattleAbility> MatchView::battleAbilityOf(const UnitRef& unit) const {
    return rules().getUnitBattleAbility(unit);
}

BattleAbilityCheckResult MatchView::battleAbilityCheck(const UnitRef& unit) const {
    return rules().canUseBattleAbility(unit);
}

std::vector<Position> MatchView::abilityLineCells(const UnitOnBoard& unit, const BattleAbility& ability,
                                                  Position clicked) const {
    return BattleAbilitySystem::getLineFromClickedPosition(unit, game(), ability, clicked);
}

AbilityCheckResult MatchView::activatedAbilityCheck(const UnitOnBoard& unit, std::size_t index) const {
    return rules().canUseActivatedAbility(unit, static_cast<std::int64_t>(index));
}

SetupSubPhase MatchView::setupSubPhase() const {
    return rules().setupSubPhase();
}

std::vector<Position> MatchView::setupCells() const {
    // The sub-phase is consulted only during set-up; in any other phase, and once set-up is
    // complete, no cell is offered.
    if (phase() != GamePhase::setup)
        return {};
    switch (setupSubPhase()) {
        case SetupSubPhase::placeChampion:
            return rules().validChampionPositions();
        case SetupSubPhase::placeCastle:
            return rules().validCastlePositions();
        case SetupSubPhase::complete:
            break;
    }
    return {};
}

int MatchView::battleTurnIndex() const {
    return rules().currentBattleIndex();
}

std::size_t MatchView::battleTurnCount() const {
    return rules().battleOrder().size();
}

std::optional<CardActivationDisplayInfo> MatchView::shownActivationInfo() const {
    // The information is asked for the person's own seat, not the viewed one, and only while an
    // activation is shown and a match exists.
    if (!shownActivation() || !hasMatch())
        return std::nullopt;
    return rules().getActivationDisplayInfo(personsSeat());
}

}  // namespace quorvane
