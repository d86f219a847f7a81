#pragma once

#include <string>
#include <tuple>
#include <vector>

#include "model/game_state.h"

namespace quorvane::testing {

// What a refused act must leave as it was: each seat's Flow, hand, socket slots and scrap pile, the units on
// the board (where they stand and their HP), the phase, the card play on display and the match log.
struct MatchSnapshot {
    std::vector<std::string> parts;

    static MatchSnapshot of(const GameState& state, bool activationShown) {
        MatchSnapshot snapshot;
        auto& out = snapshot.parts;
        for (const Player seat : {Player::player1, Player::player2}) {
            const PlayerState& player = state.getPlayerState(seat);
            std::string line = "flow " + std::to_string(player.flow) + " hand";
            for (const auto& card : player.hand)
                line += " " + card->id;
            line += " sockets";
            for (const auto& socketed : player.sockets)
                line += " " + (socketed ? socketed->card->id : std::string("-"));
            line += " scrap";
            for (const auto& card : player.scrapPile)
                line += " " + card->id;
            out.push_back(line);
        }
        for (const UnitRef& unit : state.allUnits())
            out.push_back(unit->instanceId + " at " + unit->position.toString() + " hp " +
                          std::to_string(unit->currentHp) + " items " + std::to_string(unit->equippedItems.size()));
        out.push_back("phase " + std::to_string(static_cast<int>(state.phase)) + " shown " +
                      std::to_string(activationShown) + " log " + std::to_string(state.log.size()));
        return snapshot;
    }

    bool operator==(const MatchSnapshot&) const = default;
};

}  // namespace quorvane::testing
