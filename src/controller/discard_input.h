#pragma once

#include <optional>
#include <string>
#include <vector>

#include "model/game_enums.h"

namespace quorvane {

struct PlayerState;

// What the hand-limit discard dialog does with the person's input: take the open request and answer it
// with the picked cards. Implemented by `PersonInput`.
class DiscardInput {
public:
    // The requesting seat's state, or null when no request waits (or it was taken already).
    virtual const PlayerState* takeDiscardRequest() = 0;
    // Discards the cards at these indices of the requesting seat's hand; the refusal text otherwise.
    virtual std::optional<std::string> discardForHandLimit(const std::vector<int>& handIndices) = 0;
    // The seat whose hand-limit discard is open (taken or not), or none.
    virtual std::optional<Player> discardRequestSeat() const = 0;

protected:
    ~DiscardInput() = default;
};

}  // namespace quorvane
