/*
 * Shows one player's state as a card with portrait, name, stats bar and relic badge. setPlayer()
 * copies the figures out of the state, so painting never goes back to it, and asks for a repaint
 * if shown() differs. paintEvent() redraws a stored picture through paintCard() when its content,
 * size or pixel ratio has changed, and otherwise just copies it. The geometry comes from
 * PlayerCardLayout each time, so painting and the placing of the relic agree. Painting the stats
 * also records where the scrap badge lies, which mouseReleaseEvent() tests clicks against.
 */
#include "ui/game/player_info_card.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>

#include <QMouseEvent>
#include <QPainter>

#include "model/card_model.h"
#include "model/player_state.h"
#include "model/unit_on_board.h"
#include "ui/game/relic_indicator.h"
#include "ui/shown_name.h"
#include "ui/theme.h"
#include "ui/theme_game.h"

namespace quorvane {
namespace {

constexpr char16_t kCardStack = 0xe41d;
constexpr char16_t kRaisedHand = 0xe925;
constexpr char16_t kBin = 0xe872;
// Must equal the relic height that PlayerCardLayout::compute() subtracts, or portrait, bar and
// badge no longer fit together.
constexpr double kRelicRow = 14;

QFont cardFont(double pixelSize, bool bold) {
    QFont font;
    // Qt accepts only pixel sizes above zero, hence the lower bound after rounding.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixelSize))));
    font.setBold(bold);
    return font;
}

// One item of the stats bar: its width, and how to draw it at a left edge within the bar's height.
struct StatItem {
    // Known before anything is drawn, because the gaps between the items depend on the sum of the
    // widths.
    double width = 0;
    std::function<void(QPainter&, QPointF, double)> paint;
};

}  // namespace

PlayerInfoCard::PlayerInfoCard(QWidget* parent) : QWidget(parent), relic_(new RelicIndicator(this)) {
    relic_->hide();
}

// The key of the stored picture: whatever paintCard() draws from must have its value here, or a
// change to it would neither repaint the card nor renew the picture. The personality counts by its
// address and the avatar by whether there is one.
PlayerInfoCard::Shown PlayerInfoCard::shown() const {
    return std::make_tuple(name_, champion_.present, champion_.current, champion_.max, castle_.present, castle_.current,
                           castle_.max, deck_, hand_, scrap_, hasRelic_, inputs_.isOpponent, inputs_.isPlayer2,
                           inputs_.personality.get(), inputs_.isCurrentTurn, inputs_.playerLabel,
                           static_cast<bool>(inputs_.avatar));
}

void PlayerInfoCard::setPlayer(const PlayerState& player, Inputs inputs) {
    // Taken before the first member is overwritten, as the comparison at the end needs the old
    // values.
    const Shown before = shown();
    inputs_ = std::move(inputs);
    name_ = shownName(player.name, QStringLiteral("Player"));
    const auto hpOf = [](const std::shared_ptr<UnitOnBoard>& unit) {
        Hp hp;
        if (unit) {
            hp.present = true;
            hp.current = unit->currentHp;
            // A card without stats gives a maximum of 0, so the badge would read "7/0" for a unit
            // with 7 HP.
            hp.max = unit->card->stats ? unit->card->stats->hp : 0;
        }
        return hp;
    };
    champion_ = hpOf(player.champion);
    castle_ = hpOf(player.castle);
    deck_ = static_cast<int>(player.deck.size());
    hand_ = static_cast<int>(player.hand.size());
    scrap_ = static_cast<int>(player.scrapPile.size());
    hasRelic_ = player.relicCard != nullptr;
    // The relic card is read only if there is one; without it the indicator keeps its last texts
    // and placeRelic() hides it.
    if (hasRelic_)
        relic_->setRelic(QString::fromStdString(player.relicCard->name),
                         QString::fromStdString(player.relicCard->description), inputs_.isRelicActivating);
    // Runs after hasRelic_ is set, since the layout makes room for the relic by that flag.
    placeRelic();
    // A refresh that changes nothing shown repaints nothing.
    if (shown() != before)
        update();
}

PlayerCardLayout PlayerInfoCard::cardLayout() const {
    return PlayerCardLayout::compute(width(), height(), hasRelic_);
}

// The box of the portrait, in the ratio 4 to 3 and centred in what the bar and the relic row
// leave; empty in the two smaller forms. A 100 by 200 card without a relic has an area of 158 and
// a portrait of 92 by 69, so it starts at 4 + (158 - 69) / 2 = 48.5.
QRectF PlayerInfoCard::portraitRect() const {
    const PlayerCardLayout layout = cardLayout();
    if (layout.form != PlayerCardLayout::Form::full)
        return {};
    const QRectF inner = QRectF(rect()).adjusted(layout.inset, layout.inset, -layout.inset, -layout.inset);
    const double areaHeight = inner.height() - 2 - layout.statsHeight - (layout.showRelic ? kRelicRow : 0);
    const double h = layout.portraitHeight;
    const double w = std::min(inner.width(), h * 4 / 3);
    return {inner.center().x() - w / 2, inner.top() + std::max(0.0, (areaHeight - h) / 2), w, h};
}

QRectF PlayerInfoCard::statsRect() const {
    const PlayerCardLayout layout = cardLayout();
    const QRectF inner = QRectF(rect()).adjusted(layout.inset, layout.inset, -layout.inset, -layout.inset);
    switch (layout.form) {
        case PlayerCardLayout::Form::nameOnly:
            return {};
        case PlayerCardLayout::Form::nameAndStats: {
            const double nameHeight = 12;
            const double barHeight = std::min(24.0, inner.height() - nameHeight - 2);
            // Name, gap and bar are centred as one block, and the bar starts 14 below the block's
            // top. At a card height of 60 the block is 38 high and runs from 11 to 49, with the
            // bar from 25.
            const double top = inner.center().y() - (nameHeight + 2 + barHeight) / 2 + nameHeight + 2;
            return {inner.left(), top, inner.width(), barHeight};
        }
        case PlayerCardLayout::Form::full:
            // Measured up from the bottom edge, so the bar keeps its place however tall the
            // portrait is.
            return {inner.left(), inner.bottom() - (layout.showRelic ? kRelicRow : 0) - layout.statsHeight,
                    inner.width(), layout.statsHeight};
    }
    return {};
}

QRectF PlayerInfoCard::scrapBadgeRect() const {
    // Set by painting: empty until the first paint and whenever the painted form has no scrap
    // badge.
    return scrapBadge_;
}

void PlayerInfoCard::resizeEvent(QResizeEvent*) {
    placeRelic();
}

void PlayerInfoCard::placeRelic() {
    const PlayerCardLayout layout = cardLayout();
    // Placed whether or not the card is on screen yet: a card filled before it is shown would otherwise
    // show the badge at its top left, over the portrait's seat label.
    const bool shown = hasRelic_ && layout.showRelic;
    relic_->setVisible(shown);
    if (!shown)
        return;
    const QRectF stats = statsRect();
    // One pixel of the relic row is the gap under the bar and the other 13 are the badge. The
    // rectangle is rounded outwards to whole pixels, as widget geometry needs integers.
    relic_->setGeometry(QRectF(stats.left(), stats.bottom() + 1, stats.width(), kRelicRow - 1).toAlignedRect());
}

// Returns the badge's width and, given a painter, also draws it at that width. Measuring and
// drawing share the same fonts and sums, so the item widths in paintStats() match what is drawn.
double PlayerInfoCard::paintHpBadge(QPainter* painter, QPointF at, double height, const QString& symbol, const Hp& hp,
                                    long long lowAt, quint32 color, quint32 lowColor, bool tiny) const {
    const QFont symbolFont = cardFont(tiny ? 7 : 9, false);
    const QFont valueFont = cardFont(tiny ? 6 : 8, true);
    const QString value = hp.present ? QStringLiteral("%1/%2").arg(hp.current).arg(hp.max) : QStringLiteral("--");
    const double across = tiny ? 1 : 3;
    const double width = across + QFontMetricsF(symbolFont).horizontalAdvance(symbol) + 1 +
                         QFontMetricsF(valueFont).horizontalAdvance(value) + across;
    // A null painter asks for the width alone; position and height are not used in that case.
    if (!painter)
        return width;
    // The badge is as tall as its text plus 4, but no taller than the bar allows, and is centred
    // in the given height.
    const double h = std::min(height, QFontMetricsF(valueFont).height() + 2 + 2);
    const QRectF badge(at.x(), at.y() + (height - h) / 2, width, h);
    painter->setPen(Qt::NoPen);
    painter->setBrush(theme::argb(hpBadgeColor(hp.present, hp.current, lowAt, color, lowColor)));
    painter->drawRoundedRect(badge, 3, 3);
    const QColor text = hp.present ? theme::argb(theme::colors::white) : theme::argb(theme::colors::infoCardMissing);
    painter->setPen(text);
    painter->setFont(symbolFont);
    const double symbolWidth = QFontMetricsF(symbolFont).horizontalAdvance(symbol);
    painter->drawText(QRectF(badge.left() + across, badge.top(), symbolWidth, badge.height()), Qt::AlignCenter, symbol);
    painter->setFont(valueFont);
    // The box reaches past the badge's right edge, which does no harm because the text is aligned
    // left and the width was measured from it.
    painter->drawText(QRectF(badge.left() + across + symbolWidth + 1, badge.top(), badge.width(), badge.height()),
                      Qt::AlignLeft | Qt::AlignVCenter, value);
    return width;
}

// Paints the bar in one of two ways: the tiny one stacks the champion's HP over deck and hand, the
// other sets its items in one row. It also sets or clears scrapBadge_, the area that takes clicks.
void PlayerInfoCard::paintStats(QPainter& painter, const QRectF& box, bool tiny) const {
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme::argb(theme::colors::infoCardBadgeFill));
    painter.drawRoundedRect(box, 3, 3);
    const QRectF inner = box.adjusted(tiny ? 1 : 2, tiny ? 1 : 2, tiny ? -1 : -2, tiny ? -1 : -2);
    const auto statBadge = [](char16_t icon, const QString& value, bool warning, bool small) {
        const QFont iconFont = theme::iconFont(small ? 7 : 10);
        const QFont valueFont = cardFont(small ? 7 : 9, true);
        StatItem item;
        // The icon gets a square cell as wide as its font size, followed by a gap of 1 and the
        // measured value.
        item.width = (small ? 7 : 10) + 1 + QFontMetricsF(valueFont).horizontalAdvance(value);
        // Captures by value, because the function is called after statBadge() has returned and its
        // locals are gone.
        item.paint = [=](QPainter& p, QPointF at, double h) {
            const QColor iconColor =
                warning ? theme::argb(theme::colors::infoCardWarning) : theme::argb(theme::colors::infoCardIcon);
            const QColor textColor =
                warning ? theme::argb(theme::colors::infoCardWarning) : theme::argb(theme::colors::white);
            const double iconSize = small ? 7 : 10;
            p.setFont(iconFont);
            p.setPen(iconColor);
            p.drawText(QRectF(at.x(), at.y(), iconSize, h), Qt::AlignCenter, theme::icon(icon));
            p.setFont(valueFont);
            p.setPen(textColor);
            // The width of 200 is just ample room; left alignment keeps the text next to its icon.
            p.drawText(QRectF(at.x() + iconSize + 1, at.y(), 200, h), Qt::AlignLeft | Qt::AlignVCenter, value);
        };
        return item;
    };
    const HandBadge hand = handBadge(hand_, tiny);
    if (tiny) {
        // Two rows with one pixel between them: an inner height of 22 gives 10.5 each.
        const double half = (inner.height() - 1) / 2;
        paintHpBadge(&painter, inner.topLeft(), half, QStringLiteral("♔"), champion_, kChampionLowHp,
                     theme::colors::championHealthy, theme::colors::championLow, true);
        const std::vector<StatItem> row{statBadge(kCardStack, QString::number(deck_), false, true),
                                        statBadge(kRaisedHand, hand.text, hand.warning, true)};
        double total = 0;
        for (const StatItem& item : row)
            total += item.width;
        // Two items have three gaps: before, between and after. With 50 of room and 32 of items
        // each gap is 6; if the items need more than the room, the gap stays 0 rather than turning
        // negative and making them overlap.
        const double space = std::max(0.0, (inner.width() - total) / 3);
        double x = inner.left() + space;
        for (const StatItem& item : row) {
            item.paint(painter, QPointF(x, inner.top() + half + 1), half);
            x += item.width + space;
        }
        // The tiny bar shows no scrap count, so no click may hit an area left from an earlier
        // paint.
        scrapBadge_ = {};
        return;
    }
    std::vector<StatItem> items;
    const auto hpItem = [this](const QString& symbol, const Hp& hp, long long lowAt, quint32 color, quint32 low) {
        StatItem item;
        item.width = paintHpBadge(nullptr, {}, 0, symbol, hp, lowAt, color, low, false);
        item.paint = [=, this](QPainter& p, QPointF at, double h) {
            paintHpBadge(&p, at, h, symbol, hp, lowAt, color, low, false);
        };
        return item;
    };
    items.push_back(hpItem(QStringLiteral("♔"), champion_, kChampionLowHp, theme::colors::championHealthy,
                           theme::colors::championLow));
    // Below a width of 180 the castle's badge is left out, which gives the other items its room.
    if (cardLayout().stats == PlayerCardLayout::Stats::full)
        items.push_back(
            hpItem(QStringLiteral("♜"), castle_, kCastleLowHp, theme::colors::castleHealthy, theme::colors::castleLow));
    // The divider between HP and card counts is an item of width 1, so it is spaced like the
    // others; its line is at most 16 high.
    items.push_back({1, [](QPainter& p, QPointF at, double h) {
                         p.fillRect(QRectF(at.x(), at.y() + (h - std::min(16.0, h)) / 2, 1, std::min(16.0, h)),
                                    theme::argb(theme::colors::infoCardRule));
                     }});
    items.push_back(statBadge(kCardStack, QString::number(deck_), false, false));
    items.push_back(statBadge(kRaisedHand, hand.text, hand.warning, false));
    {
        const QFont valueFont = cardFont(9, true);
        const QString value = QString::number(scrap_);
        StatItem scrap;
        scrap.width = 3 + 10 + 1 + QFontMetricsF(valueFont).horizontalAdvance(value) + 3;
        // Copies scrap into the function, so its width has to be set before this line; a width set
        // later would not reach the badge.
        scrap.paint = [=, this](QPainter& p, QPointF at, double h) {
            const double bh = std::min(h, QFontMetricsF(valueFont).height() + 2);
            const QRectF badge(at.x(), at.y() + (h - bh) / 2, scrap.width, bh);
            // Kept in the card's own coordinates, the same ones a mouse event reports.
            scrapBadge_ = badge;
            p.setBrush(theme::argb(theme::colors::infoCardRelicFill));
            p.setPen(QPen(theme::argb(theme::colors::castleLow), 1));
            p.drawRoundedRect(badge, 3, 3);
            p.setFont(theme::iconFont(theme::type::tag));
            p.setPen(theme::argb(theme::colors::infoCardRelicText));
            p.drawText(QRectF(badge.left() + 3, badge.top(), 10, badge.height()), Qt::AlignCenter, theme::icon(kBin));
            p.setFont(valueFont);
            p.setPen(Qt::white);
            p.drawText(QRectF(badge.left() + 14, badge.top(), badge.width() - 14, badge.height()),
                       Qt::AlignLeft | Qt::AlignVCenter, value);
        };
        items.push_back(scrap);
    }
    double total = 0;
    for (const StatItem& item : items)
        total += item.width;
    // One gap more than there are items: six items with the castle make seven gaps, five without
    // it make six.
    const double space = std::max(0.0, (inner.width() - total) / static_cast<double>(items.size() + 1));
    double x = inner.left() + space;
    painter.save();
    // Once the gaps are down to 0, items that still do not fit are cut off at the bar's edge
    // instead of running over the card.
    painter.setClipRect(box);
    for (const StatItem& item : items) {
        item.paint(painter, QPointF(x, inner.top()), inner.height());
        x += item.width + space;
    }
    painter.restore();
}

