/*
 * Applies to the match what GameStartSystem works out from a seat's castle, relic and units. At
 * the start of the game a castle or relic can raise the seat's starting Flow bonus and draw cards;
 * at the start of a turn a castle can draw cards and units can give Flow. A result that gives
 * nothing leaves no trace in the state, the match log or the reports. Otherwise the seat is
 * changed first, and the match log and the reports follow.
 */
#include "match/game_start_executor.h"
#include "match/executor_support.h"

#include <algorithm>

#include "model/match_event_sink.h"
#include "model/match_requests.h"

namespace quorvane {

GameStartExecutor::GameStartExecutor(GameState& gameState, LogCallback logCallback, DrawVfxCallback onDrawVfx)
    : gameState(gameState), logCallback(std::move(logCallback)), onDrawVfx(std::move(onDrawVfx)) {}

// The callback replaces the context's diagnostics instead of adding to them. With neither set, the
// line is dropped. These lines are separate from gameState.log, which is filled directly.
void GameStartExecutor::log(const std::string& line) const {
    if (logCallback)
        logCallback(line);
    else if (gameState.context->diagnostics)
        gameState.context->diagnostics(line);
}

// Castles go before relics, and player 1 before player 2 within each. This fixes the order of
// draws, log lines and reports, so changing it changes the record of the match.
void GameStartExecutor::processGameStartEffects() {
    if (gameState.player1.castle)
        processCastleGameStart(gameState.player1.castle, Player::player1, "Player 1");
    if (gameState.player2.castle)
        processCastleGameStart(gameState.player2.castle, Player::player2, "Player 2");
    processRelicGameStartEffects();
}

void GameStartExecutor::processRelicGameStartEffects() {
    if (gameState.player1.relicCard)
        processRelicGameStart(Player::player1, "Player 1", gameState.player1.relicCard);
    if (gameState.player2.relicCard)
        processRelicGameStart(Player::player2, "Player 2", gameState.player2.relicCard);
}

// Shared by castles and relics. The bonus adds up: from 0, a castle's 2 and a relic's 1 leave
// startingFlowBonus at 3. The seat's present Flow is not touched.
void GameStartExecutor::applyGameStartResult(const GameStartResult& result, PlayerState& seat,
                                             const std::string& bonusLine) {
    if (result.flowBonus > 0) {
        seat.startingFlowBonus += static_cast<int>(result.flowBonus);
        log(bonusLine + std::to_string(result.flowBonus));
    }
    // The outcome of each draw is ignored, so a deck that runs out gives fewer cards and the start
    // goes on. A count of zero or less draws none.
    for (std::int64_t i = 0; i < result.extraCards; ++i)
        seat.drawCard();
}

void GameStartExecutor::processCastleGameStart(const UnitRef& castle, Player player, const std::string& label) {
    PlayerState& seat = gameState.getPlayerState(player);
    const GameStartResult result = GameStartSystem::processGameStartEffects(*castle, seat.name);
    // Both gains must be missing to stop here: a bonus of 0 with one extra card still goes on. Log
    // lines that come without a gain are dropped.
    if (result.flowBonus <= 0 && result.extraCards <= 0)
        return;
    applyGameStartResult(result, seat, "[GameStart] " + label + " starting flow bonus increased by ");
    playDrawVfx(result.drawEffects, *castle, player);
    for (const std::string& line : result.logs)
        gameState.log.push_back(line);
    // The same lines are recorded twice, first in the match log and then as reports that name the
    // seat and the castle's card as source.
    for (const std::string& line : result.logs)
        gameState.context->report(match_events::Reported{.seat = player, .sentence = {line}, .source = castle->card});
}

// Follows the castle's path except for the draw effects: playDrawVfx needs a unit's cell, and a
// relic is passed here as a card alone.
void GameStartExecutor::processRelicGameStart(Player player, const std::string& label,
                                              const std::shared_ptr<const CardModel>& relic) {
    PlayerState& seat = gameState.getPlayerState(player);
    const GameStartResult result = GameStartSystem::processRelicGameStartEffects(seat.name, *relic);
    if (result.flowBonus <= 0 && result.extraCards <= 0)
        return;
    applyGameStartResult(result, seat, "[GameStart] " + label + " relic starting flow bonus increased by ");
    for (const std::string& line : result.logs)
        gameState.log.push_back(line);
    for (const std::string& line : result.logs)
        gameState.context->report(match_events::Reported{.seat = player, .sentence = {line}, .source = relic});
}

void GameStartExecutor::playDrawVfx(const std::vector<DrawVfxInfo>& notifications, const UnitOnBoard& unit,
                                    Player player) {
    for (const DrawVfxInfo& notification : notifications) {
        log("[DrawVFX] Playing " + notification.vfxId + " at " + unit.position.toString() + " for " +
            notification.cardName);
        // The context gets its request whether or not a callback is set.
        requestEffect(*gameState.context, notification.vfxId, unit.position);
        if (onDrawVfx) {
            // The notification is const, so the unit's cell is written into a copy before the
            // callback gets it.
            DrawVfxInfo placed = notification;
            placed.position = unit.position;
            onDrawVfx(placed, player);
        }
    }
}

// A seat without a castle is skipped. The turn number goes into the calculation, so the result can
// differ from turn to turn.
void GameStartExecutor::processCastleTurnStartEffects(Player player) {
    PlayerState& seat = gameState.getPlayerState(player);
    const UnitRef castle = seat.castle;
    if (!castle)
        return;
    const TurnStartResult result = GameStartSystem::processTurnStartEffects(*castle, gameState.turnNumber, seat.name);
    if (result.cardsToDraw <= 0)
        return;
    // Drawn one at a time so that each card can be named in its own line; a draw that yields no
    // card writes none.
    for (std::int64_t i = 0; i < result.cardsToDraw; ++i)
        if (const auto card = seat.drawCard())
            log("[TurnStart] " + seat.name + " draws " + card->name + " from " + castle->card->name);
    playDrawVfx(result.drawEffects, *castle, player);
    for (const std::string& line : result.logs)
        gameState.log.push_back(line);
    gameState.context->report(match_events::CardsDrawn{
        .seat = player, .count = static_cast<int>(result.cardsToDraw), .source = castle->card});
}

void GameStartExecutor::processUnitTurnStartEffects(Player player) {
    PlayerState& seat = gameState.getPlayerState(player);
    const UnitTurnStartResult result =
        GameStartSystem::processUnitTurnStartEffects(gameState.unitsByPosition, player, seat.name, gameState.tiles);
    if (result.flowGain <= 0)
        return;
    const int before = seat.flow;
    // The sum is held between 0 and the seat's cap: with Flow 8, a cap of 10 and a gain of 5, the
    // seat ends at 10.
    seat.flow = static_cast<int>(std::clamp<std::int64_t>(before + result.flowGain, 0, seat.flowCap));
    // Names the rise that was stored and not the gain worked out, so the example above logs +2. At
    // the cap nothing rises and no line is written.
    if (seat.flow > before)
        log("[UnitTurnStart] " + seat.name + " gains +" + std::to_string(seat.flow - before) +
            " Flow from unit effects");
    for (const std::string& line : result.logs)
        gameState.log.push_back(line);
    // Each unit listed in the result gets its own sparkle on its own cell.
    for (const UnitRef& unit : result.units)
        requestEffect(*gameState.context, "flow_gain_sparkle", unit->position);
    gameState.context->report(match_events::FlowGained{.seat = player, .amount = static_cast<int>(result.flowGain)});
}

// Records buildings and champions of both seats by cell, as the loop does not filter by owner.
// Units of other categories are left out.
void GameStartExecutor::initializeEnemyBuildingFog() {
    for (const auto& [cell, unit] : gameState.unitsByPosition)
        if (unit->category == UnitCategory::building || unit->category == UnitCategory::champion)
            gameState.lastKnownBuildings[cell] = unit;
    // Noted once after the loop, so one change covers all the entries.
    gameState.noteChange();
}

void GameStartExecutor::applySummonBonusHp(UnitOnBoard& unit, Position cell) {
    // The shared helper does the work; passing log along sends its lines by the same route as the
    // rest of this class.
    executor_support::applySummonBonusHp(gameState, unit, cell, [this](const std::string& line) { log(line); });
}

}  // namespace quorvane
