#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

namespace quorvane {

struct CardModel;
class GameState;

// The rules every reachable state of a match keeps, checked from outside the match (the self-play soak,
// the fuzz targets) after each step:
// - no card is in two places at once: each card is found in the decks, hands, discard piles, socket
//   slots, units on the board and their item slots no more often than the match held it at the census;
// - every unit's HP lies within 0 and its maximum (the fallen champion or castle that decided the match
//   stays on the board with its last HP);
// - every cell of every unit lies on the board and the cell index names that unit there, and the index
//   holds no other cells;
// - each seat's Flow lies within 0 and its cap;
// - once a seat's main phase has ended, that seat's hand is within the hand limit.
class MatchInvariants {
public:
    // Takes the census: the copies of each card the match holds now (once its decks are dealt).
    explicit MatchInvariants(const GameState& state);

    // The rules the state breaks, one sentence each; empty when it keeps them all. `mainPhaseEnded`: the
    // current seat's main phase has just ended.
    std::vector<std::string> violations(const GameState& state, bool mainPhaseEnded = false) const;

private:
    std::unordered_map<const CardModel*, std::size_t> copies_;
};

}  // namespace quorvane