void PlayerInfoCard::paintEvent(QPaintEvent*) {
    // The card is drawn into a picture kept until what it shows or its size changes: the windows and
    // announcements above it repaint it often while it holds still.
    const qreal ratio = devicePixelRatioF();
    if (picture_.isNull() || pictureOf_ != shown() || picture_.deviceIndependentSize() != QSizeF(size()) ||
        picture_.devicePixelRatio() != ratio) {
        // Sized in device pixels; with the ratio set before the painter is opened, paintCard() can
        // go on drawing in widget coordinates.
        picture_ = QPixmap(size() * ratio);
        picture_.setDevicePixelRatio(ratio);
        picture_.fill(Qt::transparent);
        QPainter onPicture(&picture_);
        paintCard(onPicture);
        pictureOf_ = shown();
        // Belongs to the picture as much as its pixels do: a paint that reuses the picture does
        // not run paintStats(), so the click area is restored from here.
        pictureScrapBadge_ = scrapBadge_;
    }
    scrapBadge_ = pictureScrapBadge_;
    QPainter painter(this);
    painter.drawPixmap(0, 0, picture_);
}

void PlayerInfoCard::paintPortrait(QPainter& painter, const QRectF& box, const PortraitFrameInputs& portrait) const {
    // The portrait (and its glow) changes less often than the figures below it: it is kept as a picture.
    const QRectF area =
        QRectF(box.adjusted(-kPortraitReach, -kPortraitReach, kPortraitReach, kPortraitReach).toAlignedRect());
    // The device here is the card's picture, which already carries the screen's ratio.
    const qreal ratio = painter.device()->devicePixelRatioF();
    // Lists what the portrait picture depends on. HP and card counts are not in it, so a change of
    // those alone redraws the card around the kept portrait.
    const PortraitKey key{portrait.personality,
                          portrait.playerName,
                          portrait.isOpponent,
                          portrait.showName,
                          portrait.isCurrentTurn,
                          portrait.label,
                          static_cast<bool>(portrait.avatar),
                          area.size(),
                          ratio};
    if (portrait_.isNull() || portraitOf_ != key) {
        portrait_ = QPixmap((area.size() * ratio).toSize());
        portrait_.setDevicePixelRatio(ratio);
        portrait_.fill(Qt::transparent);
        QPainter onPicture(&portrait_);
        // Moves the area's corner to the picture's origin, so that the frame can be drawn with the
        // card's coordinates.
        onPicture.translate(-area.topLeft());
        paintPlayerPortraitFrame(onPicture, box, portrait);
        portraitOf_ = key;
    }
    painter.drawPixmap(area.topLeft(), portrait_);
}

