/*
 * Runs a played card's effects one after another and sends each to the code that carries it out.
 * Damage, healing, buffs and shields go to their own executors; drawing, Flow, destroying units
 * and emptying sockets are handled here. Effects that pause for the player are coroutines awaited
 * in turn, so an effect starts only when the one before it has finished and meets the board as
 * that one left it. All of them work on the same game state, and the hooks let the match take over
 * defeat and game-over handling.
 */
#include "match/spell_effect_executor.h"

#include <algorithm>

#include "foundation/clock.h"
#include "match/executor_support.h"
#include "model/card_effect.h"
#include "model/card_model.h"
#include "model/match_requests.h"
#include "rules/vision_pass.h"

namespace quorvane {
namespace {

using executor_support::kArrow;

// Waited between two draws and not before the first, so three cards take 400 ms of pauses.
constexpr std::int64_t kDrawPauseMs = 200;
// Waited after the emptied socket has been announced as a state change and before the hook hears
// of the destruction.
constexpr std::int64_t kSocketDestroyedPauseMs = 1000;

// A socket target that names a seat and one of the five slots.
bool isSocketSlot(const std::optional<Player>& owner, const std::optional<int>& slot) {
    // Both optionals are tested before they are read. takeSocketedCard indexes without a check, so
    // its callers have to pass through here first.
    return owner && slot && *slot >= 0 && *slot < static_cast<int>(PlayerState::kSocketSlotCount);
}

}  // namespace

// The executors get this->logCallback because the plain name means the parameter, whose content
// has been moved into the member. Without hooks the shared unanswered ones stand in, so hooks_ can
// be used without a null test.
SpellEffectExecutor::SpellEffectExecutor(GameState& gameState, LogCallback logCallback, ExecutorHooks* hooks)
    : gameState(gameState),
      logCallback(std::move(logCallback)),
      hooks_(hooks ? *hooks : unansweredExecutorHooks()),
      damageExecutor_(gameState, this->logCallback, &hooks_),
      healExecutor_(gameState),
      buffDebuffExecutor_(gameState, this->logCallback),
      shieldExecutor_(gameState, this->logCallback) {}

// Diagnostics only; what belongs to the match's own log goes through matchLog.
void SpellEffectExecutor::log(const std::string& line) const {
    if (logCallback)
        logCallback(line);
}

void SpellEffectExecutor::matchLog(const std::string& line) {
    gameState.log.push_back(kArrow + line);
}

void SpellEffectExecutor::stateChanged() const {
    hooks_.stateChanged();
}

// Both seats are worked out anew, since one change on the board can alter what either of them
// sees.
void SpellEffectExecutor::recalculateVision() {
    calculateVision(gameState, Player::player1);
    calculateVision(gameState, Player::player2);
}

// Takes the activation by value because a coroutine may outlive its caller's arguments.
// executeEffect receives references to it and to the card's effects, and they stay valid because
// this frame waits for each call.
QCoro::Task<void> SpellEffectExecutor::executeSpellEffects(CardActivation activation) {
    // The activation (and with it the card and its targets) lives in this frame for the whole task.
    const std::shared_ptr<const CardModel> card = activation.card;
    if (!card)
        co_return;
    log("[SpellEffect] executeSpellEffects called for " + card->name);
    log("[SpellEffect]   Effects count: " + std::to_string(card->effects.size()));
    log("[SpellEffect]   Target unit: " + (activation.targetUnit ? activation.targetUnit->card->name : "null"));
    log("[SpellEffect]   Card impactVfxId: " + card->impactVfxId().value_or("null"));
    for (const CardEffect& effect : card->effects) {
        log("[SpellEffect]   Processing effect: trigger=" + effect.trigger + ", effect=" + effect.effect +
            ", target=" + effect.target.value_or("null"));
        // Effects with another trigger are passed over here, and the loop goes on with the next
        // one.
        if (effect.trigger.id() != EffectTrigger::onPlay) {
            log("[SpellEffect]   -> Skipped (trigger != on_play)");
            continue;
        }
        co_await executeEffect(effect, activation);
    }
}

// Picks the handler by effect id. Handlers that may pause are awaited and the others run to their
// end at once; leaving out an await would let the next effect start too early. An id without a
// branch leaves a diagnostic line and changes nothing.
QCoro::Task<void> SpellEffectExecutor::executeEffect(const CardEffect& effect, const CardActivation& activation) {
    const CardEffectKey<EffectId>& action = effect.effect;
    const Player caster = activation.player;
    const UnitRef& target = activation.targetUnit;
    const CardModel& card = *activation.card;

    if (action.id() == EffectId::damage || action.id() == EffectId::damageAllEnemies ||
        action.id() == EffectId::damageAllVisibleEnemies) {
        damageExecutor_.execute(effect, caster, target, card);
    } else if (action.id() == EffectId::damageTileArea) {
        // Area damage is centred on a cell and not on a unit, so an activation without a position
        // fizzles with a line in the match log.
        if (activation.targetPosition) {
            damageExecutor_.executeTileAreaDamage(effect, *activation.targetPosition, card);
        } else {
            log("[SpellEffect] damage_tile_area fizzled: no target position");
            matchLog("Spell fizzled: no target position");
        }
    } else if (action.id() == EffectId::heal || action.id() == EffectId::healTarget ||
               action.id() == EffectId::healAllAllies || action.id() == EffectId::healLowestAlly) {
        healExecutor_.execute(effect, caster, target, card);
    } else if (action.id() == EffectId::buffStats || action.id() == EffectId::applyBuff) {
        buffDebuffExecutor_.executeBuff(effect, target, card);
    } else if (action.id() == EffectId::debuffStats || action.id() == EffectId::applyDebuff) {
        buffDebuffExecutor_.executeDebuff(effect, target, card);
    } else if (action.id() == EffectId::cleanseDebuffs) {
        buffDebuffExecutor_.executeCleanse(effect, caster, target, card);
    } else if (action.id() == EffectId::dispelBuffs) {
        buffDebuffExecutor_.executeDispel(effect, caster, target, card);
    } else if (action.id() == EffectId::grantDamageImmunity) {
        buffDebuffExecutor_.executeGrantImmunity(effect, caster, target, card);
    } else if (action.id() == EffectId::applyShield) {
        shieldExecutor_.execute(effect, target, card);
    } else if (action.id() == EffectId::drawCards) {
        co_await executeDrawCards(effect, caster);
    } else if (action.id() == EffectId::gainFlow) {
        executeGainFlow(effect, caster);
    } else if (action.id() == EffectId::destroy) {
        executeDestroy(effect, target);
    } else if (action.id() == EffectId::destroyLumenarSocket) {
        co_await executeDestroyLumenarSocket(caster, activation);
    } else if (action.id() == EffectId::destroyTwoLumenarSockets) {
        co_await executeDestroyTwoLumenarSockets(caster, activation);
    } else if (action.id() == EffectId::swapPositions) {
        co_await executeSwapPositionsEffect(effect, activation);
    } else if (action.id() == EffectId::karmicBalance) {
        co_await executeKarmicBalanceEffect(effect, target);
    } else if (action.id() == EffectId::summonStructure) {
        co_await executeSummonStructureEffect(effect, caster, activation);
    } else if (action.id() == EffectId::summonHostileToken) {
        co_await executeSummonHostileTokenEffect(effect, caster);
    } else if (action.id() == EffectId::placeTileUpgrade) {
        co_await executePlaceTileUpgradeEffect(effect, caster, activation);
    } else if (action.id() == EffectId::pokerGambit) {
        co_await executePokerGambitEffect();
    } else {
        log("[SpellEffect] Unknown spell effect: " + action);
    }
}

QCoro::Task<void> SpellEffectExecutor::executeDrawCards(const CardEffect& effect, Player caster) {
    // An effect without a number draws one card; zero or less draws none.
    const std::int64_t count = effect.effectiveIntValue().value_or(1);
    PlayerState& player = gameState.getPlayerState(caster);
    // Requested once, ahead of the draws and whatever the deck holds. Without a champion there is
    // no place to show it.
    if (effect.vfx && player.champion) {
        const Position at = player.champion->position;
        log("[SpellEffect] Playing draw VFX " + effect.vfx->vfxId + " at " + at.toString());
        requestEffect(*gameState.context, effect.vfx->vfxId, at);
    }
    // Drawing from an empty deck gives nothing, so the draws end with the deck.
    for (std::int64_t drawn = 0; drawn < count && !player.deck.empty(); ++drawn) {
        // The deck is tested before the pause, so no time is spent waiting for a card that is not
        // there: asked for three with two in the deck, it draws two and waits once.
        if (drawn > 0)
            co_await guard_(gameState.context->clock.delay(kDrawPauseMs));
        if (player.drawCard())
            matchLog("Drew a card");
    }
}

void SpellEffectExecutor::executeGainFlow(const CardEffect& effect, Player caster) {
    const std::int64_t amount = effect.effectiveIntValue().value_or(1);
    PlayerState& player = gameState.getPlayerState(caster);
    const int before = player.flow;
    // The sum is made in 64 bits so that a large amount cannot overflow an int before the clamp.
    // With 8 Flow, a gain of 5 and a cap of 10, the sum 13 becomes 10; a negative amount stops at
    // 0.
    player.flow = static_cast<int>(std::clamp<std::int64_t>(std::int64_t{before} + amount, 0, player.flowCap));
    log("[SpellEffect] Gained " + std::to_string(amount) + " Flow (" + std::to_string(before) + " \u2192 " +
        std::to_string(player.flow) + ")");
    matchLog("Gained " + std::to_string(amount) + " Flow");
}

void SpellEffectExecutor::executeDestroy(const CardEffect& effect, const UnitRef& target) {
    // Only the unit the play was aimed at is destroyed; one that has already left the board (an earlier
    // effect, or a stale reference) is not destroyed again.
    if (effect.reach() != EffectReach::aimedUnit || !executor_support::isOnBoard(gameState, target))
        return;
    // Written before the unit leaves, so the line stands ahead of whatever its death adds to the
    // log.
    matchLog("Destroyed " + target->card->name + "!");
    // A destroyed unit has no HP left: a champion or castle destroyed this way loses the match like one
    // brought to 0 HP.
    target->currentHp = 0;
    // It leaves through the match's death path (death effects, items, overlays) when there is one.
    if (!hooks_.defeatUnit(target, nullptr))
        executor_support::removeFromBoard(gameState, target);
    // Asked after the unit has been dealt with. The executor's own check runs only when the hook
    // reports that it did not handle the question.
    if (!hooks_.checkGameOver())
        DamageEffectExecutor::checkGameOver(gameState);
}

// Returns null for an empty slot, which callers treat as nothing destroyed. The slot has to be in
// range already.
std::shared_ptr<const CardModel> SpellEffectExecutor::takeSocketedCard(Player owner, int slot) {
    auto& entry = gameState.getPlayerState(owner).sockets[static_cast<std::size_t>(slot)];
    if (!entry)
        return nullptr;
    // Copied before the reset, which would otherwise drop the entry's hold on the card. It goes to
    // the scrap pile of the socket's owner, whoever cast the spell.
    std::shared_ptr<const CardModel> card = entry->card;
    entry.reset();
    gameState.getPlayerState(owner).scrapPile.push_back(card);
    return card;
}

// The card is taken by value so that this frame keeps it alive through the pause.
QCoro::Task<void> SpellEffectExecutor::announceSocketDestroyed(std::shared_ptr<const CardModel> card, Player owner,
                                                               Player caster) {
    // Told before the pause so that the empty socket can be shown while the match waits.
    stateChanged();
    co_await guard_(gameState.context->clock.delay(kSocketDestroyedPauseMs));
    hooks_.socketDestroyed(card, owner, caster);
}

QCoro::Task<void> SpellEffectExecutor::executeDestroyLumenarSocket(Player caster, const CardActivation& activation) {
    // A missing seat, a missing slot or a slot out of range ends the effect with a diagnostic line
    // only, while an empty socket also leaves a line in the match log.
    if (!isSocketSlot(activation.targetSocketOwner, activation.targetSocketSlot)) {
        log("[SpellEffect] destroy_lumenar_socket: No socket target specified");
        co_return;
    }
    const Player owner = *activation.targetSocketOwner;
    const int slot = *activation.targetSocketSlot;
    std::shared_ptr<const CardModel> card = takeSocketedCard(owner, slot);
    if (!card) {
        log("[SpellEffect] destroy_lumenar_socket: Target socket slot " + std::to_string(slot) + " is empty (fizzle)");
        matchLog("Lumenar Severance fizzled (socket empty)");
        co_return;
    }
    matchLog("Destroyed " + card->name + " from " + gameState.getPlayerState(owner).name + "'s Lumenar Socket!");
    log("[SpellEffect] destroy_lumenar_socket: Destroyed " + card->name + " from slot " + std::to_string(slot));
    co_await announceSocketDestroyed(card, owner, caster);
}

QCoro::Task<void> SpellEffectExecutor::executeDestroyTwoLumenarSockets(Player caster,
                                                                       const CardActivation& activation) {
    // The two picks are independent: one that is missing or empty is skipped and the other still
    // counts.
    const std::pair<std::optional<Player>, std::optional<int>> targets[] = {
        {activation.targetSocketOwner, activation.targetSocketSlot},
        {activation.targetSocketOwner2, activation.targetSocketSlot2}};
    for (const auto& [owner, slot] : targets) {
        if (!isSocketSlot(owner, slot))
            continue;
        // When both picks name the same slot, the first empties it and the second finds nothing,
        // so one card is destroyed and announced once.
        std::shared_ptr<const CardModel> card = takeSocketedCard(*owner, *slot);
        if (!card)
            continue;
        matchLog("Destroyed " + card->name + " from " + gameState.getPlayerState(*owner).name + "'s Lumenar Socket!");
        log("[SpellEffect] destroy_two_lumenar_sockets: Destroyed " + card->name + " from slot " +
            std::to_string(*slot));
        // Awaited inside the loop, so the second socket is emptied only after the first
        // announcement has ended; two destroyed cards take two pauses, 2000 ms together.
        co_await announceSocketDestroyed(card, *owner, caster);
    }
}

}  // namespace quorvane
