/*
 * Draws the occupants of the board as pixmaps and blits them. A paint call rounds its box to whole
 * pixels and asks for a sprite, which comes from one cache shared by all callers or is drawn once
 * and stored there. Drawing goes by the look's form to one of three painters built from the same
 * helpers for art, tint, pip and foot bar, while the look's mark picks the frame and glow. Each
 * sprite carries a transparent margin for the glow, so drawing and blitting must use the same
 * margin. Whatever changes the picture must also change the cache key, or an outdated sprite is
 * shown.
 */
#include "ui/game/unit_art_painter.h"

#include <algorithm>
#include <cmath>

#include <QCache>
#include <QPainter>
#include <QPainterPath>

#include "model/card_model.h"
#include "ui/card_art_cache.h"
#include "ui/game/card_detail/selected_glow.h"
#include "ui/theme.h"

namespace quorvane {
namespace {

constexpr char16_t kUnitStarIcon = 0xe838;
constexpr char16_t kUnitCastleIcon = 0xeab1;
constexpr char16_t kUnitShieldIcon = 0xe9e0;
// The glows are given for a cell of about 60 px; smaller cells shrink them so they stay near the unit.
constexpr double kUnitGlowDesignSide = 60;
// Spread 6 plus blur 16 of the active unit's glow, the largest sum in frameOf. It sets the
// sprite's margin, so a wider glow there needs a larger value here or it may be cut off at the
// pixmap's edge.
constexpr double kUnitGlowReach = 6 + 16;

// A packaged picture, decoded once and kept; none when the path has no picture of its own.
const QImage* unitPicture(std::string_view path) {
    CardArtCache& cache = CardArtCache::instance();
    // The pointer refers to the cache's own image: callers draw from it at once and never delete
    // it.
    return cache.hasPicture(path) ? &cache.picture(path) : nullptr;
}

QColor unitOwnerColor(Player owner) {
    return theme::argb(owner == Player::player1 ? UnitArtPainter::kPlayer1 : UnitArtPainter::kPlayer2);
}

// The shorter side decides: 60 px or more gives 1, 30 px gives 0.5, and from 21 px down it stays
// at 0.35.
double unitGlowScale(QSizeF box) {
    return std::clamp(std::min(box.width(), box.height()) / kUnitGlowDesignSide, 0.35, 1.0);
}

// Rounded up so that no part of a pixel of glow is lost: a 60 px cell gets 22, a 40 px cell 22 *
// 0.667 = 14.7, so 15.
int unitSpriteMargin(QSize box) {
    return static_cast<int>(std::ceil(kUnitGlowReach * unitGlowScale(QSizeF(box))));
}

// Text sizes are given for a cell of about 40 px and grow with larger cells.
double unitTextSize(const QRectF& box, double design) {
    // A design size of 7 becomes 14 in an 80 px cell but stays 7 in a 20 px one, because the
    // maximum stops it from shrinking.
    return std::max(design, design * std::min(box.width(), box.height()) / 40);
}

// Names all that the drawing depends on. The highlight flags enter only through their mark, so
// looks whose flags differ but give the same mark share a sprite. Opacity is left out because
// paint applies it when blitting. Each arg call fills the lowest marker still open, so the calls
// must keep the order of the markers.
QString spriteKey(const UnitLook& look, QSize size) {
    return QStringLiteral("unit|%1|%2|%3/%4|%5|%6%7|%8x%9|%10")
        .arg(QString::fromStdString(look.card ? look.card->id : std::string()))
        .arg(look.owner == Player::player1 ? 1 : 2)
        .arg(look.hp)
        .arg(look.atk)
        .arg(static_cast<int>(look.form))
        .arg(look.star)
        .arg(look.selected)
        .arg(size.width())
        .arg(size.height())
        .arg(static_cast<int>(UnitArtPainter::markOf(look)));
}

// The card's art covering `box`, or the owner colour at 0.7 when there is none.
void paintUnitArt(QPainter& painter, const QRectF& box, const UnitLook& look) {
    // A look without a card, a card without art and a path without a picture all lead to the plain
    // colour.
    const QImage* art = look.card && look.card->art ? unitPicture(look.card->art->imagePath) : nullptr;
    if (!art) {
        painter.fillRect(box, theme::withAlpha(unitOwnerColor(look.owner), 0.7));
        return;
    }
    // The art keeps its proportions and may stick out of the box: a 200x100 picture in a 40x40 box
    // becomes 80x40, 20 px too wide on either side. The callers' clip cuts that off.
    const QSizeF scaled = QSizeF(art->size()).scaled(box.size(), Qt::KeepAspectRatioByExpanding);
    painter.drawImage(QRectF(box.center().x() - scaled.width() / 2, box.center().y() - scaled.height() / 2,
                             scaled.width(), scaled.height()),
                      *art);
}

void paintUnitOwnerTint(QPainter& painter, const QRectF& box, Player owner, double top, double bottom) {
    QLinearGradient tint(box.topLeft(), box.bottomLeft());
    tint.setColorAt(0, theme::withAlpha(unitOwnerColor(owner), top));
    tint.setColorAt(1, theme::withAlpha(unitOwnerColor(owner), bottom));
    painter.fillRect(box, tint);
}

void paintUnitOwnerPip(QPainter& painter, const QRectF& box, Player owner, double diameter) {
    painter.setPen(QPen(Qt::white, 0.5));
    painter.setBrush(unitOwnerColor(owner));
    painter.drawEllipse(QRectF(box.right() - 1 - diameter, box.top() + 1, diameter, diameter));
}

// A bar along the foot of `box`: an optional icon and a bold white text, centred; returns nothing.
void paintUnitFootBar(QPainter& painter, const QRectF& box, double opacity, QChar icon, QColor iconColor,
                      double iconSize, double gap, const QString& text) {
    painter.setFont(theme::plainFont(unitTextSize(box, 7), true));
    // Kept because the icon is drawn in another font before the text returns to this one.
    const QFont font = painter.font();
    // Measured as the painter draws it; 1 px of space above and below the text, and 1 more under it for
    // the frame drawn over the box's edge.
    const QFontMetricsF metrics = QFontMetricsF(painter.fontMetrics());
    // With an ascent of 7 and a descent of 2 the bar is 12 px high; in a very low box it stops at
    // the box's height.
    const double barHeight = std::min(box.height(), metrics.ascent() + metrics.descent() + 3);
    const QRectF fill(box.left(), box.bottom() - barHeight, box.width(), barHeight);
    painter.fillRect(fill, theme::argb(theme::colors::black, static_cast<int>(std::lround(opacity * 255))));
    // Leaves out the bottom pixel, which the frame covers, so the text is centred in what stays
    // visible.
    const QRectF bar = fill.adjusted(0, 0, 0, -1);
    const QFont iconFont = theme::iconFont(iconSize);
    // Without an icon the gap goes too, so the text alone is centred.
    const double iconWidth = icon.isNull() ? 0 : QFontMetricsF(iconFont).horizontalAdvance(icon) + gap;
    // Keeps 2 px free beside the text; the maximum prevents a negative width when the icon alone
    // fills a narrow bar.
    const QString shown = metrics.elidedText(text, Qt::ElideRight, std::max(0.0, bar.width() - iconWidth - 2));
    const double total = iconWidth + metrics.horizontalAdvance(shown);
    // Icon and text are centred as one group: in a 40 px bar, 9 px of icon and gap with 15 px of
    // text start 8 px from the left.
    double x = bar.center().x() - total / 2;
    if (!icon.isNull()) {
        painter.setFont(iconFont);
        painter.setPen(iconColor);
        painter.drawText(QRectF(x, bar.top(), iconWidth, bar.height()), Qt::AlignLeft | Qt::AlignVCenter, icon);
        x += iconWidth;
    }
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(x, bar.top(), bar.right() - x, bar.height()), Qt::AlignLeft | Qt::AlignVCenter, shown);
}

void paintUnitGlow(QPainter& painter, const QRectF& box, double radius, const UnitArtPainter::Frame& frame) {
    // The same scale as in unitSpriteMargin, so the glow shrinks together with the margin that
    // holds it.
    const double scale = unitGlowScale(box.size());
    for (const BoxShadow& shadow : frame.glow)
        paintBoxShadow(painter, box, radius, {shadow.color, shadow.spread * scale, shadow.blur * scale, {}});
}

// The order matters: the glow comes first and unclipped since it lies outside the box, then art,
// tint and bar inside the rounded clip, and last the pip and frame over them.
void paintUnitForm(QPainter& painter, const QRectF& box, const UnitLook& look) {
    const UnitArtPainter::Frame frame = UnitArtPainter::frameOf(UnitArtPainter::markOf(look), look.owner);
    paintUnitGlow(painter, box, 4, frame);
    QPainterPath clip;
    clip.addRoundedRect(box, 3, 3);
    painter.save();
    painter.setClipPath(clip);
    paintUnitArt(painter, box, look);
    paintUnitOwnerTint(painter, box, look.owner, 0.1, 0.4);
    const double iconSize = unitTextSize(box, 8);
    paintUnitFootBar(painter, box, 0.6, look.star ? QChar(kUnitStarIcon) : QChar(),
                     theme::argb(theme::colors::unitStar), iconSize, 1, UnitArtPainter::statsText(look));
    // Ends the clip, which would otherwise trim the corners of the frame.
    painter.restore();
    // The pip is 14% of the shorter side but at least 6 px: 14 px in a 100 px box, 6 px in a 40 px
    // one.
    paintUnitOwnerPip(painter, box, look.owner, std::max(6.0, std::min(box.width(), box.height()) * 0.14));
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(theme::argb(frame.color), frame.width));
    // A pen is centred on its path, so moving the path in by half the width keeps the whole frame
    // inside the box.
    const double half = frame.width / 2;
    painter.drawRoundedRect(box.adjusted(half, half, -half, -half), 4, 4);
}

