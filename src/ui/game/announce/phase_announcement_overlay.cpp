/*
 * Builds the card that names a game phase and runs its animation. A factory turns the phase,
 * player name, seat and day flag into a look, and the overlay derives its text lines, box, shadow
 * and painting from that look alone. At a given progress, the frame description and the painting
 * read the same opacity and scale sequences, so both must keep the same geometry. The card is
 * drawn into a pixmap that later frames only scale and fade. Measuring and painting add up the
 * same rows separately, so a change to a row's font, gap or order belongs in both.
 */
#include "ui/game/announce/phase_announcement_overlay.h"

#include <cmath>

#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>

#include "ui/game/box_shadow.h"
#include "ui/shown_name.h"
#include "ui/theme.h"
#include "ui/theme_game.h"

namespace quorvane {
namespace {

namespace phaseIcons {
// Code points from Unicode's private use area: they show as pictures only when drawn with the icon
// font, as paintCard does.
constexpr char16_t refresh = 0xe5d5;
constexpr char16_t wrench = 0xe869;
constexpr char16_t hourglass = 0xe88b;
constexpr char16_t cards = 0xe41d;
constexpr char16_t fighter = 0xeae9;
constexpr char16_t shield = 0xe9e0;
constexpr char16_t crosshair = 0xe1b3;
constexpr char16_t healing = 0xe3f3;
constexpr char16_t moon = 0xe3a8;
constexpr char16_t trophy = 0xea23;
constexpr char16_t sun = 0xe430;
}  // namespace phaseIcons

// Shared by cardRect, shownLargeLine and paintCard, so that the measured box and the drawn rows
// agree.
constexpr double kCardPadX = 48, kCardPadY = 32, kPhaseGap = 8;

// The spacing is in pixels and counts towards the measured text width, so text must be measured
// and drawn with the same font.
QFont phaseLineFont(double size, int weight, double spacing) {
    QFont font = theme::plainFont(size);
    font.setWeight(static_cast<QFont::Weight>(weight));
    font.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
    return font;
}

QFont phaseLargeFont() {
    return phaseLineFont(36, 700, 2);
}

// For a named player the small line holds the phase title, which gets the wider spacing. cardRect
// and paintCard must pass the same flag.
QFont phaseSmallFont(bool named) {
    return phaseLineFont(18, 500, named ? 3 : 1.5);
}

QFont phaseTagFont() {
    return phaseLineFont(20, 700, 2);
}

// Used both for the shadow's bounds and for its painting; if the two differed, the picture could
// cut the shadow off.
BoxShadow phaseCardShadow(const PhaseAnnouncementLook& look) {
    return BoxShadow{theme::withAlpha(theme::argb(look.primary), 0.5), 10, 30, {}};
}

}  // namespace

// A named turn swaps the two lines: "MAIN PHASE" with the subtitle "X's Turn" shows the turn large
// and the title small. Without a subtitle the title stays large and smallLine returns nothing, so
// it is not shown twice.
QString PhaseAnnouncementLook::largeLine() const {
    if (hasPlayerName)
        return subtitle.value_or(title);
    return title;
}

QString PhaseAnnouncementLook::smallLine() const {
    if (hasPlayerName)
        return subtitle ? title : QString();
    return subtitle.value_or(QString());
}

// The lambda fills the six fields that the phases share; only a named main phase adds the tag and
// the day or night icon. The seat and the day flag have no effect elsewhere.
PhaseAnnouncementLook PhaseAnnouncementLook::of(GamePhase phase, const std::optional<QString>& playerName,
                                                std::optional<Player> currentPlayer, std::optional<bool> isDay) {
    PhaseAnnouncementLook look;
    auto set = [&look](const char* title, std::optional<QString> subtitle, char16_t icon, quint32 primary,
                       quint32 secondary, quint32 accent) {
        look.title = QString::fromUtf8(title);
        look.subtitle = std::move(subtitle);
        look.icon = icon;
        look.primary = primary;
        look.secondary = secondary;
        look.accent = accent;
    };
    switch (phase) {
        case GamePhase::mulligan:
            set("MULLIGAN PHASE", QString::fromUtf8("Review hand before placement (1⚡ to redraw)"), phaseIcons::refresh,
                theme::colors::phaseStandby, theme::colors::phaseStartDeep, theme::colors::phaseStandbyLight);
            break;
        case GamePhase::setup:
            set("SETUP", QStringLiteral("Place your King and Castle"), phaseIcons::wrench, theme::colors::phaseSetup,
                theme::colors::phaseSetupDeep, theme::colors::phaseSetupLight);
            break;
        case GamePhase::standbyPhase:
            set("STANDBY PHASE", QStringLiteral("Prepare for battle"), phaseIcons::hourglass,
                theme::colors::phaseStandby, theme::colors::phaseStandbyDeep, theme::colors::phaseStandbyLight);
            break;
        case GamePhase::drawPhase:
            set("DRAW PHASE", QStringLiteral("Draw a card"), phaseIcons::cards, theme::colors::phaseDraw,
                theme::colors::phaseDrawDeep, theme::colors::phaseDrawLight);
            break;
        case GamePhase::mainPhase:
            set("MAIN PHASE",
                playerName ? *playerName + QStringLiteral("'s Turn") : QStringLiteral("Play cards from hand"),
                phaseIcons::fighter, theme::colors::phaseMain, theme::colors::phaseMainDeep,
                theme::colors::phaseMainLight);
            // Tag and icon are set together because the card draws their row only when both are
            // present. An empty currentPlayer compares unequal to player1 and gives P2; a missing
            // isDay counts as day.
            if (playerName) {
                look.playerTag = currentPlayer == Player::player1 ? QStringLiteral("P1") : QStringLiteral("P2");
                look.dayNightIcon = isDay.value_or(true) ? phaseIcons::sun : phaseIcons::moon;
                look.isDay = isDay.value_or(true);
            }
            break;
        case GamePhase::preCombatPhase:
            set("PRE-COMBAT", QStringLiteral("Quick spells & traps"), phaseIcons::shield, theme::colors::phaseEnd,
                theme::colors::phaseEndDeep, theme::colors::phaseEndLight);
            break;
        case GamePhase::battlePhase:
            set("BATTLE PHASE", QStringLiteral("Units act in speed order"), phaseIcons::crosshair,
                theme::colors::phaseBattle, theme::colors::phaseBattleDeep, theme::colors::phaseBattleLight);
            break;
        case GamePhase::postCombatPhase:
            set("POST-COMBAT", QStringLiteral("Triggered effects resolve"), phaseIcons::healing,
                theme::colors::phasePostCombat, theme::colors::phasePostCombatDeep,
                theme::colors::phasePostCombatLight);
            break;
        case GamePhase::endPhase:
            set("END PHASE", QStringLiteral("Turn concludes"), phaseIcons::moon, theme::colors::phaseEnd,
                theme::colors::phaseEndDeep, theme::colors::phaseEndLight);
            break;
        // The one phase without a subtitle: smallLine is empty and cardRect leaves out that row
        // and its gap.
        case GamePhase::gameOver:
            set("GAME OVER", std::nullopt, phaseIcons::trophy, theme::colors::phaseGameOver,
                theme::colors::phaseGameOverDeep, theme::colors::phaseGameOverLight);
            break;
    }
    // A name given outside the main phase reads as the title (no look has a line for it).
    look.hasPlayerName = playerName.has_value() && phase == GamePhase::mainPhase;
    return look;
}

PhaseAnnouncementOverlay::PhaseAnnouncementOverlay(PhaseAnnouncementLook look, int durationMs,
                                                   std::function<void()> onComplete, QWidget* parent)
    : TimedOverlay(durationMs, std::move(onComplete), parent), look_(std::move(look)) {
    // Clicks go to the widgets beneath while the card shows.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Qt paints no background, so the game area stays visible around the card.
    setAttribute(Qt::WA_NoSystemBackground);
}

// The weights add up to 100, so they read as percentages: the fade-in ends at t = 0.2 and the
// fade-out starts at 0.8.
const TweenSequence& PhaseAnnouncementOverlay::opacity() {
    static const TweenSequence sequence{{20, 0, 1}, {60, 1, 1}, {20, 1, 0}};
    return sequence;
}

// The pop peaks at t = 0.15 and settles at 0.25, just after the card is fully opaque. The shrink
// starts at 0.9, halfway through the fade-out.
const TweenSequence& PhaseAnnouncementOverlay::scale() {
    static const TweenSequence sequence{{15, 0.8, 1.1}, {10, 1.1, 1.0}, {65, 1.0, 1.0}, {10, 1.0, 0.9}};
    return sequence;
}

// A multiplier of 0.5 gives 600 ms, and 0.33 gives 396 ms.
int PhaseAnnouncementOverlay::durationFor(double speedMultiplier) {
    return static_cast<int>(std::lround(1200 * speedMultiplier));
}

// In an overlay 800 wide the text gets 0.9 × 800 - 2 × 48 = 624 pixels, for a card of 720. At the
// peak scale of 1.1 that card is 792 wide and still fits.
QString PhaseAnnouncementOverlay::shownLargeLine() const {
    return fitShownNames(look_.largeLine(), phaseLargeFont(), 0.9 * width() - 2 * kCardPadX);
}

QRectF PhaseAnnouncementOverlay::cardRect() const {
    const QFontMetricsF large(phaseLargeFont()), small(phaseSmallFont(look_.hasPlayerName)), tag(phaseTagFont());
    double width = large.horizontalAdvance(shownLargeLine());
    double height = 64 + kPhaseGap + large.height();
    if (!look_.smallLine().isEmpty()) {
        width = std::max(width, small.horizontalAdvance(look_.smallLine()));
        height += kPhaseGap + small.height();
    }
    if (look_.playerTag && look_.dayNightIcon) {
        width = std::max(width, 28 + kPhaseGap + tag.horizontalAdvance(*look_.playerTag));
        height += std::max(28.0, tag.height()) + kPhaseGap;
    }
    const QSizeF card(width + 2 * kCardPadX, height + 2 * kCardPadY);
    return QRectF(QPointF((this->width() - card.width()) / 2, (this->height() - card.height()) / 2), card);
}

// The area covers the shadow as well as the card, scaled about the card's centre just as
// paintEvent scales the picture. At zero opacity the frame is empty, matching a paint that draws
// nothing.
TimedOverlay::Frame PhaseAnnouncementOverlay::frameAt(double t) const {
    const double alpha = std::clamp(opacity().valueAt(t), 0.0, 1.0);
    if (alpha <= 0)
        return Frame{};
    const double s = scale().valueAt(t);
    const QRectF card = cardRect();
    return Frame{transformedArea(boxShadowBounds(card, phaseCardShadow(look_)), card.center(), s), {alpha, s}};
}

void PhaseAnnouncementOverlay::paintEvent(QPaintEvent*) {
    const double t = progress();
    const double alpha = std::clamp(opacity().valueAt(t), 0.0, 1.0);
    if (alpha <= 0)
        return;
    // The card is drawn once into a picture; each frame scales and fades that picture.
    const QRectF card = cardRect();
    // Rounded outwards to whole pixels, so the picture holds the entire shadow and its corner lies
    // on a whole coordinate.
    const QRectF bounds = boxShadowBounds(card, phaseCardShadow(look_)).toAlignedRect();
    const qreal ratio = devicePixelRatioF();
    // The bounds include the position, so a resize that only moves the centred card also redraws
    // the picture. A changed pixel ratio does too, which keeps the text sharp on another screen.
    if (picture_.isNull() || pictureFor_ != bounds || picture_.devicePixelRatio() != ratio) {
        picture_ = QPixmap((bounds.size() * ratio).toSize());
        // Set before painting starts, so that paintCard can work in logical coordinates at any
        // ratio.
        picture_.setDevicePixelRatio(ratio);
        // A new pixmap's content is undefined until it is filled.
        picture_.fill(Qt::transparent);
        QPainter onPicture(&picture_);
        // Moves the bounds' corner to the picture's origin, so paintCard can use overlay
        // coordinates.
        onPicture.translate(-bounds.topLeft());
        paintCard(onPicture, card);
        pictureFor_ = bounds;
    }
    QPainter painter(this);
    const double s = scale().valueAt(t);
    // Scaling between the two translations keeps the card's centre fixed: with the centre at x =
    // 400 and a scale of 1.1, x = 500 moves to 510.
    painter.translate(card.center());
    painter.scale(s, s);
    painter.translate(-card.center());
    painter.setOpacity(alpha);
    // At scale 1 the picture needs no resampling, so smoothing is left off during the hold.
    if (s != 1.0)
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(bounds.topLeft(), picture_);
}

// Paints from back to front, with y as the top of the next row. The rows must follow the sizes and
// gaps that cardRect added up.
void PhaseAnnouncementOverlay::paintCard(QPainter& painter, const QRectF& card) const {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    paintBoxShadow(painter, card, 16, phaseCardShadow(look_));
    QLinearGradient fill(card.topLeft(), card.bottomRight());
    fill.setColorAt(0, theme::withAlpha(theme::argb(look_.primary), 0.9));
    fill.setColorAt(1, theme::withAlpha(theme::argb(look_.secondary), 0.9));
    painter.setPen(QPen(theme::argb(look_.accent), 3));
    painter.setBrush(fill);
    // The 3 pixel pen is centred on the outline, so an inset of 1.5 keeps the whole border inside
    // the card.
    painter.drawRoundedRect(card.adjusted(1.5, 1.5, -1.5, -1.5), 16, 16);

    double y = card.top() + kCardPadY;
    const QRectF column(card.left() + kCardPadX, y, card.width() - 2 * kCardPadX, card.height());
    if (look_.playerTag && look_.dayNightIcon) {
        const QFontMetricsF tagMetrics(phaseTagFont());
        // Icon, gap and tag are centred as one group: a tag 40 wide makes a row of 76, starting 38
        // left of the centre.
        const double rowWidth = 28 + kPhaseGap + tagMetrics.horizontalAdvance(*look_.playerTag);
        const double rowHeight = std::max(28.0, tagMetrics.height());
        const double left = column.center().x() - rowWidth / 2;
        painter.setPen(theme::argb(look_.isDay ? theme::colors::phaseGameOverLight : theme::colors::phaseNightIcon));
        painter.setFont(theme::iconFont(theme::iconSize::panel));
        painter.drawText(QRectF(left, y, 28, rowHeight), Qt::AlignCenter, theme::icon(*look_.dayNightIcon));
        painter.setPen(theme::argb(look_.isDay ? theme::colors::phaseDayGlow : theme::colors::phaseNightIcon));
        painter.setFont(phaseTagFont());
        // The 4 extra pixels give the tag spare room; as it is left-aligned, they do not shift it.
        painter.drawText(QRectF(left + 28 + kPhaseGap, y, rowWidth - 28 - kPhaseGap + 4, rowHeight),
                         Qt::AlignVCenter | Qt::AlignLeft, *look_.playerTag);
        y += rowHeight + kPhaseGap;
    }
    painter.setPen(Qt::white);
    painter.setFont(theme::iconFont(theme::iconSize::placeholder));
    painter.drawText(QRectF(column.left(), y, column.width(), 64), Qt::AlignCenter, theme::icon(look_.icon));
    y += 64 + kPhaseGap;

    const QFontMetricsF largeMetrics(phaseLargeFont());
    const QRectF largeBox(card.left(), y, card.width(), largeMetrics.height());
    painter.setFont(phaseLargeFont());
    const QString large = shownLargeLine();
    // Four copies shifted by 1.5 pixels form an outline in the accent colour. The shadow and then
    // the white text must follow, or the outline would cover them.
    if (look_.hasPlayerName) {
        painter.setPen(theme::withAlpha(theme::argb(look_.accent), 0.6));
        for (const QPointF offset : {QPointF(-1.5, 0), QPointF(1.5, 0), QPointF(0, -1.5), QPointF(0, 1.5)})
            painter.drawText(largeBox.translated(offset), Qt::AlignCenter, large);
    }
    painter.setPen(theme::argb(theme::colors::phaseTitleShadow));
    painter.drawText(largeBox.translated(2, 2), Qt::AlignCenter, large);
    painter.setPen(Qt::white);
    painter.drawText(largeBox, Qt::AlignCenter, large);
    y += largeMetrics.height() + kPhaseGap;
    if (!look_.smallLine().isEmpty()) {
        painter.setFont(phaseSmallFont(look_.hasPlayerName));
        painter.setPen(theme::argb(theme::colors::phaseTitleText));
        // The height comes from the small font set on the painter just above.
        painter.drawText(QRectF(card.left(), y, card.width(), QFontMetricsF(painter.font()).height()), Qt::AlignCenter,
                         look_.smallLine());
    }
}

}  // namespace quorvane
