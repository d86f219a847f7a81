#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>

#include <QPixmap>
#include <QWidget>

#include "controller/board_input.h"
#include "controller/match_view.h"
#include "ui/game/board_geometry.h"
#include "ui/game/board_view_model.h"
#include "ui/game/vfx/board_presentation_layers.h"
#include "ui/shell/animation_controller.h"

namespace quorvane {

// The game board: one painted widget for the 15 by 15 cells, the units covering several cells and the
// units being moved. It draws its view model (made by `refresh`, once per change) through its
// `BoardGeometry`: the tiles come from a picture kept per size, each cell's fills, fog, tint and unit
// sprite are painted only where the paint region asks. `refresh` repaints only the cells whose look changed.
//
// Input goes to the person's input through the screen's actions: a click calls `onCellTap` with what the cell shows, a
// secondary click `onCellSecondaryTap`, the pointer's cell goes to the interaction state's hover, and the rectangles of
// the selected unit's cells are reported (in window coordinates) after the frame in which they changed.
class GameBoardWidget : public QWidget {
    Q_OBJECT

public:
    GameBoardWidget(MatchView view, BoardInput& input, QWidget* parent = nullptr);
    ~GameBoardWidget() override;

    // Stacks the layers of the match's unit overlays, effects, floating numbers and socket pop-ups over
    // the units (once; later calls do nothing).
    void showPresentation(const PresentationChannels& channels);
    // Null until showPresentation.
    const BoardPresentationLayers* presentation() const { return presentation_.get(); }

    void setHideSetupBanner(bool hide) { hideSetupBanner_ = hide; }
    // Remakes the view model from the match view and repaints what differs.
    void refresh();

    const BoardViewModel& model() const { return model_; }
    const BoardGeometry& geometry() const { return geometry_; }
    // The fog and night levels a cell is drawn with now (fades included).
    double fogOf(Position cell) const;
    double nightOf(Position cell) const;
    // What the last `refresh` asked to repaint: the cells whose look changed and the region (benchmarks).
    int lastRepaintedCells() const { return lastCells_; }
    const QRegion& lastRepaintedRegion() const { return lastRegion_; }
    // Counts the paint events (tests and benchmarks).
    int paintCount() const { return paintCount_; }
    // Paints the whole board into `painter` as a paint event of the full rectangle would (benchmarks).
    void paintBoard(QPainter& painter, const QRegion& region);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void rebuildTiles();
    void paintCell(QPainter& painter, const BoardCellModel& cell);
    void repaintChanges(const BoardViewModel& before);
    double glowReach() const;
    void reportSelection();
    void hoverCell(std::optional<Position> cell);
    void startFades(const BoardViewModel& before);
    QRectF unitBox(const BoardViewModel::PlacedUnit& unit) const;
    QRectF movingBox(const BoardViewModel::MovingUnit& unit) const;

    const MatchView view_;
    BoardInput& input_;
    BoardViewModel model_;
    bool hasModel_ = false;
    BoardGeometry geometry_;
    QPixmap tiles_;
    bool hideSetupBanner_ = false;
    std::optional<Position> hovered_;
    std::string reportedUnitId_;
    // The view's `selectionAnchorRequest` at the last report: a new one asks for a report again.
    std::uint64_t reportedAnchorRequest_ = 0;
    int paintCount_ = 0;
    int lastCells_ = 0;
    QRegion lastRegion_;

    // Fog and tint fades of cells whose sight changed: from where to where, over one second.
    struct Fade {
        double fogFrom = 0, fogTo = 0, nightFrom = 0, nightTo = 0;
    };
    std::map<int, Fade> fades_;
    AnimationController fade_{1000, this};
    std::unique_ptr<BoardPresentationLayers> presentation_;
};

}  // namespace quorvane
