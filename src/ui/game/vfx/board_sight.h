#pragma once

#include <array>
#include <optional>
#include <string>
#include <unordered_set>

#include "model/game_enums.h"
#include "model/position.h"

namespace quorvane {

// Whose eyes the board's presentation layers draw with: the cells the viewer sees, the cells the viewer's
// own units cover and the units hidden from the viewer, with the cells in sight they stand on. Without a
// viewer (a spectator who sees both sides) everything counts as seen.
struct BoardSight {
    static constexpr int kCells = 15;

    std::optional<Player> viewer;
    std::array<bool, kCells * kCells> seen{};
    std::array<bool, kCells * kCells> ownCells{};
    std::unordered_set<std::string> ownUnits;
    std::unordered_set<std::string> concealedUnits;      // not the viewer's, hidden from the viewer
    std::array<bool, kCells * kCells> concealedCells{};  // cells in sight where such a unit stands

    static BoardSight everything() { return BoardSight{}; }

    static bool onBoard(Position cell) {
        return cell.row >= 0 && cell.row < kCells && cell.col >= 0 && cell.col < kCells;
    }
    static std::size_t index(Position cell) { return static_cast<std::size_t>(cell.row * kCells + cell.col); }

    bool sees(Position cell) const { return !viewer || (onBoard(cell) && seen[index(cell)]); }
    bool ownsCell(Position cell) const { return viewer && onBoard(cell) && ownCells[index(cell)]; }
    bool ownsUnit(const std::string& unitId) const { return viewer && ownUnits.contains(unitId); }
    bool conceals(const std::string& unitId) const { return viewer && concealedUnits.contains(unitId); }
    bool hidesUnitAt(Position cell) const { return viewer && onBoard(cell) && concealedCells[index(cell)]; }
    // What happens at the cell may be drawn: the viewer sees it and no unit hidden from the viewer stands
    // there, or one of the viewer's units stands there. A cell in sight with a hidden unit on it is drawn
    // as a cell out of sight is.
    bool shows(Position cell) const { return (sees(cell) && !hidesUnitAt(cell)) || ownsCell(cell); }
};

}  // namespace quorvane
