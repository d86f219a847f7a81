#include "ai/territory_scoring.h"

// Placeholder answers until territory scoring lands.
namespace quorvane {
BoardZone TerritoryScoring::zoneOf(int, Player) {
    return BoardZone::contested;
}
double TerritoryScoring::zoneValue(BoardZone) {
    return 0.0;
}
double TerritoryScoring::movementTerritoryBonus(Position, Position, Player, int, double) {
    return 0.0;
}
}  // namespace quorvane
