/*
 * Lays out and paints a compact debug panel: the buttons, slider and text are child widgets, while
 * the frame, player line, speed badge and scale are drawn by hand. place() computes the layout on
 * resize and leaves speedBox_ and showsPlayerLine_ for paintEvent(), so both have to work from the
 * same paddings and heights. Speed runs in a loop: a drag passes through onSliderMoved() to the
 * shared AnimationConfig, whose changed signal calls followSpeed() to put the thumb in place, with
 * followingSpeed_ stopping the echo. Match data is read from view_ when refresh() runs.
 */
#include "ui/game/debug/debug_section_widget.h"

#include <cmath>

#include <QFontDatabase>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSlider>

#include "content/animation_config.h"
#include "controller/match_view.h"
#include "model/game_state.h"
#include "ui/game/debug/animation_speed.h"
#include "ui/game/debug/debug_hover_text.h"
#include "ui/game/selection_popup.h"
#include "ui/theme.h"
#include "ui/theme_game.h"

namespace quorvane {
namespace {

// The slider runs in hundredths of a stop so that a multiplier set elsewhere (1.0 sits at 9.6 stops) shows
// where it lies; a drag snaps to whole stops.
constexpr int kSliderUnitsPerStop = 100;
constexpr double kBoxPadding = 8;
constexpr double kBoxMargin = 8;
constexpr double kButtonHeight = 20;
constexpr double kPlayerLineHeight = 12;
constexpr double kSpeedBoxHeight = 50;

QFont debugMonospace(double pixels) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(static_cast<int>(pixels));
    return font;
}

// The button starts in the idle colour; setActions() recolours it once it is known whether an
// action stands behind it.
GameActionButton* miniButton(const QString& label, QWidget* parent) {
    auto* button = new GameActionButton(label, 0, theme::colors::debugButton, parent);
    GameActionButton::Look look;
    look.labelSize = 8;
    look.radius = 4;
    look.paddingX = 4;
    look.paddingY = 0;
    look.displayFont = false;
    button->setLook(look);
    return button;
}

}  // namespace

// The children are made in the initializer list because the calls at the end of the body use them.
// The slider's range has to be set before followSpeed(), which scales by the slider's maximum.
DebugSectionWidget::DebugSectionWidget(const MatchView& view, QWidget* parent)
    : QWidget(parent),
      view_(view),
      draw_(miniButton(QStringLiteral("Draw"), this)),
      flow_(miniButton(QStringLiteral("+F"), this)),
      slider_(new QSlider(Qt::Horizontal, this)),
      text_(new QPlainTextEdit(this)) {
    setMaximumHeight(kMaxHeight);
    connect(draw_, &QAbstractButton::clicked, this, [this] {
        // The member is looked up at click time, so a later setActions() takes effect without
        // connecting again.
        if (onDrawCard_)
            onDrawCard_();
    });
    connect(flow_, &QAbstractButton::clicked, this, [this] {
        if (onAddFlow_)
            onAddFlow_();
    });
    slider_->setRange(0, kAnimationSpeedDivisions * kSliderUnitsPerStop);
    // A step has to be a whole stop: from 400, a step of 1 would give 401, which onSliderMoved()
    // rounds straight back to 400.
    slider_->setSingleStep(kSliderUnitsPerStop);
    slider_->setPageStep(kSliderUnitsPerStop);
    slider_->setFocusPolicy(Qt::NoFocus);
    connect(slider_, &QSlider::valueChanged, this, &DebugSectionWidget::onSliderMoved);
    text_->setReadOnly(true);
    text_->setFrameShape(QFrame::NoFrame);
    text_->setFont(debugMonospace(9));
    text_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    text_->setStyleSheet(
        QStringLiteral("QPlainTextEdit { background: rgba(0, 0, 0, 97); color: rgba(255, 255, 255, "
                       "179); border-radius: 4px; padding: 4px; }"));
    text_->verticalScrollBar()->setStyleSheet(QStringLiteral("QScrollBar:vertical { width: 4px; background: "
                                                             "transparent; } QScrollBar::handle:vertical { "
                                                             "background: %1; border-radius: 2px; }")
                                                  .arg(theme::css(theme::colors::divider)));
    // The config is a shared instance that does not belong to this widget; naming this as the
    // receiver makes Qt drop the connection when the widget is destroyed.
    connect(&AnimationConfig::instance(), &AnimationConfig::changed, this, &DebugSectionWidget::followSpeed);
    // Leaves both buttons disabled until the owner supplies actions.
    setActions({}, {});
    followSpeed();
    refresh();
}

// Replaces both actions together, so passing an empty function for one of them takes away an
// action set earlier.
void DebugSectionWidget::setActions(std::function<void()> onDrawCard, std::function<void()> onAddFlow) {
    onDrawCard_ = std::move(onDrawCard);
    onAddFlow_ = std::move(onAddFlow);
    for (auto [button, action] :
         {std::pair{draw_, static_cast<bool>(onDrawCard_)}, std::pair{flow_, static_cast<bool>(onAddFlow_)}}) {
        button->setEnabled(action);
        button->setColor(action ? theme::colors::debugArmedButton : theme::colors::debugButton);
    }
}

