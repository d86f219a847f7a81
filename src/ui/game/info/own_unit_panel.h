#pragma once

#include "ui/game/info/info_panel_scale.h"

class QWidget;

namespace quorvane {

class UnitOnBoard;

// Everything a unit has, top to bottom: portrait, name ("Your Unit" or "Enemy Unit"), karma and suit,
// subtypes, level, zodiac, core stats, terrain, per-kind tables, attacks, statuses, shields, auras,
// buffs, debuffs, item slots and the card's texts.
class OwnUnitPanel {
public:
    // `personsUnit`: the unit is the person's (blue), not the other side's (red).
    static QWidget* build(const UnitOnBoard& unit, bool personsUnit, InfoPanelScale scale);
};

}  // namespace quorvane
