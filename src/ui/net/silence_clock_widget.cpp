/*
 * Turns the match's silence clock into two strings and a colour, and paints them. setClock() does
 * the deciding and paintEvent() draws what it stored. There is no timer here: the countdown moves
 * on when the owner calls setClock() again.
 */
#include "ui/net/silence_clock_widget.h"

#include <QPainter>

#include "ui/layout_clamp.h"
#include "ui/theme.h"

namespace quorvane {

namespace {

// Seconds left under which the clock turns from amber to red.
constexpr int kUrgentSeconds = 10;

// The seconds are padded to two digits: 65 gives "1:05" and 25 gives "0:25".
QString minutesAndSeconds(int seconds) {
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

}  // namespace

SilenceClockWidget::SilenceClockWidget(QWidget* parent) : QWidget(parent) {
    // Clicks pass through to whatever lies beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}

void SilenceClockWidget::setClock(const std::optional<MatchView::SilenceClock>& clock, const QString& peerName) {
    QString time, note;
    bool urgent = false;
    if (clock) {
        // The person who acts reads what is left to act; the one who waits, for whom, and what that one has left
        // before the match ends.
        time = clock->ownTurn ? minutesAndSeconds(clock->secondsLeft)
                              : minutesAndSeconds(clock->secondsLeft) + QStringLiteral(" left");
        note = clock->ownTurn ? QStringLiteral("left to act") : QStringLiteral("Waiting for %1").arg(peerName);
        // Ten seconds exactly is already urgent.
        urgent = clock->secondsLeft <= kUrgentSeconds;
    }
    // Compared before the fields are overwritten, so a refresh that alters nothing asks for no
    // repaint. Without a clock both strings end empty, which also makes paintEvent() return early.
    const bool changed = time != time_ || note != note_ || urgent != urgent_;
    time_ = time;
    note_ = note;
    urgent_ = urgent;
    setVisible(clock.has_value());
    if (changed)
        update();
}

// Depends on the current width, so the owner must set the width before asking. The limit of 150 is
// the same one paintEvent() uses to choose smaller fonts; change both together.
int SilenceClockWidget::preferredHeight() const {
    return width() < 150 ? 40 : 52;
}

void SilenceClockWidget::paintEvent(QPaintEvent*) {
    if (time_.isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor edge = theme::argb(urgent_ ? theme::colors::danger : theme::colors::waitingEdge);
    painter.setPen(QPen(edge, 2));
    painter.setBrush(theme::withAlpha(theme::argb(urgent_ ? theme::colors::danger : theme::colors::waitingFill), 0.3));
    // The 2 px pen is centred on the edge, so a 1 px inset keeps the whole stroke inside the
    // widget.
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    painter.drawRoundedRect(box, 6, 6);

    const bool narrow = width() < 150;
    const double timeSize = narrow ? 16 : 22;
    const QRectF inner = box.adjusted(8, 2, -8, -2);
    painter.setPen(Qt::white);
    painter.setFont(theme::displayFont(timeSize, 700));
    // The time takes 58% of the inner height and the note the rest: at a height of 52 the inner
    // box is 46, split into about 26.7 and 19.3.
    const QRectF timeBox(inner.left(), inner.top(), inner.width(), inner.height() * 0.58);
    painter.drawText(timeBox, Qt::AlignCenter, time_);
    painter.setPen(theme::argb(theme::colors::waitingText));
    painter.setFont(theme::plainFont(narrow ? 9 : 11));
    const QRectF noteBox(inner.left(), timeBox.bottom(), inner.width(), inner.bottom() - timeBox.bottom());
    painter.drawText(noteBox, Qt::AlignCenter,
                     painter.fontMetrics().elidedText(note_, Qt::ElideRight, int(noteBox.width())));
}

}  // namespace quorvane