void paintBuildingForm(QPainter& painter, const QRectF& box, const UnitLook& look) {
    // Asks only whether the card names art. If its path has no picture, the full form is still
    // drawn, with the owner's colour in place of the art.
    const bool hasArt = look.card && look.card->art;
    // The plain form is a body, a frame and a centred square; it returns before the tint, foot bar
    // and pip.
    if (!hasArt) {
        painter.fillRect(box, theme::argb(theme::colors::unitStructureBody));
        painter.setPen(QPen(theme::argb(theme::colors::unitStructureFrame), 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(box.adjusted(0.75, 0.75, -0.75, -0.75));
        // A 20 px box gets a 9 px square; from about 36 px on it stays at 16.
        const double icon = std::min(16.0, std::min(box.width(), box.height()) * 0.45);
        painter.fillRect(QRectF(box.center().x() - icon / 2, box.center().y() - icon / 2, icon, icon),
                         theme::argb(theme::colors::unitStructureIcon));
        return;
    }
    QPainterPath clip;
    clip.addRoundedRect(box, 2, 2);
    painter.save();
    painter.setClipPath(clip);
    painter.fillRect(box, theme::argb(theme::colors::unitStructureBody));
    // The art takes the middle 80%: in a 50 px box it is 40 px wide with 5 px of body colour on
    // each side.
    const QRectF inset(box.center().x() - box.width() * 0.4, box.center().y() - box.height() * 0.4, box.width() * 0.8,
                       box.height() * 0.8);
    QPainterPath artClip;
    artClip.addRoundedRect(inset, 2, 2);
    painter.save();
    // Intersecting keeps the outer rounded clip in force. The inner restore then returns to it, so
    // tint and bar span the whole box again.
    painter.setClipPath(artClip, Qt::IntersectClip);
    paintUnitArt(painter, inset, look);
    painter.restore();
    paintUnitOwnerTint(painter, box, look.owner, 0.05, 0.25);
    paintUnitFootBar(painter, box, 0.7, QChar(kUnitShieldIcon), theme::argb(theme::colors::unitStructureBody),
                     unitTextSize(box, 6), 2, QString::number(look.hp));
    painter.restore();
    paintUnitOwnerPip(painter, box, look.owner, std::max(5.0, std::min(box.width(), box.height()) * 0.12));
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(theme::argb(theme::colors::unitStructureFrame), 2));
    painter.drawRoundedRect(box.adjusted(1, 1, -1, -1), 3, 3);
}

void paintCastleForm(QPainter& painter, const QRectF& box, const UnitLook& look) {
    const UnitArtPainter::Frame frame = UnitArtPainter::frameOf(UnitArtPainter::markOf(look), look.owner);
    paintUnitGlow(painter, box, 0, frame);
    painter.fillRect(box, theme::withAlpha(unitOwnerColor(look.owner), 0.8));
    const QFont iconFont = theme::iconFont(unitTextSize(box, 14));
    const QFont numberFont = theme::plainFont(unitTextSize(box, 7), true);
    const double iconHeight = QFontMetricsF(iconFont).height();
    const double numberHeight = QFontMetricsF(numberFont).height();
    // Icon and number are stacked as one block and centred: with heights of 20 and 10 in a 60 px
    // box, the icon starts 15 px below the top.
    const double top = box.center().y() - (iconHeight + numberHeight) / 2;
    painter.setPen(Qt::white);
    painter.setFont(iconFont);
    painter.drawText(QRectF(box.left(), top, box.width(), iconHeight), Qt::AlignCenter, theme::icon(kUnitCastleIcon));
    painter.setFont(numberFont);
    painter.drawText(QRectF(box.left(), top + iconHeight, box.width(), numberHeight), Qt::AlignCenter,
                     QString::number(look.hp));
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(theme::argb(frame.color), frame.width));
    const double half = frame.width / 2;
    painter.drawRect(box.adjusted(half, half, -half, -half));
}

