/*
 * Lays out and paints one log row: a coloured side stripe, a category icon, wrapped text and card
 * thumbnails. The thumbnails are child widgets made in the constructor and moved by place(); the
 * rest is drawn in paintEvent(). heightForWidth(), place() and paintEvent() build on the same
 * margin constants and text measurements and must agree, or text and thumbnails would overlap or
 * be cut off. A resize runs place(); a font change drops the measured heights and asks the layout
 * for a new height.
 */
#include "ui/game/log/action_log_entry_row.h"

#include <cmath>

#include <QEvent>
#include <QPainter>

#include "foundation/enum_names.h"
#include "ui/game/log/card_thumbnail.h"
#include "ui/theme.h"
#include "ui/theme_game.h"

namespace quorvane {
namespace {

constexpr double kRowMarginX = 4;
constexpr double kRowMarginY = 1;
constexpr double kRowPaddingX = 4;
constexpr double kRowPaddingY = 3;
constexpr double kStripe = 2;
constexpr double kIconBox = 16;
constexpr double kIconGap = 4;
constexpr double kThumbGap = 3;
constexpr double kListIndent = 20;
constexpr double kListSpacing = 2;

// Starts from a default QFont, which takes the application's font, so a font built after a change
// of that font follows it.
QFont logRowFont(double pixels, QFont::Weight weight) {
    QFont font;
    font.setPixelSize(static_cast<int>(pixels));
    font.setWeight(weight);
    return font;
}

int wrappedHeight(const QString& text, const QFont& font, double width, double lineHeight) {
    if (text.isEmpty())
        return 0;
    const QFontMetricsF metrics(font);
    const QRectF bounds =
        metrics.boundingRect(QRectF(0, 0, std::max(1.0, width), 10000), Qt::TextWordWrap | Qt::AlignLeft, text);
    // Counts the lines from the measured height, then takes the larger of the measured height and
    // the wanted one. Two lines of a 9 px font at 1.2 want 21.6: if they measure 20 the result is
    // 22, if they measure 24 it stays 24.
    const int lines = std::max(1, static_cast<int>(std::lround(bounds.height() / metrics.lineSpacing())));
    // The wanted line height, but never less than the lines the painter draws.
    return static_cast<int>(std::ceil(std::max(bounds.height(), lines * font.pixelSize() * lineHeight)));
}

QFont messageFont() {
    return logRowFont(9, QFont::Medium);
}

QFont detailsFont() {
    return logRowFont(8, QFont::Normal);
}

}  // namespace

ActionLogEntryRow::ActionLogEntryRow(ActionLogEntry entry, const OpenCard& onOpen, QWidget* parent)
    : QWidget(parent), entry_(std::move(entry)) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // Two or more cards go into the list below the text, and then entry_.card gets no thumbnail.
    // Otherwise card and a single entry of cards each get one beside the text. Null cards are
    // skipped, so a list of nulls leaves list_ empty and adds no height.
    const bool listBelow = entry_.cards && entry_.cards->size() >= 2;
    if (!listBelow) {
        if (entry_.card)
            side_.push_back(new CardThumbnail(entry_.card, onOpen, this));
        if (entry_.cards && entry_.cards->size() == 1 && entry_.cards->front())
            side_.push_back(new CardThumbnail(entry_.cards->front(), onOpen, this));
    } else {
        for (const CardModelPtr& card : *entry_.cards)
            if (card)
                list_.push_back(new CardThumbnail(card, onOpen, this));
    }
}

char16_t ActionLogEntryRow::categoryIcon(ActionCategory category) {
    // Indexed by the position of the category in its enum, so the order here must follow the
    // enum's. Position 0 gives schedule and 11 emoji_events; from 12 on the info icon is used.
    static constexpr char16_t kIcons[] = {
        0xe8b5,  // schedule
        0xe7fe,  // person_add
        0xe89f,  // open_with
        0xe1b3,  // gps_fixed
        0xe3e7,  // flash_on
        0xe5cd,  // close
        0xe663,  // auto_fix_high
        0xe838,  // star
        0xe41d,  // style (stacked cards)
        0xe798,  // water_drop
        0xea0b,  // bolt
        0xea23,  // emoji_events
    };
    const std::size_t position = enumIndex(category);
    return position < std::size(kIcons) ? kIcons[position] : char16_t(0xe88e);  // info
}

// At a width of 200, margins, stripe and padding take 18 and the icon with its gap 20, which
// leaves 162 for the text, less a thumbnail's width plus 3 for each side thumbnail. The floor of
// 20 leaves some room to wrap in a very narrow row.
double ActionLogEntryRow::textWidth(int width) const {
    const double inner = width - 2 * kRowMarginX - kStripe - 2 * kRowPaddingX;
    const double thumbs = static_cast<double>(side_.size()) * (CardThumbnail::kWidth + kThumbGap);
    return std::max(20.0, inner - kIconBox - kIconGap - thumbs);
}

