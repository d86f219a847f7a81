#pragma once

#include <string>

#include "model/game_state.h"

namespace quorvane::testing {

// The one text of what a match holds, for tests that compare two copies of a match, or a match before and
// after an act that must change nothing: phase, turn and current seat; each seat's Flow, gold, hand, deck,
// scrap pile, the cards its plays hold and its socket slots (each card face up or down, armed or not, in
// cooldown or not, with its triggers and ignition this turn); every unit, by instance id, with its card,
// owner, cell, health, flags, items, buffs and shields; every tile's effects, upgrade and traps; and the
// match log (unless `withLog` is false: each copy words only what its seat sees).
std::string matchDigest(const GameState& state, bool withLog = true);

}  // namespace quorvane::testing
