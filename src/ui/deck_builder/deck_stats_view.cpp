/*
 * Turns a draft into a plain set of numbers and texts, then paints them by hand. setDraft()
 * computes the figures once, sets visibility and height from them and asks for a repaint;
 * paintEvent() reads only the stored figures, so the draft need not live on after setDraft().
 * Painting walks down the panel with a running y whose fixed steps have to fit the two height
 * constants. The suit row comes last, so leaving it out only shortens the panel.
 */
#include "ui/deck_builder/deck_stats_view.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "decks/deck_draft.h"
#include "ui/deck_builder/deck_builder_texts.h"
#include "ui/game/card_face_painter.h"
#include "ui/theme.h"

namespace quorvane {

namespace {

// These keys look up the draft's karma map. Their order ties together the colours below, the
// counts and the legend texts, which share one index.
constexpr std::array<const char*, 3> kKarmaKeys = {"white", "black", "neutral"};
constexpr std::array<quint32, 3> kKarmaColors = {theme::colors::karmaWhite, theme::colors::karmaBlack,
                                                 theme::colors::karmaNeutral};
constexpr std::array<const char*, 4> kSuitKeys = {"diamonds", "clubs", "spades", "hearts"};
// The heights follow the steps in paintEvent(): the suit section starts at y = 222 and its counts
// end at 282, inside the panel's lower edge at 286. Without suits the panel ends at 226. A changed
// step there needs a matching change here.
constexpr int kStatsHeightWithSuits = 290;
constexpr int kStatsHeightWithoutSuits = 230;

}  // namespace

DeckStatsFigures DeckStatsFigures::of(const DeckDraft& draft) {
    DeckStatsFigures figures;
    const int total = draft.totalCards();
    figures.visible = total != 0;
    const auto curve = draft.costCurve();
    int most = 0;
    // Buckets missing from the map count as 0, and the largest count is gathered on the way to
    // scale the bars.
    for (int bucket = 0; bucket < 6; ++bucket) {
        auto found = curve.find(bucket);
        figures.costs[static_cast<std::size_t>(bucket)] = found == curve.end() ? 0 : found->second;
        most = std::max(most, figures.costs[static_cast<std::size_t>(bucket)]);
    }
    // Bars are scaled to the fullest bucket, not to the deck: with a largest count of 8, a bucket
    // of 2 gets 2 / 8 * 55 = 13.75 px. The check avoids dividing by zero when the buckets are
    // empty, and the cast avoids integer division.
    for (std::size_t i = 0; i < 6; ++i)
        figures.barHeights[i] = most < 1 ? 0 : static_cast<double>(figures.costs[i]) / most * kFullBar;
    const auto karma = draft.karmaDistribution();
    for (std::size_t i = 0; i < 3; ++i) {
        auto found = karma.find(kKarmaKeys[i]);
        figures.karma[i] = found == karma.end() ? 0 : found->second;
        // The legend is given the deck's total, whereas the painted bar divides by the sum of the
        // three karma counts.
        figures.karmaLegend[i] = karmaLegendText(figures.karma[i], total);
    }
    const auto suits = draft.suitDistribution();
    for (std::size_t i = 0; i < 4; ++i) {
        auto found = suits.find(kSuitKeys[i]);
        figures.suits[i] = found == suits.end() ? 0 : found->second;
        // One suit with a card is enough to show the whole row, zeros included.
        figures.showsSuits = figures.showsSuits || figures.suits[i] > 0;
    }
    return figures;
}

DeckStatsView::DeckStatsView(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

// The figures must be replaced first, since both visibility and height are taken from them.
void DeckStatsView::setDraft(const DeckDraft& draft) {
    figures_ = DeckStatsFigures::of(draft);
    setVisible(figures_.visible);
    setFixedHeight(figures_.showsSuits ? kStatsHeightWithSuits : kStatsHeightWithoutSuits);
    update();
}

QSize DeckStatsView::sizeHint() const {
    return {280, figures_.showsSuits ? kStatsHeightWithSuits : kStatsHeightWithoutSuits};
}

void DeckStatsView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF panel = QRectF(rect()).adjusted(8, 4, -8, -4);
    painter.setPen(QPen(theme::argb(theme::colors::statsOutline), 1));
    painter.setBrush(theme::argb(theme::colors::statsFill));
    painter.drawRoundedRect(panel, 10, 10);

    const double left = panel.left() + 12;
    const double width = panel.width() - 24;
    double y = panel.top() + 10;
    painter.setPen(theme::argb(theme::colors::lightText));
    painter.setFont(theme::iconFont(theme::type::lead));
    painter.drawText(QRectF(left, y, 20, 20), Qt::AlignCenter, theme::icon(0xe26b));
    painter.setFont(theme::plainFont(theme::type::detail, true));
    painter.drawText(QRectF(left + 24, y, width - 24, 20), Qt::AlignVCenter, QStringLiteral("Deck Statistics"));
    y += 28;

    painter.setFont(theme::plainFont(theme::type::caption));
    painter.setPen(theme::argb(theme::colors::softText));
    painter.drawText(QRectF(left, y, width, 16), Qt::AlignVCenter, QStringLiteral("Cost Curve"));
    y += 18;
    const double columnWidth = width / 6;
    // The chart block is 90 px high with 16 px kept below the line for the bucket labels. A full
    // bar of 55 px plus its count, which starts 15 px above it, begins 4 px below the block's top.
    const double baseLine = y + 90 - 16;
    for (std::size_t i = 0; i < 6; ++i) {
        const double x = left + i * columnWidth;
        const double barHeight = figures_.barHeights[i];
        // The bar takes the middle 60% of its column. At a widget width of 280 the content is 240
        // wide, a column 40 and a bar 24, with 8 px on either side.
        const QRectF bar(x + columnWidth * 0.2, baseLine - barHeight, columnWidth * 0.6, barHeight);
        if (barHeight > 0) {
            QPainterPath path;
            path.addRoundedRect(bar, 3, 3);
            painter.fillPath(path, theme::argb(costBucketColor(static_cast<int>(i))));
        }
        painter.setPen(theme::argb(theme::colors::secondaryText));
        painter.setFont(theme::plainFont(theme::type::tag));
        // An empty bucket gets neither bar nor count, but its label below the line is still drawn.
        if (figures_.costs[i] > 0)
            painter.drawText(QRectF(x, bar.top() - 15, columnWidth, 14), Qt::AlignCenter,
                             QString::number(figures_.costs[i]));
        painter.drawText(QRectF(x, baseLine + 2, columnWidth, 14), Qt::AlignCenter,
                         costBucketLabel(static_cast<int>(i)));
    }
    painter.setPen(theme::argb(theme::colors::statsRule));
    painter.drawLine(QPointF(left, baseLine), QPointF(left + width, baseLine));
    y += 96;

    painter.setPen(theme::argb(theme::colors::softText));
    painter.setFont(theme::plainFont(theme::type::caption));
    painter.drawText(QRectF(left, y, width, 16), Qt::AlignVCenter, QStringLiteral("Karma Balance"));
    y += 20;
    // Segments are shares of this sum, so together they fill the track: counts of 20, 10 and 10 on
    // 240 px give 120, 60 and 60.
    const int karmaSum = figures_.karma[0] + figures_.karma[1] + figures_.karma[2];
    const QRectF track(left, y, width, 16);
    QPainterPath clip;
    clip.addRoundedRect(track, 8, 8);
    // The rounded clip shapes the ends of the square-cornered segments. Without the matching
    // restore() it would also cut off what is painted further down.
    painter.save();
    painter.setClipPath(clip);
    painter.fillRect(track, theme::argb(theme::colors::statsTrack));
    double x = left;
    // With no karma counted the loop is skipped, which avoids dividing by zero and leaves the bare
    // track.
    for (std::size_t i = 0; i < 3 && karmaSum > 0; ++i) {
        if (figures_.karma[i] <= 0)
            continue;
        const double segment = width * figures_.karma[i] / karmaSum;
        painter.fillRect(QRectF(x, y, segment, 16), theme::argb(kKarmaColors[i]));
        x += segment;
    }
    painter.restore();
    y += 22;
    const double legendWidth = width / 3;
    for (std::size_t i = 0; i < 3; ++i) {
        const double lx = left + i * legendWidth;
        painter.fillRect(QRectF(lx, y + 3, 10, 10), theme::argb(kKarmaColors[i]));
        painter.setPen(theme::argb(theme::colors::softText));
        painter.drawText(QRectF(lx + 14, y, legendWidth - 14, 16), Qt::AlignVCenter, figures_.karmaLegend[i]);
    }
    y += 24;

    if (!figures_.showsSuits)
        return;
    // Uses the pen and caption font still set from the karma legend above.
    painter.drawText(QRectF(left, y, width, 16), Qt::AlignVCenter, QStringLiteral("Suit Distribution"));
    y += 18;
    const double suitWidth = width / 4;
    for (std::size_t i = 0; i < 4; ++i) {
        const double sx = left + i * suitWidth;
        painter.setPen(theme::argb(cardSuitColor(kSuitKeys[i])));
        painter.setFont(theme::plainFont(theme::type::pageTitle, true));
        painter.drawText(QRectF(sx, y, suitWidth, 26), Qt::AlignCenter, suitSymbolText(std::string(kSuitKeys[i])));
        painter.setPen(theme::argb(theme::colors::secondaryText));
        painter.setFont(theme::plainFont(theme::type::caption));
        painter.drawText(QRectF(sx, y + 26, suitWidth, 16), Qt::AlignCenter, QString::number(figures_.suits[i]));
    }
}

}  // namespace quorvane
