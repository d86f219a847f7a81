#pragma once

#include <memory>

#include "model/game_enums.h"

namespace quorvane {

struct CardModel;
class UnitOnBoard;

// What the chain controller tells the one object that watches the events it opens windows for, given to
// the controller at its construction; told before the event's window opens. Each default does nothing.
class ChainListener {
public:
    using UnitRef = std::shared_ptr<UnitOnBoard>;
    using CardRef = std::shared_ptr<const CardModel>;

    ChainListener() = default;
    ChainListener(const ChainListener&) = delete;
    ChainListener& operator=(const ChainListener&) = delete;
    virtual ~ChainListener() = default;

    virtual void unitSummoned(const UnitRef& /*unit*/, const CardRef& /*card*/) {}
    virtual void unitDied(const UnitRef& /*deadUnit*/, const UnitRef& /*killerUnit*/) {}
    virtual void attackDeclared(const UnitRef& /*attacker*/, const UnitRef& /*defender*/) {}
    virtual void spellCast(const CardRef& /*spell*/, Player /*caster*/) {}
};

}  // namespace quorvane
