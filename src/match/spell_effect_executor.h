#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QCoro/QCoroTask>

#include "foundation/log.h"
#include "foundation/task_guard.h"
#include "match/buff_debuff_effect_executor.h"
#include "match/damage_effect_executor.h"
#include "match/executor_hooks.h"
#include "match/heal_effect_executor.h"
#include "match/shield_effect_executor.h"
#include "model/card_activation.h"
#include "model/game_state.h"
#include "model/poker_hand.h"

namespace quorvane {

struct CardEffect;

// Applies the "on_play" effects of a spell, in card order, once the spell is paid for and lies in its
// caster's scrap pile. Damage, healing, shields, buffs and debuffs go to the four effect executors it
// owns; it carries out the special spells itself: drawing, gaining Flow, destroying a unit or Lumenar
// sockets, the poker gambit, tile upgrades, the hostile token, structures, karmic balance and position
// swaps (spell_effect_executor_board.cpp, spell_effect_executor_gambit.cpp).
//
// One per match, made by the match facade; it holds references to the match's state and presentation
// and owns none of them. A spell that cannot act fizzles with one "  → " line and the next effect still
// runs; diagnostic lines ("[SpellEffect] ") go to the log callback. Every random choice draws from the
// match's generator.
class SpellEffectExecutor {
public:
    // The hooks (shared with the damage executor) raise the chain's socket-destroyed event (card, owner,
    // destroyer; not awaited), tell the screen to rebuild, let the local player pick the cards a won poker
    // gambit keeps, and look token cards up by id for the hostile token and structures.
    SpellEffectExecutor(GameState& gameState, LogCallback logCallback, ExecutorHooks* hooks = nullptr);

    // Runs every "on_play" effect of the activation's card in order; awaited handlers finish before the
    // next effect starts.
    QCoro::Task<void> executeSpellEffects(CardActivation activation);

    DamageEffectExecutor& damageExecutor() { return damageExecutor_; }
    HealEffectExecutor& healExecutor() { return healExecutor_; }
    BuffDebuffEffectExecutor& buffDebuffExecutor() { return buffDebuffExecutor_; }
    ShieldEffectExecutor& shieldExecutor() { return shieldExecutor_; }

    // The cells where a hostile token may appear: free grass cells, row by row, away from the starting
    // wall cells of both sides and their neighbours.
    std::vector<Position> getHostileTokenSpawnPositions() const;
    // The indices of the three most expensive of five cards, dearest first, earlier cards first on ties.
    static std::vector<int> autoSelectBest3(const std::vector<std::shared_ptr<const CardModel>>& cards);

private:
    QCoro::Task<void> executeEffect(const CardEffect& effect, const CardActivation& activation);
    QCoro::Task<void> executeDrawCards(const CardEffect& effect, Player caster);
    void executeGainFlow(const CardEffect& effect, Player caster);
    void executeDestroy(const CardEffect& effect, const UnitRef& target);
    QCoro::Task<void> executeDestroyLumenarSocket(Player caster, const CardActivation& activation);
    QCoro::Task<void> executeDestroyTwoLumenarSockets(Player caster, const CardActivation& activation);
    // Empties the slot and sends its card to the owner's scrap pile; the card, or null for an empty slot.
    std::shared_ptr<const CardModel> takeSocketedCard(Player owner, int slot);
    QCoro::Task<void> announceSocketDestroyed(std::shared_ptr<const CardModel> card, Player owner, Player caster);

    // spell_effect_executor_gambit.cpp
    QCoro::Task<void> executePokerGambitEffect();

    // spell_effect_executor_board.cpp
    QCoro::Task<void> executePlaceTileUpgradeEffect(const CardEffect& effect, Player caster,
                                                    const CardActivation& activation);
    QCoro::Task<void> executeSummonHostileTokenEffect(const CardEffect& effect, Player caster);
    QCoro::Task<void> executeSummonStructureEffect(const CardEffect& effect, Player caster,
                                                   const CardActivation& activation);
    QCoro::Task<void> executeKarmicBalanceEffect(const CardEffect& effect, UnitRef target);
    QCoro::Task<void> executeSwapPositionsEffect(const CardEffect& effect, const CardActivation& activation);
    bool grantsBuilderRefund(Position cell, Player caster) const;
    std::shared_ptr<const CardModel> lookupToken(const std::string& id) const;

    void recalculateVision();
    void stateChanged() const;
    void log(const std::string& line) const;
    void matchLog(const std::string& line);

    GameState& gameState;
    LogCallback logCallback;
    ExecutorHooks& hooks_;
    DamageEffectExecutor damageExecutor_;
    HealEffectExecutor healExecutor_;
    BuffDebuffEffectExecutor buffDebuffExecutor_;
    ShieldEffectExecutor shieldExecutor_;
    // The pauses of this executor's tasks (spell effects run detached): they end when the match goes.
    TaskGuard guard_;
};

}  // namespace quorvane
