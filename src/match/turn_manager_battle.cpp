/*
 * Runs the battle phase both seats share: a fixed acting order, one turn per unit, then the ticks
 * that wear down shields, buffs and debuffs. The order is stored in battleOrder_, and
 * runBattleUnits walks it for both the full match and a prepared scenario, which must call
 * initializeBattlePhase before processBattlePhaseOnly. A person's answer comes from outside
 * through completeBattleAction, which wakes the parked loop or is kept until the loop would wait.
 * A reset during a guarded wait surfaces as an exception, so the code after that wait does not
 * run. Deaths found during a tick are collected first and leave the board after the pass.
 */
#include "match/executor_support.h"
#include "match/turn_manager.h"

#include <algorithm>

#include "foundation/enum_names.h"
#include "rules/win_condition.h"

namespace quorvane {

namespace {

using executor_support::joined;

}  // namespace

// ---- The battle order ----

bool TurnManager::isBattleEligible(const UnitOnBoard& unit) {
    // The card's skip flag wins over everything below, even "auto_nova". A card without stats
    // cannot skip.
    if (unit.card->stats && unit.card->stats->skipBattlePhaseTurn)
        return false;
    // Only buildings have to qualify: one that cannot attack still acts if it has "auto_nova".
    // Other units stay in the order even when they cannot attack.
    return unit.category != UnitCategory::building || unit.canDeclareAttacks() || unit.hasStatus("auto_nova");
}

// Example: player 1 has A (speed 3, ATK 5), player 2 has B (speed 5, ATK 1) and C, equal to A in
// speed, ATK and card name. The result is B, A, C: speed puts B first, and the full tie leaves A
// ahead because player 1's units were collected first.
std::vector<UnitRef> TurnManager::buildSharedBattleOrder(const GameState& state) {
    std::vector<UnitRef> order;
    for (Player seat : {Player::player1, Player::player2})
        for (const UnitRef& unit : state.allUnits())
            if (unit->owner == seat && unit->currentHp > 0 && isBattleEligible(*unit))
                order.push_back(unit);
    // The units' own values, without any bonus layer; full ties keep the collected order, so that both
    // peers of a network match agree.
    std::stable_sort(order.begin(), order.end(), [](const UnitRef& a, const UnitRef& b) {
        // Equal values must fall through to the next key and finally yield false; a comparison
        // such as >= would break the strict ordering std::stable_sort requires.
        if (a->speed != b->speed)
            return a->speed > b->speed;
        if (a->atk != b->atk)
            return a->atk > b->atk;
        return a->card->name < b->card->name;
    });
    return order;
}

std::string TurnManager::battleOrderLabels(const std::vector<UnitRef>& order) {
    std::vector<std::string> labels;
    labels.reserve(order.size());
    // Gives, for example, "Wolf(P1,4), Golem(P2,2)", where the number is the unit's speed.
    for (const UnitRef& unit : order)
        labels.push_back(unit->card->name + "(" + (unit->owner == Player::player1 ? "P1" : "P2") + "," +
                         std::to_string(unit->speed) + ")");
    return joined(labels, ", ");
}

// ---- Pre-combat, battle and post-combat ----

QCoro::Task<void> TurnManager::processPreCombatPhase() {
    setPhase(GamePhase::preCombatPhase);
    if (auto step = hooks_->phaseAnnouncement(GamePhase::preCombatPhase))
        co_await awaitStep(std::move(*step));
    log("=== PRE-COMBAT PHASE ===");
    co_await pause(300);
}

QCoro::Task<void> TurnManager::processSharedBattlePhase() {
    // Taken before the first wait, so that runBattleUnits can tell whether the loop it serves is
    // still the current one.
    const Generation generation = generation_;
    setPhase(GamePhase::battlePhase);
    hooks_->recalculateAuras();
    state_->player1.exitAllSocketCooldowns();
    state_->player2.exitAllSocketCooldowns();
    log("Socket triggers now active");
    if (auto step = hooks_->phaseAnnouncement(GamePhase::battlePhase))
        co_await awaitStep(std::move(*step));
    log("=== BATTLE PHASE (All Units) ===");

    // Built after the announcement has ended and not sorted again: a speed change during the phase
    // does not move a unit.
    battleOrder_ = buildSharedBattleOrder(*state_);
    currentBattleIndex_ = 0;
    // With nobody to act the phase ends here, without the closing pause or the battlePhaseEnd
    // step.
    if (battleOrder_.empty()) {
        log("No units to act");
        co_return;
    }
    log("Battle order: " + battleOrderLabels(battleOrder_));
    // False means the loop is no longer current, and closing would then clear fields that may
    // belong to its successor.
    if (co_await runBattleUnits(generation, false))
        co_await closeBattlePhase();
}

// The position lives in currentBattleIndex_, so the facade can read it during a wait and the next
// index is derived from it. Dead and ineligible units are passed over with continue, which skips
// the settling, buff expiry and win check at the end of a turn.
QCoro::Task<bool> TurnManager::runBattleUnits(Generation generation, bool scenario) {
    for (int index = 0; index < static_cast<int>(battleOrder_.size()); index = currentBattleIndex_ + 1) {
        currentBattleIndex_ = index;
        if (!state_ || !isCurrent(generation))
            co_return false;
        // A copy, not a reference into battleOrder_: the vector may be cleared or rebuilt while
        // this coroutine is suspended.
        const UnitRef unit = battleOrder_[static_cast<std::size_t>(index)];
        currentBattleUnit_ = unit;
        const std::string& name = unit->card->name;
        // Units killed earlier in the phase are still in the order, since nothing prunes it.
        if (unit->currentHp <= 0) {
            log(name + " is dead, skipping");
            continue;
        }
        // A unit that has left the board (back to its owner's hand) takes no turn.
        if (!isBattleEligible(*unit) || state_->getUnitById(unit->instanceId) != unit)
            continue;

        const Player owner = unit->owner;
        log("--- " + name + " [" + state_->getPlayerState(owner).name + "] (Speed: " + std::to_string(unit->speed) +
            ") ---");
        state_->currentPlayer = owner;

        // This turn opens no answer window, so completeBattleAction has nothing to end. If the
        // hooks decline to play such turns, the unit takes an ordinary one below.
        if (unit->hasStatus("auto_nova") && hooks_->playsAutoNovaTurns()) {
            log(name + " erupts with flame!");
            co_await awaitStep(hooks_->autoNovaAction(unit));
        } else {
            // From here a person may already answer for the unit (its turn-start effects may still run):
            // an answer given before the wait opens is kept for it.
            battleTurnOpen_ = true;
            // An answer kept for an earlier unit must not end this one's turn.
            battleAnswerKept_ = false;
            hooks_->battleUnitTurn(unit);
            if (auto step = hooks_->battleUnitTurnStart(unit))
                co_await awaitStep(std::move(*step));
            // The seat rule is only the fallback. If the hooks say false for player 2, that seat
            // is waited for as a person; if they say nothing, it counts as the computer.
            bool computer = owner == Player::player2;
            if (const std::optional<bool> said = hooks_->isPlayerAI(owner)) {
                computer = *said;
                if (!scenario)
                    diagnose("Battle: " + name + " owner=" + displayForm(owner) +
                             ", isPlayerAI=" + (computer ? "true" : "false"));
            } else if (!scenario) {
                diagnose("WARNING: isPlayerAI callback not set! Falling back to P2=AI assumption");
            }

            if (computer) {
                if (auto step = hooks_->battleUnitElsewhere(unit))
                    co_await awaitStep(std::move(*step));
                else
                    co_await pause(600);
            } else if (!scenario && unit->isBerserked() && hooks_->playsBerserkTurns()) {
                // Reached only in a full match; a scenario lets a person act for a berserked unit
                // as for any other.
                log(name + " is " + (unit->hasStatus("feral") ? "FERAL" : "BERSERKED") + "!");
                co_await awaitStep(hooks_->berserkAction(unit));
            } else if (!battleAnswerKept_) {
                diagnose("Battle: Waiting for human to act with " + name);
                isWaitingForBattleAction_ = true;
                hooks_->waitingForBattleAction();
                battleActionCompleter_ = std::make_unique<Completer<void>>();
                // Parks until completeBattleAction completes the future. On reset this throws, and
                // the flag changes below are left undone by this loop.
                co_await guarded(battleActionCompleter_->future());
                isWaitingForBattleAction_ = false;
            }
            // Closes the window before the end-of-turn steps, so a late or repeated answer is
            // dropped and cannot carry over to the next unit.
            battleTurnOpen_ = false;
            battleAnswerKept_ = false;
        }

        if (auto step = hooks_->presentationSettled())
            co_await awaitStep(std::move(*step));
        // The member is tested again because it can change during the waits above. A unit that
        // died in its own turn expires nothing.
        if (currentBattleUnit_ && currentBattleUnit_->currentHp > 0) {
            const std::vector<std::string> expired = currentBattleUnit_->expireEndOfTurnBuffs();
            if (!expired.empty())
                log(currentBattleUnit_->card->name + ": buffs expired: " + joined(expired, ", "));
        }
        co_await pause(200);
        // A decided match stops the remaining units but still returns true, so the caller closes
        // the phase normally.
        if (state_->phase == GamePhase::gameOver || isGameOver(*state_)) {
            checkGameOver();
            break;
        }
    }
    co_return true;
}

QCoro::Task<void> TurnManager::closeBattlePhase() {
    if (auto step = hooks_->presentationSettled())
        co_await awaitStep(std::move(*step));
    co_await pause(500);
    if (auto step = hooks_->battlePhaseEnd())
        co_await awaitStep(std::move(*step));
    // Cleared only after the waits above, so the hooks can still read the last unit and the order
    // while the phase ends.
    currentBattleUnit_.reset();
    battleOrder_.clear();
    currentBattleIndex_ = 0;
    log("Battle Phase complete");
}

QCoro::Task<void> TurnManager::processPostCombatPhase() {
    setPhase(GamePhase::postCombatPhase);
    if (auto step = hooks_->phaseAnnouncement(GamePhase::postCombatPhase))
        co_await awaitStep(std::move(*step));
    log("=== POST-COMBAT PHASE ===");
    // Shields tick first, so a unit that crumbles in the buff tick has already had its shield
    // tick.
    tickAllUnitShields();
    tickAllUnitBuffsDebuffsBattlePhase();
    co_await pause(300);
}

// ---- A person's battle action ----

void TurnManager::completeBattleAction() {
    // The isCompleted test makes a second answer harmless, as a completer is one-shot. With no
    // wait open, the answer is kept only while a unit's turn is open; otherwise it is ignored.
    if (isWaitingForBattleAction_ && battleActionCompleter_ && !battleActionCompleter_->isCompleted())
        battleActionCompleter_->complete();
    else if (battleTurnOpen_ && !isWaitingForBattleAction_)
        battleAnswerKept_ = true;
}

void TurnManager::skipBattleAction() {
    if (currentBattleUnit_)
        log(currentBattleUnit_->card->name + " waits");
    completeBattleAction();
}

// ---- The battle loop of a prepared scenario ----

void TurnManager::initializeBattlePhase() {
    if (!state_)
        return;
    battleOrder_ = buildSharedBattleOrder(*state_);
    currentBattleIndex_ = 0;
    log("Battle Phase initialized with " + std::to_string(battleOrder_.size()) + " units");
    log("Battle order: " + battleOrderLabels(battleOrder_));
}

QCoro::Task<void> TurnManager::processBattlePhaseOnly() {
    if (!state_)
        co_return;
    if (battleOrder_.empty()) {
        log("No units to act in battle phase");
        co_return;
    }
    // A second loop would share the index, current unit and completers with the running one.
    if (isProcessingTurn_)
        co_return;
    isProcessingTurn_ = true;
    // These three locals are what the code after the waits may rely on: by then the state may have
    // been replaced, a new loop started or the manager destroyed.
    const Generation generation = generation_;
    const std::weak_ptr<bool> alive = alive_;
    const std::shared_ptr<MatchContext> context = state_->context;

    std::exception_ptr error;
    try {
        state_->player1.exitAllSocketCooldowns();
        state_->player2.exitAllSocketCooldowns();
        log("Socket triggers now active");
        if (auto step = hooks_->phaseAnnouncement(GamePhase::battlePhase))
            co_await awaitStep(std::move(*step));
        log("=== BATTLE PHASE (Scenario Mode) ===");
        if (co_await runBattleUnits(generation, true))
            co_await closeBattlePhase();
    } catch (...) {
        error = std::current_exception();
    }
    // Must come before any member is read, including generation_ on the next line.
    if (alive.expired())
        co_return;
    // After a reset a newer loop may own the flag, and clearing it would make that loop look
    // finished.
    if (generation == generation_)
        isProcessingTurn_ = false;
    if (error)
        endInterrupted(error, *context, "Battle phase processing interrupted: ");
}

// ---- Ticks ----

void TurnManager::tickAllUnitShields() {
    // Iterates over a copy, so a change to the board during the pass cannot invalidate the loop.
    const std::vector<UnitRef> units(state_->allUnits().begin(), state_->allUnits().end());
    for (const UnitRef& unit : units) {
        if (unit->currentHp <= 0 || unit->shields.empty())
            continue;
        const std::string& name = unit->card->name;
        for (const std::string& id : unit->tickShieldsBattlePhase())
            log(name + ": Shield expired (" + id + ")");
        // Runs after the tick, so it reports the decaying shields that are left with their new
        // values.
        for (const ShieldInstance& shield : unit->shields)
            if (shield.type == ShieldType::decaying)
                log(name + ": " + shield.displayName.value_or("Shield") + " decayed to " +
                    std::to_string(shield.currentValue));
    }
}

void TurnManager::tickAllUnitBuffsDebuffsBattlePhase() {
    const std::vector<UnitRef> units(state_->allUnits().begin(), state_->allUnits().end());
    std::vector<UnitRef> crumbling;
    bool handled = false;
    for (const UnitRef& unit : units) {
        if (unit->currentHp <= 0 || (unit->buffs.empty() && unit->debuffs.empty()))
            continue;
        handled = true;
        // Tested before the tick: a battle-phase buff in its last phase that destroys its carrier.
        const bool destroys = std::any_of(unit->buffs.begin(), unit->buffs.end(), [](const BuffDebuffInstance& buff) {
            // With remainingDuration 1 the carrier is listed and removed after the whole pass;
            // with 2 it survives this phase.
            return buff.durationMode == DurationMode::battleBased && buff.remainingDuration == 1 &&
                   buff.onExpireEffect == "destroy_unit";
        });
        if (destroys)
            crumbling.push_back(unit);
        // The tick sits in the initializer so that it runs exactly once per unit; in the loop
        // condition it would tick again on each round.
        for (std::size_t i = 0, n = unit->tickBuffsDebuffsBattlePhase().size(); i < n; ++i)
            log(unit->card->name + ": Effect expired");
    }
    for (const UnitRef& unit : crumbling) {
        if (unit->currentHp <= 0)
            continue;
        log(unit->card->name + " crumbles away!");
        state_->log.push_back(unit->card->name + " self-destructed!");
        state_->removeUnit(unit);
    }
    // One notification covers the whole pass, and none is sent if no living unit carried a buff or
    // debuff.
    if (handled)
        hooks_->unitEffectsChanged();
}

void TurnManager::tickPlayerUnitBuffsDebuffsTurn(Player player) {
    bool handled = false;
    for (const UnitRef& unit : state_->getPlayerUnits(player)) {
        if (unit->currentHp <= 0 || (unit->buffs.empty() && unit->debuffs.empty()))
            continue;
        handled = true;
        for (std::size_t i = 0, n = unit->tickBuffsDebuffsTurn().size(); i < n; ++i)
            log(unit->card->name + ": Effect expired");
    }
    if (handled)
        hooks_->unitEffectsChanged();
}

// Example: a unit with 5 HP and entries of 3 and 4 goes to 2, then to 0 rather than -2, and enters
// the killed list once, however many entries follow.
void TurnManager::processDotDamage(Player player) {
    std::vector<UnitRef> killed;
    // The lines reach the listeners only after the fallen have left the board.
    std::vector<std::string> lines;
    for (const UnitRef& unit : state_->getPlayerUnits(player)) {
        if (unit->currentHp <= 0 || unit->debuffs.empty())
            continue;
        for (const DamageOverTimeEntry& entry : unit->calculateDoT()) {
            if (entry.damage <= 0)
                continue;
            // Neither DEF nor shields stand in the way.
            if (!unit->hasAnyAbility("damage_immune"))
                unit->currentHp = std::max<std::int64_t>(0, unit->currentHp - entry.damage);
            lines.push_back(unit->card->name + " takes " + std::to_string(entry.damage) + " " +
                            entry.manifest.value_or("DOT") + " damage");
            if (unit->currentHp < 1 && std::find(killed.begin(), killed.end(), unit) == killed.end())
                killed.push_back(unit);
        }
    }
    // Defeats wait until the pass is over, so the board does not change under the loop. The
    // references in killed keep the names readable for the lines below.
    for (const UnitRef& unit : killed)
        defeat(unit);
    for (const std::string& line : lines)
        log(line);
    for (const UnitRef& unit : killed)
        log(unit->card->name + " was killed by damage over time!");
    // Checked once after all the fallen have left, so simultaneous deaths are judged together.
    if (!killed.empty())
        checkGameOver();
}

}  // namespace quorvane
