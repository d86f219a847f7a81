/*
 * Stacks four widgets over the board and feeds them on each refresh. The match is first reduced to
 * what the viewer may see; three layers then take that sight along with the geometry, while the
 * unit overlays get a list of units already filtered here. A rule about hidden units therefore has
 * to hold both in the sight and in that filter.
 */
#include "ui/game/vfx/board_presentation_layers.h"

#include <cmath>

#include "controller/match_view.h"
#include "ui/game/vfx/hitsplat_overlay.h"
#include "ui/game/vfx/socket_notification_overlay.h"
#include "ui/game/vfx/unit_overlay_renderer.h"
#include "ui/game/vfx/vfx_renderer.h"

namespace quorvane {

BoardPresentationLayers::BoardPresentationLayers(const PresentationChannels& channels, QWidget* board)
    : overlays_(new UnitOverlayRenderer(channels.unitOverlays, board)),
      effects_(new VfxRenderer(channels.effects, board)),
      numbers_(new HitsplatOverlay(channels.numbers, board)),
      socketPopups_(new SocketNotificationOverlay(channels.socketPopups, board)) {
    // raise() puts a widget above its siblings, so the order of this list is the stacking order,
    // with the socket pop-ups on top.
    for (QWidget* layer : {static_cast<QWidget*>(overlays_), static_cast<QWidget*>(effects_),
                           static_cast<QWidget*>(numbers_), static_cast<QWidget*>(socketPopups_)}) {
        // A child added to a parent that is already visible stays hidden until it is shown.
        layer->show();
        layer->raise();
    }
}

void BoardPresentationLayers::setGeometry(const QRect& rect) {
    for (QWidget* layer : {static_cast<QWidget*>(overlays_), static_cast<QWidget*>(effects_),
                           static_cast<QWidget*>(numbers_), static_cast<QWidget*>(socketPopups_)})
        layer->setGeometry(rect);
}

BoardSight BoardPresentationLayers::sightOf(const MatchView& view) {
    BoardSight sight;
    if (!view.hasMatch())
        return sight;
    sight.viewer = view.viewer();
    // Without a viewer the sight's queries ignore the arrays, so there is nothing to fill.
    if (!sight.viewer)
        return sight;
    for (int row = 0; row < BoardSight::kCells; ++row)
        for (int col = 0; col < BoardSight::kCells; ++col)
            sight.seen[BoardSight::index({row, col})] = view.board().sees({row, col});
    for (const auto& unit : view.board().unitsInSight()) {
        if (!view.board().isViewers(*unit))
            continue;
        sight.ownUnits.insert(unit->instanceId);
        // A large unit marks every cell it covers. The bounds check matters: {0, 15} would get
        // index 15, which is the cell {1, 0}.
        for (const Position& cell : unit->getOccupiedPositions())
            if (BoardSight::onBoard(cell))
                sight.ownCells[BoardSight::index(cell)] = true;
    }
    for (std::string& hidden : view.board().concealedInSight())
        sight.concealedUnits.insert(std::move(hidden));
    // Kept by cell as well as by id, since hidesUnitAt asks about a place and conceals about a
    // unit.
    for (const Position& cell : view.board().concealedCellsInSight())
        if (BoardSight::onBoard(cell))
            sight.concealedCells[BoardSight::index(cell)] = true;
    return sight;
}

void BoardPresentationLayers::refresh(const MatchView& view, const BoardGeometry& geometry) {
    refresh(geometry, sightOf(view), &view);
}

// The view may be null; the overlays then get an empty list.
void BoardPresentationLayers::refresh(const BoardGeometry& geometry, const BoardSight& sight, const MatchView* view) {
    effects_->setBoard(geometry, sight);
    numbers_->setBoard(geometry, sight);
    socketPopups_->setBoard(geometry, sight);
    std::vector<OverlayUnit> units;
    if (view && view->hasMatch()) {
        for (const auto& unit : view->board().unitsInSight()) {
            // A size of 0 or less counts as one cell.
            const int width = static_cast<int>(std::max<std::int64_t>(1, unit->width));
            const int height = static_cast<int>(std::max<std::int64_t>(1, unit->height));
            const auto moving = view->board().movingUnits().find(unit->instanceId);
            // Moving units have fractional places: row 2.6 is judged as row 3.
            const bool isMoving = moving != view->board().movingUnits().end();
            // A moving unit is judged by the cell it is drawn nearest to, a standing one by its anchor.
            const Position judged = isMoving ? Position{static_cast<int>(std::lround(moving->second.row)),
                                                        static_cast<int>(std::lround(moving->second.col))}
                                             : unit->position;
            const bool own = sight.ownsUnit(unit->instanceId);
            // The viewer's own units are kept even on cells out of sight. Others need a seen cell
            // and must not be concealed; without a viewer all pass.
            if (!own && (!sight.sees(judged) || sight.conceals(unit->instanceId)))
                continue;
            OverlayUnit shown;
            shown.instanceId = unit->instanceId;
            // The anchor stays the unit's board position even during a move; only the origin
            // follows the movement.
            shown.place.anchor = unit->position;
            shown.place.width = width;
            shown.place.height = height;
            shown.place.origin =
                isMoving ? geometry.movingRect(moving->second.row, moving->second.col, width, height).topLeft()
                         : geometry.footprintRect(unit->position, width, height).topLeft();
            units.push_back(std::move(shown));
        }
    }
    // Called for an empty list too, so the layer does not keep units from the last refresh.
    overlays_->setUnits(std::move(units), QSizeF(geometry.cellWidth(), geometry.cellHeight()));
}

}  // namespace quorvane
