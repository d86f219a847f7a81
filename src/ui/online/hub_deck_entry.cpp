/*
 * Paints one selectable deck row and offers the same content as text through name(), partsLine()
 * and missingParts(). All of them read the row given at construction. Selection is a flag of its
 * own, set from outside through setSelected(); a click by itself does not change it.
 */
#include "ui/online/hub_deck_entry.h"

#include <QPainter>

#include "ui/shown_name.h"
#include "ui/theme.h"

namespace quorvane {

HubDeckEntry::HubDeckEntry(const HubDeckRow& row, int position, QWidget* parent)
    : QAbstractButton(parent), row_(row), position_(position) {
    setCursor(Qt::PointingHandCursor);
    // The rows are drawn at fixed offsets, the parts line ending 55 px down, so the entry must not
    // get lower than this.
    setMinimumHeight(64);
}

// Touches this entry alone; whoever keeps a single choice must also clear the entry selected
// before.
void HubDeckEntry::setSelected(bool selected) {
    selected_ = selected;
    update();
}

// position_ counts from zero, so the first deck's fallback name is "Deck 1".
QString HubDeckEntry::name() const {
    return shownName(row_.deck.deckName, QStringLiteral("Deck %1").arg(position_ + 1));
}

QString HubDeckEntry::partsLine() const {
    // A part is missing when its optional holds no value; a name that is present but blank is
    // written as it is. A deck without a castle reads like "<champion> · No Castle · <relic> · 40
    // cards".
    const auto part = [](const std::optional<std::string>& name, const char* missing) {
        return name ? QString::fromStdString(*name) : QString::fromLatin1(missing);
    };
    return part(row_.championName, "No Champion") + QStringLiteral(" · ") + part(row_.castleName, "No Castle") +
           QStringLiteral(" · ") + part(row_.relicName, "No Relic") +
           QStringLiteral(" · %1 cards").arg(row_.deck.totalCards);
}

// Uses the same test as drawPart in paintEvent(), so this list matches what is painted in red; a
// complete deck gives an empty list. The wording is repeated in partsLine() and paintEvent() and
// has to change in all three.
std::vector<QString> HubDeckEntry::missingParts() const {
    std::vector<QString> missing;
    if (!row_.championName)
        missing.emplace_back(QStringLiteral("No Champion"));
    if (!row_.castleName)
        missing.emplace_back(QStringLiteral("No Castle"));
    if (!row_.relicName)
        missing.emplace_back(QStringLiteral("No Relic"));
    return missing;
}

void HubDeckEntry::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor accent = theme::argb(theme::colors::hubAccent);
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    painter.setPen(QPen(selected_ ? accent : theme::argb(theme::colors::slateBorder), selected_ ? 2 : 1));
    painter.setBrush(selected_ ? theme::withAlpha(accent, 0.18) : theme::argb(theme::colors::entryFill));
    painter.drawRoundedRect(box, 8, 8);
    painter.setFont(theme::iconFont(theme::iconSize::control));
    painter.setPen(selected_ ? accent : theme::argb(theme::colors::slateText));
    painter.drawText(QRectF(box.left() + 8, box.top(), 32, box.height()), Qt::AlignCenter,
                     theme::icon(selected_ ? 0xe837 : 0xe836));
    const double left = box.left() + 48;
    painter.setPen(theme::argb(theme::colors::white));
    painter.setFont(theme::plainFont(theme::type::body, true));
    // 56 is the 48 px taken by the radio mark on the left plus 8 px of margin on the right. The
    // font is set first because fontMetrics() measures with the painter's current one.
    painter.drawText(QRectF(left, box.top() + 8, box.width() - 56, 22), Qt::AlignLeft | Qt::AlignVCenter,
                     painter.fontMetrics().elidedText(name(), Qt::ElideRight, int(box.width() - 56)));
    // The parts line, each part in grey, or in red when missing.
    painter.setFont(theme::plainFont(theme::type::small));
    double x = left;
    const double y = box.top() + 34;
    // Draws one part at x and moves x past it, so the order of the calls is the order on screen. A
    // text 60 px wide moves x by 18 + 60 + 14 = 92.
    const auto drawPart = [&](char16_t icon, const std::optional<std::string>& value, const char* missing) {
        const bool absent = !value;
        const QColor colour =
            absent ? theme::argb(theme::colors::missingText) : theme::argb(theme::colors::lightSlateText);
        painter.setPen(colour);
        painter.setFont(theme::iconFont(theme::type::detail));
        painter.drawText(QRectF(x, y, 16, 20), Qt::AlignCenter, theme::icon(icon));
        x += 18;
        // Back from the icon font before measuring; it also stays set for the card count drawn
        // after the last part.
        painter.setFont(theme::plainFont(theme::type::small));
        const QString text = absent ? QString::fromLatin1(missing) : QString::fromStdString(*value);
        // Cut at 140 px so that one long name cannot push the later parts far to the right.
        const QString shown = painter.fontMetrics().elidedText(text, Qt::ElideRight, 140);
        painter.drawText(QRectF(x, y, 150, 20), Qt::AlignLeft | Qt::AlignVCenter, shown);
        x += painter.fontMetrics().horizontalAdvance(shown) + 14;
    };
    drawPart(0xe8e8, row_.championName, "No Champion");
    drawPart(0xea40, row_.castleName, "No Castle");
    drawPart(0xe65f, row_.relicName, "No Relic");
    painter.setPen(theme::argb(theme::colors::slateText));
    painter.drawText(QRectF(x, y, box.right() - x - 8, 20), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("%1 cards").arg(row_.deck.totalCards));
}

}  // namespace quorvane
