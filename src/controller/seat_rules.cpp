#include "controller/seat_rules.h"

#include <algorithm>

#include "controller/match_view.h"
#include "controller/match_view_parts.h"
#include "match/game_manager.h"
#include "model/game_state.h"
#include "model/seat_sight.h"
#include "rules/cost_rules.h"

namespace quorvane {
namespace {

Player seatAcross(Player seat) {
    return seat == Player::player1 ? Player::player2 : Player::player1;
}

// The other seat has a unit the seat sees (structures left out when asked).
bool seesEnemyUnit(const GameState& game, Player seat, bool skipStructures) {
    const SeatSight sight(game, seat);
    for (const UnitRef& unit : game.getPlayerUnits(seatAcross(seat))) {
        if (skipStructures && unit->card->stats && unit->card->stats->isStructure)
            continue;
        if (sight.knowsUnit(*unit))
            return true;
    }
    return false;
}

}  // namespace

SeatRules::SeatRules(const MatchViewParts& parts) : parts_(parts) {}

const GameManager& SeatRules::manager() const {
    return parts_.match;
}

const GameState& SeatRules::game() const {
    return manager().state();
}

Player SeatRules::viewedSeat() const {
    return MatchView(parts_).viewer().value_or(game().currentPlayer);
}

int SeatRules::costOf(const CardModel& card) const {
    return getEffectiveCost(game(), card, viewedSeat());
}

bool SeatRules::hasTargets(const CardModel& card) const {
    if (card.effects.empty() || !card.effects.front().target)
        return true;
    const std::string& target = *card.effects.front().target;
    const Player seat = viewedSeat();
    const bool hasAlly = !game().getPlayerUnits(seat).empty();
    if (target == "enemy_unit" || target == "target_enemy" || target == "target_enemy_unit")
        return seesEnemyUnit(game(), seat, false);
    if (target == "ally_unit" || target == "target_ally" || target == "target_ally_unit")
        return hasAlly;
    if (target == "any_unit" || target == "target_unit")
        return hasAlly || seesEnemyUnit(game(), seat, false);
    if (target == "all_visible_enemies")
        return seesEnemyUnit(game(), seat, true);
    return true;
}

std::vector<Position> SeatRules::placementCells(const CardModel& card) const {
    return manager().validSummonPlacements(card, viewedSeat());
}

bool SeatRules::isPlaceable(const CardModel& card) const {
    if (!card.stats || !card.stats->placementTerrain || card.stats->placementTerrain->empty())
        return true;
    return !placementCells(card).empty();
}

bool SeatRules::isEquipped(const CardModel& card) const {
    return card.isItem() && card.itemConfig && card.itemConfig->possessed &&
           game().isPossessedItemEquipped(card.id, viewedSeat());
}

std::optional<std::string> SeatRules::tributeShortage(const CardModel& card) const {
    if (!card.requiresTribute())
        return std::nullopt;
    const CastCost& cost = *card.castCost;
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

bool SeatRules::canPlay(const CardModel& card) const {
    const Player seat = viewedSeat();
    return game().phase == GamePhase::mainPhase && game().currentPlayer == seat &&
           game().getPlayerState(seat).flow >= costOf(card) && !isEquipped(card) && hasTargets(card) &&
           isPlaceable(card) && !MatchView(parts_).person().isWaitingForPlacement();
}

std::vector<Position> SeatRules::moveCells(const UnitRef& unit) const {
    return manager().getValidMovePositions(unit);
}

std::vector<SeatRules::UnitRef> SeatRules::attackTargetsOf(const UnitRef& unit) const {
    return manager().getValidAttackTargets(unit);
}

std::vector<Position> SeatRules::attackableUpgradeCells(const UnitRef& unit) const {
    return manager().getAttackableTileUpgradePositions(unit);
}

std::optional<BattleAbility> SeatRules::battleAbilityOf(const UnitRef& unit) const {
    return manager().getUnitBattleAbility(unit);
}

BattleAbilityCheckResult SeatRules::battleAbilityCheck(const UnitRef& unit) const {
    return manager().canUseBattleAbility(unit);
}

std::vector<Position> SeatRules::abilityLineCells(const UnitOnBoard& unit, const BattleAbility& ability,
                                                  Position clicked) const {
    return BattleAbilitySystem::getLineFromClickedPosition(unit, game(), ability, clicked);
}

AbilityCheckResult SeatRules::activatedAbilityCheck(const UnitOnBoard& unit, std::size_t index) const {
    return manager().canUseActivatedAbility(unit, static_cast<std::int64_t>(index));
}

SetupSubPhase SeatRules::setupSubPhase() const {
    return manager().setupSubPhase();
}

std::vector<Position> SeatRules::setupCells() const {
    if (game().phase != GamePhase::setup)
        return {};
    switch (setupSubPhase()) {
        case SetupSubPhase::placeChampion:
            return manager().validChampionPositions();
        case SetupSubPhase::placeCastle:
            return manager().validCastlePositions();
        case SetupSubPhase::complete:
            break;
    }
    return {};
}

int SeatRules::battleTurnIndex() const {
    return manager().currentBattleIndex();
}

std::size_t SeatRules::battleTurnCount() const {
    return manager().battleOrder().size();
}

}  // namespace quorvane