void PlayerInfoCard::paintCard(QPainter& painter) const {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(),
                     theme::argb(inputs_.isPlayer2 ? theme::colors::infoCardSideTwo : theme::colors::infoCardSideOne));
    const PlayerCardLayout layout = cardLayout();
    const QRectF inner = QRectF(rect()).adjusted(layout.inset, layout.inset, -layout.inset, -layout.inset);
    const QFont nameFont = cardFont(9, true);
    const bool tiny = layout.stats == PlayerCardLayout::Stats::tiny;
    // Cleared first, so that the form with the name alone leaves no clickable area behind.
    scrapBadge_ = {};
    switch (layout.form) {
        case PlayerCardLayout::Form::nameOnly:
            painter.setFont(nameFont);
            painter.setPen(Qt::white);
            painter.drawText(inner, Qt::AlignCenter,
                             QFontMetricsF(nameFont).elidedText(name_, Qt::ElideRight, inner.width()));
            return;
        case PlayerCardLayout::Form::nameAndStats: {
            const QRectF stats = statsRect();
            painter.setFont(nameFont);
            painter.setPen(Qt::white);
            // The 14 is the name's 12 plus the gap of 2 that statsRect() put above the bar; the
            // two have to change together.
            painter.drawText(QRectF(inner.left(), stats.top() - 14, inner.width(), 12), Qt::AlignCenter,
                             QFontMetricsF(nameFont).elidedText(name_, Qt::ElideRight, inner.width()));
            paintStats(painter, stats, tiny);
            return;
        }
        case PlayerCardLayout::Form::full: {
            PortraitFrameInputs portrait;
            portrait.personality = inputs_.personality.get();
            portrait.playerName = name_;
            portrait.isOpponent = inputs_.isOpponent;
            portrait.showName = layout.showName;
            portrait.isCurrentTurn = inputs_.isCurrentTurn;
            portrait.label = inputs_.playerLabel;
            portrait.avatar = inputs_.avatar;
            paintPortrait(painter, portraitRect(), portrait);
            paintStats(painter, statsRect(), tiny);
            return;
        }
    }
}

void PlayerInfoCard::mouseReleaseEvent(QMouseEvent* event) {
    // An empty rectangle contains no point, so a card without a painted scrap badge ignores the
    // click, as does one without a callback.
    if (event->button() == Qt::LeftButton && scrapBadge_.contains(event->position()) && inputs_.onScrapTap)
        inputs_.onScrapTap();
}

}  // namespace quorvane
