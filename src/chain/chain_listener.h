#pragma once

#include <memory>
#include <optional>
#include <string>

#include "foundation/json.h"
#include "model/game_enums.h"
#include "model/position.h"

namespace quorvane {

struct CardModel;
class UnitOnBoard;

// What the chain controller tells the one object that watches the events it opens windows for, given to
// the controller at its construction; told before the event's window opens. It is also where the links
// the controller resolves send their notices and the units they defeat. Each default does nothing.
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
    // A resolved link's notice at the cell: the card, the text, the pop-up settings (may be none), the seat.
    virtual void specialNotification(const CardRef& /*card*/, Position /*cell*/, const std::string& /*text*/,
                                     const std::optional<Json>& /*popup*/, Player /*seat*/) {}
    // The match's death path for a unit a resolved link brought to 0 HP or below (unit, killer or null);
    // false when there is none, and the unit simply leaves the board.
    virtual bool defeatUnit(const UnitRef& /*unit*/, const UnitRef& /*killer*/) { return false; }
};

}  // namespace quorvane
