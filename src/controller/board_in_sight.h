#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "controller/unit_movement_animator.h"
#include "model/fog_memory.h"
#include "model/position.h"
#include "model/tile.h"
#include "model/unit_on_board.h"

namespace quorvane {

class GameState;
class SeatSight;
struct MatchViewParts;

// What the viewer is shown on a cell: a unit, and whether it is the viewer's memory of a building.
struct ShownUnit {
    std::shared_ptr<UnitOnBoard> unit;
    bool remembered = false;
};

// The board as a view's viewer sees it (`MatchView::board()`): another seat's unit on a cell out of sight
// or concealed from the viewer is not given out, a remembered building is shown as it was last seen, and
// another seat's trap only once revealed. Without a viewer (a spectator's show-all) everything is seen.
// Holds the view's parts, as the view does, so it outlives the view it was taken from.
class BoardInSight {
public:
    using UnitRef = std::shared_ptr<UnitOnBoard>;
    using KnownUnit = std::shared_ptr<const UnitOnBoard>;

    explicit BoardInSight(const MatchViewParts& parts);

    // The viewer sees the cell (every cell without a viewer).
    bool sees(Position cell) const;
    // The unit is the viewer's own (none without a viewer).
    bool isViewers(const UnitOnBoard& unit) const;
    // The unit is hidden from the viewer by stealth, invisibility or a bush (never its own; none without a viewer).
    bool conceals(const UnitOnBoard& unit) const;
    // The viewer's own unit hidden by stealth or invisibility has been revealed to the other seat.
    bool isRevealed(const UnitOnBoard& unit) const;
    // What the viewer is shown on the cell. The unit standing there when the viewer may see it: its own,
    // or one on a cell in sight and not concealed. On a cell out of sight where another seat's unit
    // stands, the building the viewer remembers there, if any (`remembered`; an empty cell shows none).
    // A unit being moved shows on its way (`movingUnits`), not on its cell.
    ShownUnit shownAt(Position cell) const;
    // The units the viewer may see, in the board's order: its own; the others not concealed with a cell of
    // their footprint in sight, or, while being moved, in sight at the cell they are drawn nearest to or
    // there on a cell where the viewer remembers a building.
    std::vector<UnitRef> unitsInSight() const;
    // The unit of that id when it is among `unitsInSight`, else null.
    UnitRef unitInSight(const std::string& instanceId) const;
    // The instance ids of the other seat's units that stand in sight but are concealed from the viewer:
    // what the board's layers drop.
    std::vector<std::string> concealedInSight() const;
    // The cells in sight that those units cover: what happens there is shown as out of sight.
    std::vector<Position> concealedCellsInSight() const;
    // The other seat's building the viewer remembers on a cell out of its sight, or null; the fog copy
    // (`lastSeen`) is what it looks like.
    UnitRef rememberedBuildingAt(Position cell) const;
    // The viewer's last sight of another seat's unit (its fog copy), or null when it has none.
    KnownUnit lastSeen(const UnitOnBoard& unit) const;
    // The cell where the viewer last saw another seat's unit, when it did.
    std::optional<Position> lastSeenCell(const UnitOnBoard& unit) const;
    // "visible" for a unit the viewer sees, "fogged" for one it remembers, else "unknown".
    UnitVisibilityState visibilityOf(const UnitOnBoard& unit) const;
    // The traps on the cell the viewer may know of: its own and the other seat's revealed ones (all
    // without a viewer).
    std::vector<const TileTrap*> trapsAt(Position cell) const;
    // The tile on the cell with only the traps the viewer may know of (as `trapsAt`); none off the board.
    std::optional<Tile> tileAt(Position cell) const;
    // The drawn position of each unit being moved, by instance id.
    const std::map<std::string, VisualPosition>& movingUnits() const;

private:
    const GameState& game() const;
    std::optional<Player> viewer() const;
    // What the viewer may know of the board; every screen question about units goes through it.
    SeatSight sight() const;
    // A unit being moved, judged at the cell it is drawn nearest to.
    bool showsMoving(const UnitOnBoard& unit, const VisualPosition& drawn) const;
    bool mayShow(const UnitOnBoard& unit) const;

    const MatchViewParts& parts_;
};

}  // namespace quorvane
