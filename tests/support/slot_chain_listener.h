#pragma once

#include <functional>

#include "chain/chain_listener.h"
#include "chain/chain_window_observer.h"
#include "chain/resolver_listener.h"
#include "chain/response_listener.h"

namespace quorvane::testing {

// A chain listener a test fills slot by slot; an unset slot hears nothing.
class SlotChainListener : public ChainListener {
public:
    std::function<void(const UnitRef&, const CardRef&)> onUnitSummoned;
    std::function<void(const UnitRef&, const UnitRef&)> onUnitDied;
    std::function<void(const UnitRef&, const UnitRef&)> onAttackDeclared;
    std::function<void(const CardRef&, Player)> onSpellCast;

    void unitSummoned(const UnitRef& unit, const CardRef& card) override {
        if (onUnitSummoned)
            onUnitSummoned(unit, card);
    }
    void unitDied(const UnitRef& deadUnit, const UnitRef& killerUnit) override {
        if (onUnitDied)
            onUnitDied(deadUnit, killerUnit);
    }
    void attackDeclared(const UnitRef& attacker, const UnitRef& defender) override {
        if (onAttackDeclared)
            onAttackDeclared(attacker, defender);
    }
    void spellCast(const CardRef& spell, Player caster) override {
        if (onSpellCast)
            onSpellCast(spell, caster);
    }
};

// A chain manager's window observer a test fills slot by slot; an unset slot hears nothing.
class SlotChainWindows : public ChainWindowObserver {
public:
    std::function<void(const ResponseWindow&)> onWindowOpened;
    std::function<void()> onWindowClosed;
    std::function<void(const Chain&)> onChainResolving;
    std::function<void(const ChainLink&)> onResolveLink;

    void windowOpened(const ResponseWindow& window) override {
        if (onWindowOpened)
            onWindowOpened(window);
    }
    void windowClosed() override {
        if (onWindowClosed)
            onWindowClosed();
    }
    void chainResolving(const Chain& chain) override {
        if (onChainResolving)
            onChainResolving(chain);
    }
    void resolveLink(const ChainLink& link) override {
        if (onResolveLink)
            onResolveLink(link);
    }
};

// An effect resolver's listener a test fills slot by slot; an unset slot does what a resolver without a
// listener does.
class SlotResolverListener : public ResolverListener {
public:
    std::function<void(const std::string&)> onLog;
    std::function<void(const ChainLink&, const EffectResolutionResult&)> onEffectResolved;
    std::function<void(const CardRef&, Position, const std::string&, const std::optional<Json>&, Player)>
        onSpecialNotification;
    // Set: the match's death path, which then takes the unit off the board.
    std::function<void(const UnitRef&, const UnitRef&)> onUnitDefeated;

    void resolverLog(const std::string& line) override {
        if (onLog)
            onLog(line);
    }
    void effectResolved(const ChainLink& link, const EffectResolutionResult& result) override {
        if (onEffectResolved)
            onEffectResolved(link, result);
    }
    void specialNotification(const CardRef& card, Position cell, const std::string& text,
                             const std::optional<Json>& popup, Player seat) override {
        if (onSpecialNotification)
            onSpecialNotification(card, cell, text, popup, seat);
    }
    bool defeatUnit(const UnitRef& unit, const UnitRef& killer) override {
        if (!onUnitDefeated)
            return false;
        onUnitDefeated(unit, killer);
        return true;
    }
};

// A response manager's listener a test fills slot by slot; an unset slot does what a response manager
// without a listener does.
class SlotResponseListener : public ResponseListener {
public:
    std::function<void(const ResponseWindow&)> onWindowOpened;
    std::function<void()> onWindowClosed;
    std::function<void(const std::string&)> onLog;
    std::function<void(const UnitRef&, const UnitRef&)> onUnitDefeated;

    void responseWindowOpened(const ResponseWindow& window) override {
        if (onWindowOpened)
            onWindowOpened(window);
    }
    void responseWindowClosed() override {
        if (onWindowClosed)
            onWindowClosed();
    }
    void responseLog(const std::string& line) override {
        if (onLog)
            onLog(line);
    }
    bool defeatUnit(const UnitRef& unit, const UnitRef& killer) override {
        if (!onUnitDefeated)
            return false;
        onUnitDefeated(unit, killer);
        return true;
    }
};

}  // namespace quorvane::testing
