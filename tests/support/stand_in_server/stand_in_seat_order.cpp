/*
 * Keeps a seat's own steps behind the actions the referee has yet to answer, by comparing two
 * running counts.
 */
#include "support/stand_in_server/stand_in_seat_order.h"

namespace quorvane::testing {

std::optional<ActionResultMessage> StandInSeatOrder::step(ActionResultMessage done) {
    if (held_.empty() && answered_ >= handedOver_)
        return done;
    // The count is the step's ticket: held after two actions were handed over, it goes out with
    // the second answer.
    held_.emplace_back(handedOver_, std::move(done));
    return std::nullopt;
}

std::vector<ActionResultMessage> StandInSeatOrder::answered() {
    ++answered_;
    std::vector<ActionResultMessage> released;
    // Tickets never fall from front to back, so the first one still waiting ends the search.
    while (!held_.empty() && answered_ >= held_.front().first) {
        released.push_back(std::move(held_.front().second));
        held_.pop_front();
    }
    return released;
}

}  // namespace quorvane::testing
