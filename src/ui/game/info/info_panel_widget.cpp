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

namespace quorvane {
namespace {

constexpr quint32 kInfoPanelFill = 0xFF212121;
constexpr char16_t kTouchIcon = 0xe913;  // touch_app

}  // namespace

InfoPanelWidget::InfoPanelWidget(UnifiedGameController& controller, QWidget* parent)
    : QWidget(parent), controller_(controller) {
    setObjectName(QStringLiteral("infoPanel"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    scroll_ = new QScrollArea(this);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette fill = scroll_->viewport()->palette();
    fill.setColor(QPalette::Window, theme::argb(kInfoPanelFill));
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
    InfoPanelChoice next = InfoPanelChoice::of(controller_);
    const InfoPanelScale scale = InfoPanelScale::forSize(QSizeF(size()));
    if (built_ && next.signature == choice_.signature && scale == scale_)
        return;
    choice_ = std::move(next);
    scale_ = scale;
    built_ = true;
    ++builds_;
    QWidget* column = buildContent();
    auto* padded = new QWidget;
    padded->setObjectName(QStringLiteral("infoColumn"));
    auto* layout = new QVBoxLayout(padded);
    const int pad = static_cast<int>(std::lround(scale_.padding(8)));
    layout->setContentsMargins(pad, pad, pad, pad);
    layout->addWidget(column);
    // The old sections may be inside one of their own handlers (a click on the tile's unit): delete later.
    if (QWidget* old = scroll_->takeWidget())
        old->deleteLater();
    scroll_->setWidget(padded);
    content_ = column;
    fitColumnWidth();
}

bool InfoPanelWidget::eventFilter(QObject* watched, QEvent* event) {
    if (watched == scroll_->viewport() && event->type() == QEvent::Resize)
        fitColumnWidth();
    return QWidget::eventFilter(watched, event);
}

void InfoPanelWidget::fitColumnWidth() {
    // The column is exactly as wide as the panel: long names and effects wrap at its right edge rather
    // than widening the column past it, where they would be cut.
    if (QWidget* column = scroll_->widget())
        column->setFixedWidth(std::max(0, scroll_->viewport()->width()));
}

QWidget* InfoPanelWidget::buildContent() {
    const MatchView view(controller_);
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
            return TileInfoPanel::build(controller_, *shown.cell, [this](const std::shared_ptr<UnitOnBoard>& unit) {
                if (controller_.state && !controller_.isDisposed())
                    controller_.state->selectUnit(unit, false);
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
    icon->setStyleSheet(QStringLiteral("color: rgba(255,255,255,0.24); background: transparent;"));
    layout->addWidget(icon);
    layout->addWidget(sections.gap(12));
    QLabel* first = sections.text(QStringLiteral("Select a unit or card"), 12, 0x61FFFFFF);
    first->setAlignment(Qt::AlignCenter);
    layout->addWidget(first);
    layout->addWidget(sections.gap(4));
    QLabel* second = sections.text(QStringLiteral("Right-click tile for info"), 10, 0x3DFFFFFF);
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
    painter.fillRect(rect(), theme::argb(kInfoPanelFill));
}

}  // namespace quorvane
