#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "net/session_messages.h"

namespace quorvane {

struct CardModel;
class GameState;
class UnifiedGameController;

// The set-up both sides of a network match share. The LAN host builds its match first and sends it as
// "game_start"; a client (LAN, or online from the server's "game_start") builds the same match from it:
// the same seats, champions, castles, relics, card lists in the same order and the same seed.
class NetworkGameStart {
public:
    // The host's "game_start" for the client seat, from the host's built match (its opening hands dealt):
    // each seat's card ids list the hand first, then the deck from the top.
    static GameStartMessage fromMatch(const GameState& state, int clientSeat, std::uint32_t seed);

    // Gives an uninitialised client controller the seat, the host's choices and the seed of `start`.
    // Returns the failure text when the match cannot be built alike (no seed).
    static std::optional<std::string> adopt(UnifiedGameController& controller, const GameStartMessage& start,
                                            const std::vector<std::shared_ptr<const CardModel>>& pool);
};

}  // namespace quorvane
