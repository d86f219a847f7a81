/*
 * Answers a screen's questions about costs, casts, moves, attacks and set-up by reading the match
 * through const references. Each object holds only a reference to the view's parts, so an answer
 * reflects the match at the moment of the call; socket casts go through a memo instead. Card
 * questions settle the viewed seat, then ask the manager or build the action a press would send
 * and have `doorRefusal` check it. Refusals travel as optional text, and an empty optional means
 * allowed.
 */
#include "controller/seat_rules.h"

#include <algorithm>

#include "controller/cast_plan.h"
#include "controller/match_view.h"
#include "controller/match_view_parts.h"
#include "controller/socket_cast_memo.h"
#include "match/game_manager.h"
#include "model/game_state.h"
#include "rules/activated_ability.h"
#include "rules/cost_rules.h"

namespace quorvane {

// Nothing is copied: the parts must outlive this object.
SeatRules::SeatRules(const MatchViewParts& parts) : parts_(parts) {}

const GameManager& SeatRules::manager() const {
    return parts_.match;
}

const GameState& SeatRules::game() const {
    return manager().state();
}

Player SeatRules::viewedSeat() const {
    // With no viewer the seat follows `currentPlayer`, so the same question can get another answer
    // once the turn passes.
    return MatchView(parts_).viewer().value_or(game().currentPlayer);
}

int SeatRules::costOf(const CardModel& card) const {
    return getEffectiveCost(game(), card, viewedSeat());
}

std::optional<std::string> SeatRules::castRefusal(const std::shared_ptr<const CardModel>& card) const {
    const Player seat = viewedSeat();
    const std::vector<std::shared_ptr<const CardModel>>& hand = game().getPlayerState(seat).hand;
    // Shared pointers are compared, so this looks for that very card object, not one with equal
    // contents. The last card of a three-card hand gives index 2; a card outside the hand goes to
    // the plan as -1.
    const auto at = std::find(hand.begin(), hand.end(), card);
    return planCastRefusal(manager(), seat, card, at == hand.end() ? -1 : static_cast<int>(at - hand.begin()));
}

std::optional<std::string> SeatRules::socketCastRefusal(int slot) const {
    return parts_.socketCasts.refusal(manager(), viewedSeat(), slot);
}

std::optional<std::string> SeatRules::waitForShownCard() const {
    if (!MatchView(parts_).overlays().activationOverlayShown())
        return std::nullopt;
    return "Wait until the card being played resolves";
}

std::optional<std::string> SeatRules::castButtonRefusal(const std::shared_ptr<const CardModel>& card) const {
    // Asked first, so while a card is on show its message hides any other refusal and no cast plan
    // is made.
    if (std::optional<std::string> wait = waitForShownCard())
        return wait;
    return castRefusal(card);
}

std::optional<std::string> SeatRules::socketCastButtonRefusal(int slot) const {
    if (std::optional<std::string> wait = waitForShownCard())
        return wait;
    return socketCastRefusal(slot);
}

std::optional<std::string> SeatRules::socketRefusal(const std::shared_ptr<const CardModel>& card, bool faceUp) const {
    const Player seat = viewedSeat();
    const int slot = game().getPlayerState(seat).firstEmptySlotIndex();
    // Must come before the action is built, because the slot goes into it and a negative index
    // means that none is free.
    if (slot < 0)
        return "No empty socket slots";
    return doorRefusal(game_action::Socket{seat, card, slot, faceUp});
}

std::optional<std::string> SeatRules::tributeRefusal(const std::shared_ptr<const CardModel>& card,
                                                     const std::vector<UnitRef>& picks) const {
    // A card that is not in the hand is cast from the socket slot that holds it.
    return doorRefusal(castAct(castSourceOf(game(), viewedSeat(), card), card, {.tributeUnits = picks}));
}

std::optional<std::string> SeatRules::itemUseRefusal(const UnitRef& unit, std::int64_t slot) const {
    return doorRefusal(game_action::UseItem{viewedSeat(), unit->instanceId, slot});
}

// Asks the match to check the action without applying it, and keeps only the reason of a refusal.
std::optional<std::string> SeatRules::doorRefusal(const GameAction& action) const {
    const std::optional<ActionRefusal> refusal = manager().check(action);
    return refusal ? std::optional<std::string>(refusal->reason) : std::nullopt;
}

std::vector<Position> SeatRules::placementCells(const CardModel& card) const {
    return manager().validSummonPlacements(card, viewedSeat());
}

bool SeatRules::isEquipped(const CardModel& card) const {
    // `itemConfig` is tested before it is read, so an item without one counts as not equipped. The
    // lookup goes by `card.id`, not by the card object.
    return card.isItem() && card.itemConfig && card.itemConfig->possessed &&
           game().isPossessedItemEquipped(card.id, viewedSeat());
}

bool SeatRules::canPlay(const std::shared_ptr<const CardModel>& card) const {
    const Player seat = viewedSeat();
    // The card is dereferenced here, so it must not be null. The cast check stands last because it
    // may work out a whole plan, which the simpler tests often spare. Without a viewer the turn
    // test holds by itself, as the seat is then the current player.
    return game().phase == GamePhase::mainPhase && game().currentPlayer == seat && !isEquipped(*card) &&
           !MatchView(parts_).person().isWaitingForPlacement() && !castButtonRefusal(card);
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

// The order of the tests picks the words: a unit that has both moved and been tapped reports
// "Already moved". The search for cells runs last, only for a unit that passed the rest.
std::optional<std::string> SeatRules::moveRefusal(const UnitRef& unit) const {
    if (unit->category == UnitCategory::building)
        return "Buildings cannot move";
    if (unit->hasMoved)
        return "Already moved";
    if (unit->isTapped)
        return "Already acted this turn";
    if (!unit->canMove())
        return "Cannot move this turn";
    if (moveCells(unit).empty())
        return "No free cell in reach";
    return std::nullopt;
}

// As with moving, the first test that fails gives the words, so a tapped unit that has attacked
// reports "Already attacked". Targets are searched for only at the end.
std::optional<std::string> SeatRules::attackRefusal(const UnitRef& unit) const {
    if (unit->hasAttacked)
        return "Already attacked";
    if (unit->isTapped)
        return "Already acted this turn";
    if (!unit->canDeclareAttacks())
        return "This unit cannot attack";
    if (attackTargetsOf(unit).empty())
        return "No enemies in range";
    return std::nullopt;
}

std::optional<BattleAbility> SeatRules::battleAbilityOf(const UnitRef& unit) const {
    return manager().getUnitBattleAbility(unit);
}

BattleAbilityCheckResult SeatRules::battleAbilityCheck(const UnitRef& unit) const {
    return manager().canUseBattleAbility(unit);
}

std::vector<Position> SeatRules::abilityLineCells(const UnitOnBoard& unit, const BattleAbility& ability,
                                                  Position clicked) const {
    // The ability system works the line out from the current state; the manager is not involved.
    return BattleAbilitySystem::getLineFromClickedPosition(unit, game(), ability, clicked);
}

AbilityCheckResult SeatRules::activatedAbilityCheck(const UnitOnBoard& unit, std::size_t index) const {
    const auto at = static_cast<std::int64_t>(index);
    // Looked up again by id because the manager's calls take a shared pointer and the caller gives
    // a plain reference. A unit that has left the board is answered here.
    const UnitRef standing = game().getUnitById(unit.instanceId);
    if (!standing)
        return AbilityCheckResult::failure("Unit not found: " + unit.instanceId);
    // A token's use names its cell: the first one it may take stands for all.
    std::optional<Position> cell;
    const std::vector<ActivatedAbility> abilities = manager().getUnitActivatedAbilities(standing);
    // The index is tested before each read of `abilities`. One past the end skips both blocks and
    // reaches the match's check with neither cell nor discard.
    if (index < abilities.size() && abilities[index].effectType() == "summon_token") {
        const std::vector<Position> cells = manager().getValidActivatedAbilityPlacements(standing, at);
        if (cells.empty())
            return AbilityCheckResult::failure("No valid placement positions");
        cell = cells.front();
    }
    // A discard cost names its card when the ability is used: the first free card of the hand stands for all.
    std::shared_ptr<const CardModel> discard;
    if (index < abilities.size() && abilities[index].costType() == AbilityCostType::discardCard) {
        const PlayerState& player = game().getPlayerState(viewedSeat());
        // The first card with a free copy wins: if the first of three has none and the second has,
        // the second is taken. If none has, `discard` stays null and the match judges the use
        // without a card.
        for (const std::shared_ptr<const CardModel>& card : player.hand)
            if (player.hasFreeCopyInHand(card)) {
                discard = card;
                break;
            }
    }
    if (std::optional<std::string> refusal =
            doorRefusal(game_action::ActivateAbility{viewedSeat(), unit.instanceId, at, cell, discard}))
        return AbilityCheckResult::failure(std::move(*refusal));
    return AbilityCheckResult::success();
}

SetupSubPhase SeatRules::setupSubPhase() const {
    return manager().setupSubPhase(viewedSeat());
}

std::vector<Position> SeatRules::setupCells() const {
    // Outside set-up the step is not even asked, and the list is empty, just as it is once the
    // step is complete.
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
