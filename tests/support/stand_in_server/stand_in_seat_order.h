#pragma once

#include <deque>
#include <optional>
#include <utility>
#include <vector>

#include "net/game_action_message.h"

namespace quorvane::testing {

// The order in which the stand-in tells both seats of one seat's actions. The referee answers most actions
// with an action_result once it has applied them (a card play only after it was shown, a battle action only
// in its unit's turn); the steps it gives no result for (a kept hand, the end of a main phase, a passed or
// skipped turn) the server tells itself, in the seat's order: each once the actions handed over before it
// are answered, whatever the seat did after it.
class StandInSeatOrder {
public:
    // An action that the referee answers is handed to it.
    void handOver() { ++handedOver_; }
    // A step of the seat: returned when it may go out now, else held.
    std::optional<ActionResultMessage> step(ActionResultMessage done);
    // The referee answered one of the seat's actions: the held steps that may go out now, in order.
    std::vector<ActionResultMessage> answered();

private:
    int handedOver_ = 0;
    int answered_ = 0;
    // Each held step with the count of actions handed over before it.
    std::deque<std::pair<int, ActionResultMessage>> held_;
};

}  // namespace quorvane::testing