// Compares before writing, so an unchanged match costs no repaint and leaves the text box alone.
void DebugSectionWidget::refresh() {
    QString line;
    const MatchView& view = view_;
    // Without a match there is no seat to ask for; line stays empty and clears a player line left
    // from before.
    if (view.hasMatch())
        line = QString::fromStdString(debugPlayerLine(view, view.personsSeat()));
    const QString text = QString::fromStdString(debugHoverText(view));
    // setPlainText() would throw away the scroll position and selection, so it is skipped while
    // the description is the same.
    if (text != text_->toPlainText())
        text_->setPlainText(text);
    if (line != playerLine_) {
        playerLine_ = line;
        update();
    }
}

QString DebugSectionWidget::hoverText() const {
    return text_->toPlainText();
}

QString DebugSectionWidget::speedBadge() const {
    return QString::fromStdString(AnimationConfig::instance().speedLabel());
}

quint32 DebugSectionWidget::speedColor() const {
    return animationSpeedColor(AnimationConfig::instance().speedMultiplier());
}

double DebugSectionWidget::speedPosition() const {
    // The cast comes before the division; dividing two ints would give 0 for any thumb short of
    // the end.
    return static_cast<double>(slider_->value()) / slider_->maximum();
}

// Runs on each value change of the slider, including those that followSpeed() makes, which it
// ignores. For the rest it snaps the thumb to a stop and passes that stop's multiplier on.
void DebugSectionWidget::onSliderMoved(int value) {
    if (followingSpeed_)
        return;
    // Rounds to the nearest stop: 437 becomes stop 4 and the thumb goes to 400, while 450 becomes
    // stop 5 and goes to 500.
    const int stop = static_cast<int>(std::lround(static_cast<double>(value) / kSliderUnitsPerStop));
    if (value != stop * kSliderUnitsPerStop) {
        // Without the blocker the corrected value would signal again and enter this method a
        // second time.
        const QSignalBlocker blocker(slider_);
        slider_->setValue(stop * kSliderUnitsPerStop);
    }
    AnimationConfig::instance().setSpeedMultiplier(animationMultiplierAtStop(stop));
}

// Moves the thumb to the configured speed without snapping it, then recolours the track to match.
void DebugSectionWidget::followSpeed() {
    const double m = AnimationConfig::instance().speedMultiplier();
    // The flag keeps onSliderMoved() from treating this as a drag. At multiplier 1.0 the thumb
    // belongs at 960; handled as a drag, that would snap to 1000 and write a different speed back
    // into the config.
    followingSpeed_ = true;
    slider_->setValue(static_cast<int>(std::lround(animationSpeedPosition(m) * slider_->maximum())));
    followingSpeed_ = false;
    const QColor color = theme::argb(animationSpeedColor(m));
    // The filled part of the groove takes the speed's colour, so the sheet is rebuilt on each
    // change. The handle's negative margins let it stand out over the 4 pixel groove.
    slider_->setStyleSheet(
        QStringLiteral("QSlider::groove:horizontal { height: 4px; background: %2; border-radius: 2px; }"
                       "QSlider::sub-page:horizontal { background: %1; border-radius: 2px; }"
                       "QSlider::handle:horizontal { background: white; width: 12px; height: 12px; margin: -4px 0; "
                       "border-radius: 6px; }"
                       "QSlider::handle:horizontal:pressed { border: 3px solid %3; margin: -7px "
                       "-3px; }")
            .arg(color.name(), theme::css(theme::colors::debugSliderGroove),
                 theme::css(theme::colors::debugSliderRing)));
    // The badge is painted by this widget and not by the slider, so it needs its own repaint.
    update();
}

void DebugSectionWidget::resizeEvent(QResizeEvent*) {
    place();
}

// Works from the top down: buttons, player line, speed box, and the text box in whatever height is
// left. paintEvent() relies on the two members set here.
void DebugSectionWidget::place() {
    const QRectF box = QRectF(rect()).adjusted(kBoxMargin, 0, -kBoxMargin, 0);
    const QRectF content = box.adjusted(kBoxPadding, kBoxPadding, -kBoxPadding, -kBoxPadding);
    const QSize flowSize(std::max(24, flow_->sizeHint().width()), static_cast<int>(kButtonHeight));
    const QSize drawSize(std::max(30, draw_->sizeHint().width()), static_cast<int>(kButtonHeight));
    // Buttons are placed from the right edge inwards: "+F" first, then "Draw" 2 pixels to its
    // left, so a wider label pushes leftwards.
    flow_->setGeometry(
        QRect(QPoint(static_cast<int>(content.right()) - flowSize.width(), static_cast<int>(content.top())), flowSize));
    draw_->setGeometry(QRect(QPoint(flow_->x() - 2 - drawSize.width(), static_cast<int>(content.top())), drawSize));
    // Too low for every line: the player line goes first, the speed box stays.
    showsPlayerLine_ = content.height() >= kButtonHeight + 4 + kPlayerLineHeight + 6 + kSpeedBoxHeight;
    // The content must be at least 20 + 4 + 12 + 6 + 50 = 92 high to keep the player line, a
    // widget height of 108. The speed box then starts at 8 + 20 + 22 = 50; without the line it
    // moves up to 32.
    const double speedTop = content.top() + kButtonHeight + (showsPlayerLine_ ? 4 + kPlayerLineHeight + 6 : 4);
    speedBox_ = QRectF(content.left(), speedTop, content.width(), kSpeedBoxHeight);
    slider_->setGeometry(
        QRectF(speedBox_.left() + 4, speedBox_.top() + 4 + 14 + 2, speedBox_.width() - 8, 18).toRect());
    const QRectF textBox(content.left(), speedBox_.bottom() + 6, content.width(),
                         content.bottom() - speedBox_.bottom() - 6);
    // The height can be small or negative in a low widget, so the text is hidden below 18. With
    // the player line shown it appears from a widget height of 132; without the line there is no
    // room for it.
    text_->setVisible(textBox.height() >= 18);
    text_->setGeometry(textBox.toRect());
}

void DebugSectionWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half pixel inset centres the 1 pixel outline on whole pixels, which keeps it sharp under
    // antialiasing.
    const QRectF box = QRectF(rect()).adjusted(kBoxMargin + 0.5, 0.5, -kBoxMargin - 0.5, -0.5);
    painter.setPen(QPen(theme::argb(theme::colors::debugOutline), 1));
    painter.setBrush(theme::argb(theme::colors::debugFill));
    painter.drawRoundedRect(box, 8, 8);
    const QRectF content = box.adjusted(kBoxPadding, kBoxPadding, -kBoxPadding, -kBoxPadding);
    // Keeps the hand-drawn parts inside the frame when the widget is too low for the speed box.
    painter.setClipRect(box);

    painter.setPen(theme::argb(theme::colors::debugAmber));
    painter.setFont(theme::plainFont(theme::type::fine, false));
    painter.drawText(QRectF(content.left(), content.top(), 20, kButtonHeight), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("🔧"));

    if (showsPlayerLine_) {
        painter.setPen(theme::argb(theme::colors::debugText));
        painter.setFont(debugMonospace(9));
        const QRectF lineBox(content.left(), content.top() + kButtonHeight + 4, content.width(), kPlayerLineHeight);
        painter.drawText(
            lineBox, Qt::AlignLeft | Qt::AlignVCenter,
            painter.fontMetrics().elidedText(playerLine_, Qt::ElideRight, static_cast<int>(lineBox.width())));
    }

    // The speed box: header with its badge, the slider (a child) and the scale under it.
    const QColor color = theme::argb(speedColor());
    painter.setPen(QPen(theme::withAlpha(theme::argb(theme::colors::debugArmedButton), 0.5), 1));
    painter.setBrush(theme::argb(theme::colors::debugInnerFill));
    painter.drawRoundedRect(speedBox_, 4, 4);
    const QRectF header(speedBox_.left() + 4, speedBox_.top() + 4, speedBox_.width() - 8, 14);
    const QString badge = speedBadge();
    const QFont badgeFont = theme::plainFont(theme::type::fine, true);
    // The badge is as wide as its label plus 4 pixels on either side and is anchored on the right;
    // the title gets what remains.
    const double badgeWidth = QFontMetricsF(badgeFont).horizontalAdvance(badge) + 8;
    const QRectF badgeBox(header.right() - badgeWidth, header.top(), badgeWidth, header.height());
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawRoundedRect(badgeBox, 4, 4);
    painter.setPen(Qt::white);
    painter.setFont(badgeFont);
    painter.drawText(badgeBox, Qt::AlignCenter, badge);
    painter.setPen(theme::argb(theme::colors::debugAmber));
    painter.setFont(theme::iconFont(theme::type::small));
    painter.drawText(QRectF(header.left(), header.top(), 12, header.height()), Qt::AlignCenter,
                     theme::icon(0xe9e4));  // speed
    painter.setFont(theme::plainFont(theme::type::note, true));
    // 14 pixels go to the icon and its gap and 2 to the space before the badge. In a narrow widget
    // the result is negative, hence the clamp to 0 when eliding.
    const QRectF title(header.left() + 14, header.top(), badgeBox.left() - header.left() - 16, header.height());
    painter.drawText(title, Qt::AlignLeft | Qt::AlignVCenter,
                     painter.fontMetrics().elidedText(QStringLiteral("Speed"), Qt::ElideRight,
                                                      static_cast<int>(std::max(0.0, title.width()))));
    const QRectF scale(speedBox_.left() + 4, speedBox_.bottom() - 4 - 9, speedBox_.width() - 8, 9);
    painter.setFont(theme::plainFont(theme::type::mark, false));
    painter.setPen(theme::argb(theme::colors::debugPassed));
    painter.drawText(scale, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("16x"));
    painter.setPen(theme::argb(theme::colors::debugQuietText));
    painter.drawText(scale, Qt::AlignHCenter | Qt::AlignVCenter, QStringLiteral("1x"));
    painter.setPen(theme::argb(theme::colors::debugFailed));
    painter.drawText(scale, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("0.5x"));
}

}  // namespace quorvane
