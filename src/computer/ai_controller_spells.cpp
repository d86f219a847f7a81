#include "computer/ai_controller.h"

// Placeholder spell step until the computer player's spell decisions land.
namespace quorvane {

QCoro::Task<> AIController::tryCastSpells(PlayerState&) {
    co_return;
}

}  // namespace quorvane
