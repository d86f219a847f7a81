/*
 * Plays cards from the hand and uses activated abilities that place a token. Both follow one
 * pattern: the tests come first, the unit is built and prepared, the opponent's sight of the cell
 * is noted, and only then is the unit put on the board, logged and reported. playCard is the way
 * in for cards and makes the tests that playUnit, playSpell and playTrap rely on. For tokens, the
 * cells offered and the cells accepted come from the same function, so the two cannot drift apart.
 */
#include "match/game_manager.h"

#include <algorithm>

#include "foundation/enum_names.h"
#include "model/board_layout.h"
#include "model/match_event_sink.h"
#include "model/seat_sight.h"
#include "rules/placement_room.h"
#include "rules/vision_pass.h"

namespace quorvane {

std::vector<Position> GameManager::getValidActivatedAbilityPlacements(const UnitRef& unit, std::int64_t index) const {
    if (!unit)
        return {};
    const std::vector<ActivatedAbility> abilities = ActivatedAbilitySystem::getActivatedAbilities(*unit);
    // The index comes from the caller and is tested on both sides before it is used; with two
    // abilities only 0 and 1 pass. An ability that summons no token offers no cells.
    if (index < 0 || index >= static_cast<std::int64_t>(abilities.size()) ||
        abilities[static_cast<std::size_t>(index)].effectType() != "summon_token")
        return {};
    std::vector<Position> cells = BattleAbilitySystem::getValidTokenPlacements(*unit, *gameState);
    const std::optional<std::string> tokenId = abilities[static_cast<std::size_t>(index)].tokenId();
    // The token's whole footprint, anchored at the cell, stands on tiles it may enter that are free as its owner
    // knows the board: the cells offered, and so the cells a use may name.
    if (const CardRef token = tokenId ? battleActionExecutor->getTokenCardById(*tokenId) : nullptr)
        std::erase_if(cells, [&](Position cell) {
            return placementRoom(*gameState, unit->owner,
                                 UnitOnBoard(token, {}, unit->owner, cell).getOccupiedPositions()) ==
                   PlacementRoom::blocked;
        });
    return cells;
}

std::optional<std::string> GameManager::checkActivatedAbility(const UnitRef& unit, std::int64_t index,
                                                              std::optional<Position> cell,
                                                              const CardRef& cardToDiscard, Judged judged) const {
    const GameState& state = *gameState;
    if (!unit)
        return "Unit is dead";
    if (unit->owner != state.currentPlayer)
        return "Not your unit";
    // This must come before the ability is picked below: the index is used there without a further
    // test, relying on checkUse to refuse one that is out of range.
    const AbilityCheckResult check = activatedAbilitySystem.checkUse(*unit, index, state, state.phase, cardToDiscard);
    if (!check.canUse)
        return check.reason.value_or("Cannot use this ability");
    const ActivatedAbility ability =
        ActivatedAbilitySystem::getActivatedAbilities(*unit)[static_cast<std::size_t>(index)];
    if (!cell) {
        // A token is placed only through the placement operation, which names its cell.
        if (ability.effectType() == "summon_token")
            return "This ability needs a placement cell";
        return std::nullopt;
    }
    const std::vector<Position> cells = getValidActivatedAbilityPlacements(unit, index);
    // This also refuses a cell given for an ability that places nothing, since its list of cells
    // is empty.
    if (std::find(cells.begin(), cells.end(), *cell) == cells.end())
        return "Invalid placement position";
    const std::optional<std::string> tokenId = ability.tokenId();
    if (!tokenId)
        return "No token ID specified in ability";
    const CardRef token = battleActionExecutor->getTokenCardById(*tokenId);
    if (!token)
        return "Token card not found: " + *tokenId;
    // A unit the owner could not see stands there: refused before anything is paid.
    if (judged == Judged::onTheBoard &&
        placementRoom(state, unit->owner, UnitOnBoard(token, {}, unit->owner, *cell).getOccupiedPositions()) ==
            PlacementRoom::unseen)
        return std::string(kUnseenOccupantRefusal);
    return std::nullopt;
}

std::optional<std::string> GameManager::useActivatedAbilityWithPlacement(const UnitRef& unit, std::int64_t index,
                                                                         Position cell, const CardRef& cardToDiscard) {
    GameState& state = *gameState;
    if (auto refusal = checkActivatedAbility(unit, index, cell, cardToDiscard, Judged::onTheBoard))
        return refusal;
    // Both the token id and its card can be used without a test, because the check above has found
    // them for this same ability and cell.
    const CardRef token = battleActionExecutor->getTokenCardById(
        *ActivatedAbilitySystem::getActivatedAbilities(*unit)[static_cast<std::size_t>(index)].tokenId());
    // The ability is paid for here, before the token exists, so everything that could refuse the
    // cell has to be settled by now.
    const AbilityUseResult result = activatedAbilitySystem.useAbility(*unit, index, state, cardToDiscard);
    if (!result.success)
        return result.message;

    auto tokenUnit = std::make_shared<UnitOnBoard>(
        token, state.generateInstanceId(std::string(enumName(unit->owner)) + "_token"), unit->owner, cell);
    tokenUnit->applyCardPassives();
    // The other seat learns the cell of a summon only when it sees that cell.
    const bool tokenSeen = SeatSight(state, opponentOf(unit->owner)).sees(cell);
    state.placeUnit(tokenUnit, cell);  // the offered cells are those the token fits
    state.log.push_back(unit->card->name + " summoned " + token->name + " at " + cell.toString());
    state.context->report(match_events::Summoned{.unitId = tokenUnit->instanceId,
                                                 .card = token,
                                                 .seat = unit->owner,
                                                 .cell = cell,
                                                 .seenByOpponent = tokenSeen});
    showSummon(token, cell);
    // The new unit can change what both seats see and which auras apply, so both are worked out
    // again after it stands.
    recomputeVision();
    recalculateAuras();
    return std::nullopt;
}

std::optional<std::string> GameManager::playCard(const CardRef& card, Position cell) {
    GameState& state = *gameState;
    PlayerState& player = state.getCurrentPlayerState();
    // The handle itself must be in the hand; an equal card held elsewhere is not enough. The play
    // methods below search for the same handle again and count on finding it.
    if (!card || std::find(player.hand.begin(), player.hand.end(), card) == player.hand.end())
        return "Card not in hand";
    if (!player.hasFreeCopyInHand(card))
        return "Card is already being played";
    // With a cost of 4 and a flow of 3 the text reads "Not enough Flow (need 4, have 3)". A flow
    // equal to the cost is enough.
    if (card->cost > player.flow)
        return "Not enough Flow (need " + std::to_string(card->cost) + ", have " + std::to_string(player.flow) + ")";
    if (state.phase != GamePhase::mainPhase)
        return "Can only play cards during Main Phase";
    if (card->isUnit())
        return playUnit(card, cell);
    if (card->type == "spell") {
        // A spell is accepted at this point, not finished: its effects run on in a detached task
        // after playCard has returned.
        playSpell(card);
        return std::nullopt;
    }
    if (card->type == "trap") {
        playTrap(card);
        return std::nullopt;
    }
    return "Unknown card type";
}

std::optional<std::string> GameManager::playUnit(const CardRef& card, Position cell) {
    GameState& state = *gameState;
    const Player seat = state.currentPlayer;
    if (auto refusal = summonExecutor->validateUnitPosition(cell, *card))
        return refusal;
    auto unit = std::make_shared<UnitOnBoard>(card, state.generateInstanceId(std::string(enumName(seat)) + "_unit"),
                                              seat, cell);
    // Passives and the summon's bonus HP are applied before placement, so the unit enters the
    // board with its final starting values.
    unit->applyCardPassives();
    gameStartExecutor->applySummonBonusHp(*unit, cell);
    const bool seenByOpponent = SeatSight(state, opponentOf(seat)).sees(cell);
    // Payment follows only after the unit stands, so a failed placement leaves both the flow and
    // the hand untouched.
    if (!state.placeUnit(unit, cell))
        return "Failed to place unit";
    PlayerState& player = state.getPlayerState(seat);
    player.spendFlow(card->cost);
    player.hand.erase(std::find(player.hand.begin(), player.hand.end(), card));
    recomputeVision();
    state.log.push_back(player.name + " played " + card->name + " at " + cell.toString());
    state.context->report(match_events::Summoned{.unitId = unit->instanceId,
                                                 .card = card,
                                                 .seat = seat,
                                                 .cell = cell,
                                                 .seenByOpponent = seenByOpponent,
                                                 .cardShown = true});
    return std::nullopt;
}

void GameManager::playSpell(const CardRef& card) {
    GameState& state = *gameState;
    const Player seat = state.currentPlayer;
    PlayerState& player = state.getPlayerState(seat);
    // The cost and the discard are settled before the effects start, so the effects already meet
    // the reduced flow and the changed piles.
    player.spendFlow(card->cost);
    player.discardCard(card);
    state.log.push_back(player.name + " cast " + card->name);
    state.context->report(match_events::CardPlayed{.card = card, .seat = seat});
    spawnDetached(turnManager.runPlayEffects(
                      spellEffectExecutor->executeSpellEffects(CardActivation(seat, card, CardActivationType::spell))),
                  "GameManager");
}

void GameManager::playTrap(const CardRef& card) {
    GameState& state = *gameState;
    PlayerState& player = state.getCurrentPlayerState();
    player.spendFlow(card->cost);
    // The search result is erased without a test, which holds because playCard has already found
    // this handle in the same hand.
    player.hand.erase(std::find(player.hand.begin(), player.hand.end(), card));
    state.log.push_back(player.name + " set " + card->name);
}

}  // namespace quorvane
