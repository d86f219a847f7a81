/*
 * Draws one socket slot and turns clicks on it into the owner's callbacks. setSlot takes in new
 * data: it stores the card, view, actions and tile size, derives state_ from them, and starts the
 * severance run when a card gives way to an empty slot. paintEvent draws from what was stored,
 * either the running severance or the normal tile with its switch. Painting, cursor and clicks
 * share severing_, and while it is set clicks do nothing. Cursor and click both ask
 * routeSocketTileTap, which keeps the two in step.
 */
#include "ui/game/socket_slot_tile.h"
#include "ui/shell/easing.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <tuple>

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "model/card_model.h"
#include "ui/card_art_cache.h"
#include "ui/game/box_shadow.h"
#include "ui/theme.h"
#include "ui/theme_game.h"

namespace quorvane {
namespace {

constexpr char16_t kTileEyeOff = 0xe8f5;
constexpr char16_t kTilePowerOn = 0xe8ac;
constexpr char16_t kTilePerson = 0xe7fd;
constexpr char16_t kTileWand = 0xe663;
constexpr char16_t kTileHelpOutline = 0xe8fd;
constexpr char16_t kTileInfinity = 0xeb3d;
constexpr char16_t kTileBolt = 0xe3e7;

// x / a below a, 1 − (x − b) / c above b, else 1.
double ramp(double x, double a, double b, double c) {
    // The result is not limited: past b + c it drops below 0, so callers pass it through clamp01.
    // With a = 0.15, b = 0.75 and c = 0.25, x = 0.075 gives 0.5, x = 0.5 gives 1, x = 0.875 gives
    // 0.5 and x = 1 gives 0.
    if (x < a)
        return x / a;
    if (x > b)
        return 1 - (x - b) / c;
    return 1;
}

double clamp01(double x) {
    return std::clamp(x, 0.0, 1.0);
}

QColor blend(quint32 from, quint32 to, double f) {
    return theme::lerp(theme::argb(from), theme::argb(to), clamp01(f));
}

}  // namespace

char16_t cardKindIcon(const CardModel& card) {
    if (card.isUnit())
        return kTilePerson;
    if (card.type == "spell")
        return kTileWand;
    if (!card.isSocket())
        return kTileHelpOutline;
    // A socket card without a socketConfig gets the bolt, like a one-shot card; the null test must
    // stay ahead of the read of oneShot.
    return card.socketConfig && !card.socketConfig->oneShot ? kTileInfinity : kTileBolt;
}

// Each moving layer has its own window of t and maps it to a local v from 0 to 1, so one layer can
// be retimed without touching the others. The windows overlap and later layers cover earlier ones,
// so the order of the blocks decides what is seen.
void paintSeverance(QPainter& painter, const QSizeF& size, double t) {
    const double w = size.width();
    const double h = size.height();
    const QPointF centre(w / 2, h / 2);
    const double radius = std::min(w, h) / 2;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Sparkles drift out to 1.6 radii from the centre, while the shorter side of the box ends at
    // one radius; the clip cuts off what passes the edge.
    painter.setClipRect(QRectF(0, 0, w, h));
    // Veil.
    painter.setPen(Qt::NoPen);
    // The veil reaches its full 0.95 alpha at t = 0.15, holds it until 0.75 and is gone at t = 1.
    painter.setBrush(
        theme::withAlpha(theme::argb(theme::colors::socketAnimBackdrop), 0.95 * clamp01(ramp(t, 0.15, 0.75, 0.25))));
    painter.drawRoundedRect(QRectF(0, 0, w, h), 4, 4);
    // Ring.
    if (t > 0.05 && t < 0.85) {
        // Over the window the ring grows from 0.5 to 0.9 of the radius while its line thins from
        // 2.5 to 1. Its alpha is 0 at both ends, so it does not pop in or out.
        const double v = clamp01((t - 0.05) / 0.8);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(
            QPen(theme::withAlpha(theme::argb(theme::colors::socketAnimGlow), 0.6 * clamp01(ramp(v, 0.3, 0.7, 0.3))),
                 2.5 - 1.5 * v));
        const double r = radius * (0.5 + 0.4 * v);
        painter.drawEllipse(centre, r, r);
    }
    // Rift.
    if (t > 0.08 && t < 0.9) {
        const double v = clamp01((t - 0.08) / 0.82);
        // e opens and closes the lens, with its peak at v = 0.5, while r reaches its full height
        // of 0.4 h at v = 0.3 and stays. e is the offset of the curve's control point, and a
        // quadratic curve gets only halfway there, so the lens is at most 0.3 of the radius wide
        // on each side.
        const double e = 0.6 * radius * (v < 0.5 ? v / 0.5 : 1 - (v - 0.5) / 0.5);
        const double r = 0.4 * h * (v < 0.3 ? v / 0.3 : 1);
        const double o = v > 0.8 ? 1 - (v - 0.8) / 0.2 : 1;
        QPainterPath lens;
        lens.moveTo(centre.x(), centre.y() - r);
        lens.quadTo(centre.x() + e, centre.y(), centre.x(), centre.y() + r);
        lens.quadTo(centre.x() - e, centre.y(), centre.x(), centre.y() - r);
        lens.closeSubpath();
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme::withAlpha(theme::argb(theme::colors::socketAnimBox), 0.9 * clamp01(o)));
        painter.drawPath(lens);
        // The sine runs through one and a half periods, so the edge colour shimmers: the mix is
        // 0.5 at v = 0, 1 at v = 1/6, 0 at v = 0.5 and 1 again at v = 5/6.
        QColor edge = blend(theme::colors::socketAnimEdge, theme::colors::lightText,
                            std::sin(3 * std::numbers::pi * v) * 0.5 + 0.5);
        painter.setPen(QPen(theme::withAlpha(edge, 0.9 * clamp01(o)), 1.8));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(lens);
    }
    // Shards: the same eight lines in every frame.
    if (t > 0.12 && t < 0.85) {
        const double v = clamp01((t - 0.12) / 0.73);
        // The generator is seeded afresh in each frame, so a shard keeps its draws while v alone
        // moves it. The five draws per shard must keep their number and order, or this shard and
        // those after it change shape.
        std::mt19937 generator(42);
        std::uniform_real_distribution<double> draw(0.0, 1.0);
        for (int i = 0; i < 8; ++i) {
            const double j = draw(generator);
            const double g = draw(generator);
            const double d = draw(generator);
            const double mix = draw(generator);
            const double widthDraw = draw(generator);
            // Shards sit 45 degrees apart, and the draw turns each by less than 0.4 radians, about
            // 23 degrees, so neighbours never swap places.
            const double angle = 2 * std::numbers::pi * i / 8 + 0.4 * j;
            // A shard starts at the centre and flies out to between 0.5 and 1.3 radii. Its length,
            // at first 0.3 to 0.6 of the radius, shrinks to 40 percent of that by v = 1.
            const double start = v * radius * (0.5 + 0.8 * d);
            const double end = start + (0.3 + 0.3 * g) * radius * (1 - 0.6 * v);
            QColor color = i % 2 ? blend(theme::colors::socketSparkPurple, theme::colors::socketSparkLilac, mix)
                                 : blend(theme::colors::socketSparkSilver, theme::colors::lightText, mix);
            color.setAlpha(static_cast<int>(std::lround(255 * 0.8 * clamp01(ramp(v, 0.2, 0.6, 0.4)))));
            QPen pen(color, 1.2 + 0.8 * widthDraw);
            pen.setCapStyle(Qt::RoundCap);
            painter.setPen(pen);
            const QPointF direction(std::cos(angle), std::sin(angle));
            painter.drawLine(centre + direction * start, centre + direction * end);
        }
    }
    // Sparkles.
    if (t > 0.1 && t < 0.9) {
        const double v = clamp01((t - 0.1) / 0.8);
        // A fixed seed of its own keeps the sparkles steady between frames and independent of the
        // shards. Each draw has its own statement, which fixes the order: angle, distance, size,
        // colour.
        std::mt19937 generator(137);
        std::uniform_real_distribution<double> draw(0.0, 1.0);
        painter.setPen(Qt::NoPen);
        for (int i = 0; i < 14; ++i) {
            const double angle = 2 * std::numbers::pi * draw(generator);
            const double distance = v * radius * (draw(generator) + 0.6);
            const double z = draw(generator);
            const double mix = draw(generator);
            // k runs from 1 to 3 by the draw and halves over the window. The diamond is 3k high
            // and k wide, so a sparkle with z = 0.5 begins 6 high and 2 wide and ends 3 by 1.
            const double k = (1 + 2 * z) * (1 - 0.5 * v);
            QColor color = blend(theme::colors::socketSparkPale, theme::colors::white, mix);
            color.setAlpha(static_cast<int>(std::lround(255 * 0.9 * clamp01(ramp(v, 0.15, 0.55, 0.45)))));
            const QPointF at = centre + QPointF(std::cos(angle), std::sin(angle)) * distance;
            QPainterPath diamond;
            diamond.moveTo(at.x(), at.y() - 1.5 * k);
            diamond.lineTo(at.x() + 0.5 * k, at.y());
            diamond.lineTo(at.x(), at.y() + 1.5 * k);
            diamond.lineTo(at.x() - 0.5 * k, at.y());
            diamond.closeSubpath();
            painter.fillPath(diamond, color);
        }
    }
    // Flash.
    if (t > 0.15 && t < 0.45) {
        const double v = clamp01((t - 0.15) / 0.3);
        // The flash rises quickly and fades slowly: its peak at v = 0.3 falls on t = 0.24, and it
        // is gone at t = 0.45.
        const double m = v < 0.3 ? v / 0.3 : 1 - (v - 0.3) / 0.7;
        const double rho = 0.3 * radius * (1 + 0.5 * v);
        QRadialGradient flash(centre, rho);
        flash.setColorAt(0, theme::withAlpha(Qt::white, 0.8 * clamp01(m)));
        flash.setColorAt(0.5, theme::withAlpha(theme::argb(theme::colors::socketAnimEdge), 0.4 * clamp01(m)));
        flash.setColorAt(1, Qt::transparent);
        painter.setPen(Qt::NoPen);
        painter.setBrush(flash);
        painter.drawEllipse(centre, rho, rho);
    }
    // Edge.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(
        QPen(theme::withAlpha(theme::argb(theme::colors::socketAnimRing), 0.7 * clamp01(ramp(t, 0.1, 0.8, 0.2))), 1.5));
    painter.drawRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), 4, 4);
    painter.restore();
}