void drawUnitSprite(QPainter& painter, const QRectF& box, const UnitLook& look) {
    painter.setRenderHint(QPainter::Antialiasing);
    // Drawn before the form, so that the form covers the part of the glow inside the box. The
    // constant passed to at() gives a still picture, which a kept sprite needs.
    if (look.selected && look.form != UnitForm::building) {
        const GlowShadows glow = GlowShadows::at(1.0);
        const double scale = unitGlowScale(box.size());
        paintBoxShadow(painter, box, 4,
                       {theme::withAlpha(theme::argb(SelectedGlow::kDefaultColor), glow.opacity),
                        glow.spread * scale,
                        glow.blur * scale,
                        {}});
    }
    switch (look.form) {
        case UnitForm::unit:
            paintUnitForm(painter, box, look);
            break;
        case UnitForm::building:
            paintBuildingForm(painter, box, look);
            break;
        case UnitForm::castle:
            paintCastleForm(painter, box, look);
            break;
    }
}

BoxShadow unitGlowOf(quint32 color, double opacity, double spread, double blur) {
    return {theme::withAlpha(theme::argb(color), opacity), spread, blur, {}};
}

}  // namespace

// The order of the tests is the priority: a unit that is moving and also an attack target is
// marked as moving. Buildings leave before any flag is read, so their flags never lead to separate
// sprites.
UnitMark UnitArtPainter::markOf(const UnitLook& look) {
    if (look.form == UnitForm::building)
        return UnitMark::none;
    if (look.isActiveUnit)
        return UnitMark::activeUnit;
    if (look.isMoving)
        return UnitMark::moving;
    if (look.isTributeSelected)
        return UnitMark::tributeSelected;
    if (look.isTributeTarget)
        return UnitMark::tributeTarget;
    if (look.isSwapSelected)
        return UnitMark::swapSelected;
    if (look.isSwapTarget)
        return UnitMark::swapTarget;
    if (look.isAttackTarget)
        return UnitMark::attackTarget;
    if (look.isEffectTarget)
        return UnitMark::effectTarget;
    if (look.hasReadyAction)
        return UnitMark::readyAction;
    return UnitMark::none;
}

