/*
 * Draws one story episode as a card and turns input on it into requests to play it or to show its
 * options. The constructor settles what depends on the progress: whether the card is enabled,
 * which child buttons exist and which icons they carry; layout and painting then only read that
 * state. The child buttons emit their request directly, while on the card itself the timer and
 * longPressed_ decide between a tap and a long press. resizeEvent places the buttons and
 * paintEvent reserves room for them separately, so their sizes and gaps have to change together.
 */
#include "ui/story/episode_card.h"

#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>

#include "ui/theme.h"

namespace quorvane {
namespace {

constexpr char16_t kLockIcon = 0xe897;
constexpr char16_t kLockOpenIcon = 0xe898;
constexpr char16_t kPlayArrowIcon = 0xe037;
constexpr char16_t kPlayCircleIcon = 0xe038;
constexpr char16_t kCheckIcon = 0xe5ca;
constexpr char16_t kMoreIcon = 0xe5d4;
constexpr int kTrailingSize = 40;

char16_t badgeIcon(EpisodeStatus status) {
    switch (status) {
        case EpisodeStatus::locked:
            return kLockIcon;
        case EpisodeStatus::unlocked:
            return kLockOpenIcon;
        case EpisodeStatus::inProgress:
            return kPlayArrowIcon;
        case EpisodeStatus::completed:
            return kCheckIcon;
    }
    // Reached only by a value outside the four enumerators, which then shows as locked, as it does
    // in statusColor().
    return kLockIcon;
}

QToolButton* episodeIconButton(char16_t icon, quint32 color, const QString& tooltip, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setText(theme::icon(icon));
    button->setFont(theme::iconFont(theme::iconSize::tile));
    button->setToolTip(tooltip);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QToolButton { color: %1; background: transparent; border: none; }")
                              .arg(theme::argb(color).name()));
    return button;
}

}  // namespace

EpisodeCard::EpisodeCard(std::shared_ptr<const StoryEpisode> episode, EpisodeProgress progress, QWidget* parent)
    : QAbstractButton(parent), episode_(std::move(episode)), progress_(std::move(progress)) {
    setFixedHeight(kHeight);
    const bool locked = progress_.status == EpisodeStatus::locked;
    // Qt delivers no mouse presses to a disabled widget, so this one call shuts off both the tap
    // and the long-press timer, and mousePressEvent needs no test for locked.
    setEnabled(!locked);
    setCursor(locked ? Qt::ArrowCursor : Qt::PointingHandCursor);
    // paintEvent reads the title back through text(), which keeps the button's text and the drawn
    // title the same.
    setText(QString::fromStdString(episode_->title));
    if (!locked) {
        // This button is offered for one episode id only, once it is completed; otherwise
        // moreOptions_ stays null, which resizeEvent and paintEvent test for.
        if (progress_.status == EpisodeStatus::completed && episode_->id == "ep_01_awakening") {
            moreOptions_ =
                episodeIconButton(kMoreIcon, theme::colors::storyDetail, QStringLiteral("More options"), this);
            connect(moreOptions_, &QAbstractButton::clicked, this, &EpisodeCard::optionsRequested);
        }
        play_ = episodeIconButton(progress_.status == EpisodeStatus::inProgress ? kPlayCircleIcon : kPlayArrowIcon,
                                  statusColor(progress_.status), QStringLiteral("Play"), this);
        connect(play_, &QAbstractButton::clicked, this, &EpisodeCard::playRequested);
    }
    // A repeating timer would ask for the options again every 500 ms while the press is held.
    longPress_.setSingleShot(true);
    longPress_.setInterval(kLongPressMs);
    connect(&longPress_, &QTimer::timeout, this, [this] {
        longPressed_ = true;
        Q_EMIT optionsRequested();
    });
    // The base class emits clicked on release even after a long press; the flag set by the timer
    // swallows that click, so one press does not ask for both the options and play.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (!longPressed_)
            Q_EMIT playRequested();
    });
}

quint32 EpisodeCard::statusColor(EpisodeStatus status) {
    switch (status) {
        case EpisodeStatus::locked:
            return theme::colors::episodeLocked;
        case EpisodeStatus::unlocked:
            return theme::colors::episodeOpen;
        case EpisodeStatus::inProgress:
            return theme::colors::episodeInProgress;
        case EpisodeStatus::completed:
            return theme::colors::episodeDone;
    }
    return theme::colors::episodeLocked;
}

QString EpisodeCard::completedText() const {
    if (progress_.status != EpisodeStatus::completed || progress_.playCount <= 0)
        return {};
    return QStringLiteral("Completed %1 time%2").arg(progress_.playCount).arg(progress_.playCount >= 2 ? "s" : "");
}

void EpisodeCard::mousePressEvent(QMouseEvent* event) {
    // Reset at each press, or the tap after a long press would be swallowed as well.
    longPressed_ = false;
    if (event->button() == Qt::LeftButton)
        longPress_.start();
    QAbstractButton::mousePressEvent(event);
}

