#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "controller/match_view.h"
#include "model/position.h"
#include "model/tile.h"

class QWidget;

namespace quorvane {

struct TileTrap;
class UnitOnBoard;

// The inspected cell: its terrain and upgrade, its effects, the traps the viewer may know of (its own,
// and the other side's only once revealed), and at its foot the unit the viewer is shown on it (a
// building remembered in fog as "(Last Known)", with its remembered values). A click on that unit
// selects it. Fixed sizes: this panel does not follow the info panel's scale.
class TileInfoPanel {
public:
    struct Look {
        std::optional<Tile> tile;
        // The unit a click selects (live), and what is shown of it (a remembered copy for a fogged building).
        std::shared_ptr<UnitOnBoard> unit;
        std::shared_ptr<const UnitOnBoard> shown;
        bool lastKnown = false;
        bool personsUnit = true;
        std::vector<const TileTrap*> traps;
    };

    // What the viewer may know of the cell now.
    static Look look(const MatchView& view, Position cell);
    // All of `look` that the panel shows, as text.
    static std::string digest(const MatchView& view, Position cell);
    // `onSelect` receives the unit when its preview is clicked.
    static QWidget* build(const MatchView& view, Position cell,
                          std::function<void(const std::shared_ptr<UnitOnBoard>&)> onSelect);
    // "GRASS", or "WOOD BRIDGE (RIVER)" with an upgrade.
    static std::string title(const Tile& tile);
};

}  // namespace quorvane
