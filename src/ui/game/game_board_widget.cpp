/*
 * Paints the board in layers and turns mouse events into calls on the board input. refresh is the
 * entry point for a change: it makes a new view model, compares it with the previous one, starts
 * fades where sight changed and asks for a repaint of the places that differ. The painting comes
 * later, in paintEvent, from the kept model and geometry, over a tile picture that is rebuilt when
 * it was dropped or has the wrong size. Model cells and fades are matched by index, so the
 * row-by-row cell order must hold everywhere.
 */
#include "ui/game/game_board_widget.h"

#include <cmath>

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>

#include "content/tile_art_manager.h"
#include "controller/match_view.h"
#include "foundation/task_guard.h"
#include "model/game_state.h"
#include "ui/card_art_cache.h"
#include "ui/game/unit_art_painter.h"
#include "ui/theme.h"
#include "ui/theme_game.h"

namespace quorvane {
namespace {

constexpr quint32 kNightTint = theme::colors::boardNightTint;  // red 20, green 10, blue 60
// Fog and night at or below this are skipped; as an alpha the fog would round to 0 anyway (0.001 *
// 255 is about 0.26).
constexpr double kVisibleLevel = 0.001;

// A packaged picture, decoded once and kept; none when the path has no picture of its own.
const QImage* boardPicture(std::string_view path) {
    CardArtCache& cache = CardArtCache::instance();
    return cache.hasPicture(path) ? &cache.picture(path) : nullptr;
}

// Must agree with the order of the model's cells, as startFades uses their index as the key. With
// 15 cells a row, row 2, column 3 gives 33, and the fade tick turns it back with 33 / 15 and 33 %
// 15.
int cellIndex(Position cell) {
    return cell.row * BoardViewModel::kCells + cell.col;
}

// Fills the box without distortion by cropping the picture evenly around its centre. A 200 by 100
// picture in a 40 by 40 box scales to 80 by 40, so the source starts at 20 * 200 / 80 = 50 and is
// the middle 100 by 100.
void drawCovering(QPainter& painter, const QRectF& box, const QImage& picture) {
    const QSizeF scaled = QSizeF(picture.size()).scaled(box.size(), Qt::KeepAspectRatioByExpanding);
    const QRectF source((scaled.width() - box.width()) / 2 * picture.width() / scaled.width(),
                        (scaled.height() - box.height()) / 2 * picture.height() / scaled.height(),
                        box.width() * picture.width() / scaled.width(),
                        box.height() * picture.height() / scaled.height());
    painter.drawImage(box, picture, source);
}

}  // namespace

GameBoardWidget::GameBoardWidget(MatchView view, BoardInput& input, QWidget* parent)
    : QWidget(parent), view_(view), input_(input) {
    setMouseTracking(true);
    // Qt doesn't clear the background then, so paintBoard has to cover the whole region itself,
    // also before there is a model.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // A tick repaints only the cells that are fading, not the board.
    connect(&fade_, &AnimationController::ticked, this, [this] {
        for (const auto& [index, fade] : fades_)
            update(
                geometry_.cellRect({index / BoardViewModel::kCells, index % BoardViewModel::kCells}).toAlignedRect());
    });
    connect(&fade_, &AnimationController::finished, this, [this] { fades_.clear(); });
}

GameBoardWidget::~GameBoardWidget() = default;

void GameBoardWidget::showPresentation(const PresentationChannels& channels) {
    if (presentation_)
        return;
    presentation_ = std::make_unique<BoardPresentationLayers>(channels, this);
    presentation_->setGeometry(rect());
    // Layers added after the first refresh get the current state at once; otherwise that refresh
    // brings it.
    if (hasModel_)
        presentation_->refresh(view_, geometry_);
}

void GameBoardWidget::refresh() {
    // A widget resized while hidden gets its resize event only when shown.
    if (geometry_.size() != QSizeF(size()))
        geometry_ = BoardGeometry(QSizeF(size()));
    BoardViewModel next = makeBoardViewModel(view_, hideSetupBanner_);
    BoardViewModel before = std::move(model_);
    const bool hadModel = hasModel_;
    model_ = std::move(next);
    hasModel_ = true;
    if (presentation_)
        presentation_->refresh(view_, geometry_);
    // The first model has nothing to be compared with, so the whole widget is painted and no cell
    // fades in.
    if (!hadModel) {
        update();
    } else {
        startFades(before);
        repaintChanges(before);
    }
    // Waits for the event loop, so the report reads the model as it stands by then. The last
    // condition lets a new anchor request repeat the report for an unchanged selection. With
    // `this` as the context, the call is dropped if the widget is destroyed first.
    if (model_.selectedUnitId != reportedUnitId_ ||
        (!model_.selectedUnitId.empty() && before.selectedCells != model_.selectedCells) ||
        (!model_.selectedUnitId.empty() && view_.person().selectionAnchorRequest() != reportedAnchorRequest_))
        QTimer::singleShot(0, this, [this] { reportSelection(); });
}

void GameBoardWidget::startFades(const BoardViewModel& before) {
    bool started = false;
    for (std::size_t index = 0; index < model_.cells.size(); ++index) {
        const BoardCellModel& now = model_.cells[index];
        const BoardCellModel& was = before.cells[index];
        if (now.visible == was.visible)
            continue;
        Fade fade;
        // A cell coming into sight starts dark and clears, a cell going out of sight starts clear.
        // From 0.85 to a fog of 0, fogOf gives 0.425 at a fade value of 0.5, which paintCell draws
        // with an alpha of 108.
        fade.fogFrom = now.visible ? 0.85 : 0.0;
        fade.fogTo = now.fog;
        fade.nightFrom = model_.moon ? 0.0 : 0.15;
        fade.nightTo = now.night;
        fades_[static_cast<int>(index)] = fade;
        started = true;
    }
    if (started) {
        // One controller drives all the fades, so it is set back to 0 before it starts again.
        fade_.stop();
        fade_.setValue(0);
        fade_.start(AnimationController::Mode::once);
    }
}

double GameBoardWidget::fogOf(Position cell) const {
    const auto found = fades_.find(cellIndex(cell));
    // Once the controller stands still the model's own level counts, even if an entry is left in
    // the map.
    if (found == fades_.end() || !fade_.isRunning())
        return model_.at(cell).fog;
    return found->second.fogFrom + (found->second.fogTo - found->second.fogFrom) * fade_.value();
}

double GameBoardWidget::nightOf(Position cell) const {
    const auto found = fades_.find(cellIndex(cell));
    if (found == fades_.end() || !fade_.isRunning())
        return model_.at(cell).night;
    return found->second.nightFrom + (found->second.nightTo - found->second.nightFrom) * fade_.value();
}

double GameBoardWidget::glowReach() const {
    return UnitArtPainter::glowReach(QSizeF(geometry_.cellWidth(), geometry_.cellHeight()));
}

void GameBoardWidget::repaintChanges(const BoardViewModel& before) {
    QRegion dirty;
    lastCells_ = 0;
    // Glows are drawn outside a unit's own cell, so a changed cell takes its surroundings along;
    // without the pad, remains of an old glow would stay.
    const int pad = 2 + static_cast<int>(std::ceil(glowReach()));
    for (std::size_t index = 0; index < model_.cells.size(); ++index) {
        if (model_.cells[index] == before.cells[index])
            continue;
        ++lastCells_;
        dirty += geometry_.cellRect(model_.cells[index].position).toAlignedRect().adjusted(-pad, -pad, pad, pad);
        // Tile art is baked into the kept picture. Dropping the picture here makes the end of this
        // method repaint everything and the next paint rebuild it.
        if (model_.cells[index].tileType != before.cells[index].tileType ||
            model_.cells[index].upgrade != before.cells[index].upgrade)
            tiles_ = QPixmap();
    }
    if (model_.largeUnits != before.largeUnits) {
        // The old places are repainted as well as the new ones, or a unit that moved or left would
        // stay visible where it was.
        for (const auto& unit : before.largeUnits)
            dirty += unitBox(unit).toAlignedRect().adjusted(-pad, -pad, pad, pad);
        for (const auto& unit : model_.largeUnits)
            dirty += unitBox(unit).toAlignedRect().adjusted(-pad, -pad, pad, pad);
    }
    if (model_.movingUnits != before.movingUnits) {
        for (const auto& unit : before.movingUnits)
            dirty += movingBox(unit).toAlignedRect().adjusted(-pad, -pad, pad, pad);
        for (const auto& unit : model_.movingUnits)
            dirty += movingBox(unit).toAlignedRect().adjusted(-pad, -pad, pad, pad);
    }
    lastRegion_ = dirty;
    if (!tiles_.isNull() && !dirty.isEmpty())
        update(dirty);
    else if (tiles_.isNull())
        update();
}

QRectF GameBoardWidget::unitBox(const BoardViewModel::PlacedUnit& unit) const {
    return geometry_.boxRect(unit.topRow, unit.leftCol, unit.look.width, unit.look.height);
}

QRectF GameBoardWidget::movingBox(const BoardViewModel::MovingUnit& unit) const {
    return geometry_.movingRect(unit.row, unit.col, unit.look.width, unit.look.height);
}

void GameBoardWidget::resizeEvent(QResizeEvent*) {
    geometry_ = BoardGeometry(QSizeF(size()));
    tiles_ = QPixmap();
    // Running fades are cut short: the cells go straight to their final fog and night levels.
    fades_.clear();
    fade_.stop();
    if (presentation_) {
        presentation_->setGeometry(rect());
        if (hasModel_)
            presentation_->refresh(view_, geometry_);
    }
    update();
}

void GameBoardWidget::rebuildTiles() {
    const MatchView& view = view_;
    tiles_ = QPixmap(size());
    tiles_.fill(theme::argb(theme::colors::boardBackdrop));
    QPainter painter(&tiles_);
    for (const BoardCellModel& cell : model_.cells) {
        const QRectF box = geometry_.cellRect(cell.position);
        // The fill lies under the art, so a cell without a tile or with no packaged picture still
        // shows its colour.
        painter.fillRect(box, theme::argb(cell.fill));
        const std::optional<Tile> tile = view.hasMatch() ? view.board().tileAt(cell.position) : std::nullopt;
        if (!tile)
            continue;
        // An art variant applies only to a tile without an upgrade; an empty name means no
        // variant.
        const std::optional<std::string_view> variant =
            tile->upgrade || cell.artVariant.empty() ? std::nullopt : std::optional<std::string_view>(cell.artVariant);
        if (const auto base = TileArtManager::instance().getBaseArtPath(tile->type, cell.position, variant))
            if (const QImage* picture = boardPicture(*base))
                drawCovering(painter, box, *picture);
        if (tile->upgrade)
            if (const auto upgrade = TileArtManager::instance().getUpgradeArtPath(*tile->upgrade, cell.position))
                if (const QImage* picture = boardPicture(*upgrade))
                    drawCovering(painter, box, *picture);
    }
}

void GameBoardWidget::paintEvent(QPaintEvent* event) {
    ++paintCount_;
    QPainter painter(this);
    paintBoard(painter, event->region());
}

void GameBoardWidget::paintBoard(QPainter& painter, const QRegion& region) {
    if (!hasModel_) {
        painter.fillRect(rect(), theme::argb(theme::colors::boardBackdrop));
        return;
    }
    // Tested here as well as on resize, because refresh can change the geometry of a hidden widget
    // without dropping the picture.
    if (tiles_.isNull() || tiles_.size() != size())
        rebuildTiles();
    const QRect bounds = region.boundingRect();
    painter.drawPixmap(bounds, tiles_, bounds);
    // Units' glows reach into the cells around them: the cells next to the region are drawn too.
    const double reach = glowReach();
    const BoardGeometry::CellRange range = geometry_.cellsIn(QRectF(bounds).adjusted(-reach, -reach, reach, reach));
    for (int row = range.firstRow; row <= range.lastRow; ++row)
        for (int col = range.firstCol; col <= range.lastCol; ++col)
            paintCell(painter, model_.at({row, col}));
    // Drawn after all the cells, since a later cell's fills would cover part of a unit that spans
    // several. Units being moved come last and lie on top.
    for (const auto& unit : model_.largeUnits) {
        const QRectF box = unitBox(unit);
        if (region.intersects(box.toAlignedRect()))
            UnitArtPainter::paint(painter, box, unit.look);
    }
    for (const auto& unit : model_.movingUnits) {
        const QRectF box = movingBox(unit);
        if (region.intersects(box.toAlignedRect()))
            UnitArtPainter::paint(painter, box, unit.look);
    }
}

void GameBoardWidget::paintCell(QPainter& painter, const BoardCellModel& cell) {
    const QRectF box = geometry_.cellRect(cell.position);
    if (cell.highlight != CellHighlight::none && !cell.hoverPreview)
        painter.fillRect(box, theme::argb(highlightColor(cell.highlight)));
    if (cell.hoverPreview)
        painter.fillRect(box, theme::argb(theme::colors::boardHighlight));
    // Fog and night go on before the unit, so they shade the tile but not the sprite; the order of
    // these steps is the stacking order.
    const double fog = fogOf(cell.position);
    if (fog > kVisibleLevel)
        painter.fillRect(box, theme::argb(theme::colors::black, static_cast<int>(std::lround(fog * 255))));
    const double night = nightOf(cell.position);
    if ((cell.visible || cell.memoryShade) && night > kVisibleLevel)
        painter.fillRect(box, theme::withAlpha(theme::argb(kNightTint), night));
    if (cell.unit)
        UnitArtPainter::paint(painter, box, *cell.unit);
    if (cell.bush) {
        if (const QImage* bush = boardPicture("assets/tile_art/upgrade_bush/bush.png")) {
            // The unit stays visible through the bush. The painter is shared by all cells, so the
            // opacity must go back to 1 or everything drawn later would be faint.
            painter.setOpacity(0.55);
            drawCovering(painter, box, *bush);
            painter.setOpacity(1.0);
        } else {
            painter.fillRect(box, theme::argb(theme::colors::boardBushCover));
        }
    }
    if (cell.memoryShade)
        painter.fillRect(box, theme::argb(theme::colors::boardOutOfReach));
    if (cell.activeBorder) {
        painter.setPen(QPen(theme::argb(theme::colors::boardActiveCell), 2));
        painter.setBrush(Qt::NoBrush);
        // Inset by 1 px so that the 2 px pen stays within the cell.
        painter.drawRect(box.adjusted(1, 1, -1, -1));
    }
}

void GameBoardWidget::reportSelection() {
    if (!isVisible() || model_.selectedCells.empty()) {
        // Forgetting the id when nothing is selected lets the same unit be reported when it is
        // selected again. While the widget is hidden the old id is kept, so a newly selected unit
        // still differs and a later refresh tries again.
        if (model_.selectedCells.empty())
            reportedUnitId_.clear();
        return;
    }
    reportedUnitId_ = model_.selectedUnitId;
    reportedAnchorRequest_ = view_.person().selectionAnchorRequest();
    // One call for each cell: a unit covering two cells sends two rectangles.
    for (const Position& cell : model_.selectedCells) {
        const QRectF box = geometry_.cellRect(cell);
        const QPointF topLeft = mapTo(window(), box.topLeft().toPoint());
        input_.onSelectedElementPositionChanged(QRectF(topLeft, box.size()));
    }
}

void GameBoardWidget::mousePressEvent(QMouseEvent* event) {
    const std::optional<Position> cell = geometry_.cellAt(event->position());
    // Presses outside the cells do nothing, and of the buttons only right and left act.
    if (!cell)
        return;
    if (event->button() == Qt::RightButton) {
        input_.onCellSecondaryTap(*cell);
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    spawnDetached(input_.onCellTap(*cell, shownUnitAt(view_, *cell)), "GameBoard");
}

void GameBoardWidget::mouseMoveEvent(QMouseEvent* event) {
    hoverCell(geometry_.cellAt(event->position()));
}

void GameBoardWidget::leaveEvent(QEvent*) {
    hoverCell(std::nullopt);
}

void GameBoardWidget::hoverCell(std::optional<Position> cell) {
    // The pointer moves many times within a cell, but the input hears only of a change of cell.
    // Without a match hovered_ stays as it was, so the next move after one begins can still be
    // passed on.
    if (cell == hovered_ || !view_.hasMatch())
        return;
    hovered_ = cell;
    input_.hoverCell(cell);
}

}  // namespace quorvane
