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
// - each seat's Flow lies within 0 and its cap, or above the cap by no more than the gains the cap does
//   not limit (refunds, discards for Flow, the starting bonus) gave it since its Flow last stood within
//   the cap at a check;
// - once a seat's main phase has ended, that seat's hand is within the hand limit.
class MatchInvariants {
public:
    // Takes the census: the copies of each card the match holds now (once its decks are dealt).
    explicit MatchInvariants(const GameState& state);

    // The rules the state breaks, one sentence each; empty when it keeps them all. `mainPhaseEnded`: the
    // current seat's main phase has just ended. Each check remembers how much Flow past the cap each seat
    // had been granted when its Flow stood within the cap.
    std::vector<std::string> violations(const GameState& state, bool mainPhaseEnded = false);

private:
    std::unordered_map<const CardModel*, std::size_t> copies_;
    // Per seat (player 1, player 2): `PlayerState::flowGrantedPastCap` when its Flow last stood within
    // the cap.
    long long grantedWithinCap_[2] = {0, 0};
};

}  // namespace quorvane
