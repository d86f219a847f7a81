#pragma once

#include <string>

#include "model/game_state.h"

namespace quorvane::testing {

// A text of everything a player can observe of a match, for tests that check that something changed
// nothing: phase, turn and current seat; each seat's Flow, gold, hand, deck, scrap pile, sockets and the
// cards its plays hold; every unit with its cell, health, flags, items, buffs and shields; every tile's
// effects, upgrade and traps; and the match log (unless `withLog` is false).
std::string matchDigest(const GameState& state, bool withLog = true);

}  // namespace quorvane::testing
