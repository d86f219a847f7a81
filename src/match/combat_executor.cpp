/*
 * Carries an attack from its checks through the hit, lifesteal, counter and thorns to the deaths
 * and the killer's rewards, changing the match and reporting each step. `attackAnimated` is a
 * coroutine that waits for the chain's answers and for animations, while `attack` runs the steps
 * without waiting and drops the answer to the declared attack. Both end in a pass over the pair,
 * defender first: `beginDeath`, then `finishDeath` unless the unit went back to the hand, then the
 * rewards. Units felled while another death runs gather in `queuedDeaths_`, drained after the
 * pass. `dying_`, `deathsRunning_` and `handlingQueue_` keep deaths from repeating or nesting.
 */
#include "match/combat_executor.h"

#include <algorithm>
#include <utility>

#include "chain/chain_controller.h"
#include "foundation/clock.h"
#include "match/executor_support.h"
#include "match/item_system_executor.h"
#include "match/match_hooks.h"
#include "match/turn_manager.h"
#include "model/card_model.h"
#include "model/match_requests.h"
#include "model/seat_sight.h"
#include "rules/attack_resolution.h"
#include "rules/combat_system.h"
#include "rules/combat_trigger_system.h"
#include "rules/on_death_system.h"
#include "rules/on_kill_system.h"

