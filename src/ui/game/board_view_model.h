#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QtGlobal>

#include "controller/match_view.h"
#include "model/game_enums.h"
#include "model/position.h"

namespace quorvane {

struct CardModel;
class UnitOnBoard;
struct Tile;

// The one highlight a board cell gets from the current interaction mode, in the order that decides it
// (the first that holds wins); `none` is last.
enum class CellHighlight {
    selection,
    attackTarget,
    attackTargetPartial,  // only some of the attacker's attack kinds reach
    attackableUpgrade,
    effectTarget,
    abilityPlacement,
    tributeChosen,
    tributeCandidate,
    swapChosen,
    swapCandidate,
    moveTarget,
    placementTarget,
    none,
};

// The fill of a highlight (ARGB, alpha included); 0 for none.
quint32 highlightColor(CellHighlight highlight);

// The three forms of an occupant on the board: a unit or champion, a building or wall, the castle.
enum class UnitForm { unit, building, castle };

// How one unit is drawn: everything its picture depends on, so that two equal looks draw alike.
struct UnitLook {
    std::shared_ptr<const CardModel> card;
    std::string instanceId;
    Player owner = Player::player1;
    UnitCategory category = UnitCategory::unit;
    std::int64_t hp = 0;
    std::int64_t maxHp = 0;
    // The base attack of the first basic attack kind (0 without one); shown beside the HP when 1 or more.
    std::int64_t atk = 0;
    UnitForm form = UnitForm::unit;
    bool star = false;  // a champion or a starting unit
    int width = 1;
    int height = 1;
    double opacity = 1.0;
    bool selected = false;  // covered by the selection: drawn inside the selection glow
    bool isActiveUnit = false;
    bool hasReadyAction = false;
    bool isEffectTarget = false;
    bool isAttackTarget = false;
    bool isTributeTarget = false;
    bool isTributeSelected = false;
    bool isSwapTarget = false;  // a unit the swap spell may take, and one it has taken
    bool isSwapSelected = false;
    bool isMoving = false;
    bool remembered = false;  // a remembered building of a hidden cell

    friend bool operator==(const UnitLook&, const UnitLook&) = default;
};

// Everything one cell of the board shows, for one viewer.
struct BoardCellModel {
    Position position;
    quint32 fill = 0;  // the cell's base colour (ARGB)
    std::optional<TileType> tileType;
    std::string upgrade;  // the tile upgrade's id, empty without one
    std::string artVariant;
    CellHighlight highlight = CellHighlight::none;
    bool hoverPreview = false;  // drawn white at 0.4 over any highlight
    bool visible = true;
    double fog = 0;    // black at this level
    double night = 0;  // the night tint's level
    bool memoryShade = false;
    bool bush = false;          // a unit is shown in a bush
    bool activeBorder = false;  // the acting unit's cyan border
    // The 1 by 1 unit drawn in the cell (larger units are drawn by the board).
    std::optional<UnitLook> unit;

    friend bool operator==(const BoardCellModel&, const BoardCellModel&) = default;
};

// The whole board for one viewer: the 225 cells in row-major order, the units covering several cells and
// the units being moved. Made once per change of the match or the interaction state.
struct BoardViewModel {
    static constexpr int kCells = 15;

    std::array<BoardCellModel, kCells * kCells> cells;
    // Multi-cell units: the footprint's top-left cell and the look.
    struct PlacedUnit {
        int topRow = 0;
        int leftCol = 0;
        UnitLook look;
        friend bool operator==(const PlacedUnit&, const PlacedUnit&) = default;
    };
    std::vector<PlacedUnit> largeUnits;
    // Moving units at their drawn (real) row and column.
    struct MovingUnit {
        double row = 0;
        double col = 0;
        UnitLook look;
        friend bool operator==(const MovingUnit&, const MovingUnit&) = default;
    };
    std::vector<MovingUnit> movingUnits;
    // The cells of the selected unit, each reported as the popup's anchor.
    std::vector<Position> selectedCells;
    std::string selectedUnitId;
    bool moon = false;

    const BoardCellModel& at(Position cell) const {
        return cells[static_cast<std::size_t>(cell.row * kCells + cell.col)];
    }
    BoardCellModel& at(Position cell) { return cells[static_cast<std::size_t>(cell.row * kCells + cell.col)]; }
};

// The base colour of a tile (`GameColors`): by its upgrade, else by its type; grey without a tile.
quint32 tileColor(const Tile* tile);
quint32 tileTypeColor(std::optional<TileType> type);
// The icon code point (Material Icons) of a tile, by upgrade, else type; help-outline for the rest.
char16_t tileIcon(const Tile* tile);

// The frame and glow colours of the game screen's panels for the cycle counter (Sun: amber, Moon: blue).
quint32 cycleFrameColor(int turnNumber);
quint32 cycleGlowColor(int turnNumber);
bool isSunCycle(int turnNumber);

// The board as the view's viewer sees it (the interaction state's vision player; nobody in spectator
// show-all). Every candidate list (moves, attack targets, set-up and placement cells) is asked once here.
// `hideSetupBanner` drops the set-up highlights (not the hover preview).
BoardViewModel makeBoardViewModel(const MatchView& view, bool hideSetupBanner = false);

// The unit a tap on the cell reports: what the viewer is shown there (a remembered building on a hidden
// cell), or null for an empty, hidden or concealed cell.
std::shared_ptr<UnitOnBoard> shownUnitAt(const MatchView& view, Position cell);

}  // namespace quorvane