ActionLogEntryRow::TextHeights ActionLogEntryRow::textHeights(int width) const {
    // The result may depend on the width, the entry and the fonts and on nothing else that
    // changes, since forget() is called here just for font changes.
    return textHeights_.at(width, [this](int rowWidth) {
        const double w = textWidth(rowWidth);
        TextHeights heights;
        heights.message = wrappedHeight(QString::fromStdString(entry_.message), messageFont(), w, 1.2);
        if (entry_.details)
            heights.details = wrappedHeight(QString::fromStdString(*entry_.details), detailsFont(), w, 1.1);
        return heights;
    });
}

double ActionLogEntryRow::textHeight(int width) const {
    const TextHeights heights = textHeights(width);
    return heights.message + heights.details;
}

double ActionLogEntryRow::topRowHeight(int width) const {
    return std::max({kIconBox, textHeight(width), side_.empty() ? 0.0 : double(CardThumbnail::kHeight)});
}

int ActionLogEntryRow::listRows(int width) const {
    if (list_.empty())
        return 0;
    const double room = width - 2 * kRowMarginX - kStripe - 2 * kRowPaddingX - kListIndent;
    // n thumbnails need n widths and n - 1 gaps, so adding one gap to the room lets a plain
    // division count them. The next line rounds up: 7 thumbnails at 3 per row give (7 + 3 - 1) / 3
    // = 3 rows.
    const int perRow = std::max(1, static_cast<int>((room + kListSpacing) / (CardThumbnail::kWidth + kListSpacing)));
    return static_cast<int>((list_.size() + perRow - 1) / perRow);
}

int ActionLogEntryRow::heightForWidth(int width) const {
    double height = 2 * kRowMarginY + 2 * kRowPaddingY + topRowHeight(width);
    if (const int rows = listRows(width))
        height += kThumbGap + rows * CardThumbnail::kHeight + (rows - 1) * kListSpacing;
    return static_cast<int>(std::ceil(height));
}

void ActionLogEntryRow::changeEvent(QEvent* event) {
    // The row's fonts are the application's at the row's sizes.
    if (event->type() == QEvent::ApplicationFontChange || event->type() == QEvent::FontChange) {
        textHeights_.forget();
        updateGeometry();
    }
    QWidget::changeEvent(event);
}

void ActionLogEntryRow::resizeEvent(QResizeEvent*) {
    place();
}

void ActionLogEntryRow::place() {
    const double left = kRowMarginX + kStripe + kRowPaddingX;
    const double right = width() - kRowMarginX - kRowPaddingX;
    const double top = kRowMarginY + kRowPaddingY;
    double x = right;
    // Walks backwards from the right edge, so the last thumbnail ends up rightmost and the order
    // reads left to right.
    for (auto it = side_.rbegin(); it != side_.rend(); ++it) {
        x -= CardThumbnail::kWidth;
        (*it)->move(static_cast<int>(x), static_cast<int>(top));
        x -= kThumbGap;
    }
    const double listTop = top + topRowHeight(width()) + kThumbGap;
    double lx = left + kListIndent;
    double ly = listTop;
    for (CardThumbnail* thumb : list_) {
        // Wraps where listRows() does; the second test keeps at least one thumbnail in a row,
        // matching the lower limit of 1 there. Were the two to differ, the height from
        // heightForWidth() would not fit the rows placed here.
        if (lx + CardThumbnail::kWidth > right + 0.5 && lx > left + kListIndent) {
            lx = left + kListIndent;
            ly += CardThumbnail::kHeight + kListSpacing;
        }
        thumb->move(static_cast<int>(lx), static_cast<int>(ly));
        lx += CardThumbnail::kWidth + kListSpacing;
    }
}

void ActionLogEntryRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(kRowMarginX, kRowMarginY, -kRowMarginX, -kRowMarginY);
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme::withAlpha(theme::argb(theme::colors::logRowFill), 0.5));
    painter.drawRoundedRect(box, 3, 3);
    painter.fillRect(QRectF(box.left(), box.top(), kStripe, box.height()),
                     theme::argb(entry_.isPlayer1 ? theme::colors::logSideOne : theme::colors::logSideTwo));

    const QColor color = theme::argb(entry_.color());
    // The same origin as in place(): 4 + 2 + 4 = 10 from the left and 1 + 3 = 4 from the top.
    const double left = box.left() + kStripe + kRowPaddingX;
    const double top = box.top() + kRowPaddingY;
    const QRectF iconBox(left, top, kIconBox, kIconBox);
    painter.setBrush(theme::withAlpha(color, 0.2));
    painter.drawRoundedRect(iconBox, 3, 3);
    painter.setPen(color);
    painter.setFont(theme::iconFont(theme::type::tag));
    painter.drawText(iconBox, Qt::AlignCenter, theme::icon(categoryIcon(entry_.category)));

    const double textLeft = left + kIconBox + kIconGap;
    const double w = textWidth(width());
    const TextHeights heights = textHeights(width());
    painter.setPen(Qt::white);
    painter.setFont(messageFont());
    painter.drawText(QRectF(textLeft, top, w, heights.message), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignVCenter,
                     QString::fromStdString(entry_.message));
    if (entry_.details) {
        painter.setPen(theme::argb(theme::colors::softText));
        painter.setFont(detailsFont());
        painter.drawText(QRectF(textLeft, top + heights.message, w, heights.details),
                         Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignVCenter, QString::fromStdString(*entry_.details));
    }
}

}  // namespace quorvane