namespace quorvane {

using executor_support::asInt;
using executor_support::kArrow;

namespace {

// Delays only the report of a level-up; the killer's EXP and level have already changed when the
// timer starts.
constexpr std::int64_t kCombatRewardDelayMs = 400;
// Delays only the report of the gold; the owner's purse is filled at the moment of the kill.
constexpr std::int64_t kCombatGoldNumberDelayMs = 600;

// A chain's answer to the hit cancels it, or cuts it.
void answerHit(AttackOutcome& outcome, const DamageAnswer& answer) {
    // Prevention wins over a reduction, and it leaves `damage` as it was, so code that reads the
    // outcome has to look at `prevented` too. Nothing here clears the flag: once one answer has
    // prevented the hit, a later one cannot restore it. An answer with neither changes nothing.
    if (answer.prevented)
        outcome.prevented = true;
    else if (answer.reduction > 0)
        outcome.damage = answer.apply(asInt(outcome.damage));
}

}  // namespace

// The references and a given `hooks` must outlive the executor. With null hooks the shared
// unanswered hooks take their place, so the methods call `hooks_` without testing it.
CombatExecutor::CombatExecutor(GameState& gameState, TurnManager& turnManager, ChainController& chainController,
                               MatchHooks& presentation, OnKillSystem& onKillSystem, OnDeathSystem& onDeathSystem,
                               ItemSystemExecutor& itemSystemExecutor, LogCallback logCallback, ExecutorHooks* hooks)
    : gameState(gameState),
      turnManager(turnManager),
      chainController(chainController),
      presentation(presentation),
      onKillSystem(onKillSystem),
      onDeathSystem(onDeathSystem),
      itemSystemExecutor(itemSystemExecutor),
      logCallback(std::move(logCallback)),
      hooks_(hooks ? *hooks : unansweredExecutorHooks()) {}

// ---- Checks ----

std::optional<std::string> CombatExecutor::checkAttack(const UnitRef& attacker, const UnitRef& defender) const {
    // The checks run from the units' sides to the phase and then to the board, and the first that
    // fails gives the text. A null attacker is answered like another seat's unit.
    if (!attacker || attacker->owner != gameState.currentPlayer)
        return "Not your unit";
    // `treatsAsFoe` decides who is an enemy, not a comparison of owners, so keep that rule in the
    // one function.
    if (!defender || !treatsAsFoe(*attacker, *defender))
        return "Cannot attack your own units";
    if (gameState.phase != GamePhase::battlePhase)
        return "Can only attack during Battle Phase";
    // Being on the board is not enough: the attacker must be the very unit the turn manager holds
    // as the current one in the battle order.
    if (!executor_support::isOnBoard(gameState, attacker) || attacker != turnManager.currentBattleUnit())
        return "Not this unit's turn in battle phase";
    // A peer may name a unit that has already left the board.
    if (!executor_support::isOnBoard(gameState, defender))
        return "Target is not on the board";
    return std::nullopt;
}

QCoro::Task<DamageAnswer> CombatExecutor::askAttackDeclared(const UnitRef& attacker, const UnitRef& defender) {
    // The hook gives back an optional step. An empty one means that no chain answers, and the
    // default answer then lets the attack go on without any wait.
    ExecutorHooks::Step<DamageAnswer> answer = hooks_.attackDeclaredChain(attacker, defender);
    if (!answer)
        co_return DamageAnswer{};
    // Waits on outside work go through `guard_`, the same guard whose token the timer callbacks
    // test before they touch this executor.
    co_return co_await guard_(std::move(*answer));
}

QCoro::Task<DamageAnswer> CombatExecutor::askChampionDamage(const UnitRef& champion, std::int64_t damage,
                                                            const UnitRef& source) {
    // The hook takes an `int`, so the 64-bit damage is narrowed by `asInt` before the question is
    // asked.
    ExecutorHooks::Step<DamageAnswer> answer = hooks_.championDamageChain(champion, asInt(damage), source);
    if (!answer)
        co_return DamageAnswer{};
    co_return co_await guard_(std::move(*answer));
}

// ---- The attack: the rules' steps, with or without waits ----

// The steps of `AttackResolution` in their order, waiting between them for the chain's answers (to the
// declared attack, to a hit or a counter about to reach a champion), for the attack animation, whose
// impact lands the hit, and for the death animations.
QCoro::Task<std::optional<std::string>> CombatExecutor::attackAnimated(UnitRef attacker, UnitRef defender,
                                                                       std::optional<std::string> manifest) {
    // Both units and the manifest are taken by value, so the coroutine's frame holds its own
    // copies across the waits; reference parameters could dangle once the caller has moved on.
    if (auto error = checkAttack(attacker, defender))
        co_return error;
    const std::string defenderName = defender->card->name;

    // The task gets a name before it is awaited, for the reason given in
    // `handleDeathsAfterCombatAnimated`. The other waits in this method follow the same pattern.
    QCoro::Task<DamageAnswer> declaring = askAttackDeclared(attacker, defender);
    const DamageAnswer declared = co_await std::move(declaring);
    if (declared.prevented) {
        log("[Attack] Defender damage prevented by socket trigger (Holy Barrier)");
        matchLog(defenderName + " was protected by Holy Barrier!");
    }

    // Runs before the resolution is built, so that the resolution starts from the defender as a
    // push or a curse has left it. A prevented hit does not stop these effects: the answer is
    // about the damage alone.
    applyOnAttackEffects(attacker, defender);
    AttackResolution resolution(gameState, *attacker, *defender, manifest);
    // A reference, not a copy: the answers written into it below change what the resolution lands.
    AttackOutcome& outcome = resolution.outcome();
    answerHit(outcome, declared);
    if (!declared.prevented && declared.reduction > 0)
        log("[Attack] Damage to " + defenderName + " reduced by " + std::to_string(declared.reduction) +
            " by socket trigger");

    // A champion gets a second question, about the damage left after the first answer. If a hit of
    // 10 was cut to 7 by the answer to the declared attack, the chain is asked about 7, and a
    // further reduction works on that 7. A hit with no damage asks nothing.
    if (defender->category == UnitCategory::champion && outcome.damage > 0) {
        QCoro::Task<DamageAnswer> asking = askChampionDamage(defender, outcome.damage, attacker);
        const DamageAnswer answer = co_await std::move(asking);
        answerHit(outcome, answer);
        if (answer.prevented) {
            log("[Attack] Champion damage to defender prevented by socket trigger");
            matchLog(defenderName + "'s damage was prevented!");
        }
    }

    resolution.absorbHit();
    // The lambda refers to locals of this frame, which stay alive because the animation is awaited
    // below. The hit lands when the presentation calls it, so the defender's HP changes at the
    // impact and not when the animation starts.
    auto hit = [&] {
        resolution.landHit();
        showHit(outcome, *attacker, *defender);
    };
    QCoro::Task<void> animation = presentation.attackShown(attacker, outcome.kind, hit, defender);
    co_await guard_(std::move(animation));

    // Lifesteal comes after the animation, once the hit has landed, because it depends on what the
    // hit did.
    resolution.drainLife();
    showLifesteal(outcome, *attacker);

    // Asked only after the hit, so the answer can depend on the state the hit left the defender
    // in.
    if (resolution.counterLands()) {
        // A working copy: the chain's answer changes this number, and `landCounter` receives the
        // final one. When the counter is prevented, neither the landing nor its report happens.
        std::int64_t counter = outcome.counter;
        bool counterPrevented = false;
        if (attacker->category == UnitCategory::champion) {
            QCoro::Task<DamageAnswer> asking = askChampionDamage(attacker, counter, defender);
            const DamageAnswer answer = co_await std::move(asking);
            counterPrevented = answer.prevented;
            counter = answer.apply(asInt(counter));
            if (counterPrevented) {
                log("[Attack] Champion counter-damage to attacker prevented by socket trigger");
                matchLog(attacker->card->name + "'s counter-damage was prevented!");
            }
        }
        if (!counterPrevented) {
            resolution.landCounter(counter);
            showCounter(outcome, *attacker);
        }
    }

    // Thorns and on-hit effects follow whether or not a counter landed; preventing the counter
    // does not skip them.
    resolution.afterHit();
    showAfterHit(outcome, *attacker, *defender);

    // Deaths are looked at only after every step of the exchange, so both units can fall in the
    // same attack.
    QCoro::Task<void> deaths = handleDeathsAfterCombatAnimated(attacker, defender);
    co_await std::move(deaths);
    co_return std::nullopt;
}

// The same steps back to back, with no answers: the declared attack is raised without waiting for the
// chain, the attack effect starts without being waited for; the killer's rewards come with the death, and
// its level-up is shown 400 ms after.
std::optional<std::string> CombatExecutor::attack(const UnitRef& attacker, const UnitRef& defender,
                                                  const std::optional<std::string>& manifest) {
    if (auto error = checkAttack(attacker, defender))
        return error;
    // The last refusal, and it comes before the attack is declared to the chain, so a refused
    // attack changes nothing.
    if (!canAttack(*attacker, *defender))
        return "Cannot attack";
    // The task is passed to the lambda as a parameter, which moves it into the new coroutine's
    // frame, where it outlives this statement; a captured task would go with the closure. Its
    // answer is dropped, so it neither prevents nor cuts this hit.
    if (ExecutorHooks::Step<DamageAnswer> declared = hooks_.attackDeclaredChain(attacker, defender))
        spawnDetached(
            [](QCoro::Task<DamageAnswer> answer) -> QCoro::Task<void> { co_await answer; }(std::move(*declared)),
            "CombatExecutor");
    applyOnAttackEffects(attacker, defender);
    // All steps of the resolution are finished when this returns. The reports below therefore read
    // one completed outcome, and they keep the order in which the animated attack shows the same
    // steps.
    const AttackOutcome outcome = resolveAttack(gameState, *attacker, *defender, manifest);
    showAnimation({.kind = match_events::AnimationShown::Kind::attack,
                   .unit = attacker,
                   .cell = outcome.defenderCell,
                   .sunPhase = gameState.isSunCycle()});
    showHit(outcome, *attacker, *defender);
    showLifesteal(outcome, *attacker);
    showCounter(outcome, *attacker);
    showAfterHit(outcome, *attacker, *defender);
    handleDeathsAfterCombat(attacker, defender);
    return std::nullopt;
}

// The attacker's on-attack effects (a push, a curse) reach a defender that still stands, from an attacker
// that still stands: the declared attack's chain may have taken either off the board (its own effect, a
// trap, a socket's answer), and a unit that is gone is neither pushed back into the cell index nor cursed,
// as a chain link whose source has left fizzles.
void CombatExecutor::applyOnAttackEffects(const UnitRef& attacker, const UnitRef& defender) {
    if (!executor_support::isOnBoard(gameState, attacker) || !executor_support::isOnBoard(gameState, defender))
        return;
    // A cell can receive the pushed unit when it exists on the board and no unit stands on it.
    auto freeCell = [this](Position cell) { return gameState.getTile(cell) != nullptr && !gameState.getUnitAt(cell); };
    const OnAttackResult result = CombatTriggerSystem::processOnAttackEffects(
        *attacker, *defender, freeCell, gameState.turnNumber, gameState.turnNumber, gameState.context->ids);
    if (!result.hasEffects())
        return;
    // A push that ends on the defender's own cell counts as no push, so nothing is moved or
    // logged.
    if (result.pushed && result.newPosition && *result.newPosition != defender->position) {
        // Copied before the move, because `moveAnchor` changes the unit's position and the log
        // line needs both cells.
        const Position from = defender->position;
        // A larger unit that does not fit at the new anchor stays where it stood.
        if (executor_support::moveAnchor(gameState, defender, *result.newPosition))
            log("[Attack] Push back: " + defender->card->name + " pushed from " + from.toString() + " to " +
                defender->position.toString());
    }
    // The debuffs do not depend on the push: a defender that could not be moved still receives
    // them.
    for (const BuffDebuffInstance& debuff : result.debuffs) {
        defender->addDebuff(debuff);
        log("[Attack] Applied " + debuff.name + " to " + defender->card->name);
    }
    for (const std::string& line : result.messages)
        matchLog(line);
}

// ---- What the attack shows and logs, step by step ----

void CombatExecutor::showHit(const AttackOutcome& outcome, const UnitOnBoard& attacker, const UnitOnBoard& defender) {
    for (const std::string& status : outcome.defenderLost)
        log("[Stealth] " + defender.card->name + " lost " + status + " (took damage)");
    for (const std::string& status : outcome.attackerLost)
        log("[Stealth] " + attacker.card->name + " lost " + status + " (attacked)");
    matchLog(attacker.card->name + " attacked " + defender.card->name);
    reportAttack(outcome, attacker, defender);
    // Damage dealt and damage absorbed are separate reports. A hit that deals 6 and has 4 absorbed
    // gives both, and a fully absorbed one gives only `Blocked`. The cell comes from the outcome,
    // so the numbers appear where the attack struck.
    if (outcome.dealt > 0)
        showSplitDamage(outcome.dealt, outcome.attackCount, outcome.defenderCell, defender, outcome.kind);
    if (outcome.absorbed > 0)
        gameState.context->report(match_events::Blocked{
            .unitId = defender.instanceId, .cell = outcome.defenderCell, .amount = asInt(outcome.absorbed)});
}

void CombatExecutor::showLifesteal(const AttackOutcome& outcome, const UnitOnBoard& attacker) {
    if (outcome.healed <= 0)
        return;
    const std::string& name = attacker.card->name;
    gameState.context->report(match_events::Healed{
        .unitId = attacker.instanceId, .cell = outcome.attackerCell, .amount = asInt(outcome.healed)});
    matchLog(name + " healed " + std::to_string(outcome.healed) + " HP (lifesteal)");
    log("[Attack] Lifesteal: " + name + " healed " + std::to_string(outcome.healed) + " HP");
}

void CombatExecutor::showCounter(const AttackOutcome& outcome, const UnitOnBoard& attacker) {
    // `attack` calls this for every attack, so the two tests also stand for "no counter": with
    // both amounts at zero nothing is reported.
    if (outcome.counterDealt > 0)
        gameState.context->report(match_events::Damaged{.unitId = attacker.instanceId,
                                                        .cell = outcome.attackerCell,
                                                        .amount = asInt(outcome.counterDealt),
                                                        .damageKind = outcome.counterKind});
    if (outcome.counterAbsorbed > 0)
        gameState.context->report(match_events::Blocked{
            .unitId = attacker.instanceId, .cell = outcome.attackerCell, .amount = asInt(outcome.counterAbsorbed)});
}

void CombatExecutor::showAfterHit(const AttackOutcome& outcome, const UnitOnBoard& attacker,
                                  const UnitOnBoard& defender) {
    for (const BuffDebuffInstance& debuff : outcome.onHit.debuffs)
        log("[Attack] On-hit: Applied " + debuff.name + " to " + defender.card->name);
    if (outcome.onHit.hasEffects())
        for (const std::string& line : outcome.onHit.messages)
            matchLog(line);
    // Without thorns the method ends here, and the `whenAttacked` messages are left out with the
    // damage report.
    if (outcome.thorns <= 0)
        return;
    gameState.context->report(match_events::Damaged{
        .unitId = attacker.instanceId, .cell = outcome.attackerCell, .amount = asInt(outcome.thorns), .raw = true});
    log("[Attack] Thorns: " + defender.card->name + " dealt " + std::to_string(outcome.thorns) + " damage to " +
        attacker.card->name);
    for (const std::string& line : outcome.whenAttacked.messages)
        matchLog(line);
}

void CombatExecutor::showSplitDamage(std::int64_t dealt, int count, Position cell, const UnitOnBoard& unit,
                                     const std::optional<std::string>& kind) {
    // A single hit is reported whole. The branch also takes a count of zero, which would otherwise
    // divide by zero below.
    if (count < 2) {
        gameState.context->report(
            match_events::Damaged{.unitId = unit.instanceId, .cell = cell, .amount = asInt(dealt), .damageKind = kind});
        return;
    }
    // Integer shares, with the remainder put on the last hit so that the numbers add up to what
    // was dealt. 10 over 3 hits shows 3, 3 and 4; 2 over 3 hits has a share of 0, so the first two
    // are skipped and only the last shows 2.
    const std::int64_t share = dealt / count;
    for (int i = 0; i < count; ++i) {
        const std::int64_t shown = i == count - 1 ? share + dealt % count : share;
        if (shown > 0)
            gameState.context->report(match_events::Damaged{
                .unitId = unit.instanceId, .cell = cell, .amount = asInt(shown), .damageKind = kind});
    }
}

// ---- Deaths ----

QCoro::Task<void> CombatExecutor::handleDeathsAfterCombatAnimated(UnitRef attacker, UnitRef defender) {
    // Temporaries inside a coroutine are kept out of braced lists and awaited expressions: g++ 12
    // destroys some of them twice.
    std::vector<FallenUnit> pair;
    // Each unit is the other's killer, and the cells are noted now because a unit may have moved
    // or left by the time the rewards need them.
    pair.push_back(FallenUnit{defender, attacker, defender->position});
    pair.push_back(FallenUnit{attacker, defender, attacker->position});
    bool anyDied = false;
    for (const FallenUnit& fallen : pair) {
        // Tested when each unit's turn comes, so an attacker felled by the defender's on-death
        // damage dies in this same pass. That blow also put it in the queue, but
        // `handleUnitDefeated` drops the entry because the unit is off the board by then.
        if (fallen.unit->currentHp >= 1 || !executor_support::isOnBoard(gameState, fallen.unit))
            continue;
        anyDied = true;
        const bool returned = beginDeath(fallen.unit, fallen.killer, DeathContext::combat(*fallen.killer));
        // A unit that went back to the hand has already left the board, so it gets neither a death
        // animation nor `finishDeath`.
        if (!returned) {
            UnitRef dead = fallen.unit;
            QCoro::Task<void> animation = presentation.deathShown(dead, [this, dead] { finishDeath(dead); });
            co_await guard_(std::move(animation));
            // A death animation cut short still leaves the board to the dead.
            finishDeath(dead);
        }
        // Comes after the dead unit has left the board, because an on-kill move into the victim's
        // cell needs that cell empty.
        awardExpForKill(fallen.killer, fallen.unit, fallen.cell);
    }
    afterDeaths(anyDied);
    handleQueuedDeaths();
}

void CombatExecutor::handleDeathsAfterCombat(const UnitRef& attacker, const UnitRef& defender) {
    const std::vector<FallenUnit> pair{{defender, attacker, defender->position},
                                       {attacker, defender, attacker->position}};
    bool anyDied = false;
    for (const FallenUnit& fallen : pair) {
        if (fallen.unit->currentHp >= 1 || !executor_support::isOnBoard(gameState, fallen.unit))
            continue;
        anyDied = true;
        // Reported before `beginDeath` runs, with the card and the noted cell, because the
        // on-death effects may take the unit off the board.
        showAnimation(
            {.kind = match_events::AnimationShown::Kind::death, .card = fallen.unit->card, .cell = fallen.cell});
        if (!beginDeath(fallen.unit, fallen.killer, DeathContext::combat(*fallen.killer)))
            finishDeath(fallen.unit);
        awardExpAtOnce(fallen.killer, fallen.unit, fallen.cell);
    }
    afterDeaths(anyDied);
    handleQueuedDeaths();
}

// Runs a single death outside the attack pair, also for the entries of the queue. Callers may pass
// any unit after a blow, since one that has not fallen is ignored. `killer` may be null, and then
// no one is rewarded.
void CombatExecutor::handleUnitDefeated(const UnitRef& unit, const UnitRef& killer, DeathCause cause) {
    // A living unit is not dead, and one that is dying or has left the board has had its death already.
    if (!unit || unit->currentHp >= 1 || !executor_support::isOnBoard(gameState, unit) || isDying(unit))
        return;
    // A blow dealt while another death runs (a released spirit, an on-death blast) waits its turn in the
    // queue: deaths that cause deaths follow one another instead of nesting.
    if (deathsRunning_ > 0) {
        // The queue does not keep the cause: the death comes back through `handleQueuedDeaths` as
        // an effect's.
        queueIfFallen(unit, killer);
        return;
    }
    const Position cell = unit->position;
    showAnimation({.kind = match_events::AnimationShown::Kind::death, .card = unit->card, .cell = cell});
    // The combat context is built from the killer, so a combat death without one falls back to the
    // context for spell damage.
    DeathContext context = cause == DeathCause::combat && killer ? DeathContext::combat(*killer)
                                                                 : DeathContext{.byDamage = true, .bySpell = true};
    context.killer = killer.get();
    if (!beginDeath(unit, killer, context))
        finishDeath(unit);
    if (killer)
        awardExpAtOnce(killer, unit, cell);
    afterDeaths(true);
    handleQueuedDeaths();
}

// Marks the unit as dying and raises the counter before any effect runs, so blows dealt by those
// effects are queued and cannot start this death again. The report goes out while the unit still
// has its cell. True means that the unit is back in the hand and the death is over; after false
// the caller must call `finishDeath`, or the unit stays on the board and in `dying_`.
bool CombatExecutor::beginDeath(const UnitRef& dead, const UnitRef& killer, const DeathContext& context) {
    dying_.push_back(dead);
    ++deathsRunning_;
    reportDeath(*dead);
    itemSystemExecutor.handleEquippedItemsOnDeath(*dead);
    const bool returned = processOnDeathEffects(dead, killer, context);
    spawnDetached(chainController.onUnitDied(dead, killer), "CombatExecutor");
    --deathsRunning_;
    if (returned)
        std::erase(dying_, dead);
    return returned;
}

// Matters most during a death animation: `deathsRunning_` is already down again while the unit
// still stands on the board with no HP, and only this list keeps a second blow from killing it
// twice.
bool CombatExecutor::isDying(const UnitRef& unit) const {
    return std::find(dying_.begin(), dying_.end(), unit) != dying_.end();
}

void CombatExecutor::finishDeath(const UnitRef& dead) {
    std::erase(dying_, dead);
    executor_support::removeFromBoard(gameState, dead);
    requestOverlay(*gameState.context, {.unitId = dead->instanceId, .allRemoved = true});
}

// Animations are reported only when a presentation is watching; a match without one loses nothing
// but the display.
void CombatExecutor::showAnimation(match_events::AnimationShown animation) const {
    if (presentationWatches(*gameState.context))
        gameState.context->report(animation);
}

// A unit is queued once, so the first killer keeps the kill when several blows reach a fallen unit
// before its turn.
void CombatExecutor::queueIfFallen(const UnitRef& unit, const UnitRef& killer) {
    if (unit->currentHp >= 1)
        return;
    for (const FallenUnit& queued : queuedDeaths_)
        if (queued.unit == unit)
            return;
    queuedDeaths_.push_back({unit, killer, unit->position});
}

// `handleUnitDefeated` ends by calling this again. The flag turns that inner call back, and the
// outer loop takes up whatever was added. If a blast fells B and C, and B's own death fells D, the
// queue goes from B, C to C, D, and they die in that order.
void CombatExecutor::handleQueuedDeaths() {
    if (handlingQueue_)
        return;
    handlingQueue_ = true;
    while (!queuedDeaths_.empty()) {
        // Copied and removed before it is handled, because a death can append to the vector and
        // invalidate a reference into it.
        FallenUnit next = queuedDeaths_.front();
        queuedDeaths_.erase(queuedDeaths_.begin());
        handleUnitDefeated(next.unit, next.killer, DeathCause::effect);
    }
    handlingQueue_ = false;
}

// Auras are recalculated only when a unit fell, and before the end of the game is checked. That
// check runs even when no one died.
void CombatExecutor::afterDeaths(bool anyDied) {
    if (anyDied)
        hooks_.recalculateAuras();
    hooks_.checkGameOver();
}

// Applies the effects in a fixed order: damage to enemies, damage to the killer, cards, then the
// return to the hand. The result tells only whether the unit returned; other effects alone give
// false.
bool CombatExecutor::processOnDeathEffects(const UnitRef& dead, const UnitRef& killer, const DeathContext& context) {
    const OnDeathResult result = onDeathSystem.processOnDeathEffects(*dead, context);
    if (!result.hasEffects())
        return false;
    for (const std::string& line : result.messages)
        matchLog(line);
    const Player enemy = opponentOf(dead->owner);
    // Buildings are left out. The targets are gathered before the first is damaged, so the blast
    // works on a fixed list.
    if (result.damageAllEnemies > 0) {
        std::vector<UnitRef> targets;
        for (const UnitRef& unit : gameState.getPlayerUnits(enemy))
            if (unit->category != UnitCategory::building)
                targets.push_back(unit);
        damageEnemiesOnDeath(targets, result.damageAllEnemies, dead);
    }
    // Only enemies that the dead unit's seat knows of are hit, and both building units and cards
    // marked as structures are spared. An enemy that qualifies for both blasts takes both amounts.
    if (result.damageVisibleNonStructureEnemies > 0) {
        std::vector<UnitRef> targets;
        for (const UnitRef& unit : SeatSight(gameState, dead->owner).keepKnown(gameState.getPlayerUnits(enemy)))
            if (unit->category != UnitCategory::building && !(unit->card->stats && unit->card->stats->isStructure))
                targets.push_back(unit);
        damageEnemiesOnDeath(targets, result.damageVisibleNonStructureEnemies, dead);
        log("[OnDeath] " + dead->card->name + " dealt " + std::to_string(result.damageVisibleNonStructureEnemies) +
            " damage to " + std::to_string(targets.size()) + " visible non-structure enemies");
    }
    // A killer that is already down takes no further damage. One felled here is queued with the
    // dead unit as its killer.
    if (result.damageKiller > 0 && killer && killer->currentHp > 0) {
        killer->takeRawDamage(result.damageKiller);
        gameState.context->report(match_events::Damaged{
            .unitId = killer->instanceId, .cell = killer->position, .amount = asInt(result.damageKiller), .raw = true});
        queueIfFallen(killer, dead);
    }
    drawCards(dead->owner, result.cardsToDraw);
    if (result.returnToHand) {
        requestEffect(*gameState.context, "buff_light", dead->position);
        returnToHand(dead);
        log("[OnDeath] " + dead->card->name + " returned to hand instead of being destroyed");
        return true;
    }
    return false;
}

// Lowers HP directly and stops at zero: 5 HP less 8 leaves 0. Fallen targets are queued, because
// this runs inside `beginDeath`, where no other death may start.
void CombatExecutor::damageEnemiesOnDeath(const std::vector<UnitRef>& targets, std::int64_t amount,
                                          const UnitRef& dead) {
    for (const UnitRef& unit : targets) {
        if (!unit->isDamageImmune())
            unit->currentHp = std::max<std::int64_t>(0, unit->currentHp - amount);
        gameState.context->report(match_events::Damaged{
            .unitId = unit->instanceId, .cell = unit->position, .amount = asInt(amount), .raw = true});
        queueIfFallen(unit, dead);
    }
}

// Puts the card, not the unit, into the owner's hand, so what the unit gathered on the board, such
// as damage or debuffs, does not go with it. The index is touched only if the unit still stands
// there.
void CombatExecutor::returnToHand(const UnitRef& unit) {
    if (executor_support::isOnBoard(gameState, unit))
        gameState.unindexUnit(*unit);
    gameState.getPlayerState(unit->owner).hand.push_back(unit->card);
    requestOverlay(*gameState.context, {.unitId = unit->instanceId, .allRemoved = true});
}

void CombatExecutor::drawCards(Player seat, std::int64_t count) {
    PlayerState& player = gameState.getPlayerState(seat);
    for (std::int64_t i = 0; i < count; ++i)
        player.drawCard();
}

// ---- Kill rewards ----

// The rewards change the match with the death that brings them, on every copy at the same point of it; only
// the level-up is shown a while later, once the death has been seen.
void CombatExecutor::awardExpAtOnce(const UnitRef& killer, const UnitRef& victim, Position victimCell) {
    awardExpForKill(killer, victim, victimCell, kCombatRewardDelayMs);
}

void CombatExecutor::showLevelUpLater(const UnitRef& killer) {
    std::weak_ptr<bool> alive = guard_.token();
    // The timer may fire after the executor is gone. The weak token then fails to lock or reads
    // false, and `this` is not used. The killer is captured by value, so the callback has its own
    // reference to it.
    gameState.context->clock.singleShot(kCombatRewardDelayMs, [this, alive, killer] {
        if (auto token = alive.lock(); token && *token)
            showAnimation({.kind = match_events::AnimationShown::Kind::levelUp, .unit = killer});
    });
}

// Item stacks come first, then on-kill effects, then EXP. A null killer gets nothing. A killer
// that fell in the same exchange still adds item stacks, but the later two steps turn it away.
void CombatExecutor::awardExpForKill(const UnitRef& killer, const UnitRef& victim, Position victimCell,
                                     std::int64_t levelUpShownAfterMs) {
    if (!killer)
        return;
    processKillStacksForUnit(*killer, victimCell);
    processOnKillEffects(killer, victim, victimCell);
    const CardStats* stats = killer->card->stats ? &*killer->card->stats : nullptr;
    // EXP goes only to a living hero unit that is not a castle; a card without stats gains none.
    if (!stats || !stats->isHeroUnit || stats->isCastle || killer->currentHp < 1)
        return;
    const std::int64_t exp = victim->expValueOnKill();
    const std::int64_t oldLevel = killer->level;
    killer->gainExp(exp);
    matchLog(killer->card->name + " gained " + std::to_string(exp) + " EXP");
    // One blow can bring several levels. Going from 1 to 3 logs Level 2 and Level 3 but shows the
    // level-up once.
    if (killer->level > oldLevel) {
        for (std::int64_t level = oldLevel + 1; level <= killer->level; ++level)
            matchLog(killer->card->name + " leveled up to Level " + std::to_string(level) + "!");
        if (levelUpShownAfterMs > 0)
            showLevelUpLater(killer);
        else
            showAnimation({.kind = match_events::AnimationShown::Kind::levelUp, .unit = killer});
    }
}

void CombatExecutor::processKillStacksForUnit(UnitOnBoard& killer, Position victimCell) {
    bool changed = false;
    for (auto it = killer.equippedItems.begin(); it != killer.equippedItems.end(); ++it) {
        EquippedItem& item = it.value();
        if (!item.hasOnKillEffect())
            continue;
        // A negative maximum means no limit. With a maximum of 3, an item at 2 goes to 3, and at 3
        // it is passed over without a message, an effect or an overlay.
        const std::int64_t max = item.maxKillStacks();
        if (max >= 0 && item.killStacks >= max)
            continue;
        ++item.killStacks;
        changed = true;
        // Used only for the log text: the first effect with the kill trigger supplies the stats. A
        // value of {"slashAtk": 2} becomes "+2 Slash ATK", while zero and non-integer amounts are
        // left out.
        const CardEffect* effect = nullptr;
        for (const CardEffect& candidate : item.card->effects)
            if (candidate.trigger.id() == EffectTrigger::onEquippedUnitKills) {
                effect = &candidate;
                break;
            }
        std::vector<std::string> parts;
        if (effect && effect->value && effect->value->is_object())
            for (const auto& [stat, amount] : effect->value->items())
                if (amount.is_number_integer() && amount.get<std::int64_t>() != 0)
                    parts.push_back("+" + std::to_string(amount.get<std::int64_t>()) + " " + formatStatName(stat));
        if (!parts.empty())
            matchLog(std::string(kArrow) + item.card->name + " absorbed essence (" +
                     executor_support::joined(parts, ", ") + ") [" + std::to_string(item.killStacks) + "/" +
                     std::to_string(max) + "]");
        // Binding the temporary to a const reference keeps it alive for the block. An item without
        // an `on_kill_stack` entry shows no effect; an entry without a text `vfx_id` falls back to
        // "buff_dark".
        const Json& config = item.card->vfxConfig.value_or(Json());
        if (config.is_object() && config.contains("on_kill_stack")) {
            const Json& entry = config["on_kill_stack"];
            std::string effectId = "buff_dark";
            if (entry.is_object() && entry.contains("vfx_id") && entry["vfx_id"].is_string())
                effectId = entry["vfx_id"].get<std::string>();
            requestEffect(*gameState.context, effectId, killer.position);
        }
        requestOverlay(*gameState.context, {.kind = match_events::OverlayChanged::Kind::killStacks,
                                            .unitId = killer.instanceId,
                                            .sourceId = item.card->id,
                                            .maxValue = max,
                                            .value = item.killStacks,
                                            .sourceCell = victimCell,
                                            .unitName = killer.card->name});
    }
    // Once after the loop, so the bonuses are rebuilt from all the new stacks together, and not at
    // all when no item changed.
    if (changed)
        killer.recalculateItemBonuses(gameState.isSunCycle());
}

void CombatExecutor::processOnKillEffects(const UnitRef& killer, const UnitRef& victim, Position victimCell) {
    // A killer that fell in the same exchange gets no on-kill effects, so a heal cannot bring it
    // back.
    if (killer->currentHp <= 0)
        return;
    const OnKillResult result = onKillSystem.processOnKillEffects(*killer, *victim, gameState.turnNumber);
    if (!result.hasEffects())
        return;
    const std::string name = killer->card->name;
    PlayerState& owner = gameState.getPlayerState(killer->owner);
    if (result.extraAttacks > 0) {
        killer->extraAttacks += result.extraAttacks;
        log("[OnKill] " + name + " gained " + std::to_string(result.extraAttacks) + " extra attack(s)");
    }
    if (result.cardsToDraw > 0) {
        drawCards(killer->owner, result.cardsToDraw);
        log("[OnKill] " + name + " drew " + std::to_string(result.cardsToDraw) + " card(s)");
    }
    if (result.healAmount > 0) {
        // Measured around the call, so the report shows the HP really gained and not the amount
        // offered.
        const std::int64_t before = killer->currentHp;
        killer->heal(result.healAmount);
        const std::int64_t gained = killer->currentHp - before;
        if (gained > 0)
            gameState.context->report(
                match_events::Healed{.unitId = killer->instanceId, .cell = killer->position, .amount = asInt(gained)});
        log("[OnKill] " + name + " healed " + std::to_string(gained) + " HP");
    }
    // With a cap of 10, a Flow of 8 that gains 5 ends at 10, and a Flow of 12 that gains 3 stays
    // at 12.
    if (result.flowGained > 0) {
        // Up to the Flow cap; a Flow already above it is not cut back.
        owner.flow = std::max(owner.flow, asInt(std::min<std::int64_t>(owner.flow + result.flowGained, owner.flowCap)));
        log("[OnKill] " + name + " gained " + std::to_string(result.flowGained) + " flow");
    }
    if (result.goldEarned > 0) {
        owner.addGold(asInt(result.goldEarned));
        log("[OnKill] " + name + "'s owner gained " + std::to_string(result.goldEarned) + " gold");
        // Only the number on screen depends on the seat: it is reported when the killer's owner is
        // the local person, or when no seat is given. The callback holds copies of the amount, the
        // cell and the id, so it does not need the unit later.
        if (const std::optional<Player> person = hooks_.personsSeat(); !person || *person == killer->owner) {
            std::weak_ptr<bool> alive = guard_.token();
            const int gold = asInt(result.goldEarned);
            const std::string killerId = killer->instanceId;
            gameState.context->clock.singleShot(kCombatGoldNumberDelayMs, [this, alive, gold, victimCell, killerId] {
                if (auto token = alive.lock(); token && *token)
                    gameState.context->report(
                        match_events::GoldGained{.unitId = killerId, .cell = victimCell, .amount = gold});
            });
        }
    }
    if (result.buffApplied) {
        if (result.buffVfxId)
            requestEffect(*gameState.context, *result.buffVfxId, killer->position);
        if (result.buffId)
            requestOverlay(*gameState.context, {.kind = match_events::OverlayChanged::Kind::buff,
                                                .unitId = killer->instanceId,
                                                .sourceId = *result.buffId,
                                                .category = "physical",
                                                .maxValue = 1,
                                                .value = 1,
                                                .iconId = result.buffIconId});
        log("[OnKill] " + name + " buff applied: " + result.buffName.value_or("unknown"));
    }
    if (result.killStackSourceId && result.killStackCount > 0)
        requestOverlay(*gameState.context, {.kind = match_events::OverlayChanged::Kind::killStacks,
                                            .unitId = killer->instanceId,
                                            .sourceId = *result.killStackSourceId,
                                            .maxValue = result.maxKillStacks,
                                            .value = result.killStackCount,
                                            .sourceCell = victimCell,
                                            .unitName = killer->card->name});
    // The killer steps into the victim's cell only if it is empty by now and the killer still
    // stands. A return to the hand takes precedence, as the move would be pointless.
    if (result.moveToTargetTile && !result.returnToHand && !gameState.getUnitAt(victimCell) &&
        executor_support::isOnBoard(gameState, killer)) {
        const Position from = killer->position;
        if (executor_support::moveAnchor(gameState, killer, victimCell))
            log("[OnKill] " + name + " trampled into " + victimCell.toString() + " from " + from.toString());
    }
    // Not a death: nothing is reported as fallen and no on-death effects run. The effect is
    // requested first, while the killer still has its cell.
    if (result.returnToHand && executor_support::isOnBoard(gameState, killer)) {
        requestEffect(*gameState.context, "buff_light", killer->position);
        returnToHand(killer);
        log("[OnKill] " + name + " returned to hand");
    }
    for (const std::string& line : result.messages)
        matchLog(line);
}

// ---- Texts ----

std::string CombatExecutor::formatStatName(std::string_view stat) {
    static constexpr std::pair<std::string_view, std::string_view> kNames[] = {
        {"slashAtk", "Slash ATK"}, {"stabAtk", "Stab ATK"},   {"strikeAtk", "Strike ATK"}, {"shockAtk", "Shock ATK"},
        {"magicAtk", "Magic ATK"}, {"slashDef", "Slash DEF"}, {"stabDef", "Stab DEF"},     {"strikeDef", "Strike DEF"},
        {"shockDef", "Shock DEF"}, {"magicDef", "Magic DEF"}};
    // A stat missing from the table is shown under its own key, so a new one still appears in the
    // log.
    for (const auto& [key, text] : kNames)
        if (key == stat)
            return std::string(text);
    return std::string(stat);
}

void CombatExecutor::reportAttack(const AttackOutcome& outcome, const UnitOnBoard& attacker,
                                  const UnitOnBoard& /*defender*/) {
    gameState.context->report(match_events::Attacked{.attacker = outcome.attacker,
                                                     .defender = outcome.defender,
                                                     .seat = attacker.owner,
                                                     .from = outcome.attackerCell,
                                                     .target = outcome.defenderCell});
}

void CombatExecutor::reportDeath(const UnitOnBoard& unit) {
    // As the other seat knew the unit when it fell: one felled out of its sight stays unknown to it.
    gameState.context->report(match_events::Died{.unit = UnitMention::of(gameState, unit), .cell = unit.position});
}

// Writes to the log kept in the match state, unlike `log`, which goes to the callback and leaves
// the match unchanged.
void CombatExecutor::matchLog(std::string line) {
    gameState.log.push_back(std::move(line));
}

void CombatExecutor::log(const std::string& line) const {
    // With an empty callback the diagnostic lines are dropped.
    if (logCallback)
        logCallback(line);
}

}  // namespace quorvane
