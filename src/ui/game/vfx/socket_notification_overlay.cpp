/*
 * Shows socket pop-ups over their board cells as images rendered once on arrival. The first
 * setBoard() with a live controller takes over the notifications already active; the controller's
 * signals then add and remove entries in popups_. The clock gives each entry's entrance, which
 * both frame(), for the repaint region, and paintEvent(), for the drawing, work out anew. The
 * ticker runs only while an entrance is under way, so a resting pop-up costs no frames.
 */
#include "ui/game/vfx/socket_notification_overlay.h"

#include <algorithm>

#include <QPaintEvent>
#include <QPainter>

#include "foundation/clock.h"
#include "ui/game/vfx/socket_popup_card.h"
#include "ui/shell/easing.h"
#include "ui/theme.h"
#include "ui/theme_game.h"

namespace quorvane {

SocketNotificationOverlay::SocketNotificationOverlay(SocketNotificationController& controller, QWidget* parent)
    : QWidget(parent), controller_(&controller) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    connect(&controller, &SocketNotificationController::notificationStream, this, &SocketNotificationOverlay::added);
    connect(&controller, &SocketNotificationController::removalStream, this, &SocketNotificationOverlay::removed);
    connect(&ticker_, &AnimationController::ticked, this, &SocketNotificationOverlay::frame);
}

// Only the first call with a live controller replays the active notifications. Later calls just
// swap geometry and sight, without a repaint or a new check of the pop-ups shown.
void SocketNotificationOverlay::setBoard(const BoardGeometry& geometry, const BoardSight& sight) {
    geometry_ = geometry;
    sight_ = sight;
    if (!started_ && controller_) {
        // Pop-ups shown before the board opened appear at once, without an entrance.
        started_ = true;
        for (const auto& [id, event] : controller_->activeNotifications()) {
            added(event);
            // added() may have turned the event down, so the last entry is changed only if it is
            // this one. Moving its start back by 400 ms puts its entrance at the end.
            if (!popups_.empty() && popups_.back().event.id == id)
                popups_.back().shownMicros -= kEntranceMs * 1000;
        }
        // Runs after the start times were moved back, so it finds no entrance left and stops the
        // ticker that added() started.
        frame();
    }
}

void SocketNotificationOverlay::added(const SocketNotificationEvent& event) {
    if (!sight_.sees(event.position) || sight_.hidesUnitAt(event.position))
        return;
    // A repeated id drops its old entry, so the pop-up gets a newly rendered card and enters
    // again.
    std::erase_if(popups_, [&](const Shown& shown) { return shown.event.id == event.id; });
    popups_.push_back({event, SocketPopupCard::render(event), Clock::instance().nowMicros()});
    if (!ticker_.isRunning())
        ticker_.start(AnimationController::Mode::repeat);
    frame();
}

void SocketNotificationOverlay::removed(const std::string& id) {
    const std::size_t before = popups_.size();
    std::erase_if(popups_, [&](const Shown& shown) { return shown.event.id == id; });
    // The ticker is usually at rest by now, so the repaint that wipes the pop-up has to be asked
    // for here.
    if (popups_.size() != before)
        frame();
}

QRectF SocketNotificationOverlay::restingBox(const Shown& popup) const {
    const QSizeF size = popup.card.size();
    const QRectF cell = geometry_.cellRect(popup.event.position);
    double left = cell.center().x() - size.width() / 2;
    // kLift is measured to the pop-up's top edge: a cell top at 250 gives 70, while one at 100
    // gives -80 and sends the pop-up 8 px below the cell.
    double top = cell.top() - kLift;
    if (top < 0)
        top = cell.bottom() + 8;
    // The inner max keeps the upper bound from falling below 0 when the card is larger than the
    // widget, since std::clamp needs ordered bounds.
    left = std::clamp(left, 0.0, std::max(0.0, width() - size.width()));
    top = std::clamp(top, 0.0, std::max(0.0, height() - size.height()));
    return QRectF(QPointF(left, top), size);
}

// Runs from opacity 0, scale 0.6 and slide 0.5 to 1, 1 and 0. easeOutBack passes 1 before it
// settles, so the scale briefly exceeds 1 and the slide dips below 0; only the opacity is clamped.
SocketNotificationOverlay::Entrance SocketNotificationOverlay::entranceOf(const Shown& popup) const {
    const double t = std::clamp(
        static_cast<double>(Clock::instance().nowMicros() - popup.shownMicros) / (kEntranceMs * 1000.0), 0.0, 1.0);
    return {std::clamp(easing::easeOut(t), 0.0, 1.0), 0.6 + 0.4 * easing::easeOutBack(t),
            0.5 * (1 - easing::easeOutBack(t))};
}

// A scale below 1 counts as 1, so the box has at least the card's full size. The 4 px margin takes
// in the rim, 1 px out plus half of its 4 px pen, and the shadow, 1 px out and 3 px down.
QRectF SocketNotificationOverlay::drawnBox(const Shown& popup) const {
    const QRectF rest = restingBox(popup);
    const Entrance entrance = entranceOf(popup);
    const double scale = std::max(entrance.scale, 1.0);
    const QSizeF size = rest.size() * scale;
    const QPointF centre = rest.center() + QPointF(0, std::max(entrance.slide, 0.0) * rest.height());
    return QRectF(centre - QPointF(size.width() / 2, size.height() / 2), size).adjusted(-4, -4, 4, 4);
}

void SocketNotificationOverlay::frame() {
    // The area covered last time is repainted too, which wipes what a sliding or removed pop-up
    // leaves behind.
    QRegion dirty(covered_);
    QRectF area;
    bool entering = false;
    const std::int64_t now = Clock::instance().nowMicros();
    for (const Shown& popup : popups_) {
        area |= drawnBox(popup);
        entering = entering || now - popup.shownMicros < kEntranceMs * 1000;
    }
    covered_ = area.toAlignedRect() & rect();
    dirty += covered_;
    lastRepaint_ = dirty;
    if (!dirty.isEmpty())
        update(dirty);
    // While pop-ups rest, covered_ is kept, because a later removal needs it to know what to wipe.
    if (!entering) {
        ticker_.stop();
        if (popups_.empty())
            covered_ = QRect();
    }
}

void SocketNotificationOverlay::paintEvent(QPaintEvent*) {
    if (popups_.empty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    for (const Shown& popup : popups_) {
        const QRectF rest = restingBox(popup);
        const Entrance entrance = entranceOf(popup);
        const QColor glow = theme::withAlpha(theme::argb(popup.event.style().glowColor), 1.0);
        painter.save();
        painter.setOpacity(entrance.opacity);
        // The slide is applied before the scale, so it stays a share of the unscaled height: 0.5
        // of a 200 px card starts it 100 px low.
        painter.translate(rest.center() + QPointF(0, entrance.slide * rest.height()));
        painter.scale(entrance.scale, entrance.scale);
        const QRectF box(-rest.width() / 2, -rest.height() / 2, rest.width(), rest.height());
        // The glow in the karma's colour and a drop shadow under the card.
        painter.setPen(Qt::NoPen);
        // Painted before the card, which then hides all but the edge of the shadow.
        painter.setBrush(theme::argb(theme::colors::socketNoticeShade));
        painter.drawRoundedRect(box.translated(0, 3).adjusted(-1, -1, 1, 1), 11, 11);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(theme::withAlpha(glow, glow.alphaF() * 0.5), 4));
        painter.drawRoundedRect(box.adjusted(-1, -1, 1, 1), 11, 11);
        painter.drawImage(box.topLeft(), popup.card);
        painter.restore();
    }
}

}  // namespace quorvane