// Each glow list runs from the widest shadow to the tightest, and paintUnitGlow draws in that
// order, so the tight ones lie on top.
UnitArtPainter::Frame UnitArtPainter::frameOf(UnitMark mark, Player owner) {
    namespace colors = theme::colors;
    constexpr quint32 amber = colors::unitActiveFrame, orange = colors::unitActiveGlow, white = colors::unitFrameLight,
                      cyanAccent = colors::unitMovingFrame, red = colors::unitTributeFrame,
                      redAccent = colors::unitTributeGlow, yellow = colors::unitAttackTargetFrame,
                      orangeAccent = colors::unitAttackTargetGlow, purpleAccent = colors::unitEffectTargetFrame,
                      purple = colors::unitEffectTargetGlow, greenAccent = colors::unitReadyFrame,
                      tealAccent = colors::unitSwapChosenFrame, teal = colors::unitSwapTargetFrame;
    switch (mark) {
        case UnitMark::activeUnit:
            return {amber,
                    3,
                    {unitGlowOf(amber, 0.95, 6, 16), unitGlowOf(white, 0.7, 3, 12), unitGlowOf(orange, 0.6, 1, 8)}};
        case UnitMark::moving:
            return {cyanAccent, 2, {unitGlowOf(cyanAccent, 0.8, 3, 10)}};
        case UnitMark::tributeSelected:
            return {red,
                    3,
                    {unitGlowOf(red, 0.95, 5, 14), unitGlowOf(redAccent, 0.8, 3, 10), unitGlowOf(orange, 0.5, 1, 6)}};
        case UnitMark::tributeTarget:
            return {redAccent, 2, {unitGlowOf(red, 0.6, 3, 10), unitGlowOf(redAccent, 0.4, 1, 6)}};
        case UnitMark::swapSelected:
            return {tealAccent, 3, {unitGlowOf(tealAccent, 0.95, 5, 14), unitGlowOf(white, 0.6, 2, 8)}};
        case UnitMark::swapTarget:
            return {teal, 2, {unitGlowOf(teal, 0.6, 3, 10), unitGlowOf(tealAccent, 0.4, 1, 6)}};
        case UnitMark::attackTarget:
            return {
                yellow,
                3,
                {unitGlowOf(yellow, 0.95, 5, 14), unitGlowOf(white, 0.8, 2, 8), unitGlowOf(orangeAccent, 0.6, 1, 6)}};
        case UnitMark::effectTarget:
            return {purpleAccent, 3, {unitGlowOf(purpleAccent, 0.9, 4, 12), unitGlowOf(purple, 0.6, 2, 8)}};
        case UnitMark::readyAction:
            return {greenAccent, 2, {unitGlowOf(greenAccent, 0.7, 1, 8)}};
        case UnitMark::none:
            break;
    }
    // Reached for no mark; the empty glow list makes paintUnitGlow draw nothing.
    return {owner == Player::player1 ? kPlayer1 : kPlayer2, 1, {}};
}

