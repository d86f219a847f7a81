#pragma once

#include <string>

#include "model/game_state.h"

namespace quorvane::testing {

// The one text of what a match holds, for tests that compare two copies of a match, or a match before and
// after an act that must change nothing: phase, turn and current seat; each seat's Flow, gold, hand, deck,
// scrap pile, the cards its plays hold and its socket slots (each card face up or down, armed or not, in
// cooldown or not, with its triggers and ignition this turn); every unit, by instance id, with its card,
// owner, cell, health, flags and statuses, each item by slot with its cooldown, uses, own HP and kill stacks,
// and each buff, debuff and shield whole (name, source, kind, stacks, durations, values, modifiers, grants;
// not its id, an instant of each copy's own clock); every tile's effects by name, its upgrade with its owner
// and HP, and each trap whole (id, card, owner, cost, revealed or not); and the match log (unless `withLog` is
// false: each copy words only what its seat sees). Two copies that differ in an amount read apart.
std::string matchDigest(const GameState& state, bool withLog = true);

}  // namespace quorvane::testing
