/*
 * Turns the executors' virtual hook calls into optional std::function slots, so a test can take
 * over one step and leave the others alone. An override looks at its slot when the call comes, so
 * a slot may be set or emptied between two calls. With its slot empty, a hook without a result
 * does nothing, and one with a result gives back false, null or an empty optional or step, which
 * tells the executor that nobody took the step. The object holds nothing but the slots and the
 * seat value.
 */
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "match/executor_hooks.h"

namespace quorvane::testing {

// Executor hooks a test fills slot by slot; an unset slot does what an executor without hooks does.
class SlotExecutorHooks : public ExecutorHooks {
public:
    // Set: the executors leave the game-over test to it.
    std::function<void()> onCheckGameOver;
    std::function<void()> onRecalculateAuras;
    // Set: the match's death path, which then takes the unit off the board.
    std::function<void(const UnitRef&, const UnitRef&)> onUnitDefeated;
    std::function<void(const CardRef&, Position)> onShowSummon;
    std::function<void(UnitOnBoard&)> onClearBuffDebuffOverlays;
    std::function<void()> onStateChanged;
    std::function<void(CardRef, Player, Player)> onSocketDestroyed;
    // Left empty, tokenCard gives a null card for any id.
    std::function<CardRef(const std::string&)> tokenCardLookup;
    std::function<std::string(Player)> playerNameLookup;
    // A plain value rather than a callback: personsSeat hands it out as it stands, and it starts
    // out empty.
    std::optional<Player> humanPlayer;
    // The slots from here on return a coroutine task. A coroutine lambda keeps its captures in the
    // closure the slot owns, so do not reassign such a slot while its task is suspended.
    std::function<QCoro::Task<Refusal>(UnitRef, UnitRef)> onAttack;
    std::function<QCoro::Task<Refusal>(UnitRef, Position)> onMove;
    std::function<QCoro::Task<DamageAnswer>(UnitRef, UnitRef)> onAttackDeclared;
    std::function<QCoro::Task<DamageAnswer>(UnitRef, int, UnitRef)> onChampionDamage;
    std::function<QCoro::Task<void>(CardActivation)> executeSpellEffects;
    std::function<QCoro::Task<PokerGambitDialogResult>(PokerGambitState)> onPokerGambitChoice;

    bool checkGameOver() override {
        // The slot itself reports nothing back: once it is set the answer is true, whatever it
        // did, so it has to do the whole test.
        if (!onCheckGameOver)
            return false;
        onCheckGameOver();
        return true;
    }
    void recalculateAuras() override {
        if (onRecalculateAuras)
            onRecalculateAuras();
    }
    bool defeatUnit(const UnitRef& unit, const UnitRef& killer) override {
        if (!onUnitDefeated)
            return false;
        onUnitDefeated(unit, killer);
        return true;
    }
    void showSummon(const CardRef& card, Position cell) override {
        if (onShowSummon)
            onShowSummon(card, cell);
    }
    void clearBuffDebuffOverlays(UnitOnBoard& unit) override {
        if (onClearBuffDebuffOverlays)
            onClearBuffDebuffOverlays(unit);
    }
    void stateChanged() override {
        if (onStateChanged)
            onStateChanged();
    }
    void socketDestroyed(CardRef card, Player owner, Player destroyer) override {
        // The card came by value and is not used again here, so it is moved on into the slot's own
        // by-value parameter.
        if (onSocketDestroyed)
            onSocketDestroyed(std::move(card), owner, destroyer);
    }
    CardRef tokenCard(const std::string& id) const override { return tokenCardLookup ? tokenCardLookup(id) : nullptr; }
    std::optional<std::string> playerName(Player seat) const override {
        // The lookup returns a plain string, so a set slot names whatever seat it is asked about,
        // even if the name is empty; only an unset slot gives nullopt.
        return playerNameLookup ? std::optional<std::string>(playerNameLookup(seat)) : std::nullopt;
    }
    std::optional<Player> personsSeat() const override { return humanPlayer; }
    Step<Refusal> battleAttack(UnitRef attacker, UnitRef target) override {
        // The task is wrapped by hand because a task and nullopt have no common type for the
        // conditional operator. The hooks further down use two returns, where each value converts
        // by itself.
        return onAttack ? Step<Refusal>(onAttack(std::move(attacker), std::move(target))) : std::nullopt;
    }
    Step<Refusal> battleMove(UnitRef unit, Position cell) override {
        return onMove ? Step<Refusal>(onMove(std::move(unit), cell)) : std::nullopt;
    }
    Step<DamageAnswer> attackDeclaredChain(UnitRef attacker, UnitRef defender) override {
        if (!onAttackDeclared)
            return std::nullopt;
        return onAttackDeclared(std::move(attacker), std::move(defender));
    }
    Step<DamageAnswer> championDamageChain(UnitRef champion, int damage, UnitRef source) override {
        if (!onChampionDamage)
            return std::nullopt;
        return onChampionDamage(std::move(champion), damage, std::move(source));
    }
    Step<> spellEffects(CardActivation activation) override {
        if (!executeSpellEffects)
            return std::nullopt;
        return executeSpellEffects(std::move(activation));
    }
    Step<PokerGambitDialogResult> pokerGambitChoice(PokerGambitState request) override {
        if (!onPokerGambitChoice)
            return std::nullopt;
        return onPokerGambitChoice(std::move(request));
    }
};

}  // namespace quorvane::testing