double UnitArtPainter::glowReach(QSizeF box) {
    return unitSpriteMargin(box.toSize());
}

QString UnitArtPainter::statsText(const UnitLook& look) {
    // Attack 3 with 5 HP reads "3/5"; attack 0 with 5 HP reads "5".
    if (look.atk >= 1)
        return QStringLiteral("%1/%2").arg(look.atk).arg(look.hp);
    return QString::number(look.hp);
}

namespace {

// The sprites drawn lately, at most kMaxSpriteBytes of them (counted in KiB), the least recently used
// going first: a unit's look changes with every hit it takes, and sprites of units long gone (of earlier
// matches too) would otherwise fill the application's shared pixmap cache.
QCache<QString, QPixmap>& unitSprites() {
    // Costs are in KiB, so the limit is 4096. The cache has no lock and holds pixmaps, so it
    // belongs to the GUI thread.
    static QCache<QString, QPixmap> sprites(static_cast<qsizetype>(UnitArtPainter::kMaxSpriteBytes / 1024));
    return sprites;
}

}  // namespace

QPixmap UnitArtPainter::sprite(const UnitLook& look, QSize size) {
    const QString key = spriteKey(look, size);
    QCache<QString, QPixmap>& sprites = unitSprites();
    // Looking a sprite up also marks it as recently used. A copy is returned because a later
    // insert may delete the cached object; the copy shares its pixels, so it is cheap.
    if (const QPixmap* cached = sprites.object(key))
        return *cached;
    const int margin = unitSpriteMargin(size);
    // A 40x40 cell with a margin of 15 gives a 70x70 pixmap.
    QPixmap picture(size + QSize(2 * margin, 2 * margin));
    // A new pixmap's content is undefined, so the margin has to be cleared before drawing.
    picture.fill(Qt::transparent);
    {
        // The inner block ends the painter before the pixmap is copied into the cache.
        QPainter painter(&picture);
        // Leaves 1 px free on each side of the cell, so neighbouring occupants do not touch.
        drawUnitSprite(painter, QRectF(QPointF(margin, margin), QSizeF(size)).adjusted(1, 1, -1, -1), look);
    }
    // A 70x70 sprite at 32 bits takes 19600 bytes and counts as 19 KiB. The minimum of 1 keeps
    // tiny sprites from being free and piling up without limit.
    const qsizetype kib =
        std::max<qsizetype>(1, static_cast<qsizetype>(picture.width()) * picture.height() * picture.depth() / 8 / 1024);
    // The cache owns the new pixmap and deletes it at once if it costs more than the whole limit,
    // so the local copy is what gets returned.
    sprites.insert(key, new QPixmap(picture), kib);
    return picture;
}

std::int64_t UnitArtPainter::keptSpriteBytes() {
    // Built from whole KiB, so it can be slightly below the real size.
    return static_cast<std::int64_t>(unitSprites().totalCost()) * 1024;
}

void UnitArtPainter::dropSprites() {
    // Pixmaps already handed out stay valid, since they share the pixel data.
    unitSprites().clear();
}

void UnitArtPainter::paint(QPainter& painter, const QRectF& box, const UnitLook& look) {
    // Grows outward to whole pixels: from 10.3 to 49.8 becomes 10 to 50, 40 px wide. Boxes that
    // differ by fractions can thus share a sprite.
    const QRect whole = box.toAlignedRect();
    if (whole.width() <= 0 || whole.height() <= 0)
        return;
    const QPixmap picture = sprite(look, whole.size());
    const double margin = unitSpriteMargin(whole.size());
    const double previous = painter.opacity();
    // Multiplied with the painter's own opacity, so a look at 0.5 on a painter at 0.8 is drawn at
    // 0.4.
    painter.setOpacity(previous * look.opacity);
    // The target is the exact box plus the margin, so the occupant lands on its cell and the glow
    // spills over the neighbours.
    painter.drawPixmap(box.adjusted(-margin, -margin, margin, margin), picture, QRectF(picture.rect()));
    painter.setOpacity(previous);
}

}  // namespace quorvane
