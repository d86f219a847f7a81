#pragma once

#include "model/fog_memory.h"
#include "ui/game/info/info_panel_scale.h"

class QWidget;

namespace quorvane {

class UnitOnBoard;

// The other side's unit as far as the person may know it. Seen now: its figures, statuses, shields,
// auras, buffs and debuffs under "Enemy Unit (Visible)". Remembered: the remembered copy's figures,
// "Enemy Unit (Last Known)" in italics under a 30 % veil with a crossed-out eye, nothing that modifies
// it. Unknown: its card's figures ("?" for what the card does not give), "Enemy Unit (Unknown)" under a
// 50 % veil with a question mark. Never a level or item slots.
class EnemyUnitPanel {
public:
    // `unit` is what is shown: the live unit, or the remembered copy for `fogged`.
    static QWidget* build(const UnitOnBoard& unit, UnitVisibilityState visibility, InfoPanelScale scale);
};

}  // namespace quorvane
