/*
 * Splits the board into five bands of rows seen from a seat's own edge and scores a move by the
 * change in band value.
 */
#include "ai/territory_scoring.h"

#include <array>
#include <cstddef>

namespace quorvane {

namespace {

// By declaration order of BoardZone: the middle of the board is worth more than the enemy's territory.
constexpr std::array<double, 5> kBoardZoneValues{0.5, 1.0, 2.0, 1.5, 2.5};

}  // namespace

BoardZone TerritoryScoring::zoneOf(int row, Player seat) {
    // Player1's own edge is row 14, the other seat's is row 0.
    const int fromOwnEdge = seat == Player::player1 ? 14 - row : row;
    if (fromOwnEdge <= 2)
        return BoardZone::ownBase;
    if (fromOwnEdge <= 5)
        return BoardZone::ownTerritory;
    if (fromOwnEdge <= 8)
        return BoardZone::contested;
    if (fromOwnEdge <= 11)
        return BoardZone::enemyTerritory;
    return BoardZone::enemyBase;
}

double TerritoryScoring::zoneValue(BoardZone zone) {
    return kBoardZoneValues[static_cast<std::size_t>(zone)];
}

double TerritoryScoring::movementTerritoryBonus(Position from, Position to, Player seat, int cycle,
                                                double territoryWeight) {
    const BoardZone fromZone = zoneOf(from.row, seat);
    const BoardZone toZone = zoneOf(to.row, seat);
    if (fromZone == toZone)
        return 0.0;
    const double stage = cycle <= 4 ? 2.0 : cycle <= 8 ? 1.5 : 1.0;
    // Player1 stepping from row 9 to row 8 in cycle 3 at weight 1 gets (2.0 - 1.0) * 10 * 2 = 20;
    // the step back costs 20.
    return (zoneValue(toZone) - zoneValue(fromZone)) * 10.0 * territoryWeight * stage;
}

}  // namespace quorvane
