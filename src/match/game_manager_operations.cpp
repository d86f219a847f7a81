/*
 * Carries out what a seat or the turn flow asks of the match: moves, traps, activated abilities,
 * phase steps, timed effects and the end of the match. Operations that can be refused return the
 * reason as text, or nothing on success. The checks take a Judged value: a check on the seat's
 * knowledge passes over what the seat cannot see, while one made on the board is followed at once
 * by the act. Moves and traps change the state first, then log it, and a move also refreshes
 * vision and auras before it is reported. Much of the rest is handed on to the turn manager and
 * the executors.
 */
#include "match/game_manager.h"
#include "model/match_requests.h"

#include <algorithm>

#include "foundation/enum_names.h"
#include "match/trap_setting.h"
#include "model/board_layout.h"
#include "model/match_event_sink.h"
#include "model/seat_sight.h"
#include "rules/cost_rules.h"
#include "rules/pathfinder.h"
#include "rules/unit_move.h"
#include "rules/vision_pass.h"
#include "rules/wall_demolition.h"

namespace quorvane {

bool GameManager::isVisible(Position cell, Player seat) const {
    return SeatSight(*gameState, seat).sees(cell);
}

// The tests run from ownership through phase and battle turn to the unit's own ability to move,
// and the first that fails names the refusal. A null unit is answered as "Not your unit".
std::optional<std::string> GameManager::checkMove(const UnitRef& unit, Position target, Judged judged) const {
    const GameState& state = *gameState;
    if (!unit || unit->owner != state.currentPlayer)
        return "Not your unit";
    if (state.phase != GamePhase::battlePhase)
        return "Can only move units during Battle Phase";
    if (unit != turnManager.currentBattleUnit())
        return "Not this unit's turn in battle phase";
    if (!unit->canMove())
        return "Unit has already moved this turn";
    // The act itself needs no test of the target cells here: moveUnit walks the path on the real
    // board, and the final placement can still refuse.
    if (judged == Judged::onTheBoard)
        return std::nullopt;
    // As the seat knows the board: the unit can stand there, among the units the seat knows (one it could not
    // see is met by the move itself, which stops before it).
    const SeatSight sight(state, unit->owner);
    // A throwaway unit anchored at the target yields the whole footprint the card would cover, so
    // each cell of a larger unit is tested, not just the anchor.
    for (const Position cell : UnitOnBoard(unit->card, {}, unit->owner, target).getOccupiedPositions()) {
        // The board test comes before the tile lookup, since part of a large footprint can hang
        // over the edge.
        const Tile* tile = board_layout::isOnBoard(cell) ? state.getTile(cell) : nullptr;
        const UnitOnBoard* occupant = sight.occupantAt(cell).unit;
        // The unit does not block itself: one that covers several cells and moves by one still
        // overlaps its old place.
        if (!tile || !tile->canBeEntered() || (occupant && occupant != unit.get()))
            return "Cannot move unit there";
    }
    return std::nullopt;
}

std::optional<std::string> GameManager::moveUnit(const UnitRef& unit, Position target) {
    GameState& state = *gameState;
    if (auto refusal = checkMove(unit, target, Judged::onTheBoard))
        return refusal;
    const Position from = unit->position;
    const Player opponent = opponentOf(unit->owner);
    // Must be read before the move, because afterwards the old cells no longer tell whether the
    // opponent saw the unit go.
    const bool seenLeaving = SeatSight(state, opponent).knowsAnyCellOf(*unit);
    // The unit walks the way its seat sees and stops before a unit it could not see.
    const Position end = walkedPath(*unit, target).value_or(PathResult{{from, target}, 1, true}).path.back();
    if (end == from) {
        // A unit stopped before its first step stays where it is but has still used up its move.
        unit->hasMoved = true;
    } else if (!quorvane::moveUnit(state, unit, end)) {
        return "Cannot move unit there";
    }
    recomputeVision();
    // Vision and auras are renewed before the second sight test, so seenByOpponent rests on what
    // the opponent sees after the move.
    recalculateAuras();
    // A move is worded only when the other seat saw the unit, before or after it.
    const bool seenByOpponent = seenLeaving || SeatSight(state, opponent).knowsAnyCellOf(*unit);
    state.context->report(match_events::Moved{.unitId = unit->instanceId,
                                              .card = unit->card,
                                              .seat = unit->owner,
                                              .from = from,
                                              .to = end,
                                              .seenByOpponent = seenByOpponent,
                                              .blocked = end != target});
    const auto& events = state.context->events;
    // The event above is reported in any case and carries the seenByOpponent flag; only the log
    // line is held back, and only when a viewing seat is set that is not the owner's.
    const std::optional<Player> viewer = events ? events->viewingSeat() : std::nullopt;
    if (viewer && unit->owner != *viewer && !seenByOpponent)
        return std::nullopt;
    state.log.push_back(end == target ? unit->card->name + " moved to " + target.toString()
                                      : unit->card->name + " was stopped at " + end.toString());
    return std::nullopt;
}

// Runs the plain move inside a task, with no wait of its own. The unit is taken by value so that
// the coroutine holds its own handle.
QCoro::Task<std::optional<std::string>> GameManager::moveUnitLater(UnitRef unit, Position target) {
    co_return moveUnit(unit, target);
}

std::vector<Position> GameManager::getValidMovePositions(const UnitRef& unit) const {
    // The last test compares the handle with the unit the state holds under that id, so a stale
    // handle to a unit no longer on the board gets no cells.
    if (!unit || !unit->canMove() || gameState->phase != GamePhase::battlePhase ||
        unit != turnManager.currentBattleUnit() || gameState->getUnitById(unit->instanceId) != unit)
        return {};
    // The cells as the unit's seat sees the board: a unit it cannot see leaves no hole.
    const KnownOccupancy& known = SeatSight(*gameState, unit->owner).occupancy();
    std::vector<Position> cells;
    for (const auto& entry : Pathfinder(gameState->tiles, known).getReachablePositions(*unit))
        cells.push_back(entry.first);
    return cells;
}

// Matches by card id, not by handle, and passes over copies that are already tied up. It returns
// the hand's own handle, which placeTrap needs later to find and erase that exact entry; null
// means no free copy.
GameManager::CardRef GameManager::freeTrapCopy(const CardRef& card) const {
    const PlayerState& player = gameState->getCurrentPlayerState();
    const auto inHand = std::find_if(player.hand.begin(), player.hand.end(), [&](const CardRef& held) {
        return card && held && held->id == card->id && player.hasFreeCopyInHand(held);
    });
    return inHand == player.hand.end() ? nullptr : *inHand;
}

std::optional<std::string> GameManager::checkTrapPlacement(const CardRef& card, Position cell, Judged judged) const {
    const GameState& state = *gameState;
    const Player seat = state.currentPlayer;
    const CardRef trapCard = freeTrapCopy(card);
    if (!trapCard)
        return "Card not in hand";
    // The cost is worked out for the copy found in hand, and placeTrap computes it the same way,
    // so the check and the payment agree.
    const int cost = getEffectiveCost(state, *trapCard, seat);
    // A unit the seat could not see is met only by the trap that is set, once everything the seat knows allowed
    // it: the seat's knowledge shows the cell free.
    const std::optional<std::string> refusal = checkTrapCell(state, *trapCard, cell, seat);
    const bool unseen = refusal == kUnseenOccupantRefusal;
    if (refusal && !unseen)
        return refusal;
    // Flow is tested before the hidden unit is mentioned. With a cost of 3 and a flow of 2 the
    // seat reads "Not enough Flow" and learns nothing about the cell.
    if (cost > state.getPlayerState(seat).flow)
        return "Not enough Flow";
    // When judged by the seat's knowledge, the hidden occupant is passed over and the placement
    // counts as allowed.
    if (unseen && judged == Judged::onTheBoard)
        return refusal;
    return std::nullopt;
}

std::optional<std::string> GameManager::placeTrap(const CardRef& card, Position cell) {
    GameState& state = *gameState;
    const Player seat = state.currentPlayer;
    PlayerState& player = state.getPlayerState(seat);
    const CardRef trapCard = freeTrapCopy(card);
    // The cost is taken as 0 when no copy is found; the check below then refuses before the value
    // can matter.
    const int cost = trapCard ? getEffectiveCost(state, *trapCard, seat) : 0;
    if (auto refusal = checkTrapPlacement(card, cell, Judged::onTheBoard)) {
        // The seat could not have known of the unit, so this attempt is not simply turned down:
        // the card and its cost go to loseCardToUnseenOccupant. Any other refusal leaves hand and
        // flow as they were.
        if (*refusal == kUnseenOccupantRefusal && cost <= player.flow)
            return loseCardToUnseenOccupant(state, trapCard, seat, cost);
        return refusal;
    }
    // The trap is set before anything is paid, so a failure here costs the seat neither flow nor
    // card.
    if (!setTrapOnTile(state, *trapCard, cell, seat, cost))
        return "Cannot place trap here";
    player.spendFlow(cost);
    player.hand.erase(std::find(player.hand.begin(), player.hand.end(), trapCard));
    state.log.push_back(std::string(enumName(seat)) + " placed trap \"" + trapCard->name + "\" at (" +
                        std::to_string(cell.row) + ", " + std::to_string(cell.col) + ")");
    return std::nullopt;
}

std::optional<std::string> GameManager::useActivatedAbility(const UnitRef& unit, std::int64_t index,
                                                            const CardRef& cardToDiscard) {
    GameState& state = *gameState;
    // No cell is passed, which makes the check refuse abilities that summon a token; those go
    // through useActivatedAbilityWithPlacement.
    if (auto refusal = checkActivatedAbility(unit, index, std::nullopt, cardToDiscard, Judged::onTheBoard))
        return refusal;
    // The other seat reads of the act as it knew the unit when it acted.
    const UnitMention acting = UnitMention::of(state, *unit);
    const AbilityUseResult result = activatedAbilitySystem.useAbility(*unit, index, state, cardToDiscard);
    if (!result.success)
        return result.message;
    state.log.push_back(result.message);
    state.context->report(match_events::Reported{
        .seat = unit->owner, .sentence = {result.message}, .sourceUnit = acting, .named = {acting}});
    // One effect is shown per use, and drawing cards takes precedence: an ability that both draws
    // and costs HP shows the card effect.
    requestEffect(*context, result.cardsDrawn > 0 ? "card_draw_gold" : "blood_sacrifice", unit->position);
    if (result.flowGained > 0) {
        state.log.push_back(unit->card->name + " gained " + std::to_string(result.flowGained) + " flow");
        state.context->report(match_events::FlowGained{
            .seat = unit->owner, .amount = static_cast<int>(result.flowGained), .sourceUnit = acting});
    }
    if (result.cardsDrawn > 0) {
        const std::string line = unit->card->name + " drew " + std::to_string(result.cardsDrawn) + " card" +
                                 (result.cardsDrawn == 1 ? "" : "s");
        state.log.push_back(line);
        state.context->report(match_events::CardsDrawn{
            .seat = unit->owner, .count = static_cast<int>(result.cardsDrawn), .sourceUnit = acting});
    }
    // The sacrifice is only reported here, as raw damage; the ability has already been carried out
    // by useAbility above.
    if (result.hpSacrificed > 0)
        context->report(match_events::Damaged{.unitId = unit->instanceId,
                                              .cell = unit->position,
                                              .amount = static_cast<int>(result.hpSacrificed),
                                              .raw = true});
    return std::nullopt;
}

std::optional<std::string> GameManager::demolishWall(const UnitRef& wall) {
    return quorvane::demolishWall(*gameState, wall, gameState->currentPlayer);
}

std::optional<std::string> GameManager::attackWithUnit(const UnitRef& attacker, const UnitRef& defender,
                                                       const std::optional<std::string>& manifest) {
    return combatExecutor->attack(attacker, defender, manifest);
}

// The handles are taken by value and moved on, so the units stay alive while the animated attack
// is suspended.
QCoro::Task<std::optional<std::string>> GameManager::attackWithUnitAnimated(UnitRef attacker, UnitRef defender,
                                                                            std::optional<std::string> manifest) {
    co_return co_await combatExecutor->attackAnimated(std::move(attacker), std::move(defender), std::move(manifest));
}

QCoro::Task<std::optional<std::string>> GameManager::useBattleAbility(UnitRef unit, CardRef cardToDiscard,
                                                                      std::optional<Position> target,
                                                                      std::optional<std::int64_t> chosenCostAmount) {
    co_return co_await battleActionExecutor->useBattleAbility(std::move(unit), std::move(cardToDiscard), target,
                                                              chosenCostAmount);
}

std::optional<std::string> GameManager::equipItemToUnit(const CardRef& card, const UnitRef& unit) {
    return itemSystemExecutor->equipItemToUnit(card, unit);
}

std::optional<std::string> GameManager::unequipItemFromUnit(const UnitRef& unit, std::int64_t slot) {
    return itemSystemExecutor->unequipItemFromUnit(unit, slot);
}

std::optional<std::string> GameManager::useItemAbility(const UnitRef& unit, std::int64_t slot) {
    return itemSystemExecutor->useItemAbility(unit, slot);
}

std::optional<std::string> GameManager::startCardActivation(const CardRef& card, CardActivationTargets targets) {
    return cardActivationExecutor->startActivation(card, std::move(targets));
}

std::optional<std::string> GameManager::resolveCurrentActivation() {
    return cardActivationExecutor->resolve();
}

std::optional<std::string> GameManager::placeUnitAfterCast(const CardRef& card, Position cell) {
    // One summon places one unit: only a card whose summon resolved without a cell, and only once.
    std::vector<CardRef>& waiting = gameState->getCurrentPlayerState().cardsAwaitingPlacement;
    if (std::find(waiting.begin(), waiting.end(), card) == waiting.end())
        return "No unit waiting to be placed";
    // On a refusal the card stays in the waiting list, so the seat can try another cell.
    if (auto refusal = summonExecutor->placeUnitAfterCast(card, cell))
        return refusal;
    // The card is searched for again because the placement ran in between, and an iterator from
    // before it might no longer be valid. Only one entry is erased, so a second waiting entry of
    // the same card remains.
    waiting.erase(std::find(waiting.begin(), waiting.end(), card));
    return std::nullopt;
}

void GameManager::skipBattleAction() {
    turnManager.skipBattleAction();
}

void GameManager::completeBattleAction() {
    turnManager.completeBattleAction();
}

// Does nothing during setup or once the match is over; otherwise it closes the main phase and
// leaves the following phases to the turn manager.
void GameManager::endTurn() {
    if (!gameState || gameState->phase == GamePhase::gameOver || gameState->phase == GamePhase::setup)
        return;
    turnManager.endMainPhase();
}

// Ends the match without naming a winner: concludedResult stays unset, so result() goes on judging
// by the state.
void GameManager::abandonMatch(const std::string& reason) {
    if (!gameState || gameState->phase == GamePhase::gameOver)
        return;
    gameState->phase = GamePhase::gameOver;
    gameState->log.push_back(reason);
}

void GameManager::concludeMatch(Player winner, const std::string& reason) {
    // The first ending stands: a later call cannot replace the winner or the reason.
    if (!gameState || gameState->phase == GamePhase::gameOver)
        return;
    // Stored before the match is wound up, so anything that asks for result() during that work
    // already gets the decided outcome.
    concludedResult = GameOverResult::victory(winner, reason);
    endDecidedMatch(winner, reason);
}

// A concluded result takes precedence over the state of the board, so a win granted by
// concludeMatch holds even where the board alone would not show it.
GameOverResult GameManager::result() const {
    if (concludedResult)
        return *concludedResult;
    return gameState ? quorvane::checkGameOver(*gameState) : GameOverResult::ongoing();
}

void GameManager::endStandbyPhase() {
    turnManager.endStandbyPhase();
}

void GameManager::passResponsePriority() {
    turnManager.passResponsePriority();
}

QCoro::Task<void> GameManager::startTurnProcessing() {
    co_await turnManager.processTurn();
}

AuraHealResult GameManager::processAuraHeals(Player player) {
    AuraHealResult result = auraSystem.processAuraHeals(gameState->getPlayerUnits(player));
    // Only real heals are reported: amounts of 0 are skipped, and so are units no longer found
    // under their id. The messages are logged afterwards whatever the amounts.
    for (const auto& [unitId, amount] : result.healedByUnitId)
        if (amount > 0)
            if (const UnitRef& unit = gameState->getUnitById(unitId))
                context->report(match_events::Healed{
                    .unitId = unit->instanceId, .cell = unit->position, .amount = static_cast<int>(amount)});
    for (const std::string& message : result.messages)
        gameState->log.push_back(message);
    return result;
}

// Waits only when a trigger took effect, so a battle turn without one goes on with no pause. The
// messages go to the diagnostics, not to the match log.
QCoro::Task<void> GameManager::processBattleTurnStartEffects(UnitRef unit) {
    if (!unit)
        co_return;
    const BattleTurnTriggerResult result = battleTurnTriggerSystem.processBattleTurnStart(
        gameState->turnNumber, [this](Position cell, Player seat) { return isVisible(cell, seat); },
        gameState->turnNumber, *unit);
    if (!result.hasEffects())
        co_return;
    for (const std::string& message : result.messages)
        diagnose("[GameManager] Battle turn trigger: " + message);
    co_await guard_(context->clock.delay(400));
}

QCoro::Task<void> GameManager::processBattlePhaseEndEffects() {
    // The units are gathered into a list of their own first, so the triggers work through a fixed
    // set even if the board changes meanwhile.
    std::vector<UnitRef> units;
    for (const UnitRef& unit : gameState->allUnits())
        units.push_back(unit);
    const BattleTurnTriggerResult result = battleTurnTriggerSystem.processBattlePhaseEnd(
        units, [this](Position cell, Player seat) { return isVisible(cell, seat); });
    if (!result.hasEffects())
        co_return;
    for (const std::string& message : result.messages)
        diagnose("[GameManager] Battle phase end trigger: " + message);
    co_await guard_(context->clock.delay(400));
}

QCoro::Task<void> GameManager::processEndOfBattlePhaseEffects() {
    co_await battleActionExecutor->processEndOfBattlePhaseEffects();
}

}  // namespace quorvane