SocketSlotTile::SocketSlotTile(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
    // Each tick only asks for a repaint; the progress itself is read from the controller in
    // paintEvent.
    connect(&severance_, &AnimationController::ticked, this, [this] { update(); });
    // The run belongs to the tile: a tile gone before its end takes the run with it.
    connect(&severance_, &AnimationController::finished, this, [this] {
        // With the flag down, paintEvent goes back to the normal tile and clicks count again. A
        // card that arrived during the run first shows here.
        severing_ = false;
        update();
    });
}

// The order of steps matters: the old values are compared before they are overwritten, and state_
// is computed once view_ points at the new card.
void SocketSlotTile::setSlot(std::optional<SocketedCard> card, SocketSlotView view, Actions actions, QSizeF tileSize) {
    const bool hadCard = card_.has_value();
    // What the tile shows: a build that changes none of it repaints nothing.
    const auto shown = [](const std::optional<SocketedCard>& slot, const SocketSlotView& v, const Actions& a,
                          QSizeF size) {
        // The card is compared by address and the actions only by whether they are set, since two
        // std::function objects cannot be compared. Fresh callbacks are therefore still stored
        // below, even when nothing is repainted.
        return std::make_tuple(slot ? slot->card.get() : nullptr, slot && slot->isFaceUp, slot && slot->isEnabled,
                               slot && slot->isInCooldown, v.slot, v.isOpponent, v.isPlayer2, v.phase, v.isCurrentTurn,
                               v.castable, v.validTarget, v.selectedTarget, static_cast<bool>(a.tap),
                               static_cast<bool>(a.cardTap), static_cast<bool>(a.selectForCast), size.width(),
                               size.height());
    };
    const bool same = shown(card_, view_, actions_, tileSize_) == shown(card, view, actions, tileSize);
    card_ = std::move(card);
    // The pointer must lead to the tile's own copy in card_, not to the caller's card, because
    // view_ is read long after this call. Whatever the caller put in socketed or in the two action
    // flags is replaced here.
    view.socketed = card_ ? &*card_ : nullptr;
    view.hasTapAction = static_cast<bool>(actions.tap);
    view.hasCardTapAction = static_cast<bool>(actions.cardTap);
    view_ = view;
    actions_ = std::move(actions);
    state_ = computeSocketSlotState(view_);
    tileSize_ = tileSize;
    // Only the change from a card to no card starts a run, so a tile that was empty from the start
    // plays nothing. A build during a run does not restart it.
    if (hadCard && !card_ && !severing_) {
        severing_ = true;
        // Rewinds the controller, which an earlier run may have left at its end.
        severance_.setValue(0);
        severance_.start(AnimationController::Mode::once);
    }
    // Clicks are ignored during the severance, so the hand cursor is held back as well.
    const bool showsCursor = !severing_ && routeSocketTileTap(view_, state_) != SocketTileTap::none;
    setCursor(showsCursor ? Qt::PointingHandCursor : Qt::ArrowCursor);
    refreshToolTip();
    if (!same || severing_)
        update();
}

