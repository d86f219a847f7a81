/*
 * Hands main phases and battle units to the computer player of the seat concerned. Two slots hold
 * the computers, one per seat; an empty slot means the seat is not played here, and the matching
 * call completes at once.
 */
#include "computer/computer_seat_hooks.h"

#include "match/game_manager.h"

namespace quorvane {

namespace {

std::size_t computerSlot(Player seat) {
    return seat == Player::player1 ? 0 : 1;
}

}  // namespace

ComputerSeatHooks::~ComputerSeatHooks() {
    stop();
}

void ComputerSeatHooks::seat(const GameManager& game, std::unique_ptr<AIController> computer) {
    game_ = &game;
    // Read before the move below leaves computer null.
    const Player seat = computer->seat();
    computers_[computerSlot(seat)] = std::move(computer);
}

AIController* ComputerSeatHooks::computerOf(Player seat) const {
    return computers_[computerSlot(seat)].get();
}

void ComputerSeatHooks::stop() {
    for (std::unique_ptr<AIController>& computer : computers_) {
        // Stopped before destruction; a repeated call, as from the destructor, finds empty slots.
        if (computer)
            computer->stop();
        computer.reset();
    }
}

bool ComputerSeatHooks::isNonLocalTurn() const {
    // game_ is null until seat is called, and state is read only once a match exists.
    return game_ && game_->hasMatch() && computerOf(game_->state().currentPlayer) != nullptr;
}

bool ComputerSeatHooks::isPlayedElsewhere(Player seat) const {
    return computerOf(seat) != nullptr;
}

QCoro::Task<void> ComputerSeatHooks::playMainPhaseElsewhere() {
    if (!game_ || !game_->hasMatch())
        co_return;
    if (AIController* computer = computerOf(game_->state().currentPlayer))
        co_await computer->processTurn();
}

QCoro::Task<void> ComputerSeatHooks::playBattleUnitElsewhere(UnitRef unit) {
    if (AIController* computer = unit ? computerOf(unit->owner) : nullptr)
        co_await computer->processBattleUnit(std::move(unit));
}

QCoro::Task<PokerGambitDialogResult> ComputerSeatHooks::pokerGambitChoice(PokerGambitState /*request*/) {
    co_return PokerGambitDialogResult{std::nullopt, true};
}

}  // namespace quorvane
