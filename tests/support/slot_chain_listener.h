#pragma once

#include <functional>

#include "chain/chain_listener.h"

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

}  // namespace quorvane::testing
