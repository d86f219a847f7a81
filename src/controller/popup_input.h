#pragma once

#include <memory>
#include <string>
#include <vector>

#include <QCoro/QCoroTask>

#include "model/position.h"

namespace quorvane {

struct CardModel;
class UnitOnBoard;

// What the selection popup's choices do with the person's input: play or set the selected card, socket
// it or cast from a socket, and the battle-phase choices of the person's unit. Implemented by
// `PersonInput`.
class PopupInput {
public:
    using UnitRef = std::shared_ptr<UnitOnBoard>;

    virtual void onCastCard() = 0;
    // Slot codes 0 to 4 socket face-down, 100 to 104 face-up into slot code - 100.
    virtual void onSocketCard(int slotCode) = 0;
    virtual void onCastFromSocket(int slot) = 0;
    virtual void onWaitBattleAction() = 0;
    virtual QCoro::Task<void> onUseBattleAbility(UnitRef unit) = 0;
    virtual void onAttackTypeSelected(const std::string& manifest) = 0;
    virtual void onAbilityCostSelected(int amount) = 0;
    virtual void onAbilityCostCancelled() = 0;

protected:
    ~PopupInput() = default;
};

}  // namespace quorvane
