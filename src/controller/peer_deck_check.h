#pragma once

#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "controller/game_mode_config.h"
#include "net/session_messages.h"

namespace quorvane {

struct CardModel;

// A peer's deck choice as its "player_ready" names it, checked against the local card pool and the deck
// rules before the local match uses it for the peer's seat; and the "player_ready" that tells a peer
// this side's own choice.
class PeerDeckCheck {
public:
    using CardPool = std::vector<std::shared_ptr<const CardModel>>;
    // The cards of the peer's seat, or the reason they cannot be used.
    using Result = std::variant<GameModeConfig::SeatCards, std::string>;

    // Every id must name a pool card of its kind (a champion, a castle, a relic; deck cards that are
    // none of these nor tokens), and the deck must be one the deck builder accepts: its size, copy
    // limits, champion and castle. Never throws.
    static Result check(const PlayerReady& ready, const CardPool& pool);

    // The "player_ready" for a seat's chosen cards: champion and castle ids ("" when absent), one deck
    // entry per copy, the relic when there is one. An empty deck list means "no deck of my own".
    static PlayerReady readyFor(const std::shared_ptr<const CardModel>& champion,
                                const std::shared_ptr<const CardModel>& castle,
                                const std::shared_ptr<const CardModel>& relic,
                                const std::optional<std::vector<std::shared_ptr<const CardModel>>>& deck);
};

}  // namespace quorvane
