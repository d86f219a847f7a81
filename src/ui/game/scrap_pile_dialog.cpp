/*
 * Shows a snapshot of a player's scrap pile as a box over a shaded screen. The constructor copies
 * the card pointers and builds a scrolling column of tiles, or no list at all for an empty pile.
 * The box, title, count and empty message are painted directly, while the close button and the
 * list are child widgets placed in resizeEvent. Both take their positions from box(), so the fixed
 * offsets in resizeEvent and paintEvent have to agree. Closing hides the dialog and lets it delete
 * itself.
 */
#include "ui/game/scrap_pile_dialog.h"

#include <algorithm>

#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include "model/card_model.h"
#include "model/player_state.h"
#include "ui/game/card_face_painter.h"
#include "ui/game/selection_popup.h"
#include "ui/player_words.h"
#include "ui/shown_name.h"
#include "ui/theme.h"
#include "ui/theme_game.h"

namespace quorvane {
namespace {

constexpr char16_t kScrapBin = 0xe872;
constexpr char16_t kScrapPerson = 0xe7fd;
constexpr char16_t kScrapWand = 0xe663;
constexpr char16_t kScrapHelpOutline = 0xe8fd;
constexpr char16_t kScrapClose = 0xe5cd;

// One card of the pile: cost, type icon, name, type and karma, and its stats when it has them.
class ScrapCardTile : public QWidget {
public:
    // The tile shares ownership of the card, so the card outlives its removal from the pile. The
    // pointer must not be null, as paintEvent dereferences it unchecked.
    ScrapCardTile(std::shared_ptr<const CardModel> card, QWidget* parent) : QWidget(parent), card_(std::move(card)) {
        setFixedHeight(56);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const CardModel& card = *card_;
        const QColor karma = theme::argb(cardFaceKarmaColor(card.karma));
        // The tile leaves its lowest 8 px unpainted: of the 56 px height the outline spans 47.
        // That makes the gap between cards, which is why the column's layout has a spacing of 0.
        const QRectF tile = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -8.5);
        painter.setBrush(theme::argb(theme::colors::scrapCardShadow));
        painter.setPen(QPen(theme::withAlpha(karma, 0.5), 1));
        painter.drawRoundedRect(tile, 6, 6);
        const QRectF inner = tile.adjusted(8, 8, -8, -8);
        const QRectF cost(inner.left(), inner.center().y() - 14, 28, 28);
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme::argb(theme::colors::scrapCountBadge));
        painter.drawEllipse(cost);
        painter.setPen(Qt::white);
        painter.setFont(theme::plainFont(theme::type::small, true));
        painter.drawText(cost, Qt::AlignCenter, QString::number(card.cost));
        // The unit test comes first, then the exact type "spell"; any other type gets the help
        // glyph.
        const char16_t icon = card.isUnit() ? kScrapPerson : (card.type == "spell" ? kScrapWand : kScrapHelpOutline);
        painter.setFont(theme::iconFont(theme::iconSize::button));
        painter.setPen(karma);
        painter.drawText(QRectF(cost.right() + 12, inner.top(), 20, inner.height()), Qt::AlignCenter,
                         theme::icon(icon));
        double right = inner.right();
        if (card.stats) {
            // A missing attack or defence counts as 0, so a card with attack 3, no defence and 5
            // hp reads "3/0/5". The box is right-aligned and as wide as its text plus 12 px, and
            // the name then ends 8 px before it.
            const QString stats = QStringLiteral("%1/%2/%3")
                                      .arg(card.stats->atk.value_or(0))
                                      .arg(card.stats->def.value_or(0))
                                      .arg(card.stats->hp);
            const QFont font = theme::plainFont(theme::type::tag, false);
            const double w = QFontMetricsF(font).horizontalAdvance(stats) + 12;
            const QRectF box(inner.right() - w, inner.center().y() - 9, w, 18);
            painter.setPen(Qt::NoPen);
            painter.setBrush(theme::argb(theme::colors::scrapCardCover));
            painter.drawRoundedRect(box, 4, 4);
            painter.setFont(font);
            painter.setPen(theme::argb(theme::colors::scrapCardText));
            painter.drawText(box, Qt::AlignCenter, stats);
            right = box.left() - 8;
        }
        // Skips the cost circle, a 12 px gap, the 20 px icon and another 12 px gap. On a narrow
        // tile the stats box can reach past this point, so the width is held at 0 or more.
        const double left = cost.right() + 12 + 20 + 12;
        const QRectF text(left, inner.top(), std::max(0.0, right - left), inner.height());
        const QFont nameFont = theme::plainFont(theme::type::small, true);
        painter.setFont(nameFont);
        painter.setPen(Qt::white);
        painter.drawText(
            QRectF(text.left(), text.top(), text.width(), text.height() / 2), Qt::AlignLeft | Qt::AlignBottom,
            QFontMetricsF(nameFont).elidedText(QString::fromStdString(card.name), Qt::ElideRight, text.width()));
        painter.setFont(theme::plainFont(theme::type::note, false));
        painter.setPen(karma);
        painter.drawText(
            QRectF(text.left(), text.center().y(), text.width(), text.height() / 2), Qt::AlignLeft | Qt::AlignTop,
            upperIdWords(card.type) + QStringLiteral(" • ") + QString::fromStdString(card.karma).toUpper());
    }

private:
    std::shared_ptr<const CardModel> card_;
};

}  // namespace

