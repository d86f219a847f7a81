#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QRectF>

#include "controller/unit_movement_animator.h"
#include "model/card_model.h"
#include "model/unit_on_board.h"

namespace quorvane {

// What the board puts forward beside the person's selection: the unit whose battle turn runs, the popup
// anchor, the unit card waiting for its cell, the socket slot the next local activation is cast from and
// the drawn positions of the units being moved.
class BoardFocus {
public:
    using UnitRef = std::shared_ptr<UnitOnBoard>;
    using CardRef = std::shared_ptr<const CardModel>;

    const UnitRef& currentBattleUnit() const { return currentBattleUnit_; }
    void setCurrentBattleUnit(UnitRef value) { currentBattleUnit_ = std::move(value); }
    // Where the board last drew the selected element; cleared when a popup closes.
    const std::optional<QRectF>& selectedElementRect() const { return selectedElementRect_; }
    void setSelectedElementRect(std::optional<QRectF> value) { selectedElementRect_ = value; }
    // Raised whenever the popup of the selected unit is to open beside it again (the acting unit's turn
    // begins, the person clicks a unit whose popup was closed): the board reports the selected element's
    // rectangle on every new value, even when the selection itself has not changed.
    std::uint64_t selectionAnchorRequest() const { return selectionAnchorRequest_; }
    void raiseSelectionAnchor() { ++selectionAnchorRequest_; }
    // The human player's socket slot the next local activation is cast from; set just before a cast from a
    // socket starts and reset by its start (or by its refusal).
    const std::optional<int>& castFromSocketSlot() const { return castFromSocketSlot_; }
    void setCastFromSocketSlot(std::optional<int> value) { castFromSocketSlot_ = value; }
    const CardRef& pendingPlacementCard() const { return pendingPlacementCard_; }
    // Sets (or, with null, clears) the card waiting for its cell, with the instance ids of the units its cast
    // sacrificed: the peer's copy summons it with them once its cell is chosen.
    void setPendingPlacementCard(CardRef value, std::vector<std::string> tributeIds = {}) {
        pendingPlacementCard_ = std::move(value);
        pendingTributeIds_ = pendingPlacementCard_ ? std::move(tributeIds) : std::vector<std::string>{};
    }
    const std::vector<std::string>& pendingTributeIds() const { return pendingTributeIds_; }
    // The drawn position of each unit being moved, by instance id.
    const std::map<std::string, VisualPosition>& animatingPositions() const { return animatingPositions_; }
    std::map<std::string, VisualPosition>& animatingPositions() { return animatingPositions_; }

private:
    UnitRef currentBattleUnit_;
    std::optional<QRectF> selectedElementRect_;
    std::uint64_t selectionAnchorRequest_ = 0;
    std::optional<int> castFromSocketSlot_;
    CardRef pendingPlacementCard_;
    std::vector<std::string> pendingTributeIds_;
    std::map<std::string, VisualPosition> animatingPositions_;
};

}  // namespace quorvane
