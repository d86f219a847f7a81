/*
 * Builds the common controls of a waiting screen and routes their clicks to the derived screen's
 * handlers. Each animation tick schedules a repaint, in which the derived screen can call
 * paintFrame. The held error picks the colour of both message and icon, so it has to be set before
 * the refresh that should show it.
 */
#include "ui/online/online_wait_screen.h"

#include <QPainter>

#include "ui/game/selection_popup.h"
#include "ui/online/online_screen_frame.h"
#include "ui/theme.h"

namespace quorvane {

OnlineWaitScreen::OnlineWaitScreen(int messagePx, QWidget* parent)
    : QWidget(parent), sources_(NetworkPlaySources::current()), account_(sources_.account), messagePx_(messagePx) {
    message_ = online_frame::plainLabel(this, QString());
    styleMessage();
    cancel_ = new GameActionButton(QStringLiteral("Cancel"), 0xe5cd, theme::colors::cancelButton, this);
    retry_ = new GameActionButton(QStringLiteral("Retry"), 0xe5d5, theme::colors::retryButton, this);
    bar_ = new PageTitleBar(QString(), this);
    // The virtual handlers are called from lambdas at click time, when the derived object exists;
    // this constructor must not call them itself.
    bar_->setBackAction([this] { cancel(); });
    connect(cancel_, &QAbstractButton::clicked, this, [this] { cancel(); });
    connect(retry_, &QAbstractButton::clicked, this, [this] { retry(); });
    connect(&pulse_, &AnimationController::ticked, this, [this] { update(); });
    pulse_.start(AnimationController::Mode::pingPong);
}

void OnlineWaitScreen::setMessage(const QString& text) {
    message_->setText(text);
    refresh();
}

void OnlineWaitScreen::styleMessage() {
    message_->setStyleSheet(QStringLiteral("QLabel { color: %1; font-size: %2px; }")
                                .arg(theme::css(error_ ? theme::colors::errorText : theme::colors::white))
                                .arg(messagePx_));
}

void OnlineWaitScreen::placeButtons(int y) {
    // isVisibleTo ignores whether the screen itself is shown yet, so the row is also right when
    // laid out beforehand.
    const bool both = cancel_->isVisibleTo(this) && retry_->isVisibleTo(this);
    // At width 800 the pair starts at x 204 and 416, leaving a gap of 32; a lone button starts at
    // 310.
    cancel_->setGeometry(both ? width() / 2 - 196 : width() / 2 - 90, y, 180, 48);
    retry_->setGeometry(both ? width() / 2 + 16 : width() / 2 - 90, y, 180, 48);
}

void OnlineWaitScreen::paintFrame(QPainter& painter, const QString& title, char16_t icon, double iconCenterY) {
    painter.setRenderHint(QPainter::Antialiasing);
    // Runs on every repaint; setTitle skips an unchanged text, so the pulse does not keep
    // resetting the label.
    bar_->setTitle(title);
    online_frame::paintBackdrop(painter, *this);
    online_frame::paintPulsingIcon(painter, QPointF(width() / 2.0, iconCenterY), icon,
                                   error_ ? theme::colors::errorText : theme::colors::hubAccent, pulse_.value());
}

}  // namespace quorvane
