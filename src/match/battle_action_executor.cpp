/*
 * Plays out battle abilities, berserk turns, the automatic fire nova and the effects due at the
 * end of the battle phase. An ability is checked first and then runs as a coroutine: the rules
 * system applies it, and the code here writes the log, reports events and waits for the visuals.
 * Damage along a line and from the nova is dealt here instead. Pauses, visuals and hook steps are
 * awaited through guard_, so a disposed guard ends the coroutine with TaskCancelled before it
 * touches the match again. Units that fall are gathered first and handed to defeat together, and
 * the end of the game is tested after that.
 */
#include "match/battle_action_executor.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "foundation/clock.h"
#include "match/effect_value_reader.h"
#include "match/executor_support.h"
#include "match/match_hooks.h"
#include "match/turn_manager.h"
#include "model/card_effect.h"
#include "model/card_model.h"
#include "model/match_event_sink.h"
#include "model/match_requests.h"
#include "model/seat_sight.h"
#include "rules/berserk_system.h"
#include "rules/end_of_battle_phase_system.h"
#include "rules/passive_ability_system.h"
#include "rules/vision_pass.h"

namespace quorvane {
namespace {

using executor_support::asInt;
using executor_support::kArrow;

constexpr std::int64_t kBattleActionPauseMs = 300;
constexpr std::int64_t kLineCellPauseMs = 500;
constexpr std::int64_t kDebuffEffectPauseMs = 600;
constexpr std::int64_t kLineDamageCap = 999;

std::string battleHpChange(std::int64_t before, std::int64_t after) {
    return "(" + std::to_string(before) + " \u2192 " + std::to_string(after) + ")";
}

// Lowers HP by the damage, not below 0, unless the unit is immune to damage.
void takeBattleDamage(UnitOnBoard& unit, std::int64_t damage) {
    if (!unit.isDamageImmune())
        unit.currentHp = std::max<std::int64_t>(0, unit.currentHp - damage);
}

// Lists a fallen unit once, in the order the units fell. Callers remove the listed units only
// after their damage loop, so a unit at 0 HP is still on the board while the loop runs.
void noteDestroyed(std::vector<UnitRef>& destroyed, const UnitRef& unit) {
    if (unit->currentHp < 1 && std::find(destroyed.begin(), destroyed.end(), unit) == destroyed.end())
        destroyed.push_back(unit);
}

// Every ability setting is left at its default: the plain heal visuals serve.
bool hasCustomAbilityVisuals(const std::optional<AbilityVFXConfig>& settings) {
    // One setting that is present is enough to leave the plain visuals; a missing config counts as
    // plain.
    return settings && (settings->castEffectId || settings->targetEffectId || settings->delayMs || settings->scale ||
                        settings->colorTint || settings->useProjectile);
}

}  // namespace

// A null hooks pointer falls back to unansweredExecutorHooks(), so the methods below call hooks_
// without testing for null.
BattleActionExecutor::BattleActionExecutor(GameState& gameState, TurnManager& turnManager, MatchHooks& presentation,
                                           BerserkSystem& berserkSystem, EndOfBattlePhaseSystem& endOfBattlePhaseSystem,
                                           LogCallback onLog, ExecutorHooks* hooks)
    : gameState(gameState),
      turnManager(turnManager),
      presentation(presentation),
      berserkSystem(berserkSystem),
      endOfBattlePhaseSystem(endOfBattlePhaseSystem),
      onLog(std::move(onLog)),
      hooks_(hooks ? *hooks : unansweredExecutorHooks()) {}

void BattleActionExecutor::log(const std::string& line) const {
    if (onLog)
        onLog(line);
}

// Once the guard is disposed the wait throws TaskCancelled, so the code after a pause, which goes
// on to use gameState, does not run for a match that is gone.
QCoro::Task<void> BattleActionExecutor::pause(std::int64_t ms) {
    co_await guard_(gameState.context->clock.delay(ms));
}

void BattleActionExecutor::recalculateVision() {
    calculateVision(gameState, Player::player1);
    calculateVision(gameState, Player::player2);
}

void BattleActionExecutor::checkGameOver() const {
    hooks_.checkGameOver();
}

// The snapshot must date from before the ability acted, since mentions taken afterwards could name
// units by what the ability itself revealed or changed.
void BattleActionExecutor::reportAbility(const KnownUnits& before, const UnitOnBoard& unit,
                                         const BattleAbilityResult& result) {
    // The ability's sentence names the acting unit, the unit it chose and the unit it made: a reader who
    // did not know one of them before the ability acted (or, for the unit it made, does not see it now)
    // reads only that the acting unit used an ability.
    std::vector<UnitMention> named{before.mention(unit)};
    if (result.targetUnitId) {
        if (std::optional<UnitMention> target = before.mention(*result.targetUnitId))
            named.push_back(*target);
    }
    // This unit did not exist when the snapshot was taken, so its mention comes from the present
    // state.
    if (result.summonedUnit)
        named.push_back(UnitMention::of(gameState, *result.summonedUnit));
    gameState.context->report(match_events::Reported{.seat = unit.owner,
                                                     .sentence = {result.message},
                                                     .sourceUnit = before.mention(unit),
                                                     .named = std::move(named)});
}

// The hook is asked first, and only when it answers false is the unit simply taken off the board.
// The killer may be null, as it is for deaths at the end of the battle phase.
void BattleActionExecutor::defeat(const UnitRef& unit, const UnitRef& killer) {
    if (!hooks_.defeatUnit(unit, killer))
        executor_support::removeFromBoard(gameState, unit);
}

// ---- Token cards ----

void BattleActionExecutor::registerTokenCards(const std::vector<std::shared_ptr<const CardModel>>& cards) {
    // Null entries and cards of another rarity are skipped. Registering an id again replaces the
    // earlier card.
    for (const auto& card : cards) {
        if (!card || card->rarity != "token")
            continue;
        tokenCards[card->id] = card;
        log("[BattleActionExecutor] Registered token: " + card->id);
    }
}

// Passed to the ability rules as their token lookup, both for the check and for the use. An
// unknown id gives null after the registered ids have been logged.
std::shared_ptr<const CardModel> BattleActionExecutor::getTokenCardById(const std::string& id) const {
    auto found = tokenCards.find(id);
    if (found != tokenCards.end()) {
        log("[BattleAbility] Found token card: " + id);
        return found->second;
    }
    std::vector<std::string> known;
    for (const auto& [key, card] : tokenCards)
        known.push_back(key);
    log("[BattleAbility] Token card not found: " + id);
    log("[BattleAbility] Available tokens: " + executor_support::joined(known, ", "));
    return nullptr;
}

// ---- Queries ----

BattleAbilityCheckResult BattleActionExecutor::canUseBattleAbility(const UnitOnBoard& unit) const {
    return BattleAbilitySystem::canUseBattleAbility(unit, gameState);
}

// Serves abilities aimed at a unit. Each effect type other than "heal_target" gets the debuff
// targets, so callers ask for token placements and line cells through the separate queries below.
std::vector<UnitRef> BattleActionExecutor::getBattleAbilityTargets(const UnitOnBoard& unit) const {
    const auto ability = BattleAbilitySystem::getBattleAbility(unit);
    if (!ability)
        return {};
    if (ability->effectType() == "heal_target")
        return BattleAbilitySystem::getValidHealTargets(unit, gameState, *ability);
    return BattleAbilitySystem::getValidDebuffTargets(unit, gameState, *ability);
}

std::vector<UnitRef> BattleActionExecutor::getBattleAbilityHealTargets(const UnitOnBoard& unit) const {
    const auto ability = BattleAbilitySystem::getBattleAbility(unit);
    return ability ? BattleAbilitySystem::getValidHealTargets(unit, gameState, *ability) : std::vector<UnitRef>{};
}

std::vector<Position> BattleActionExecutor::getBattleAbilityPlacements(const UnitOnBoard& unit) const {
    return BattleAbilitySystem::hasBattleAbility(unit) ? BattleAbilitySystem::getValidTokenPlacements(unit, gameState)
                                                       : std::vector<Position>{};
}

std::vector<Position> BattleActionExecutor::getBattleAbilityLinePositions(const UnitOnBoard& unit) const {
    const auto ability = BattleAbilitySystem::getBattleAbility(unit);
    return ability ? BattleAbilitySystem::getValidLineAoePositions(unit, gameState, *ability) : std::vector<Position>{};
}

// Gives the first matching effect, or null. The pointer leads into the card's own effect list, so
// it must not be kept longer than the card.
const CardEffect* BattleActionExecutor::findBattleAbilityEffect(const CardModel& card, const std::string& effectId) {
    for (const CardEffect& effect : card.effects)
        if (effect.trigger.id() == EffectTrigger::battleAbility && effect.effect == effectId)
            return &effect;
    return nullptr;
}

UnitRef BattleActionExecutor::findUnitByInstanceId(const std::string& id) const {
    return gameState.getUnitById(id);
}

// ---- Battle abilities ----

std::optional<std::string> BattleActionExecutor::checkBattleTurn(const UnitRef& unit,
                                                                 std::optional<Position> target) const {
    // The phase is tested before the unit, so outside the battle phase the caller reads the phase
    // refusal even for a null unit.
    if (gameState.phase != GamePhase::battlePhase)
        return "Can only use battle abilities during Battle Phase";
    // The acting unit may come from a remote peer: it must be this very unit, still on the board.
    if (!unit || unit != turnManager.currentBattleUnit() || !executor_support::isOnBoard(gameState, unit))
        return "Not this unit's turn in battle phase";
    // The cell is tested here, before the ability rules receive it. An absent target passes,
    // because whether the ability needs one is left to those rules.
    if (target && !executor_support::isCellOnBoard(*target))
        return "Invalid target position";
    return std::nullopt;
}

BattleAbilityCheck BattleActionExecutor::checkAbilityRules(const UnitRef& unit,
                                                           const std::shared_ptr<const CardModel>& cardToDiscard,
                                                           std::optional<Position> target,
                                                           std::optional<std::int64_t> chosenCostAmount) const {
    // The unit is dereferenced without a test: checkBattleTurn must have accepted it first, as
    // both callers make sure.
    return BattleAbilitySystem::checkBattleAbility(
        *unit, gameState, cardToDiscard, target, [this](const std::string& id) { return getTokenCardById(id); },
        chosenCostAmount);
}

// The dry run of startBattleAbility: the same two checks in the same order, but a refusal is only
// returned and not written to the match log. Keep the two in step, or a use could be offered here
// and refused there.
std::optional<std::string> BattleActionExecutor::checkBattleAbility(
    const UnitRef& unit, const std::shared_ptr<const CardModel>& cardToDiscard, std::optional<Position> target,
    std::optional<std::int64_t> chosenCostAmount, Judged judged) const {
    if (auto refusal = checkBattleTurn(unit, target))
        return refusal;
    std::optional<std::string> refusal = checkAbilityRules(unit, cardToDiscard, target, chosenCostAmount).refusal;
    // The seat's knowledge shows the cell of a unit it could not see free: only the use itself meets the unit.
    if (judged == Judged::asTheSeatKnows && refusal == kUnseenOccupantRefusal)
        return std::nullopt;
    return refusal;
}

// A refusal by checkBattleTurn leaves no trace in the match log, unlike one by the ability's
// rules. QCoro tasks start running when they are called, so once the checks pass,
// carryOutBattleAbility has already applied the ability by the time this returns; the sequence
// handed back covers what remains after its first wait.
ActionResult BattleActionExecutor::startBattleAbility(UnitRef unit, std::shared_ptr<const CardModel> cardToDiscard,
                                                      std::optional<Position> target,
                                                      std::optional<std::int64_t> chosenCostAmount) {
    if (auto refusal = checkBattleTurn(unit, target))
        return ActionResult::refused(RefusalKind::rule, std::move(*refusal));
    // A use its own rules refuse is written to the match log, and changes nothing else.
    if (std::optional<std::string> refusal = checkAbilityRules(unit, cardToDiscard, target, chosenCostAmount).refusal) {
        gameState.log.push_back(*refusal);
        return ActionResult::refused(RefusalKind::rule, std::move(*refusal));
    }
    return ActionResult::running(
        carryOutBattleAbility(std::move(unit), std::move(cardToDiscard), target, chosenCostAmount));
}

// Starts the ability and waits until it has played out. A refusal by the checks and one by the
// sequence both come back as text, and success as no value.
QCoro::Task<std::optional<std::string>> BattleActionExecutor::useBattleAbility(
    UnitRef unit, std::shared_ptr<const CardModel> cardToDiscard, std::optional<Position> target,
    std::optional<std::int64_t> chosenCostAmount) {
    co_return co_await ActionResult::finish(
        startBattleAbility(std::move(unit), std::move(cardToDiscard), target, chosenCostAmount));
}

// The parameters are taken by value so that the coroutine frame holds its own references while the
// visuals are awaited.
QCoro::Task<std::optional<std::string>> BattleActionExecutor::carryOutBattleAbility(
    UnitRef unit, std::shared_ptr<const CardModel> cardToDiscard, std::optional<Position> target,
    std::optional<std::int64_t> chosenCostAmount) {
    // What each seat knew of the acting unit and of the units the ability touches, before it acted.
    const KnownUnits before(gameState);
    // For a line ability the result lists only the struck cells for this class; resolveLineDamage
    // deals the damage later, after the sweep.
    const BattleAbilityResult result = BattleAbilitySystem::useBattleAbility(
        unit, gameState, cardToDiscard, target, [this](const std::string& id) { return getTokenCardById(id); },
        chosenCostAmount);
    // The checks have passed by now, so a failure here can no longer become a refused
    // ActionResult; its text becomes the outcome of the sequence.
    if (!result.success) {
        gameState.log.push_back(result.message);
        co_return result.message;
    }
    gameState.log.push_back(result.message);
    reportAbility(before, *unit, result);
    for (const auto& card : result.discardedCards)
        gameState.log.push_back(kArrow + ("Discarded " + card->name));
    if (result.flowPaid > 0)
        gameState.log.push_back(kArrow + ("Paid " + std::to_string(result.flowPaid) + " Flow"));
    // The HP is already paid at this point: these lines only log and report it.
    if (result.hpSacrificed > 0) {
        gameState.log.push_back(kArrow + ("Sacrificed " + std::to_string(result.hpSacrificed) + " HP"));
        gameState.context->report(match_events::Damaged{
            .unitId = unit->instanceId, .cell = unit->position, .amount = asInt(result.hpSacrificed), .raw = true});
    }

    // A new unit can change what the seats see and which auras apply, so both are worked out again
    // before the visuals below are awaited.
    if (result.summonedUnit && executor_support::isOnBoard(gameState, result.summonedUnit)) {
        hooks_.showSummon(result.summonedUnit->card, result.summonedUnit->position);
        recalculateVision();
        hooks_.recalculateAuras();
    }
    if (result.healedAmount > 0 && result.targetPosition && result.targetUnitId)
        co_await showHeal(unit, result);
    // A target without healing or a summon is taken for a debuff. A heal that restored 0 HP also
    // comes here, and showDebuff returns at once if the card has no "apply_debuff" effect.
    if (result.targetPosition && result.targetUnitId && result.healedAmount <= 0 && !result.summonedUnit)
        co_await showDebuff(unit, result);
    if (!result.linePositions.empty())
        co_await resolveLineDamage(unit, result);
    co_return std::nullopt;
}

// unit and result are references into the frame of carryOutBattleAbility. They stay valid across
// the wait because that coroutine is suspended until this one ends.
QCoro::Task<void> BattleActionExecutor::showHeal(const UnitRef& unit, const BattleAbilityResult& result) {
    const Position from = unit->position;
    const Position to = *result.targetPosition;
    const bool self = to == from;
    const CardEffect* effect = findBattleAbilityEffect(*unit->card, "heal_target");
    const std::optional<AbilityVFXConfig> settings = effect ? effect->abilityVfxConfig : std::nullopt;
    // Built before the await: g++ 12 destroys some temporaries of an awaited expression twice.
    AbilityShown ability;
    ability.caster = from;
    ability.target = to;
    ability.karma = unit->card->karma;
    // Either healSize or targetEffectId is filled in, not both: plain visuals are chosen by size,
    // custom ones by effect id together with their settings.
    if (!hasCustomAbilityVisuals(settings)) {
        ability.healSize = self ? "small" : "beam";
    } else {
        ability.targetEffectId = self ? "ability_heal_small" : "ability_heal_beam";
        ability.custom = settings->toVfxConfigMap();
    }
    QCoro::Task<void> shown = presentation.abilityShown(std::move(ability));
    co_await guard_(std::move(shown));
    // Reported once the visuals are over. The id and the cell come from the stored result, so this
    // does not depend on where the target is by now.
    gameState.context->report(
        match_events::Healed{.unitId = *result.targetUnitId, .cell = to, .amount = asInt(result.healedAmount)});
}

QCoro::Task<void> BattleActionExecutor::showDebuff(const UnitRef& unit, const BattleAbilityResult& result) {
    const CardEffect* effect = findBattleAbilityEffect(*unit->card, "apply_debuff");
    if (!effect)
        co_return;
    // "vfx_apply" of the effect's value when that is a map, else of its value map.
    std::optional<std::string> vfxId;
    // A value object without this key leaves the id empty; the value map is not tried in that
    // case.
    if (effect->value && effect->value->is_object())
        vfxId = EffectValueReader::textAt(*effect->value, "vfx_apply");
    else if (effect->valueMap)
        vfxId = EffectValueReader::textAt(*effect->valueMap, "vfx_apply");
    const Position to = *result.targetPosition;
    // requestEffect gives nothing to wait for, so a fixed pause stands in for the length of the
    // plain effect. A named effect below is awaited through the presentation instead.
    if (!vfxId) {
        requestEffect(*gameState.context, "ability_debuff", to);
        co_await pause(kDebuffEffectPauseMs);
        co_return;
    }
    log("[BattleAbility] Playing debuff VFX: " + *vfxId + " from " + unit->position.toString() + " to " +
        to.toString());
    AbilityShown ability;
    ability.caster = unit->position;
    ability.target = to;
    ability.karma = unit->card->karma;
    ability.targetEffectId = *vfxId;
    QCoro::Task<void> shown = presentation.abilityShown(std::move(ability));
    co_await guard_(std::move(shown));
}

QCoro::Task<void> BattleActionExecutor::resolveLineDamage(const UnitRef& unit, const BattleAbilityResult& result) {
    const auto ability = BattleAbilitySystem::getBattleAbility(*unit);
    // Without an ability the wave falls back to 2 fire damage and spares the caster's own side.
    const std::int64_t baseDamage = ability ? ability->lineDamage() : 2;
    const std::string kind = ability ? ability->lineDamageType() : "fire";
    const bool hitsFriendly = ability && ability->hitsFriendly();
    // The flames sweep the line cell by cell; the match changes only when the sweep is over.
    for (std::size_t index = 0; index < result.linePositions.size(); ++index) {
        requestDamageEffect(*gameState.context, "explosion_fire", result.linePositions[index]);
        // The pause falls between cells and not after the last one: three cells take two pauses,
        // 1000 ms in all.
        if (index + 1 < result.linePositions.size())
            co_await pause(kLineCellPauseMs);
    }
    if (gameState.phase == GamePhase::gameOver)
        co_return;  // decided meanwhile (the peer's result): the wave strikes no more
    // Then the wave strikes every listed cell at once, the fallen leave the board together and the end is
    // tested once, so that nothing reads the match with a felled unit standing, and a wave through both
    // champions is a draw rather than a win for whichever fell first.
    std::vector<UnitRef> destroyed;
    // Occupants are looked up now, after the sweep, so the wave hits whoever stands in the cell at
    // this moment.
    for (const Position cell : result.linePositions) {
        const UnitRef victim = gameState.getUnitAt(cell);
        // A unit already at 0 HP is passed over: the fallen stay on the board until the next loop
        // and must not be struck again.
        if (!victim || victim->currentHp <= 0 || (victim->owner == unit->owner && !hitsFriendly))
            continue;
        // Defence is subtracted, but a hit deals at least 1 and at most 999. With base damage 2, a
        // defence of 3 gives -1, raised to 1, while a defence of -4 gives 6.
        const std::int64_t damage =
            std::clamp<std::int64_t>(baseDamage - victim->getEffectiveManifestDef(kind), 1, kLineDamageCap);
        // Kept for the log line. For a unit immune to damage the HP before and after are equal,
        // though the line and the event still carry the computed damage.
        const std::int64_t before = victim->currentHp;
        takeBattleDamage(*victim, damage);
        gameState.log.push_back("  Flame Wave dealt " + std::to_string(damage) + " " + kind + " damage to " +
                                victim->card->name + " " + battleHpChange(before, victim->currentHp));
        gameState.context->report(match_events::Damaged{
            .unitId = victim->instanceId, .cell = cell, .amount = asInt(damage), .damageKind = kind});
        noteDestroyed(destroyed, victim);
    }
    for (const UnitRef& victim : destroyed) {
        gameState.log.push_back(kArrow + (victim->card->name + " was destroyed by Flame Wave!"));
        defeat(victim, unit);
    }
    co_await pause(kBattleActionPauseMs);
    // Comes after the fallen have left the board, so that they no longer count for what either
    // seat sees.
    recalculateVision();
    checkGameOver();
}

// ---- Automatic battle turns ----

QCoro::Task<void> BattleActionExecutor::executeBerserkAction(UnitRef unit) {
    // Deciding and acting are separate steps joined by a BerserkTurn, which names the target by
    // id. The id is turned back into a unit here, and a turn without a target passes null.
    const std::optional<game_action::BerserkTurn> turn = decideBerserkTurn(unit);
    if (!turn)
        co_return;
    const UnitRef target = turn->targetId ? gameState.getUnitById(*turn->targetId) : nullptr;
    co_await runBerserkTurn(std::move(unit), turn->to, target);
}

// Gives no turn for a null unit or one that is not berserk. A berserk unit with nothing to do
// still gets a turn, with neither cell nor target, so that it is carried out and spent.
std::optional<game_action::BerserkTurn> BattleActionExecutor::decideBerserkTurn(const UnitRef& unit) {
    if (!unit || !BerserkSystem::isBerserked(*unit))
        return std::nullopt;
    const BerserkActionResult decision = berserkSystem.decideAction(*unit, gameState);
    game_action::BerserkTurn turn{unit->owner, unit->instanceId};
    // moveAndAttack makes both flags true and so fills both the cell and the target; move fills
    // only the cell and attack only the target.
    const bool moves = decision.type == BerserkActionType::move || decision.type == BerserkActionType::moveAndAttack;
    const bool attacks =
        decision.type == BerserkActionType::attack || decision.type == BerserkActionType::moveAndAttack;
    if (moves)
        turn.to = decision.targetPosition;
    if (attacks && decision.targetUnit)
        turn.targetId = decision.targetUnit->instanceId;
    return turn;
}

QCoro::Task<std::optional<std::string>> BattleActionExecutor::runBerserkTurn(UnitRef unit, std::optional<Position> to,
                                                                             UnitRef target) {
    // Holds the acting unit for the whole turn, waits included. It is cleared on the normal end
    // and on ordinary errors, so a failed turn does not leave the unit marked.
    berserkUnit_ = unit;
    try {
        co_await carryOutBerserkTurn(unit, to, std::move(target));
    } catch (const TaskCancelled&) {
        throw;  // the match is gone, and this executor with it: nothing of it is touched
    } catch (...) {
        berserkUnit_ = nullptr;
        throw;
    }
    berserkUnit_ = nullptr;
    co_return std::nullopt;
}

QCoro::Task<void> BattleActionExecutor::carryOutBerserkTurn(UnitRef unit, std::optional<Position> to, UnitRef target) {
    const std::string& name = unit->card->name;
    gameState.log.push_back(name + " goes " + (unit->hasStatus("feral") ? "FERAL" : "BERSERK") + "!");
    co_await pause(kBattleActionPauseMs);
    if (to) {
        // An empty step means there is nothing to wait for. The outcome of the step is dropped, so
        // a refused move does not keep the unit from attacking.
        if (ExecutorHooks::Step<ExecutorHooks::Refusal> step = hooks_.battleMove(unit, *to))
            co_await guard_(std::move(*step));
    }
    // A target that fell meanwhile (to a trap the move set off) is not attacked.
    if (target && target->currentHp > 0 && executor_support::isOnBoard(gameState, target)) {
        if (ExecutorHooks::Step<ExecutorHooks::Refusal> step = hooks_.battleAttack(unit, target))
            co_await guard_(std::move(*step));
    }
    // Goes by what was decided and not by what happened: a refused move or a target that fell
    // meanwhile does not bring this line.
    if (!to && !target)
        gameState.log.push_back(name + " seethes with rage!");
    // Set whatever came of the move and the attack, so the unit's battle turn is spent even when
    // both were refused.
    unit->hasMoved = true;
    unit->hasAttacked = true;
}

QCoro::Task<void> BattleActionExecutor::executeAutoNovaAction(UnitRef unit) {
    if (!unit || !unit->hasStatus("auto_nova"))
        co_return;
    gameState.log.push_back(unit->card->name + " erupts with flame!");
    co_await pause(kBattleActionPauseMs);
    requestDamageEffect(*gameState.context, "fire_nova_impact", unit->position);
    std::vector<UnitRef> destroyed;
    for (Position cell : unit->position.allNeighbors()) {
        // A unit at the edge has neighbours outside the board, and these are skipped before any
        // effect or lookup uses them.
        if (!executor_support::isCellOnBoard(cell))
            continue;
        requestDamageEffect(*gameState.context, "explosion_fire", cell);
        const UnitRef victim = gameState.getUnitAt(cell);
        if (victim && victim->owner != unit->owner && !PassiveAbilitySystem::hasPassive(*victim, "immunity")) {
            // The base is 1 and the result is never less: a fire defence of 2 gives -1, raised to
            // 1, while a defence of -2 gives 3. Unlike line damage, this has no upper bound.
            const std::int64_t damage = std::max<std::int64_t>(1, 1 - victim->getEffectiveManifestDef("fire"));
            const std::int64_t before = victim->currentHp;
            takeBattleDamage(*victim, damage);
            const std::string line = "Fire nova dealt " + std::to_string(damage) + " fire damage to " +
                                     victim->card->name + " " + battleHpChange(before, victim->currentHp);
            log("  " + line);
            gameState.log.push_back(kArrow + line);
            gameState.context->report(match_events::Damaged{
                .unitId = victim->instanceId, .cell = cell, .amount = asInt(damage), .damageKind = "fire"});
            noteDestroyed(destroyed, victim);
        }
        Tile* tile = gameState.getTile(cell);
        // The upgrade takes 1 damage whoever owns it and whether or not a unit stands on the tile.
        // Its name must be logged before reset destroys it.
        if (tile && tile->upgrade && tile->upgrade->takeDamage(1)) {
            gameState.log.push_back(kArrow + (tile->upgrade->displayName() + " destroyed by fire nova!"));
            tile->upgrade.reset();
        }
    }
    // The fallen are removed only after the whole ring has been struck, so what a death sets off
    // cannot change the cells still to be hit.
    for (const UnitRef& victim : destroyed) {
        gameState.log.push_back(kArrow + (victim->card->name + " was destroyed by fire nova!"));
        defeat(victim, unit);
    }
    recalculateVision();
    unit->hasMoved = true;
    unit->hasAttacked = true;
    checkGameOver();
}

// ---- End of the battle phase ----

QCoro::Task<void> BattleActionExecutor::processEndOfBattlePhaseEffects() {
    // A copy of the list, which stays as it is when units leave the board further down.
    const EndOfBattlePhaseSystem::Units units(gameState.allUnits().begin(), gameState.allUnits().end());
    const EndOfBattlePhaseResult result = endOfBattlePhaseSystem.processEndOfBattlePhaseEffects(units);
    // With neither heals nor damage the method ends here, without messages or a pause.
    if (result.healsByUnitId.empty() && result.damageByUnitId.empty())
        co_return;
    for (const auto& [id, amount] : result.healsByUnitId) {
        const UnitRef unit = findUnitByInstanceId(id);
        if (!unit)
            continue;
        if (amount > 0)
            gameState.context->report(
                match_events::Healed{.unitId = unit->instanceId, .cell = unit->position, .amount = asInt(amount)});
        // Looked up apart from the amount, so an entry with an amount of 0 still plays its effect
        // although no heal is reported.
        auto vfx = result.vfxByUnitId.find(id);
        if (vfx != result.vfxByUnitId.end())
            requestEffect(*gameState.context, vfx->second, unit->position);
    }
    // Everything the effects brought to 0 HP leaves the board before anything is shown: no listener may
    // see a fallen unit standing.
    std::vector<UnitRef> damaged;
    // The units are fetched before any is defeated, since a search by id might no longer find one
    // that has left the board. Each entry adds one element, null for an unknown id, which keeps
    // this list in line with damageByUnitId.
    for (const auto& [id, amount] : result.damageByUnitId)
        damaged.push_back(findUnitByInstanceId(id));
    for (const UnitRef& unit : damaged) {
        if (unit && unit->currentHp <= 0) {
            gameState.log.push_back(unit->card->name + " was destroyed!");
            // The death path reports the death once, as each seat knew the unit.
            defeat(unit, nullptr);
        }
    }
    std::size_t index = 0;
    for (const auto& [id, amount] : result.damageByUnitId) {
        // The index moves on before the null test, so an unknown unit does not shift the amounts
        // of those after it. The held reference still gives the id and cell of a unit that was
        // just defeated.
        const UnitRef& unit = damaged[index++];
        if (!unit)
            continue;
        gameState.context->report(match_events::Damaged{
            .unitId = unit->instanceId, .cell = unit->position, .amount = asInt(amount), .raw = true});
    }
    gameState.log.insert(gameState.log.end(), result.messages.begin(), result.messages.end());
    co_await pause(kBattleActionPauseMs);
    // Heals alone cannot end the game, so the test is made only when something was damaged.
    if (!result.damageByUnitId.empty())
        checkGameOver();
}

}  // namespace quorvane
