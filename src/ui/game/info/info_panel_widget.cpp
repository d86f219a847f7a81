#include "ui/game/info/info_panel_widget.h"

#include <algorithm>
#include <cmath>

#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "controller/match_view.h"
#include "model/game_state.h"
#include "ui/game/info/card_info_panel.h"
#include "ui/game/info/enemy_unit_panel.h"
#include "ui/game/info/info_sections.h"
#include "ui/game/info/own_unit_panel.h"
#include "ui/game/info/tile_info_panel.h"
#include "ui/theme.h"
#include "ui/theme_game.h"

namespace quorvane {
namespace {

constexpr char16_t kTouchIcon = 0xe913;  // touch_app

}  // namespace

InfoPanelWidget::InfoPanelWidget(MatchView view, GameScreenActions& actions, QWidget* parent)
    : QWidget(parent), view_(view), actions_(actions) {
    setObjectName(QStringLiteral("infoPanel"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    shelf_ = new QWidget(this);
    shelf_->hide();
    scroll_ = new QScrollArea(this);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette fill = scroll_->viewport()->palette();
    fill.setColor(QPalette::Window, theme::argb(theme::colors::infoPanelFill));
    scroll_->viewport()->setPalette(fill);
    scroll_->viewport()->setAutoFillBackground(true);
    scroll_->viewport()->installEventFilter(this);
    scroll_->verticalScrollBar()->setStyleSheet(
        QStringLiteral("QScrollBar:vertical { width: 6px; background: transparent; }"
                       "QScrollBar::handle:vertical { background: #555; "
                       "border-radius: 3px; min-height: 20px; }"
                       "QScrollBar::add-line, QScrollBar::sub-line { height: 0; }"));
}

void InfoPanelWidget::refresh() {
    InfoPanelChoice next = InfoPanelChoice::of(view_);
    const InfoPanelScale scale = InfoPanelScale::forSize(QSizeF(size()));
    if (built_ && next.signature == choice_.signature && scale == scale_)
        return;
    keepShownColumn();
    choice_ = std::move(next);
    scale_ = scale;
    built_ = true;
    const auto kept = std::find_if(kept_.begin(), kept_.end(), [this](const KeptColumn& column) {
        return column.signature == choice_.signature && column.scale == scale_;
    });
    QWidget* padded = nullptr;
    if (kept != kept_.end()) {
        padded = kept->padded;
        content_ = kept->column;
        kept_.erase(kept);
    } else {
        ++builds_;
        content_ = buildContent();
        padded = buildPadded(content_);
    }
    scroll_->setWidget(padded);
    padded->installEventFilter(this);
    padded->show();
    fitColumnWidth();
}

QWidget* InfoPanelWidget::buildPadded(QWidget* column) const {
    auto* padded = new QWidget;
    padded->setObjectName(QStringLiteral("infoColumn"));
    auto* layout = new QVBoxLayout(padded);
    const int pad = static_cast<int>(std::lround(scale_.padding(8)));
    layout->setContentsMargins(pad, pad, pad, pad);
    layout->addWidget(column);
    return padded;
}

void InfoPanelWidget::keepShownColumn() {
    QWidget* shown = scroll_->takeWidget();
    if (!shown)
        return;
    // The column may be inside one of its own handlers (a click on the tile's unit): it is hidden, not
    // deleted, and the one that goes leaves later.
    shown->hide();
    shown->setParent(shelf_);
    kept_.push_front(KeptColumn{choice_.signature, scale_, shown, content_});
    while (kept_.size() > kKeptColumns) {
        kept_.back().padded->deleteLater();
        kept_.pop_back();
    }
}

bool InfoPanelWidget::eventFilter(QObject* watched, QEvent* event) {
    // The viewport resized, or the column's contents asking for a new layout (a column shown again, its
    // fonts resolved anew): the column's height at the whole width may have changed.
    if ((watched == scroll_->viewport() && event->type() == QEvent::Resize) ||
        (watched == scroll_->widget() && event->type() == QEvent::LayoutRequest))
        fitColumnWidth();
    return QWidget::eventFilter(watched, event);
}

void InfoPanelWidget::fitColumnWidth() {
    // The column is exactly as wide as the room beside the scroll bar: long names and effects wrap at its
    // right edge rather than widening the column past it, where they would be cut. Whether the bar is up
    // follows from the column's height at the panel's whole width, never from the viewport's width of the
    // moment: the bar narrows the viewport, and a column that needs the bar at the whole width can seem to
    // fit without it at the narrower one, which would take the bar down and put it up again without end.
    QWidget* column = scroll_->widget();
    if (!column)
        return;
    const QRect room = scroll_->contentsRect();
    const int whole = std::max(0, room.width());
    const int height =
        std::max(column->hasHeightForWidth() ? column->heightForWidth(whole) : 0, column->minimumSizeHint().height());
    const bool bar = height > room.height();
    scroll_->setVerticalScrollBarPolicy(bar ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    const int width = bar ? whole - scroll_->verticalScrollBar()->sizeHint().width() : whole;
    column->setFixedWidth(std::max(0, width));
}

QWidget* InfoPanelWidget::buildContent() {
    const MatchView& view = view_;
    const auto& shown = choice_;
    switch (shown.kind) {
        case InfoPanelChoice::Kind::viewingCard:
            return CardInfoPanel::viewing(*shown.card, shown.label, view.playerName(Player::player1), scale_);
        case InfoPanelChoice::Kind::ownUnit:
            return OwnUnitPanel::build(*shown.unit, shown.personsUnit, scale_);
        case InfoPanelChoice::Kind::enemyUnit:
            return EnemyUnitPanel::build(*shown.unit, shown.visibility, scale_);
        case InfoPanelChoice::Kind::handCard:
            return CardInfoPanel::hand(*shown.card, scale_);
        case InfoPanelChoice::Kind::tile:
            return TileInfoPanel::build(view, *shown.cell, [this](const std::shared_ptr<UnitOnBoard>& unit) {
                if (!view_.isDisposed())
                    actions_.selectUnit(unit);
            });
        case InfoPanelChoice::Kind::placeholder:
            break;
    }
    return buildPlaceholder();
}

QWidget* InfoPanelWidget::buildPlaceholder() const {
    const InfoSections sections(scale_);
    auto* column = new QWidget;
    column->setObjectName(QStringLiteral("placeholder"));
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addStretch(1);
    auto* icon = new QLabel(theme::icon(kTouchIcon));
    icon->setFont(theme::iconFont(scale_.icon(48)));
    icon->setAlignment(Qt::AlignCenter);
    QPalette faint = icon->palette();
    faint.setColor(QPalette::WindowText, theme::argb(theme::colors::infoFaintText));
    icon->setPalette(faint);
    layout->addWidget(icon);
    layout->addWidget(sections.gap(12));
    QLabel* first = sections.text(QStringLiteral("Select a unit or card"), 12, theme::colors::infoHintText);
    first->setAlignment(Qt::AlignCenter);
    layout->addWidget(first);
    layout->addWidget(sections.gap(4));
    QLabel* second = sections.text(QStringLiteral("Right-click tile for info"), 10, theme::colors::infoFaintText);
    second->setAlignment(Qt::AlignCenter);
    layout->addWidget(second);
    layout->addStretch(1);
    return column;
}

void InfoPanelWidget::resizeEvent(QResizeEvent*) {
    scroll_->setGeometry(rect());
    if (built_)
        refresh();
    fitColumnWidth();
}

void InfoPanelWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), theme::argb(theme::colors::infoPanelFill));
}

}  // namespace quorvane