void SocketSlotTile::refreshToolTip() {
    // A hidden card tells nothing, not even its name.
    setToolTip(state_.card ? QString::fromStdString(state_.card->name) : QString());
}

double SocketSlotTile::severanceProgress() const {
    // severing_ decides, not the controller's value, so progress reads 0 once a run has ended.
    return severing_ ? easing::easeInOut(severance_.value()) : 0;
}

QRectF SocketSlotTile::switchRect() const {
    // The switch is centred 2 below the tile and ends 18 below it, which fills kSwitchRow exactly.
    // For a tile of 50 by 70 it starts at (17, 72) and ends at y = 88.
    return {(tileSize_.width() - 16) / 2, tileSize_.height() + 2, 16, 16};
}

void SocketSlotTile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (severing_) {
        const double t = severanceProgress();
        const double s = severanceScale(t);
        painter.setOpacity(severanceOpacity(t));
        // Moving the centre to the origin and back makes the scale work around the middle of the
        // tile. At s = 0.5 the top left corner of a 40 by 56 tile lands on (10, 14).
        painter.translate(tileSize_.width() / 2, tileSize_.height() / 2);
        painter.scale(s, s);
        painter.translate(-tileSize_.width() / 2, -tileSize_.height() / 2);
        paintSeverance(painter, tileSize_, t);
        return;
    }
    paintTile(painter);
    if (state_.showsSwitch && !compact())
        paintSwitch(painter);
}

