/*
 * Pins down how board rows map to zones for each seat, and what a move from one zone to another is
 * worth. Both tests run through a table of cases and use non-fatal checks, so one run shows every
 * row that disagrees.
 */
#include "ai/territory_scoring.h"

#include <gtest/gtest.h>

namespace quorvane {
namespace {

TEST(TerritoryScoring, ZonesCountRowsFromEachSeatsOwnEdge) {
    // The two seats mirror each other: row r for player1 is the same zone as row 14 - r for
    // player2. Row 3 is enemy territory for player1, and so is row 11 for player2.
    const struct {
        int row;
        BoardZone forPlayer1;
        BoardZone forPlayer2;
    } rows[] = {
        {0, BoardZone::enemyBase, BoardZone::ownBase},
        {2, BoardZone::enemyBase, BoardZone::ownBase},
        {3, BoardZone::enemyTerritory, BoardZone::ownTerritory},
        {4, BoardZone::enemyTerritory, BoardZone::ownTerritory},
        {5, BoardZone::enemyTerritory, BoardZone::ownTerritory},
        {6, BoardZone::contested, BoardZone::contested},
        {7, BoardZone::contested, BoardZone::contested},
        {8, BoardZone::contested, BoardZone::contested},
        {9, BoardZone::ownTerritory, BoardZone::enemyTerritory},
        {10, BoardZone::ownTerritory, BoardZone::enemyTerritory},
        {11, BoardZone::ownTerritory, BoardZone::enemyTerritory},
        {12, BoardZone::ownBase, BoardZone::enemyBase},
        {14, BoardZone::ownBase, BoardZone::enemyBase},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(TerritoryScoring::zoneOf(row.row, Player::player1), row.forPlayer1) << "row " << row.row;
        EXPECT_EQ(TerritoryScoring::zoneOf(row.row, Player::player2), row.forPlayer2) << "row " << row.row;
    }
}

TEST(TerritoryScoring, MovesAcrossZonesGainTheValueDifferenceScaledByStage) {
    // Each bonus is spelt out as (value of target zone - value of start zone) * 10 * weight *
    // stage factor. The factors used are 2.0 in cycles 3 and 4, 1.5 in cycles 5 and 8, and 1.0 in
    // cycle 9, so the cases sit on both sides of each change. For the first move, from contested
    // (2.0) to enemy territory (1.5) in cycle 3, that makes -0.5 * 10 * 2.0 = -10.
    const struct {
        Position from;
        Position to;
        Player seat;
        int cycle;
        double weight;
        double bonus;
    } moves[] = {
        // The middle is worth more than the enemy's territory: pushing past it costs.
        {{7, 3}, {4, 3}, Player::player1, 3, 1.0, (1.5 - 2.0) * 10 * 2.0},
        {{13, 3}, {10, 3}, Player::player1, 9, 1.0, (1.0 - 0.5) * 10 * 1.0},
        {{10, 3}, {13, 3}, Player::player1, 9, 1.0, (0.5 - 1.0) * 10 * 1.0},
        {{4, 3}, {7, 5}, Player::player2, 5, 1.0, (2.0 - 1.0) * 10 * 1.5},
        {{8, 3}, {9, 3}, Player::player2, 8, 2.0, (1.5 - 2.0) * 10 * 2.0 * 1.5},
        {{11, 3}, {13, 3}, Player::player2, 4, 0.5, (2.5 - 1.5) * 10 * 0.5 * 2.0},
        // Within one zone, sideways or not, nothing.
        {{6, 0}, {8, 14}, Player::player1, 1, 1.0, 0.0},
        {{12, 3}, {14, 3}, Player::player2, 1, 1.0, 0.0},
    };
    for (const auto& move : moves) {
        EXPECT_DOUBLE_EQ(
            TerritoryScoring::movementTerritoryBonus(move.from, move.to, move.seat, move.cycle, move.weight),
            move.bonus)
            << move.from << " -> " << move.to << " in cycle " << move.cycle;
    }
}

}  // namespace
}  // namespace quorvane
