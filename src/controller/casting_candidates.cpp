/*
 * Lists where a cast card may be aimed, by passing every socket slot of both seats through
 * spell_aim or by handing the seat's own view of the board to the trap rule.
 */
#include "controller/casting_candidates.h"

#include <algorithm>

#include "match/spell_aim.h"
#include "match/trap_setting.h"
#include "model/seat_sight.h"

namespace quorvane::casting_candidates {

std::vector<SocketReference> socketTargets(const GameState& game, bool faceUpOnly) {
    std::vector<SocketReference> slots;
    // Slots form the outer loop, so the order is player1 slot 0, player2 slot 0, player1 slot 1
    // and so on.
    for (int slot = 0; slot < static_cast<int>(PlayerState::kSocketSlotCount); ++slot)
        for (const Player owner : {Player::player1, Player::player2})
            if (spell_aim::socketTargetable(game, owner, slot, faceUpOnly))
                slots.push_back({owner, slot});
    return slots;
}

std::vector<Position> trapCells(const GameState& game, Player seat, const CardModel& card) {
    return getValidTrapPositions(allowedTrapTilesOf(card), SeatSight(game, seat).occupancy(), game.phase, seat,
                                 game.tiles);
}

}  // namespace quorvane::casting_candidates
