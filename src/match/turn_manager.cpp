/*
 * Drives a match from cycle to cycle as one coroutine. processTurn runs both seats' turns and then
 * the shared battle phases, testing isOver between steps so that a decided match stops there.
 * Where the loop needs an answer it parks on a completer, which calls such as endMainPhase,
 * endStandbyPhase or the closing of a response window complete. reset fails those completers and
 * raises generation_, by which an old loop learns that it no longer counts, while alive_ tells it
 * whether the manager still exists.
 */
#include "match/turn_manager.h"
#include "match/executor_support.h"

#include <algorithm>
#include <cctype>
#include <exception>

#include "foundation/clock.h"
#include "foundation/enum_names.h"
#include "foundation/later_queue.h"
#include "match/state_error.h"
#include "rules/flow_system.h"
#include "rules/vision_pass.h"
#include "rules/win_condition.h"

namespace quorvane {

namespace {

using executor_support::flagText;

// The character is taken as unsigned char because tolower is undefined for negative values, which
// a plain char can hold for non-ASCII bytes.
std::string lowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

bool containsText(const std::string& text, std::string_view part) {
    return text.find(part) != std::string::npos;
}

// One object serves all managers built without hooks. That works because the default hooks hold no
// data.
TurnHooks& unwatchedTurns() {
    static TurnHooks nobody;
    return nobody;
}

}  // namespace

// The hooks are not owned and must outlive the manager. alive_ has its one strong reference here;
// the coroutines and posted work hold weak ones.
TurnManager::TurnManager(TurnHooks* hooks)
    : hooks_(hooks ? hooks : &unwatchedTurns()),
      responseManager_(this),
      guard_(std::make_unique<TaskGuard>()),
      alive_(std::make_shared<bool>(true)) {}

// The token is dropped in the body, before the members are destroyed, so anything that looks at it
// during their destruction already finds it expired.
TurnManager::~TurnManager() {
    // A loop still parked wakes on a later turn of the event loop, sees that the manager is gone and ends.
    alive_.reset();
}

// Both objects keep a plain pointer to the state, so they have to be switched together. A running
// loop is not stopped by this; that is the work of reset.
void TurnManager::setGameState(GameState* state) {
    state_ = state;
    responseManager_.setGameState(state);
}

// ---- The cycle loop ----

QCoro::Task<void> TurnManager::processTurn() {
    // A second call while a loop is running returns at once, so two calls cannot drive the same
    // match side by side.
    if (!state_ || isProcessingTurn_ || state_->phase == GamePhase::gameOver)
        co_return;
    isProcessingTurn_ = true;
    // These copies are taken before the first wait. Afterwards the manager may be reset or gone,
    // and the kept context still lets the ending be written to the diagnostics of the match the
    // loop began with.
    const Generation generation = generation_;
    const std::weak_ptr<bool> alive = alive_;
    const std::shared_ptr<MatchContext> context = state_->context;

    std::exception_ptr error;
    try {
        while (state_ && state_->phase != GamePhase::gameOver) {
            if (!isCurrent(generation))
                break;
            co_await checkForLumenarShift();

            // The cycle decides the order: player 1 goes first in Sun, player 2 in Moon. It is
            // read once, so both halves of the cycle agree on it.
            const bool sun = state_->isSunCycle();
            const Player first = sun ? Player::player1 : Player::player2;
            const Player second = opponentOf(first);
            state_->currentPlayer = first;
            log(std::string("=== ") + (sun ? "SOLAR" : "LUNAR") + " TURN: " + state_->getPlayerState(first).name +
                " (goes first in " + (sun ? "Sun" : "Moon") + " Phase) ===");
            co_await processPlayerTurnPhases(first);
            if (isOver())
                break;

            state_->currentPlayer = second;
            log(std::string("=== ") + (sun ? "LUNAR" : "SOLAR") + " TURN: " + state_->getPlayerState(second).name +
                " ===");
            co_await processPlayerTurnPhases(second);
            if (isOver())
                break;

            // Combat comes once per cycle, after both seats have had their turns, and not once per
            // seat.
            co_await processPreCombatPhase();
            if (isOver())
                break;
            co_await processSharedBattlePhase();
            if (isOver())
                break;
            co_await processPostCombatPhase();
            if (isOver())
                break;

            // The number counts whole cycles, so both seats play under the same one. After cycle 3
            // it becomes 4, and the log line subtracts 1 to name the cycle that ended.
            ++state_->turnNumber;
            log("=== Lumenar Cycle " + std::to_string(state_->turnNumber - 1) + " Complete ===");
        }
        // Reports the end as the loop leaves, which also covers a match that was ended without
        // going through setPhase. A loop from before a reset stays silent.
        if (isCurrent(generation) && state_ && state_->phase == GamePhase::gameOver)
            hooks_->phaseChanged(GamePhase::gameOver);
    } catch (...) {
        // The exception is carried out of the handler so that the manager's life and the flag are
        // settled first.
        error = std::current_exception();
    }
    // Has to come before any member is read: with the manager gone, even comparing generation_
    // would touch freed memory. A pending error is dropped with it.
    if (alive.expired())
        co_return;
    // A loop that `reset` interrupted leaves the flag to whatever runs now.
    if (generation == generation_)
        isProcessingTurn_ = false;
    if (error)
        endInterrupted(error, *context, "Turn processing interrupted: ");
}

// Rethrows the stored exception to sort it by type. The two ways a reset ends a wait become one
// diagnostic line; any other exception passes through to whoever awaits processTurn.
void TurnManager::endInterrupted(std::exception_ptr error, const MatchContext& context, const std::string& prefix) {
    try {
        std::rethrow_exception(error);
    } catch (const StateError& interrupted) {
        context.diagnose("TurnManager", prefix + interrupted.what());
    } catch (const TaskCancelled&) {
        // A pause or an awaited slot that `reset` cut short.
        context.diagnose("TurnManager", prefix + "Game reset");
    }
}

QCoro::Task<void> TurnManager::checkForLumenarShift() {
    if (!state_)
        co_return;
    const bool sun = state_->isSunCycle();
    // Runs at the top of every cycle but acts only on a change. The stored value is empty at first
    // and after a reset, so the first cycle is announced too.
    if (lastAnnouncedSun_ && *lastAnnouncedSun_ == sun)
        co_return;
    lastAnnouncedSun_ = sun;
    log(std::string("=== LUMENAR SHIFT: ") + (sun ? "Sun" : "Moon") + " Phase begins! ===");
    // Item effects may hold only in Sun or only in Moon; night also changes what each seat sees.
    state_->recalculateAllUnitBonuses();
    calculateVision(*state_, Player::player1);
    calculateVision(*state_, Player::player2);
    if (auto step = hooks_->lumenarShift(sun))
        co_await awaitStep(std::move(*step));
}

// ---- One seat's turn ----

QCoro::Task<void> TurnManager::processPlayerTurnPhases(Player player) {
    // Plays one seat's turn up to the end of its end phase. Each step is followed by isOver,
    // because a draw, an effect or a response can decide the match, and the next phase would
    // otherwise overwrite the gameOver phase.
    state_->currentPlayer = player;
    hooks_->turnStarted(player);
    hooks_->recalculateAuras();

    PlayerState& seat = state_->getPlayerState(player);
    // The integer division raises the second argument by one every six cycles: turns 1 to 6 give
    // 1, turn 7 gives 2 and turn 13 gives 3.
    startLumenarTurn(seat, (state_->turnNumber - 1) / 6 + 1);

    // The list is a copy that shares ownership of the units, so it stays valid for the cooldown
    // loop below even if the turn-start hook takes a unit off the board.
    const std::vector<UnitRef> units = state_->getPlayerUnits(player);
    for (const UnitRef& unit : units) {
        unit->hasMoved = false;
        unit->hasAttacked = false;
        unit->isTapped = false;
        unit->extraAttacks = 0;
    }
    hooks_->turnStartEffects(player);
    // A cooldown of 2 becomes 1, and one at 0 stays there instead of going negative.
    for (const UnitRef& unit : units)
        for (auto item = unit->equippedItems.begin(); item != unit->equippedItems.end(); ++item)
            if (item.value().currentCooldown > 0)
                --item.value().currentCooldown;
    processDotDamage(player);
    log(seat.name + " starts turn (Flow: " + std::to_string(seat.flow) + "/" + std::to_string(seat.flowCap) + ")");
    if (isOver())
        co_return;

    co_await processDrawPhase();
    if (isOver())
        co_return;
    co_await processStandbyPhase();
    if (isOver())
        co_return;
    co_await processMainPhase();
    if (isOver())
        co_return;
    co_await processEndPhase();
}

// The two pauses apply only to a seat not played here by a person, whose draw would otherwise pass
// without a visible beat. The response window opens after the draw, so responses meet the new
// hand.
QCoro::Task<void> TurnManager::processDrawPhase() {
    setPhase(GamePhase::drawPhase);
    const bool nonLocal = askNonLocal();
    if (nonLocal)
        co_await pause(400);
    if (auto step = hooks_->phaseAnnouncement(GamePhase::drawPhase))
        co_await awaitStep(std::move(*step));
    log("=== Draw Phase ===");
    if (nonLocal)
        co_await pause(300);

    PlayerState& player = state_->getCurrentPlayerState();
    if (player.drawCard())
        log(player.name + " drew a card");
    else
        deckOut(player);
    if (isOver())
        co_return;
    co_await openPhaseResponseWindow(PhaseResponsePoint::drawPhaseEnd);
}

// The champion bears the damage of a draw from an empty deck; a champion brought to 0 HP leaves the board
// A unit brought to 0 HP by the loop itself goes through the match's death path when there is one.
void TurnManager::defeat(const UnitRef& unit) {
    // The hook goes first; a true answer means it has handled the death, and the board must not be
    // touched again.
    if (hooks_->defeatUnit(unit, nullptr))
        return;
    // Compares the unit found under the id with this very object, so a unit that has already left
    // is not removed twice.
    if (state_->getUnitById(unit->instanceId) == unit)
        state_->removeUnit(unit);
}

// like any other unit, and the game-over test that follows ends the match.
void TurnManager::deckOut(PlayerState& player) {
    log(player.name + " takes 1 damage (deck out)");
    const UnitRef champion = player.champion;
    // Damage is dealt only to a living champion that still stands on the board. At 1 HP it drops
    // to 0 and is defeated; at 5 HP it goes to 4 and the turn continues.
    if (champion && champion->currentHp > 0 && state_->getUnitById(champion->instanceId) == champion) {
        champion->currentHp = std::max<std::int64_t>(0, champion->currentHp - 1);
        if (champion->currentHp < 1)
            defeat(champion);
    }
    checkGameOver();
}

QCoro::Task<void> TurnManager::processStandbyPhase() {
    setPhase(GamePhase::standbyPhase);
    const bool nonLocal = askNonLocal();
    if (nonLocal)
        co_await pause(400);
    if (auto step = hooks_->phaseAnnouncement(GamePhase::standbyPhase))
        co_await awaitStep(std::move(*step));
    log("=== Standby Phase ===");
    resetTurnFlags(state_->currentPlayer);

    // With nothing optional to use, the phase ends here and nobody is made to press on. Otherwise
    // a person's seat waits until endStandbyPhase completes the slot, and any other seat gets a
    // short pause.
    if (!checkForOptionalPhaseEffects())
        co_return;
    if (nonLocal) {
        co_await pause(600);
    } else {
        phaseEndCompleter_ = std::make_unique<Completer<void>>();
        co_await guarded(phaseEndCompleter_->future());
    }
}

void TurnManager::resetTurnFlags(Player player) {
    for (const UnitRef& unit : state_->getPlayerUnits(player)) {
        unit->hasMoved = false;
        unit->hasAttacked = false;
        unit->isTapped = false;
        unit->extraAttacks = 0;
    }
}

// Looks for a reason to stop in the standby phase: a unit effect at turn start that is worded as a
// choice, or a quick spell in hand. A trigger "upkeep" described as "You may draw a card" counts,
// because the description is lowered before the search; the same trigger without "may" does not.
bool TurnManager::checkForOptionalPhaseEffects() const {
    if (!state_)
        return false;
    for (const UnitRef& unit : state_->getPlayerUnits(state_->currentPlayer)) {
        for (const CardEffect& effect : unit->card->effects) {
            const std::string trigger = lowerCase(effect.trigger);
            const bool atTurnStart = containsText(trigger, "standby") || containsText(trigger, "upkeep") ||
                                     containsText(trigger, "each_turn_start");
            if (atTurnStart && (containsText(trigger, "may") || containsText(lowerCase(effect.description), "you may")))
                return true;
        }
    }
    for (const auto& card : state_->getCurrentPlayerState().hand) {
        if (card->type != "spell")
            continue;
        for (const CardEffect& effect : card->effects)
            if (containsText(effect.trigger, "quick"))
                return true;
    }
    return false;
}

// The two kinds of seat differ in who ends the phase: elsewhere the hook's step does, here
// endMainPhase does. Both let running play effects finish before the hand is counted, then meet
// again for the closing response window.
QCoro::Task<void> TurnManager::processMainPhase() {
    setPhase(GamePhase::mainPhase);
    const bool nonLocal = askNonLocal();
    diagnose("_processMainPhase: currentPlayer=" + displayForm(state_->currentPlayer) + ", isAI=" + flagText(nonLocal));
    if (nonLocal)
        co_await pause(400);
    if (auto step = hooks_->phaseAnnouncement(GamePhase::mainPhase))
        co_await awaitStep(std::move(*step));
    log("=== Main Phase ===");
    co_await openPhaseResponseWindow(PhaseResponsePoint::mainPhaseStart);

    if (nonLocal) {
        diagnose("Calling onAIMainPhase...");
        if (auto step = hooks_->mainPhaseElsewhere()) {
            co_await awaitStep(std::move(*step));
            diagnose("onAIMainPhase completed");
        } else {
            co_await pause(600);
        }
        // The hand limit counts the cards the phase's spells drew or took, once their effects have ended. A phase
        // that ended because an act in it decided the match discards nothing: the copy where that act was made
        // stops there too.
        co_await settlePlayEffects();
        if (isOver())
            co_return;
        PlayerState& player = state_->getCurrentPlayerState();
        if (player.hand.size() > kHandLimit) {
            co_await pause(600);
            // The hand keeps its first six cards: the last ones go, last card first.
            while (player.hand.size() > kHandLimit) {
                // With a limit of six, a hand of eight loses its eighth card and then its seventh.
                // The copy keeps the card alive between leaving the hand and entering the scrap
                // pile, and for the log line.
                auto card = player.hand.back();
                player.hand.pop_back();
                player.scrapPile.push_back(card);
                log(player.name + " discards " + card->name);
            }
        }
    } else {
        // Each round waits for one endMainPhase. The phase ends when the hand fits, when no
        // discard step is offered or when the discard was made; if the person goes back, the next
        // round parks on a fresh completer, since a completed one cannot be waited on again.
        while (state_->phase != GamePhase::gameOver) {
            isWaitingForPlayerAction_ = true;
            actionCompleter_ = std::make_unique<Completer<void>>();
            co_await guarded(actionCompleter_->future());
            // Cleared as soon as the wait ends, so a further endMainPhase during the settling or
            // the discard only writes a warning and does not end a later wait.
            isWaitingForPlayerAction_ = false;
            co_await settlePlayEffects();

            PlayerState& player = state_->getCurrentPlayerState();
            const std::size_t held = player.hand.size();
            if (held <= kHandLimit)
                break;
            log(player.name + " must discard to hand limit (" + std::to_string(held) + "/" +
                std::to_string(kHandLimit) + ")");
            auto discard = hooks_->handLimitDiscard(player);
            if (!discard)
                break;
            handLimitDiscardOpen_ = true;
            const bool discarded = co_await awaitStep(std::move(*discard));
            handLimitDiscardOpen_ = false;
            if (discarded)
                break;
            log(player.name + " returned to main phase");
        }
    }
    if (isOver())
        co_return;

    // A spell played in the phase may still be carrying out its effects: they end inside the phase.
    co_await settlePlayEffects();
    if (isOver())
        co_return;
    diagnose("About to open mainPhaseEnd response window...");
    co_await openPhaseResponseWindow(PhaseResponsePoint::mainPhaseEnd);
    diagnose("mainPhaseEnd response window completed");
}

namespace {

// Counts one running effect for as long as it lasts. It is a free function holding only the shared
// counter, so the counting needs no manager: an effect that outlasts a reset counts down on the
// counter it started with.
template <typename Running>
QCoro::Task<void> countedPlayEffects(QCoro::Task<void> effects, std::shared_ptr<Running> running) {
    ++running->count;
    std::exception_ptr error;
    try {
        co_await std::move(effects);
    } catch (...) {
        // A failed effect must still be counted off, or settlePlayEffects would wait for it
        // forever. The exception goes on to the caller once the count is right.
        error = std::current_exception();
    }
    if (--running->count == 0 && running->allEnded) {
        // Moved out of the counter before it completes, so a later wait finds the slot empty and
        // makes a new completer instead of reusing a finished one.
        const std::shared_ptr<Completer<void>> ended = std::move(running->allEnded);
        ended->complete();
    }
    if (error)
        std::rethrow_exception(error);
}

}  // namespace

// The counter is passed by value as a shared pointer, which ties the effect to the counter in use
// now. The count rises as soon as this is called, because a QCoro task starts running at once.
QCoro::Task<void> TurnManager::runPlayEffects(QCoro::Task<void> effects) {
    return countedPlayEffects(std::move(effects), playEffects_);
}

QCoro::Task<void> TurnManager::settlePlayEffects() {
    // Tested again after each wait, because another effect may have started before the waiter
    // resumed. Several waiters share one completer.
    while (playEffects_->count > 0) {
        if (!playEffects_->allEnded)
            playEffects_->allEnded = std::make_shared<Completer<void>>();
        // The local reference keeps the completer alive during the wait, as countedPlayEffects
        // takes the counter's own reference away when it finishes.
        const std::shared_ptr<Completer<void>> ended = playEffects_->allEnded;
        co_await guarded(ended->future());
    }
}

QCoro::Task<void> TurnManager::processEndPhase() {
    setPhase(GamePhase::endPhase);
    if (askNonLocal())
        co_await pause(400);
    if (auto step = hooks_->phaseAnnouncement(GamePhase::endPhase))
        co_await awaitStep(std::move(*step));
    log("=== End Phase ===");
    // Read once before the hook's step, so the effects, the flags and the ticks all apply to the
    // seat whose turn is ending.
    const Player player = state_->currentPlayer;
    if (auto step = hooks_->endPhaseEffects(player))
        co_await awaitStep(std::move(*step));
    // The seat's units may act again in the shared battle phase.
    resetTurnFlags(player);
    tickPlayerUnitBuffsDebuffsTurn(player);
}

// ---- Phase response windows ----

QCoro::Task<void> TurnManager::openPhaseResponseWindow(PhaseResponsePoint point) {
    // Opening and waiting are two steps: automatic passes may already have closed the window by
    // the time the first returns, and then the second returns at once.
    co_await awaitStep(responseManager_.openPhaseResponseWindow(point));
    co_await waitForResponseWindow();
}

QCoro::Task<void> TurnManager::waitForResponseWindow() {
    // A window that the automatic passes have opened and closed already costs no wait.
    if (!responseManager_.hasActiveWindow())
        co_return;
    responseWindowCompleter_ = std::make_unique<Completer<void>>();
    co_await guarded(responseWindowCompleter_->future());
}

void TurnManager::handleResponseWindowOpened() {
    // After the step that opened the window has gone on to its own wait, in order with the loop's other
    // work for a later turn.
    LaterQueue::post([this, alive = std::weak_ptr<bool>(alive_), generation = generation_] {
        // By the time this runs the manager may be destroyed or reset, so both are tested before a
        // member function is called. Life comes first, since generation_ is itself a member.
        if (!alive.expired() && generation == generation_)
            autoPassResponseWindowIfNeeded();
    });
}

// Passes for one priority holder after another until the window closes or a person with a playable
// effect holds priority. The window is fetched anew each round, because a pass can hand over
// priority or close it.
void TurnManager::autoPassResponseWindowIfNeeded() {
    while (responseManager_.hasActiveWindow()) {
        const ResponseWindow& window = *responseManager_.chainManager().activeWindow();
        const Player holder = window.priorityPlayer;
        // The window keeps a separate list for each side, so the holder's list is chosen by
        // whether the holder is the turn player.
        const auto& pool = holder == window.turnPlayer ? window.turnPlayerEffects : window.opponentEffects;
        const bool computer = askPlayerAI(holder);
        const bool answers = !computer && hooks_->personAnswersResponses(holder);
        if (answers && !pool.empty())
            return;  // a person with something to play answers for itself
        diagnose("Auto-passing for " + std::string(enumName(holder)) + " (" +
                 (computer  ? "AI player"
                  : answers ? "no available effects"
                            : "no response windows in a network match") +
                 ")");
        responseManager_.passPriority();
    }
}

// The person's own pass. Priority may then lie with a seat that does not answer here, so the
// automatic passes follow at once.
void TurnManager::passResponsePriority() {
    if (!responseManager_.hasActiveWindow())
        return;
    responseManager_.passPriority();
    autoPassResponseWindowIfNeeded();
}

// Asks who may answer before asking whether the effect is legal, so a seat not played here gets
// that reason and not one about the effect. It changes nothing.
std::optional<std::string> TurnManager::checkResponseEffect(Player seat, const ActivatableEffect& effect,
                                                            const UnitRef& targetUnit) const {
    if (askPlayerAI(seat))
        return "Not played here";
    if (!hooks_->personAnswersResponses(seat))
        return "No responses in a network match";
    return responseManager_.checkActivation(seat, effect, targetUnit);
}

std::optional<std::string> TurnManager::activateResponseEffect(Player seat, const ActivatableEffect& effect,
                                                               UnitRef targetUnit) {
    if (auto error = checkResponseEffect(seat, effect, targetUnit))
        return error;
    // The activation can still refuse after the check has passed, so its error is handed on as
    // well. The target is moved only here, after the check has used it.
    if (auto error = responseManager_.activateEffect(seat, effect, std::move(targetUnit)))
        return error;
    autoPassResponseWindowIfNeeded();
    return std::nullopt;
}

void TurnManager::handleResponseWindowClosed() {
    // A window can close before anything waits on it, leaving no completer or one already
    // completed; both are skipped, since a completer is to be completed once.
    if (responseWindowCompleter_ && !responseWindowCompleter_->isCompleted())
        responseWindowCompleter_->complete();
}

// This and the next three methods are what the response manager, built with a pointer to this
// object, reports back through.
void TurnManager::responseWindowOpened(const ResponseWindow& /*window*/) {
    handleResponseWindowOpened();
}

void TurnManager::responseWindowClosed() {
    handleResponseWindowClosed();
}

void TurnManager::responseLog(const std::string& line) {
    log(line);
}

bool TurnManager::defeatUnit(const UnitRef& unit, const UnitRef& killer) {
    return hooks_->defeatUnit(unit, killer);
}

// ---- Operations from outside the loop ----

void TurnManager::endMainPhase() {
    // Both conditions guard against a stray call, such as a second press: the waiting flag says
    // the loop is parked in the main phase, and the completer must still be open.
    if (isWaitingForPlayerAction_ && hasActionCompleter()) {
        diagnose("endMainPhase: completing action completer (currentPlayer=" + displayForm(state_->currentPlayer) +
                 ")");
        actionCompleter_->complete();
        return;
    }
    if (isProcessingTurn_ && state_)
        diagnose(std::string("WARNING: endMainPhase called but not waiting for player action! isProcessingTurn=") +
                 flagText(isProcessingTurn_) + ", isWaitingForPlayerAction=" + flagText(isWaitingForPlayerAction_) +
                 ", phase=" + displayForm(state_->phase) + ", currentPlayer=" + displayForm(state_->currentPlayer));
}

void TurnManager::endStandbyPhase() {
    if (phaseEndCompleter_ && !phaseEndCompleter_->isCompleted())
        phaseEndCompleter_->complete();
}

// Ends every wait of the old loop and returns the manager to its starting condition. The state
// pointer and the hooks stay, and no new loop is started: the caller runs processTurn again, which
// the cleared isProcessingTurn_ permits.
void TurnManager::reset() {
    for (auto* completer : {&responseWindowCompleter_, &actionCompleter_, &phaseEndCompleter_, &battleActionCompleter_})
        if (*completer && !(*completer)->isCompleted())
            (*completer)->fail(std::make_exception_ptr(StateError("Game reset")));
    // A new generation: the old loop's pauses and awaited slots end too, and whatever the old loop does
    // while it unwinds no longer counts.
    ++generation_;
    guard_ = std::make_unique<TaskGuard>();
    // Effects still running keep the old counter, so they cannot hold up the settling waits of the
    // next loop.
    playEffects_ = std::make_shared<RunningPlayEffects>();

    isProcessingTurn_ = false;
    isWaitingForPlayerAction_ = false;
    isWaitingForBattleAction_ = false;
    handLimitDiscardOpen_ = false;
    battleTurnOpen_ = false;
    battleAnswerKept_ = false;
    responseWindowCompleter_.reset();
    actionCompleter_.reset();
    phaseEndCompleter_.reset();
    battleActionCompleter_.reset();
    currentBattleUnit_.reset();
    battleOrder_.clear();
    currentBattleIndex_ = 0;
    lastAnnouncedSun_.reset();
    responseManager_.reset();
}

// ---- Game over ----

void TurnManager::checkGameOver() {
    if (!state_ || !isGameOver(*state_))
        return;
    setPhase(GamePhase::gameOver);
    log(getGameOverReason(*state_).value_or("Game Over"));
}

// True only for the call that actually ends the match. The phase test keeps a finished match from
// being logged and reported again.
bool TurnManager::endIfDecided() {
    if (!state_ || state_->phase == GamePhase::gameOver || !isGameOver(*state_))
        return false;
    checkGameOver();
    return true;
}

// After every step: a match decided during it ends here, also a draw, which nobody else reports.
bool TurnManager::isOver() {
    endIfDecided();
    return !state_ || state_->phase == GamePhase::gameOver;
}

// ---- Helpers ----

QCoro::Task<void> TurnManager::pause(std::int64_t ms) {
    // The match's own clock is used while there is a state, so pauses follow that match's time;
    // otherwise the shared clock serves.
    Clock& clock = state_ ? state_->context->clock : Clock::instance();
    co_await guarded(clock.delay(ms));
}

void TurnManager::setPhase(GamePhase phase) {
    // The phase is stored before the hook is called, so a listener that reads the state finds the
    // new phase.
    state_->phase = phase;
    hooks_->phaseChanged(phase);
}

void TurnManager::log(const std::string& line) const {
    hooks_->loopLog(line);
}

void TurnManager::diagnose(const std::string& line) const {
    if (state_)
        state_->context->diagnose("TurnManager", line);
}

}  // namespace quorvane
