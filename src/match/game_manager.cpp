/*
 * Builds a match, starts it and closes it once a winner is known. initializeGame creates the state
 * and a fresh set of executors; startGame applies the opening effects and moves the match to its
 * draw phase; endDecidedMatch records the result and wakes a turn loop that is waiting for a
 * person. The managers and rule systems held as members last from one match to the next, while the
 * executors belong to one match and share a single Wiring object. startGame, the turn-start
 * effects and the game-over test use the state or executors unchecked, so initializeGame must come
 * first.
 */
#include "match/game_manager.h"
#include "match/game_manager_wiring.h"

#include <sstream>

#include "foundation/random.h"
#include "foundation/task_guard.h"
#include "model/match_event_sink.h"
#include "model/match_requests.h"
#include "rules/vision_pass.h"
#include "rules/win_condition.h"

namespace quorvane {

// Holds the previous match's state and executors together. Members are destroyed in reverse order
// of declaration, so the state, declared first, goes last, after the executors built on it. The
// aggregate initialisation in initializeGame relies on the same order.
struct GameManager::RetiredMatch {
    std::unique_ptr<GameState> gameState;
    std::unique_ptr<SetupExecutor> setupExecutor;
    std::unique_ptr<SpellEffectExecutor> spellEffectExecutor;
    std::unique_ptr<ItemSystemExecutor> itemSystemExecutor;
    std::unique_ptr<CardActivationExecutor> cardActivationExecutor;
    std::unique_ptr<CombatExecutor> combatExecutor;
    std::unique_ptr<BattleActionExecutor> battleActionExecutor;
    std::unique_ptr<SummonExecutor> summonExecutor;
    std::unique_ptr<GameStartExecutor> gameStartExecutor;
};

// Members are initialised in the order the class declares them, so context and wiring_ must be
// declared ahead of the members that take the wiring pointer, the random generator or a
// diagnostics callback. Those callbacks capture `this`, so the manager must stay at one address
// for as long as they are in use.
GameManager::GameManager(std::shared_ptr<MatchContext> matchContext, MatchHooks* matchHooks)
    : context(std::move(matchContext)),
      wiring_(std::make_unique<Wiring>(*this)),
      turnManager(wiring_.get()),
      activationManager(*context),
      chainController(wiring_.get()),
      continuousSocketSystem(diagnostics()),
      onKillSystem(context->ids, diagnostics()),
      onDeathSystem(diagnostics()),
      battleTurnTriggerSystem(diagnostics()),
      activatedAbilitySystem(diagnostics()),
      berserkSystem(diagnostics()),
      endOfBattlePhaseSystem(*context->random, diagnostics()),
      hooks(matchHooks) {
    wireHooks();
}

GameManager::~GameManager() {
    // Resets the turn loop while the other members still exist; their destruction begins only
    // after this body ends.
    turnManager.reset();
}

void GameManager::diagnose(const std::string& line) const {
    if (context->diagnostics)
        context->diagnostics(line);
}

// The callback looks up context->diagnostics at each call rather than copying it, so a sink set or
// cleared later also takes effect for systems built earlier.
LogCallback GameManager::diagnostics() {
    return [this](const std::string& line) { diagnose(line); };
}

AIConfig GameManager::idleAIConfig() {
    AIConfig config;
    config.mode = AIMode::skip;
    config.actionDelayMs = 0;
    config.secondDelayMs = 0;
    config.aggression = 0.5;
    config.holdReactiveSpells = false;
    config.maxUnitsPerTurn = 2;
    config.retreatThreshold = 0.3;
    config.structureThreshold = 0.5;
    return config;
}

// Assigns into the shared generator instead of replacing the pointer, so whoever refers to that
// generator continues from the new seed. The deck order follows the seed only if this runs before
// initializeGame, which shuffles from the same generator.
void GameManager::setRandomSeed(std::uint64_t value) {
    seed = value;
    *context->random = Random(value);
    berserkSystem.setMatchKey(value);
}

void GameManager::initializeGame(CardRef player1Champion, std::vector<CardRef> player1Deck,
                                 const std::string& player1Name, CardRef player2Champion,
                                 std::vector<CardRef> player2Deck, const std::string& player2Name,
                                 GameOptions options) {
    // The reset comes before the old state and executors are moved away. On the first call those
    // pointers are null and the retired holder is simply empty.
    turnManager.reset();
    activationManager.reset();

    // The old loop may still be unwinding from the reset: what it holds stays alive until the next one.
    retired_ = std::make_unique<RetiredMatch>(
        RetiredMatch{std::move(gameState), std::move(setupExecutor), std::move(spellEffectExecutor),
                     std::move(itemSystemExecutor), std::move(cardActivationExecutor), std::move(combatExecutor),
                     std::move(battleActionExecutor), std::move(summonExecutor), std::move(gameStartExecutor)});

    // Both shuffles draw from one generator, so seat 1 must stay first for a seed to reproduce the
    // same two decks. They run even when an opening later replaces the result, which keeps the
    // generator's use here the same either way.
    context->random->shuffle(player1Deck);
    context->random->shuffle(player2Deck);
    PlayerState player1(Player::player1, player1Name, std::move(player1Champion), options.player1Castle,
                        std::move(player1Deck));
    PlayerState player2(Player::player2, player2Name, std::move(player2Champion), options.player2Castle,
                        std::move(player2Deck));
    gameState = std::make_unique<GameState>(context, std::move(player1), std::move(player2));
    concludedResult.reset();
    GameState& state = *gameState;
    state.placeStartingWalls(options.wallCard);
    for (int i = 0; i < 4; ++i) {
        state.player1.drawCard();
        state.player2.drawCard();
    }
    for (PlayerState* seat : {&state.player1, &state.player2}) {
        seat->flow = 3;
        seat->flowCap = 10;
    }
    state.currentPlayer = Player::player1;
    state.player1.relicCard = options.player1Relic;
    state.player2.relicCard = options.player2Relic;
    // A given opening replaces the whole hand and deck, so the four cards drawn above do not
    // remain beside it. A seat without one keeps its shuffled deck and drawn hand.
    for (auto [seat, opening] :
         {std::pair{&state.player1, &options.player1Opening}, std::pair{&state.player2, &options.player2Opening}}) {
        if (*opening) {
            seat->hand = std::move((*opening)->hand);
            seat->deck = std::move((*opening)->deck);
        }
    }

    // These three outlive a match and must be pointed at the new state. Until then they may still
    // refer to the previous one, which retired_ keeps alive.
    turnManager.setGameState(&state);
    chainController.setGameState(&state);
    continuousSocketSystem.setGameState(&state);

    setupExecutor = std::make_unique<SetupExecutor>(state, wiring_.get());
    setupExecutor->configure(options.aiPlayer, options.debugMode, options.isMultiplayer, options.player1IsAI,
                             options.player2IsAI);

    // Must run before the fog step below, which uses the gameStartExecutor created here.
    createExecutors();

    recomputeVision();
    gameStartExecutor->initializeEnemyBuildingFog();
    state.log.push_back("Game started!");
    state.log.push_back("Mulligan phase - review your hand, then place Champion and Castle");
}

// Creation order matters: the item and summon executors are handed to the card activation
// executor, and the item executor also to the combat executor, so both must exist first. The state
// must already be in place, and the systems passed in are the long-lived members.
void GameManager::createExecutors() {
    GameState& state = *gameState;
    diagnose(std::string("[GameManager.initializeGame] Creating SpellEffectExecutor, unitOverlayController=") +
             (presentationWatches(*context) ? "PRESENT" : "NULL"));

    // Every executor asks and tells the match through the facade's one wiring.
    ExecutorHooks* const wiring = wiring_.get();
    spellEffectExecutor = std::make_unique<SpellEffectExecutor>(state, diagnostics(), wiring);
    itemSystemExecutor = std::make_unique<ItemSystemExecutor>(state, diagnostics(), wiring);
    summonExecutor =
        std::make_unique<SummonExecutor>(state, chainController, continuousSocketSystem, diagnostics(), wiring);
    cardActivationExecutor = std::make_unique<CardActivationExecutor>(
        state, activationManager, chainController, *itemSystemExecutor, diagnostics(), summonExecutor.get(), wiring);
    combatExecutor = std::make_unique<CombatExecutor>(state, turnManager, chainController, presentation(), onKillSystem,
                                                      onDeathSystem, *itemSystemExecutor, diagnostics(), wiring);
    battleActionExecutor = std::make_unique<BattleActionExecutor>(state, turnManager, presentation(), berserkSystem,
                                                                  endOfBattlePhaseSystem, diagnostics(), wiring);

    gameStartExecutor =
        std::make_unique<GameStartExecutor>(state, diagnostics(), [this](const DrawVfxInfo& info, Player player) {
            // The hooks are tested when a draw is shown; without them the draw effect is dropped
            // and nothing else changes.
            if (hooks)
                hooks->drawShown(info, player);
        });
}

// One watcher at a time. Registering the current one again succeeds, while a different one is
// refused until the first has been removed with unwatch.
bool GameManager::watch(MatchWatcher& watcher) {
    if (wiring_->watcher() && wiring_->watcher() != &watcher)
        return false;
    wiring_->setWatcher(&watcher);
    return true;
}

void GameManager::unwatch(const MatchWatcher& watcher) {
    // A watcher that was refused, or has already been replaced, cannot remove the one now in
    // place.
    if (wiring_->watcher() == &watcher)
        wiring_->setWatcher(nullptr);
}

// Runs the seat's start-of-turn steps in a fixed order: ability usage is cleared first, sockets
// come before castle and unit effects, and aura heals come last, so they act on the board the
// earlier steps left.
void GameManager::runTurnStartEffects(Player seat) {
    activatedAbilitySystem.resetTurnUsage();
    continuousSocketSystem.processStartOfTurnEffects(seat);
    continuousSocketSystem.applyPassiveModifiers();
    gameStartExecutor->processCastleTurnStartEffects(seat);
    gameStartExecutor->processUnitTurnStartEffects(seat);
    processAuraHeals(seat);
}

// Without hooks the two activation callbacks stay unset. With them, the lambdas keep a reference
// to the hooks object, which must therefore outlive their use by the activation manager.
void GameManager::wireHooks() {
    if (!hooks)
        return;
    MatchHooks& owner = *hooks;
    activationManager.onActivationStarted = [&owner](const CardActivation& activation) {
        owner.activationStarted(activation);
    };
    activationManager.onActivationResolved = [&owner](const CardActivation& activation) {
        owner.activationResolved(activation);
    };
}

QCoro::Task<void> GameManager::runBattlePhaseEnd() {
    // The second group starts only after the first has finished, including whatever it waited for,
    // so its effects see the board as the first left it.
    co_await processEndOfBattlePhaseEffects();
    co_await processBattlePhaseEndEffects();
}

// Sends the defeat through the combat executor with the cause marked as effect. Before the first
// initializeGame there is no combat executor, and the call does nothing.
void GameManager::defeatUnit(const UnitRef& unit, const UnitRef& killer) {
    if (combatExecutor)
        combatExecutor->handleUnitDefeated(unit, killer, CombatExecutor::DeathCause::effect);
}

void GameManager::registerTokenCards(const std::vector<CardRef>& cards) {
    // Goes to the current match's executor, which exists only after initializeGame. Since each new
    // match creates another one, the cards have to be registered again for it.
    battleActionExecutor->registerTokenCards(cards);
}

std::string GameManager::getPlayerName(Player player) const {
    return player == Player::player1 ? gameState->player1.name : gameState->player2.name;
}

void GameManager::recalculateAuras() {
    AuraSystem::Units units;
    for (const UnitRef& unit : gameState->allUnits())
        units.push_back(unit);
    auraSystem.recalculateAuras(units, gameState->turnNumber, gameState->turnNumber);
}

void GameManager::recomputeVision() {
    calculateVision(*gameState, Player::player1);
    calculateVision(*gameState, Player::player2);
}

// Both seats place their champion and castle at once, and each copy of a network match enters them in the
// order it heard of them. Whatever goes through the units in their order (the battle order's ties, the
// effects' candidates) takes them in one order on every copy: seat 1's champion and castle, then seat 2's.
void GameManager::orderSetUpUnits(GameState& state) {
    for (const PlayerState* seat : {&state.player1, &state.player2}) {
        for (const UnitRef& unit : {seat->champion, seat->castle}) {
            // Skips a piece the seat does not have and one whose id no longer leads to this very
            // unit, so a unit that has left the board is not put back.
            if (!unit || state.getUnitById(unit->instanceId) != unit)
                continue;
            // Erasing and reinserting moves the unit to the end of the map's insertion order.
            // Units entered as wall, castle 2, champion 1, castle 1, champion 2 end as wall,
            // champion 1, castle 1, champion 2, castle 2.
            state.unitsById.erase(unit->instanceId);
            state.unitsById.insert({unit->instanceId, unit});
        }
    }
}

void GameManager::startGame() {
    GameState& state = *gameState;
    std::ostringstream identity;
    identity << static_cast<const void*>(&state);
    diagnose(std::string("[GameManager] _startGame() called, structuredLog=") +
             (state.context->events ? "PRESENT" : "NULL") + " (gameState hash: " + identity.str() + ")");
    // Comes before the vision, game-start and aura steps, so any of them that goes through the
    // units meets the settled order.
    orderSetUpUnits(state);
    recomputeVision();
    gameStartExecutor->processGameStartEffects();
    const auto flowText = [](const PlayerState& seat) {
        return std::to_string(seat.flow) + "/" + std::to_string(seat.flowCap);
    };
    diagnose("[GameStart] Pre-bonus flow: P1=" + flowText(state.player1) +
             " (bonus=" + std::to_string(state.player1.startingFlowBonus) + "), P2=" + flowText(state.player2) +
             " (bonus=" + std::to_string(state.player2.startingFlowBonus) + ")");
    // A seat with flow 3, a cap of 10 and a bonus of 8 goes to 11. Zero and negative bonuses are
    // passed over, so this step cannot take flow away.
    for (PlayerState* seat : {&state.player1, &state.player2})
        if (seat->startingFlowBonus > 0)
            seat->gainFlowPastCap(seat->startingFlowBonus);  // not bounded by the cap
    diagnose("[GameStart] Post-bonus flow: P1=" + flowText(state.player1) + ", P2=" + flowText(state.player2));
    recalculateAuras();
    state.phase = GamePhase::drawPhase;
    state.log.push_back(state.player1.name + " goes first");
    // Told last, so that a listener finds the flow bonuses, auras and draw phase already set.
    if (hooks)
        hooks->gameStarted();
}

// Can be called after any blow: endDecidedMatch sets the gameOver phase, and that phase turns
// later calls away before the rules are asked again.
void GameManager::checkGameOver() {
    GameState& state = *gameState;
    if (state.phase == GamePhase::gameOver || !isGameOver(state))
        return;  // decided once: a second test after the same blow reports nothing more
    const std::optional<Player> winner = getWinner(state);
    if (!winner)
        return;  // a draw: the turn loop's own test ends the match
    endDecidedMatch(*winner, getGameOverReason(state));
}

void GameManager::endDecidedMatch(Player winner, const std::optional<std::string>& reason) {
    GameState& state = *gameState;
    // Without a reason the log line is built from the winner's name, as in "North wins!". The
    // event below carries the reason as it is, possibly empty, so its receiver must allow for
    // that.
    state.log.push_back(reason.value_or(getPlayerName(winner) + " wins!"));
    state.context->report(match_events::GameOver{.winner = winner, .reason = reason});
    // The phase has to change before the completions below, since finishing a waiting step may let
    // the turn loop run on, and it must then find the match over.
    state.phase = GamePhase::gameOver;
    // The loop may be parked on a person's main phase, which no operation ends after game over: end it
    // here, so that the loop sees the game over, and tell the loop's listener of the new phase.
    wiring_->phaseChanged(GamePhase::gameOver);
    // Both waits are tested first because the deciding blow can fall when neither is open, for
    // example during an effect that runs by itself.
    if (turnManager.hasActionCompleter())
        turnManager.endMainPhase();
    // Likewise a person's unit waiting for its battle action: the battle loop then sees the game over.
    if (turnManager.isWaitingForBattleAction())
        turnManager.completeBattleAction();
}

// Asks the presentation to drop one overlay for each buff and debuff, matched by unit id and
// effect id. The unit's own lists are only read, so they must still be filled when this is called.
void GameManager::clearBuffDebuffOverlays(UnitOnBoard& unit) {
    if (!presentationWatches(*context))
        return;
    using Kind = match_events::OverlayChanged::Kind;
    for (const BuffDebuffInstance& buff : unit.buffs)
        requestOverlay(*context, {.kind = Kind::buff, .unitId = unit.instanceId, .sourceId = buff.id, .removed = true});
    for (const BuffDebuffInstance& debuff : unit.debuffs)
        requestOverlay(*context,
                       {.kind = Kind::debuff, .unitId = unit.instanceId, .sourceId = debuff.id, .removed = true});
}

// Gives callers a usable object even without hooks. The fallback is one static instance shared by
// all managers, so a reference kept by an executor does not dangle when a manager goes.
MatchHooks& GameManager::presentation() {
    static MatchHooks headless;
    return hooks ? *hooks : headless;
}

void GameManager::showSummon(CardRef card, Position cell) {
    // With nobody watching, no event is built; the summon itself does not depend on this call.
    if (presentationWatches(*context))
        context->report(match_events::AnimationShown{
            .kind = match_events::AnimationShown::Kind::summon, .card = std::move(card), .cell = cell});
}

}  // namespace quorvane
