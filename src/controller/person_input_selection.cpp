#include "controller/board_interaction.h"
#include "controller/person_input.h"

namespace quorvane {

// Before the match is set up there is no interaction state: the pointer changes nothing.

void PersonInput::hoverCell(std::optional<Position> cell) {
    if (board_)
        board_->setHoveredPosition(cell);
}

void PersonInput::selectCard(int index) {
    if (board_)
        board_->selectCard(index);
}

void PersonInput::clearSelection() {
    if (board_)
        board_->clearSelection();
}

void PersonInput::hoverCard(std::optional<int> index) {
    if (board_)
        board_->setHoveredCardIndex(index);
}

void PersonInput::toggleDiscardPick(int index) {
    if (board_)
        board_->togglePick(index);
}

}  // namespace quorvane