// The pile is copied here, so later changes to the player's state do not alter an open dialog. A
// new dialog is needed to show them.
ScrapPileDialog::ScrapPileDialog(const PlayerState& player, QWidget* parent)
    : QWidget(parent),
      title_(shownName(player.name, QStringLiteral("Player")) + QStringLiteral("'s Scrap Pile")),
      cards_(player.scrapPile.begin(), player.scrapPile.end()) {
    close_ = new GameActionButton(QString(), kScrapClose, theme::colors::plainButton, this);
    // deleteLater is needed because this runs inside the button's own signal, and deleting the
    // dialog at once would destroy the button while it is still emitting. Hiding makes it vanish
    // immediately.
    connect(close_, &QAbstractButton::clicked, this, [this] {
        hide();
        deleteLater();
    });
    if (!cards_.empty()) {
        list_ = new QScrollArea(this);
        list_->setFrameShape(QFrame::NoFrame);
        // Lets the column take the width of the viewport, as the tiles fix their height alone. The
        // stretch at the end holds a short pile at the top.
        list_->setWidgetResizable(true);
        list_->setStyleSheet(QStringLiteral("background: transparent;"));
        auto* column = new QWidget;
        auto* layout = new QVBoxLayout(column);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        for (const auto& card : cards_)
            layout->addWidget(new ScrapCardTile(card, column));
        layout->addStretch(1);
        list_->setWidget(column);
    }
}

QString ScrapPileDialog::countText() const {
    return QStringLiteral("%1 cards").arg(cards_.size());
}

QRectF ScrapPileDialog::box() const {
    // The content is at most 400 by 500 with 16 px of padding on each side, and 8 px of the screen
    // stay free around the box. A width of 1000 gives a box of 432 at x = 284; a width of 300
    // gives 284 at x = 8.
    const double w = std::min(400.0 + 32, width() - 16.0);
    const double h = std::min(500.0 + 32, height() - 16.0);
    return {(width() - w) / 2, (height() - h) / 2, w, h};
}

void ScrapPileDialog::resizeEvent(QResizeEvent*) {
    // The list starts 80 px down, below the title row (0 to 28), the count (36 to 54) and the rule
    // (66) that paintEvent draws. An empty pile has no list, hence the null check.
    const QRectF frame = box().adjusted(16, 16, -16, -16);
    close_->setGeometry(QRectF(frame.right() - 32, frame.top(), 32, 28).toRect());
    if (list_)
        list_->setGeometry(QRectF(frame.left(), frame.top() + 80, frame.width(), frame.height() - 80).toRect());
}

void ScrapPileDialog::mousePressEvent(QMouseEvent* event) {
    // A press inside the box does nothing. As the base class is not called, the event stays
    // accepted and does not pass on to the parent widget behind the shade.
    if (!box().contains(event->position())) {
        hide();
        deleteLater();
    }
}

void ScrapPileDialog::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), theme::argb(theme::colors::scrapShade));
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme::argb(theme::colors::scrapBoxFill));
    painter.drawRoundedRect(box(), 12, 12);
    const QRectF frame = box().adjusted(16, 16, -16, -16);
    painter.setFont(theme::iconFont(theme::iconSize::control));
    painter.setPen(theme::argb(theme::colors::scrapTitle));
    painter.drawText(QRectF(frame.left(), frame.top(), 24, 28), Qt::AlignCenter, theme::icon(kScrapBin));
    const QFont titleFont = theme::plainFont(theme::type::section, true);
    painter.setFont(titleFont);
    painter.setPen(Qt::white);
    // Leaves 32 px for the bin icon and 40 for the close button and its gap, so a 400 px frame has
    // 328 px for the title. fitShownNames gets the first try at the width, and eliding cuts
    // whatever is still too long.
    const QRectF title(frame.left() + 32, frame.top(), frame.width() - 32 - 40, 28);
    painter.drawText(title, Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetricsF(titleFont).elidedText(fitShownNames(title_, titleFont, title.width()),
                                                         Qt::ElideRight, title.width()));
    painter.setFont(theme::plainFont(theme::type::small, false));
    painter.setPen(theme::argb(theme::colors::scrapText));
    painter.drawText(QRectF(frame.left(), frame.top() + 36, frame.width(), 18), Qt::AlignLeft | Qt::AlignVCenter,
                     countText());
    painter.fillRect(QRectF(frame.left(), frame.top() + 66, frame.width(), 1), theme::argb(theme::colors::scrapRule));
    // Fills the area the list would take; the constructor made no list in this case.
    if (cards_.empty()) {
        painter.setFont(theme::plainFont(theme::type::control, false));
        painter.setPen(theme::argb(theme::colors::scrapEmptyText));
        painter.drawText(QRectF(frame.left(), frame.top() + 80, frame.width(), frame.height() - 80), Qt::AlignCenter,
                         QStringLiteral("Scrap pile is empty"));
    }
}

}  // namespace quorvane
