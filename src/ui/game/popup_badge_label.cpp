/*
 * Measures and paints the popup's small badges and single text lines. badgeMetrics holds the
 * dimensions of each form, and both popupBadgeSize and paintPopupBadge read them, so the measured
 * size matches what is drawn. PopupBadgeLabel wraps either kind of content in a widget and picks
 * its size rule and painting by the variant's type; the two badge functions also work without it,
 * on any painter and box.
 */
#include "ui/game/popup_badge_label.h"

#include <cmath>

#include <QFontMetricsF>

#include "ui/theme.h"

namespace quorvane {
namespace {

// Sizes for one form of badge; the radius is an upper limit, since painting caps it at half the
// height.
struct BadgeMetrics {
    double font;
    double icon;
    double padX;
    double padY;
    double radius;
};

BadgeMetrics badgeMetrics(PopupBadge::Form form) {
    switch (form) {
        case PopupBadge::Form::chip:
            return {10, 12, 6, 2, 4};
        case PopupBadge::Form::flowCost:
            return {16, 0, 12, 6, 16};
        case PopupBadge::Form::socket:
            return {11, 14, 8, 4, 8};
        case PopupBadge::Form::banner:
            return {12, 16, 10, 6, 6};
    }
    // Reached only by a value outside the listed forms, which is then treated as a chip.
    return {10, 12, 6, 2, 4};
}

QFont badgeFont(const PopupBadge& badge) {
    return theme::plainFont(badgeMetrics(badge.form).font, true);
}

}  // namespace

QFont popupTextFont(const PopupText& text) {
    QFont font = theme::plainFont(text.size, text.bold);
    font.setItalic(text.italic);
    return font;
}

// Adds the icon with its gap of 4, the text and the padding on both sides. A chip with an icon and
// text 30 wide needs 16 + 30 + 12 = 58. Rounding up keeps fractions of a text width from being
// lost.
QSizeF popupBadgeSize(const PopupBadge& badge) {
    const BadgeMetrics m = badgeMetrics(badge.form);
    const QFontMetricsF metrics(badgeFont(badge));
    const double iconPart = badge.icon ? m.icon + 4 : 0;
    return {std::ceil(iconPart + metrics.horizontalAdvance(badge.text) + 2 * m.padX),
            std::ceil(std::max(metrics.height(), badge.icon ? m.icon : 0.0) + 2 * m.padY)};
}

// Leaves the painter as it found it, so a caller can go on with its own pen, font and hints. A
// border or fill of 0 means that part is not drawn.
void paintPopupBadge(QPainter& painter, const QRectF& box, const PopupBadge& badge) {
    const BadgeMetrics m = badgeMetrics(badge.form);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // A stroke 1 wide is centred on its path, so moving in by half a unit keeps the whole line
    // within the box.
    const QRectF inner = box.adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(badge.border ? QPen(theme::argb(badge.border), 1) : QPen(Qt::NoPen));
    painter.setBrush(badge.fill ? QBrush(theme::argb(badge.fill)) : QBrush(Qt::NoBrush));
    // The cap turns a large radius into round ends: a limit of 16 on an inner height of 27 becomes
    // 13.5.
    painter.drawRoundedRect(inner, std::min(m.radius, inner.height() / 2), std::min(m.radius, inner.height() / 2));
    const QFont font = badgeFont(badge);
    const QFontMetricsF metrics(font);
    // Must stay the same sum as in popupBadgeSize, or the text would no longer fit the measured
    // box.
    const double iconPart = badge.icon ? m.icon + 4 : 0;
    const double content = iconPart + metrics.horizontalAdvance(badge.text);
    // A banner centres its content; the others start at their padding.
    double x = badge.form == PopupBadge::Form::banner ? box.center().x() - content / 2 : box.left() + m.padX;
    painter.setPen(theme::argb(badge.color));
    if (badge.icon) {
        painter.setFont(theme::iconFont(m.icon));
        painter.drawText(QRectF(x, box.top(), m.icon, box.height()), Qt::AlignCenter, theme::icon(badge.icon));
        x += iconPart;
    }
    painter.setFont(font);
    painter.drawText(QRectF(x, box.top(), box.right() - x, box.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     metrics.elidedText(badge.text, Qt::ElideRight, box.right() - x));
    painter.restore();
}

// Badges keep their hinted size, except for a banner, which stretches sideways. Plain text may be
// made narrower than its hint and is then elided; only badges bring a tooltip.
PopupBadgeLabel::PopupBadgeLabel(std::variant<PopupText, PopupBadge> content, QWidget* parent)
    : QWidget(parent), content_(std::move(content)) {
    if (const auto* badge = std::get_if<PopupBadge>(&content_)) {
        setToolTip(badge->tooltip);
        setSizePolicy(badge->form == PopupBadge::Form::banner ? QSizePolicy::Expanding : QSizePolicy::Fixed,
                      QSizePolicy::Fixed);
    } else {
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }
}

QSize PopupBadgeLabel::sizeHint() const {
    // The size is already in whole units, so toSize loses nothing; the extra unit of width is
    // spare room.
    if (const auto* badge = std::get_if<PopupBadge>(&content_))
        return popupBadgeSize(*badge).toSize() + QSize(1, 0);
    const PopupText& text = std::get<PopupText>(content_);
    const QFontMetricsF metrics(popupTextFont(text));
    // An icon box of size + 2 and a gap of 4, the same offset that paintEvent uses: text of size
    // 12 starts at 18.
    const double iconPart = text.icon ? text.size + 6 : 0;
    // The 2 spare units keep the text from being elided at exactly the hinted width.
    return QSize(static_cast<int>(std::ceil(iconPart + metrics.horizontalAdvance(text.text))) + 2,
                 static_cast<int>(std::ceil(metrics.height())) + 2);
}

void PopupBadgeLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (const auto* badge = std::get_if<PopupBadge>(&content_)) {
        paintPopupBadge(painter, QRectF(rect()), *badge);
        return;
    }
    painter.setRenderHint(QPainter::TextAntialiasing);
    const PopupText& text = std::get<PopupText>(content_);
    painter.setPen(theme::argb(text.color));
    double x = 0;
    if (text.icon) {
        painter.setFont(theme::iconFont(text.size + 2));
        painter.drawText(QRectF(0, 0, text.size + 2, height()), Qt::AlignCenter, theme::icon(text.icon));
        x = text.size + 6;
    }
    const QFont font = popupTextFont(text);
    painter.setFont(font);
    painter.drawText(QRectF(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetricsF(font).elidedText(text.text, Qt::ElideRight, width() - x));
}

}  // namespace quorvane
