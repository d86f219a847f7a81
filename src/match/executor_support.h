#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "model/board_layout.h"
#include "model/game_state.h"
#include "model/unit_on_board.h"
#include "rules/game_start_system.h"

namespace quorvane::executor_support {

// "true" or "false", for diagnostic lines.
inline const char* flagText(bool value) {
    return value ? "true" : "false";
}

// The parts joined by the separator.
inline std::string joined(const std::vector<std::string>& parts, std::string_view separator) {
    std::string text;
    for (const std::string& part : parts) {
        if (!text.empty())
            text += separator;
        text += part;
    }
    return text;
}

// Begins the match-log lines that detail a result.
inline constexpr const char* kArrow = "  \u2192 ";

// A whole number for a floating number or a tile upgrade, held within the range of int.
inline int asInt(std::int64_t value) {
    return static_cast<int>(
        std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// The cell lies on the 15 by 15 board (rows and columns 0 to 14).
inline bool isCellOnBoard(Position cell) {
    return board_layout::isOnBoard(cell);
}

// The board still holds this very unit (not only a unit of the same id).
inline bool isOnBoard(const GameState& state, const UnitRef& unit) {
    return unit && state.getUnitById(unit->instanceId) == unit;
}

// Takes a unit off the board once: a unit that has already left it (an earlier effect of the same spell
// removed it) is not removed again, so its card does not reach the scrap pile twice. True when removed.
inline bool removeFromBoard(GameState& state, const UnitRef& unit) {
    if (!isOnBoard(state, unit))
        return false;
    state.removeUnit(unit);
    return true;
}

// Takes the unit's footprint out of the board's cell index (only the cells that name this very unit).
inline void unindexCells(GameState& state, const UnitRef& unit) {
    for (Position cell : unit->getOccupiedPositions()) {
        auto found = state.unitsByPosition.find(cell);
        if (found != state.unitsByPosition.end() && found->second == unit)
            state.unitsByPosition.erase(found);
    }
    state.noteChange();
}

inline void indexCells(GameState& state, const UnitRef& unit) {
    for (Position cell : unit->getOccupiedPositions())
        state.unitsByPosition[cell] = unit;
    state.noteChange();
}

// Moves a unit on the board to a new anchor when its whole footprint fits there (on the board, on tiles
// that can be entered, clear of every other unit; its own old cells do not stand in its way) and
// re-indexes every cell of it. Only the cell index changes: the unit keeps its place in the order of
// units. When it does not fit, or it has left the board (a chain that ran before the move removed it),
// nothing changes and the answer is false: no cell comes to name a unit that is gone.
inline bool moveAnchor(GameState& state, const UnitRef& unit, Position anchor) {
    if (!isOnBoard(state, unit))
        return false;
    const Position from = unit->position;
    unindexCells(state, unit);
    unit->position = anchor;
    const bool fits = state.cellsAreFree(unit->getOccupiedPositions(), &unit->instanceId);
    if (!fits)
        unit->position = from;
    indexCells(state, unit);
    return fits;
}

// Exchanges the anchors of two units on the board and re-indexes every cell of both footprints, so that
// no cell keeps naming a unit that left it. Units larger than one cell must fit where they land (on the
// board, on tiles that can be entered, clear of every other unit and of each other); when either does
// not, or either has left the board, nothing changes and the answer is false. The order of the units by
// id is kept.
inline bool swapAnchors(GameState& state, const UnitRef& first, const UnitRef& second) {
    if (!isOnBoard(state, first) || !isOnBoard(state, second))
        return false;
    const Position firstCell = first->position;
    const Position secondCell = second->position;
    unindexCells(state, first);
    unindexCells(state, second);
    first->position = secondCell;
    second->position = firstCell;
    bool fits = state.cellsAreFree(first->getOccupiedPositions(), &first->instanceId);
    if (fits) {
        indexCells(state, first);
        fits = state.cellsAreFree(second->getOccupiedPositions(), &second->instanceId);
        if (!fits)
            unindexCells(state, first);
    }
    if (!fits) {
        first->position = firstCell;
        second->position = secondCell;
        indexCells(state, first);
    }
    indexCells(state, second);
    return fits;
}

// A summoned unit's bonus HP from the castle it touches, added to its HP and its permanent bonus, with
// the diagnostic line and the match-log message.
inline void applySummonBonusHp(GameState& gameState, UnitOnBoard& unit, Position cell,
                               const std::function<void(const std::string&)>& log) {
    const SummonBonusResult bonus = GameStartSystem::getSummonBonusHp(gameState.unitsByPosition, cell, unit.owner);
    if (bonus.bonusHp <= 0)
        return;
    unit.currentHp += bonus.bonusHp;
    unit.permanentBonus.hp += bonus.bonusHp;
    log("[Summon] " + unit.card->name + " gained +" + std::to_string(bonus.bonusHp) + " HP from " +
        bonus.sourceName.value_or(""));
    if (bonus.message)
        gameState.log.push_back(*bonus.message);
}

}  // namespace quorvane::executor_support