void SocketSlotTile::paintTile(QPainter& painter) {
    // The inset of 1 leaves room for the border line, which is drawn centred on this rectangle. A
    // tile of 50 by 70 is thus painted as 48 by 68.
    const QRectF tile = tileRect().adjusted(1, 1, -1, -1);
    const bool occupied = view_.socketed != nullptr;
    const bool isCompact = compact();
    const SocketSlotBorder border = socketSlotBorder(view_, state_);
    // The glow goes down before the background, which then covers the part of it inside the tile.
    if (border.glow)
        paintBoxShadow(painter, tile, 4, BoxShadow{theme::argb(*border.glow), border.glowSpread, border.glowBlur, {}});
    quint32 background = state_.background;
    // Selected is tested first, since a slot can be a valid target and a selected one at once.
    if (view_.selectedTarget)
        background = theme::colors::socketLiveFill;
    else if (view_.validTarget)
        background = theme::colors::socketSpentFill;
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme::argb(background));
    painter.drawRoundedRect(tile, 4, 4);

    // Art needs less width than the 45 where compact ends, so a tile 40 to 44 wide shows art but
    // no name label. An opponent's face-down card gets no art even if state_ holds the card.
    const bool showArt = state_.card && tileSize_.width() >= 40 && (state_.isFaceUp || !view_.isOpponent);
    const bool dimmed = state_.card && !state_.isFaceUp;
    if (showArt) {
        const CardModel& card = *state_.card;
        CardArtCache& art = CardArtCache::instance();
        if (card.art && art.hasPicture(card.art->imagePath)) {
            // The art, cut to the tile's rounded shape, is made once per picture and size.
            const qreal ratio = painter.device()->devicePixelRatioF();
            // Picture path, size and pixel ratio must all match before the kept image is used
            // again; leaving out the ratio would give blurred art after a move to a denser screen.
            if (artTilePath_ != card.art->imagePath || artTile_.deviceIndependentSize() != tile.size() ||
                artTile_.devicePixelRatio() != ratio) {
                const QImage& picture = art.picture(card.art->imagePath);
                const QSizeF scaled = QSizeF(picture.size()).scaled(tile.size(), Qt::KeepAspectRatioByExpanding);
                // Finds the centred part of the picture that fills the tile without distortion.
                // For a 400 by 300 picture and a 48 by 68 tile, scaled is about 90.7 by 68, so the
                // source is about 211.8 wide from x = 94.1 and takes the full height of 300.
                const QRectF source((scaled.width() - tile.width()) / 2 * picture.width() / scaled.width(),
                                    (scaled.height() - tile.height()) / 2 * picture.height() / scaled.height(),
                                    tile.width() * picture.width() / scaled.width(),
                                    tile.height() * picture.height() / scaled.height());
                // The image is sized in device pixels: at ratio 2 a tile of 48 by 68 gets 96 by
                // 136. With the ratio set on it, the painter below still works in tile units.
                artTile_ = QImage((tile.size() * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
                artTile_.setDevicePixelRatio(ratio);
                artTile_.fill(Qt::transparent);
                QPainter cut(&artTile_);
                cut.setRenderHint(QPainter::Antialiasing);
                QPainterPath clip;
                clip.addRoundedRect(QRectF(QPointF(), tile.size()), 3, 3);
                cut.setClipPath(clip);
                cut.drawImage(QRectF(QPointF(), tile.size()), picture, source);
                artTilePath_ = card.art->imagePath;
            }
            // The save keeps the lowered opacity to the art alone; otherwise the disc, labels and
            // border would fade too.
            painter.save();
            painter.setOpacity(dimmed ? 0.30 : 0.60);
            painter.drawImage(tile.topLeft(), artTile_);
            painter.restore();
        } else {
            // Without a picture, the icon of the card's kind stands in, tinted by its karma and
            // faint enough to stay behind the centre disc.
            const quint32 karma = card.karma == "white" ? theme::colors::karmaWhite
                                                        : (card.karma == "black" ? theme::colors::karmaBlackMark
                                                                                 : theme::colors::secondaryText);
            painter.setFont(theme::iconFont(tile.width() / 2));
            painter.setPen(theme::withAlpha(theme::argb(karma), dimmed ? 0.15 : 0.25));
            painter.drawText(tile, Qt::AlignCenter, theme::icon(cardKindIcon(card)));
        }
    }
    // Centre disc.
    // A tile lower or narrower than its disc shrinks the disc to fit it.
    const double inset = isCompact ? 3 : 4;
    const double room = std::min(tile.width(), tile.height());
    const double disc = std::min((isCompact ? 14 : 20) + 2 * inset, room);
    // The icon shrinks in step with the disc. A normal disc is 28 with an icon of 20; with room
    // for only 21, the disc is 21 and the icon 15. Below 5 the icon is left out.
    const double iconSize = disc - 2 * inset * disc / ((isCompact ? 14 : 20) + 2 * inset);
    const QRectF discRect(tile.center().x() - disc / 2, tile.center().y() - disc / 2, disc, disc);
    if (occupied) {
        painter.setBrush(theme::argb(theme::colors::socketCover));
        painter.drawEllipse(discRect);
    }
    if (iconSize >= 5) {
        painter.setFont(theme::iconFont(iconSize));
        painter.setPen(
            theme::argb(occupied ? theme::colors::socketSlotFilledText : theme::colors::socketSlotEmptyText));
        painter.drawText(discRect, Qt::AlignCenter, theme::icon(state_.icon));
    }
    // Name label.
    if (showArt && !isCompact) {
        QFont font;
        font.setPixelSize(theme::type::mark);
        font.setBold(true);
        painter.setFont(font);
        // The band ends 10 above the tile's lower edge. The card is not tested again for the name,
        // because showArt already implies it.
        const QRectF band(tile.left() + 1, tile.bottom() - 10 - 10, tile.width() - 2, 10);
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme::argb(dimmed ? theme::colors::socketSlotDimCover : theme::colors::socketSlotCover));
        painter.drawRoundedRect(band, 2, 2);
        painter.setPen(theme::argb(dimmed ? theme::colors::socketSlotDimText : theme::colors::white));
        const QString name =
            QFontMetricsF(font).elidedText(QString::fromStdString(state_.card->name), Qt::ElideRight, band.width() - 2);
        painter.drawText(band, Qt::AlignCenter, name);
    }
    // Accent dot.
    if (state_.accent) {
        // The dot takes at most a third of the shorter side: with room 24 it is 8 across, from 30
        // upwards the full 10.
        const double d = std::min(isCompact ? 8.0 : 10.0, room / 3);
        const QRectF dot(tile.right() - 2 - d, tile.top() + 2, d, d);
        paintBoxShadow(painter, dot, d / 2, BoxShadow{theme::withAlpha(theme::argb(*state_.accent), 0.4), 0, 3, {}});
        painter.setBrush(theme::argb(*state_.accent));
        painter.setPen(QPen(theme::argb(theme::colors::socketMarkShadow), 1));
        painter.drawEllipse(dot);
    }
    // Slot number, where the tile has room for it beside the disc.
    if (tile.height() >= 24) {
        QFont font;
        font.setPixelSize(isCompact ? theme::type::mark : theme::type::fine);
        font.setBold(true);
        painter.setFont(font);
        const QString number = QString::number(view_.slot + 1);
        // The extra 4 in width leaves 2 on each side of the digit.
        const QSizeF box = QFontMetricsF(font).size(0, number) + QSizeF(4, 0);
        const QRectF label(tile.left() + 2, tile.bottom() - 1 - box.height(), box.width(), box.height());
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme::argb(theme::colors::socketCover));
        painter.drawRoundedRect(label, 2, 2);
        painter.setPen(theme::argb(theme::colors::socketMarkText));
        painter.drawText(label, Qt::AlignCenter, number);
    }
    // Hidden marker.
    if (state_.kind == SocketSlotState::Case::hidden) {
        // The marker takes the top left corner, as the accent dot uses the top right one.
        const double size = isCompact ? 8 : 10;
        const QRectF marker(tile.left() + 2, tile.top() + 2, size + 4, size + 4);
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme::argb(theme::colors::socketCover));
        painter.drawRoundedRect(marker, 3, 3);
        painter.setFont(theme::iconFont(size));
        painter.setPen(theme::argb(theme::colors::popupOffChipText));
        painter.drawText(marker, Qt::AlignCenter, theme::icon(kTileEyeOff));
    }
    // Border.
    painter.setBrush(Qt::NoBrush);
    // Drawn last, so art and background cannot cover the border.
    painter.setPen(QPen(theme::argb(border.color), border.width));
    painter.drawRoundedRect(tile, 4, 4);
}

