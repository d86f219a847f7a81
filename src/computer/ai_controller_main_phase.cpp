#include "computer/ai_controller.h"

namespace quorvane {

// Stand-in for the main-phase steps (walls, summons, spells, items, traps, sockets, abilities).
QCoro::Task<> AIController::processMainPhaseActions() {
    log("Main phase actions not available - passing");
    co_return;
}

}  // namespace quorvane
