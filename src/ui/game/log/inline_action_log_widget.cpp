/*
 * Shows a growing log as a scrolling column of rows under a painted header. A change of the log
 * runs onLogChanged(), which appends the rows still lacking, fits the scroll area and, if the log
 * grew, schedules a delayed scroll. startScroll() then settles the layout and starts the
 * animation, whose ticks move the scroll bar towards its end. The border, header and empty text
 * are painted by the widget itself, so place() keeps the scroll area clear of them and hides it
 * while there are no rows.
 */
#include "ui/game/log/inline_action_log_widget.h"

#include <cmath>

#include <QEasingCurve>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "controller/game_screen_actions.h"
#include "foundation/clock.h"
#include "model/card_model.h"
#include "presentation/game_action_log.h"
#include "ui/game/log/action_log_entry_row.h"
#include "ui/theme.h"
#include "ui/theme_game.h"

namespace quorvane {
namespace {

// The space above the header line, the line itself and the space below it; the header box in
// paintEvent() uses the same 6 and 14.
constexpr double kLogHeaderHeight = 6 + 14 + 4;

}  // namespace

// The log and the actions are kept as references, so both must outlive this widget.
InlineActionLogWidget::InlineActionLogWidget(const GameActionLog& log, GameScreenActions& actions, QWidget* parent)
    : QWidget(parent),
      log_(log),
      actions_(actions),
      scroll_(new QScrollArea(this)),
      content_(new QWidget),
      column_(new QVBoxLayout(content_)) {
    column_->setContentsMargins(0, 2, 0, 2);
    column_->setSpacing(0);
    // The stretch stays the last item of the column and takes the spare height, so a few rows sit
    // at the top instead of spreading out.
    column_->addStretch(1);
    scroll_->setWidget(content_);
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"
                                          "QScrollBar:vertical { width: 4px; background: transparent; }"
                                          "QScrollBar::handle:vertical { background: %1; border-radius: 2px; }"
                                          "QScrollBar::add-line, QScrollBar::sub-line { height: 0; }")
                               .arg(theme::css(theme::colors::logRule)));
    connect(&log_, &GameActionLog::changed, this, &InlineActionLogWidget::onLogChanged);
    connect(&scrollAnimation_, &AnimationController::ticked, this, [this] {
        QScrollBar* bar = scroll_->verticalScrollBar();
        const double eased = QEasingCurve(QEasingCurve::OutCubic).valueForProgress(scrollAnimation_.value());
        // The maximum is read at each tick, so a range that grows during the scroll is still
        // followed to its end. From 100 towards 300, half the time gives an eased 0.875 and so
        // position 275.
        bar->setValue(scrollFrom_ + static_cast<int>(std::lround((bar->maximum() - scrollFrom_) * eased)));
    });
    // A log that already holds entries is shown with its newest one in view.
    appendRows();
    seen_ = rows_.size();
    if (seen_ > 0)
        scheduleScroll();
    place();
}

void InlineActionLogWidget::onLogChanged() {
    const std::size_t previous = seen_;
    appendRows();
    seen_ = log_.actions().size();
    place();
    update();
    // A change that adds no entry leaves the reader's scroll position alone.
    if (previous < seen_)
        scheduleScroll();
}

void InlineActionLogWidget::appendRows() {
    const GameActionSnapshot entries = log_.actions();
    // The log only grows: each notification adds the rows it lacks, never rebuilding the others.
    const ActionLogEntryRow::OpenCard open = [this](std::shared_ptr<const CardModel> card) {
        // Copied before the card is moved away: the order in which call arguments are evaluated is
        // not fixed, so reading the name inside the call could meet an emptied pointer.
        const std::string name = card->name;
        actions_.viewCard(std::move(card), name);
    };
    // Row i belongs to entry i, so the row count is also the index of the first entry without a
    // row: with 5 rows and 7 entries, entries 5 and 6 are added.
    for (std::size_t i = rows_.size(); i < entries.size(); ++i) {
        auto* row = new ActionLogEntryRow(entries[i], open, content_);
        // Inserts just before the stretch.
        column_->insertWidget(column_->count() - 1, row);
        rows_.push_back(row);
    }
}

void InlineActionLogWidget::scheduleScroll() {
    // The widget may be destroyed before the delay is over; the guarded pointer is then null and
    // the callback does nothing.
    QPointer<InlineActionLogWidget> alive(this);
    Clock::instance().singleShot(kScrollDelayMs, [alive] {
        if (alive)
            alive->startScroll();
    });
}

void InlineActionLogWidget::startScroll() {
    if (!isVisible() || rows_.empty())
        return;
    // Lays the new rows out now, so that the scroll range includes them.
    content_->adjustSize();
    column_->activate();
    // Starts from where the bar stands now, so a scroll that interrupts a running one goes on
    // without a jump.
    scrollFrom_ = scroll_->verticalScrollBar()->value();
    scrollAnimation_.stop();
    scrollAnimation_.setValue(0);
    scrollAnimation_.start(AnimationController::Mode::once);
}

void InlineActionLogWidget::showEvent(QShowEvent*) {
    place();
}

void InlineActionLogWidget::resizeEvent(QResizeEvent*) {
    place();
}

void InlineActionLogWidget::place() {
    const bool empty = rows_.empty();
    scroll_->setVisible(!empty);
    // Stays one pixel inside the border and starts below the header's rule: in a widget 200 high
    // it spans 25 to 199, with the rule at 24.
    if (!empty)
        scroll_->setGeometry(QRectF(1, kLogHeaderHeight + 1, width() - 2, height() - kLogHeaderHeight - 2).toRect());
}

void InlineActionLogWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(theme::argb(theme::colors::logFill), 1));
    painter.setBrush(theme::argb(theme::colors::logShade));
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    if (rows_.empty()) {
        const QRectF middle(0, height() / 2.0 - 22, width(), 24);
        painter.setPen(theme::argb(theme::colors::logRule));
        painter.setFont(theme::iconFont(theme::iconSize::bar));
        // Under 60 pixels there is no room for icon and text together, so the text alone is
        // centred in the whole widget.
        if (height() >= 60)
            painter.drawText(middle, Qt::AlignCenter, theme::icon(0xe889));  // history
        painter.setPen(theme::argb(theme::colors::faintText));
        painter.setFont(theme::plainFont(theme::type::tag, false));
        painter.drawText(height() >= 60 ? middle.translated(0, 28) : QRectF(rect()), Qt::AlignCenter,
                         QStringLiteral("No actions yet"));
        return;
    }
    const QRectF header(8, 6, width() - 16, 14);
    painter.setPen(theme::argb(theme::colors::secondaryText));
    painter.setFont(theme::iconFont(theme::type::small));
    painter.drawText(QRectF(header.left(), header.top(), 12, header.height()), Qt::AlignCenter, theme::icon(0xe889));
    painter.setFont(theme::plainFont(theme::type::note, true));
    painter.drawText(header.adjusted(16, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Action Log"));
    painter.setPen(theme::argb(theme::colors::faintText));
    painter.setFont(theme::plainFont(theme::type::fine, false));
    painter.drawText(header, Qt::AlignRight | Qt::AlignVCenter, QString::number(rows_.size()));
    painter.fillRect(QRectF(0, kLogHeaderHeight, width(), 1), theme::argb(theme::colors::logFill));
}

}  // namespace quorvane
