/*
 * Draws and runs a side panel for a scenario match, with a normal layout and a tribute layout.
 * refresh() reads the person's input mode from the match view, stores the choice in tribute_,
 * shows or hides the child widgets to match, then lays out and repaints. The normal layout mixes
 * painted text with real child widgets, so place() and paintEvent() share the 12 px margin and the
 * logTop_ and logBottom_ edges. Nothing here polls the match: the panel's layout follows it only
 * when refresh() is called.
 */
#include "ui/dev/scenario_action_panel.h"

#include <QPainter>

#include "controller/match_view.h"
#include "model/game_state.h"
#include "ui/game/board_view_model.h"
#include "ui/game/log/inline_action_log_widget.h"
#include "ui/game/selection_popup.h"
#include "ui/theme.h"

namespace quorvane {
namespace {}  // namespace

ScenarioActionPanel::ScenarioActionPanel(MatchView view, GameScreenActions& actions, std::string scenarioName,
                                         std::function<void()> onRestart, std::function<void()> onBack, QWidget* parent)
    : QWidget(parent), view_(view), actions_(actions), scenarioName_(std::move(scenarioName)) {
    // Both buttons take their handler through this helper. The handler may be empty, and calling
    // an empty std::function throws, hence the test before the call.
    const auto add = [this](const QString& label, char16_t icon, quint32 color, std::function<void()> press) {
        auto* button = new GameActionButton(label, icon, color, this);
        connect(button, &QAbstractButton::clicked, this, [press = std::move(press)] {
            if (press)
                press();
        });
        return button;
    };
    restart_ =
        add(QStringLiteral("Restart"), theme::icons::refresh, theme::colors::devRetryButton, std::move(onRestart));
    back_ = add(QStringLiteral("Back to Scenarios"), 0, theme::colors::transparent, std::move(onBack));
    // log_ is created only here and only if the view has an action log, so later uses check it for
    // null. Lowering it keeps the buttons above it in the stacking order.
    if (const GameActionLog* log = view_.actionLog()) {
        log_ = new InlineActionLogWidget(*log, actions_, this);
        log_->lower();
    }
    // Must come last, since it shows, hides and places the children created above.
    refresh();
}

// The turn label and the sun or moon chip both derive from this number, so they change together.
int ScenarioActionPanel::cycle() const {
    return view_.turnNumber();
}

QString ScenarioActionPanel::turnText() const {
    return QStringLiteral("Turn %1").arg(cycle());
}

QString ScenarioActionPanel::cycleChipText() const {
    return isSunCycle(cycle()) ? QStringLiteral("☀️ SUN") : QStringLiteral("🌙 MOON");
}

// Gives picks over required, such as "1 / 2" with one of two units picked. Testing tribute_ first
// means the person is read only after refresh() has seen a match.
QString ScenarioActionPanel::tributeCounterText() const {
    if (!tribute_)
        return {};
    const auto* tribute = std::get_if<input_mode::TributeSelection>(&view_.person().inputMode());
    return tribute ? QStringLiteral("%1 / %2").arg(tribute->picks.size()).arg(tribute->required) : QString();
}

// Matches the exact label among visible buttons only, so Restart and Back to Scenarios are not
// found during a tribute or before the panel itself is shown.
GameActionButton* ScenarioActionPanel::button(const QString& label) const {
    for (GameActionButton* candidate : findChildren<GameActionButton*>())
        if (candidate->text() == label && candidate->isVisible())
            return candidate;
    return nullptr;
}

void ScenarioActionPanel::refresh() {
    const auto* tribute =
        view_.hasMatch() ? std::get_if<input_mode::TributeSelection>(&view_.person().inputMode()) : nullptr;
    // A tribute selection without a card keeps the normal layout, because the tribute painting
    // needs the card's name.
    tribute_ = tribute && tribute->card;
    restart_->setVisible(!tribute_);
    back_->setVisible(!tribute_);
    if (log_)
        log_->setVisible(!tribute_);
    // Runs after tribute_ is updated: place() skips its work during a tribute, so this call fits
    // the children to the current size once the tribute ends.
    place();
    update();
}

void ScenarioActionPanel::resizeEvent(QResizeEvent*) {
    place();
}

void ScenarioActionPanel::place() {
    const double margin = 12;
    const double inner = width() - 2 * margin;
    // The tribute is painted; its CANCEL and SUMMON are the targeting strip's.
    if (tribute_)
        return;
    // Margin, name row, turn row, chip row and gap add up to 98, matching the heights painted in
    // paintEvent().
    logTop_ = margin + 18 + 26 + 30 + 12;
    const double backHeight = 28;
    const double restartHeight = 40;
    back_->setGeometry(QRectF(margin, height() - margin - backHeight, inner, backHeight).toRect());
    restart_->setGeometry(
        QRectF(margin, height() - margin - backHeight - 6 - restartHeight, inner, restartHeight).toRect());
    // Stacks upwards from the bottom edge: at height 600 Back starts at 560, Restart at 514 and
    // this edge is 502. The log then spans 104 to 496, and its height is clamped to 0 for panels
    // shorter than 208.
    logBottom_ = height() - margin - backHeight - 6 - restartHeight - 12;
    if (log_)
        log_->setGeometry(QRectF(margin, logTop_ + 6, inner, std::max(0.0, logBottom_ - logTop_ - 12)).toRect());
}

void ScenarioActionPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double margin = 12;
    const QRectF inner = QRectF(rect()).adjusted(margin, margin, -margin, -margin);
    const auto* tribute =
        view_.hasMatch() ? std::get_if<input_mode::TributeSelection>(&view_.person().inputMode()) : nullptr;
    // The mode is read again because it may have changed since the last refresh(); the pointer and
    // card are checked before use.
    if (tribute_ && tribute && tribute->card) {
        // Extra picks also count as ready. The cast avoids comparing an unsigned size with a
        // signed count.
        const bool ready = static_cast<int>(tribute->picks.size()) >= tribute->required;
        const QRectF header(inner.left(), inner.top(), inner.width(), 56);
        painter.setPen(theme::argb(theme::colors::tributeOutline));
        painter.setBrush(theme::withAlpha(theme::argb(theme::colors::tributeFill), 0.6));
        painter.drawRoundedRect(header, 8, 8);
        painter.setPen(theme::argb(theme::colors::tributeTitle));
        painter.setFont(theme::displayFont(theme::type::control, 700));
        painter.drawText(header.adjusted(0, 4, 0, -28), Qt::AlignCenter, QStringLiteral("TRIBUTE SUMMON"));
        painter.setPen(Qt::white);
        painter.drawText(header.adjusted(4, 28, -4, -4), Qt::AlignCenter,
                         painter.fontMetrics().elidedText(QString::fromStdString(tribute->card->name), Qt::ElideRight,
                                                          int(header.width() - 8)));
        const QRectF counter(inner.left(), header.bottom() + 16, inner.width(), 90);
        painter.setPen(QPen(theme::argb(ready ? theme::colors::tributeReady : theme::colors::tributeWaiting), 3));
        painter.setBrush(ready ? theme::withAlpha(theme::argb(theme::colors::tributeReadyFill), 0.5)
                               : theme::argb(theme::colors::tributeWaitingFill));
        painter.drawRoundedRect(counter, 8, 8);
        painter.setPen(ready ? theme::argb(theme::colors::tributeReadyNumber) : theme::argb(theme::colors::white));
        painter.setFont(theme::displayFont(theme::type::counter, 700));
        painter.drawText(counter.adjusted(0, 4, 0, -26), Qt::AlignCenter, tributeCounterText());
        painter.setPen(theme::argb(theme::colors::tributeNote));
        painter.setFont(theme::plainFont(theme::type::caption));
        painter.drawText(counter.adjusted(0, 60, 0, 0), Qt::AlignHCenter | Qt::AlignTop,
                         QStringLiteral("units selected"));
        painter.drawText(QRectF(inner.left(), counter.bottom() + 12, inner.width(), 40),
                         Qt::AlignCenter | Qt::TextWordWrap,
                         QStringLiteral("Click units on the board to select them for sacrifice"));
        return;
    }
    painter.setPen(theme::argb(theme::colors::scenarioNameText));
    painter.setFont(theme::plainFont(theme::type::caption));
    painter.drawText(
        QRectF(inner.left(), inner.top(), inner.width(), 18), Qt::AlignLeft | Qt::AlignVCenter,
        painter.fontMetrics().elidedText(QString::fromStdString(scenarioName_), Qt::ElideRight, int(inner.width())));
    painter.setPen(Qt::white);
    painter.setFont(theme::displayFont(theme::type::section, 700));
    painter.drawText(QRectF(inner.left(), inner.top() + 18, inner.width(), 26), Qt::AlignLeft | Qt::AlignVCenter,
                     turnText());
    const bool sun = isSunCycle(cycle());
    const quint32 chipColor = sun ? theme::colors::sunChip : theme::colors::moonChip;
    painter.setFont(theme::plainFont(theme::type::small, true));
    const QString chip = cycleChipText();
    // The font is set before measuring, so the width fits the text plus 10 px on each side. The
    // corner radius of 12 is half the height, which rounds the ends fully.
    const QRectF chipBox(inner.left(), inner.top() + 48, painter.fontMetrics().horizontalAdvance(chip) + 20, 24);
    painter.setPen(theme::argb(chipColor));
    painter.setBrush(theme::withAlpha(theme::argb(chipColor), 0.25));
    painter.drawRoundedRect(chipBox, 12, 12);
    painter.drawText(chipBox, Qt::AlignCenter, chip);
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme::argb(theme::colors::plainButton));
    // The two divider lines use the edges last computed by place(), 6 px clear of the log widget
    // at top and bottom.
    painter.drawRect(QRectF(inner.left(), logTop_, inner.width(), 1));
    painter.drawRect(QRectF(inner.left(), logBottom_, inner.width(), 1));
}

}  // namespace quorvane