void EpisodeCard::mouseReleaseEvent(QMouseEvent* event) {
    // Stopped before the base class handles the release and emits clicked: let go after 300 ms,
    // the timer never fires and the card plays; after 700 ms it has already fired and the click is
    // dropped.
    longPress_.stop();
    QAbstractButton::mouseReleaseEvent(event);
}

void EpisodeCard::resizeEvent(QResizeEvent*) {
    int right = width() - 12;
    // Filled from the right edge inward, skipping null buttons: on a card 400 wide, play takes 348
    // to 388 and the options button 304 to 344.
    for (QAbstractButton* button : {play_, moreOptions_}) {
        if (!button)
            continue;
        right -= kTrailingSize;
        button->setGeometry(right, (height() - kTrailingSize) / 2, kTrailingSize, kTrailingSize);
        right -= 4;
    }
}

void EpisodeCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool locked = progress_.status == EpisodeStatus::locked;
    const QColor status = theme::argb(statusColor(progress_.status));
    const QRectF box = QRectF(rect()).adjusted(1, 4, -1, -4);
    painter.setPen(QPen(theme::withAlpha(status, locked ? 0.25 : 0.6), 1));
    painter.setBrush(locked ? theme::argb(theme::colors::episodeLockedFill) : theme::argb(theme::colors::episodeFill));
    painter.drawRoundedRect(box, 10, 10);

    // The badge: a circle in the status colour with its icon.
    const double badge = 48;
    const QRectF circle(box.left() + 16, box.center().y() - badge / 2, badge, badge);
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme::withAlpha(status, locked ? 0.35 : 0.9));
    painter.drawEllipse(circle);
    painter.setPen(Qt::white);
    painter.setFont(theme::iconFont(theme::iconSize::tile));
    painter.drawText(circle, Qt::AlignCenter, theme::icon(badgeIcon(progress_.status)));

    double right = box.right() - 16;
    if (locked) {
        painter.setPen(theme::argb(theme::colors::episodeLock));
        const QRectF lock(right - kTrailingSize, box.center().y() - kTrailingSize / 2.0, kTrailingSize, kTrailingSize);
        painter.drawText(lock, Qt::AlignCenter, theme::icon(kLockIcon));
        right -= kTrailingSize + 4;
    } else {
        // Each existing button costs its width plus the gap of 4. With both on a card 400 wide,
        // the text ends at 383 - 88 = 295, left of the options button at 304.
        right -= (play_ ? kTrailingSize + 4 : 0) + (moreOptions_ ? kTrailingSize + 4 : 0);
    }
    const double left = circle.right() + 16;
    // A very narrow card would otherwise give a negative width to the text rectangles and to the
    // eliding.
    const double textWidth = std::max(0.0, right - left);
    const QString completed = completedText();
    double top = box.top() + 10;
    painter.setPen(locked ? theme::argb(theme::colors::episodeLocked) : theme::argb(theme::colors::white));
    painter.setFont(theme::plainFont(theme::type::cardTitle, true));
    painter.drawText(QRectF(left, top, textWidth, 24), Qt::AlignLeft | Qt::AlignVCenter,
                     painter.fontMetrics().elidedText(text(), Qt::ElideRight, int(textWidth)));
    top += 26;
    painter.setFont(theme::plainFont(theme::type::detail));
    painter.setPen(locked ? theme::argb(theme::colors::episodeLockedDetail) : theme::argb(theme::colors::storyDetail));
    // At most two lines; the second ends with an ellipsis when the text goes on.
    const QFontMetrics metrics = painter.fontMetrics();
    QString rest = QString::fromStdString(episode_->description);
    for (int line = 0; line < 2 && !rest.isEmpty(); ++line) {
        int fit = rest.size();
        // Backs up to the previous space until the piece fits; a word too long by itself loses one
        // character at a time. Every pass shortens the piece, so the loop ends, at 0 if nothing
        // fits.
        while (fit > 0 && metrics.horizontalAdvance(rest.left(fit)) > textWidth) {
            const int space = rest.lastIndexOf(QLatin1Char(' '), fit - 1);
            fit = space > 0 ? space : fit - 1;
        }
        // The second line is elided from the whole remainder rather than cut at fit, so the
        // ellipsis appears only when text is left over.
        QString shown = line == 1 ? metrics.elidedText(rest, Qt::ElideRight, int(textWidth)) : rest.left(fit);
        painter.drawText(QRectF(left, top, textWidth, 18), Qt::AlignLeft | Qt::AlignVCenter, shown);
        rest = rest.mid(fit).trimmed();
        top += 18;
    }
    if (!completed.isEmpty()) {
        painter.setPen(theme::argb(theme::colors::episodePlayCount));
        painter.setFont(theme::plainFont(theme::type::small, true));
        painter.drawText(QRectF(left, box.bottom() - 22, textWidth, 18), Qt::AlignLeft | Qt::AlignVCenter, completed);
    }
}

}  // namespace quorvane