void SocketSlotTile::paintSwitch(QPainter& painter) {
    const QRectF disc = switchRect();
    // The light spot sits 0.3 of the radius up and to the left, 2.4 on this disc of 16, which
    // makes the switch look round.
    QRadialGradient fill(disc.center() + QPointF(-0.3 * disc.width() / 2, -0.3 * disc.height() / 2), disc.width() / 2);
    const bool on = state_.isEnabled;
    fill.setColorAt(0, theme::argb(on ? theme::colors::socketSwitchOnTop : theme::colors::secondaryText));
    fill.setColorAt(1, theme::argb(on ? theme::colors::socketSwitchOnBottom : theme::colors::socketSwitchOffBottom));
    painter.setBrush(fill);
    painter.setPen(QPen(theme::argb(on ? theme::colors::socketSwitchOnEdge : theme::colors::socketSwitchOffEdge), 1.5));
    painter.drawEllipse(disc);
    painter.setFont(theme::iconFont(theme::type::tag));
    painter.setPen(theme::argb(on ? theme::colors::white : theme::colors::socketSwitchOffText));
    painter.drawText(disc, Qt::AlignCenter, theme::icon(kTilePowerOn));
}

void SocketSlotTile::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || severing_)
        return;
    const QPointF at = event->position();
    // The switch is tested before the tile, with a hit area 2 larger on each side that reaches up
    // to the tile's lower edge. A click there ends here even without a toggle action, so it never
    // falls through to the tile.
    if (state_.showsSwitch && !compact() && switchRect().adjusted(-2, -2, 2, 2).contains(at)) {
        if (actions_.toggle)
            actions_.toggle();
        return;
    }
    if (!tileRect().contains(at))
        return;
    switch (routeSocketTileTap(view_, state_)) {
        case SocketTileTap::cardTap:
            if (actions_.cardTap)
                actions_.cardTap();
            return;
        case SocketTileTap::tap:
            if (actions_.tap)
                actions_.tap();
            return;
        case SocketTileTap::selectForCast:
            if (actions_.selectForCast) {
                // The bounds cover the whole widget, switch row included, and are given in the
                // window's coordinates, so the receiver needs no knowledge of this tile.
                const QRectF bounds(mapTo(window(), QPoint(0, 0)), size());
                actions_.selectForCast(bounds);
            }
            return;
        case SocketTileTap::none:
            return;
    }
}

}  // namespace quorvane
