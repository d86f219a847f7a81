#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace quorvane {

// One board cell. Nothing here knows the board's size: positions may lie off the board, and callers
// that need the 15 by 15 bounds test them themselves.
struct Position {
    int row = 0;  // 0 is the outer edge of player2's base, 14 that of player1's
    int col = 0;

    constexpr Position() = default;
    constexpr Position(int rowValue, int colValue) : row(rowValue), col(colValue) {}

    friend constexpr bool operator==(const Position&, const Position&) = default;

    // Manhattan distance.
    int distanceTo(Position other) const;
    // King-move distance: max(|drow|, |dcol|).
    int chebyshevDistanceTo(Position other) const;
    // A straight step counts 1 and a diagonal step 2; combat ranges are measured this way.
    int attackDistanceTo(Position other) const;
    // One of the 8 surrounding cells (never the cell itself).
    bool isAdjacentTo(Position other) const;

    // Up, down, left, right. Flood fills and placement searches visit cells in this order, so it
    // decides ties; the list is not clipped to the board.
    std::vector<Position> orthogonalNeighbors() const;
    // Up, down, left, right, up-left, up-right, down-left, down-right; not clipped to the board.
    std::vector<Position> allNeighbors() const;

    // "Position(3, 7)"
    std::string toString() const;
};

std::ostream& operator<<(std::ostream& out, const Position& position);

struct PositionHash {
    std::size_t operator()(const Position& position) const noexcept {
        // Both coordinates in one 64-bit key, so that no two cells collide, folded so that the low bits
        // (which pick the bucket of a power-of-two table) hold row * 16 ^ col: the 225 board cells then
        // spread over distinct buckets.
        auto key = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(position.row)) << 32) |
                   static_cast<std::uint32_t>(position.col);
        return static_cast<std::size_t>(key ^ (key >> 28));
    }
};

}  // namespace quorvane

template <>
struct std::hash<quorvane::Position> : quorvane::PositionHash {};
