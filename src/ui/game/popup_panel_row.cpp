/*
 * Lays out and paints one row of the selection popup: a leading mark, a wrapped title with notes
 * below it, and a chip or button at the right. The constructor creates the optional button and
 * hands the panel to setPanel, which can be called again to refresh the row. trailingWidth feeds
 * both sizeHint and textBox, and titleLines does the wrapping for both measuring and painting. A
 * change to the spacing therefore has to be made in the layout and the painting alike.
 */
#include "ui/game/popup_panel_row.h"

#include <cmath>

#include <QPainter>
#include <QTextLayout>

#include "ui/game/popup_badge_label.h"
#include "ui/game/selection_popup.h"
#include "ui/theme.h"
#include "ui/theme_game.h"

namespace quorvane {
namespace {

constexpr double kRowPad = 8;
constexpr double kLeading = 22;  // glyph, icon or marker
constexpr double kTitleSize = 12;
constexpr double kNoteHeight = 14;

QFont rowTitleFont() {
    return theme::plainFont(kTitleSize, true);
}

// The title laid out in at most `lines` lines of `width`, the last cut with an ellipsis.
QStringList titleLines(const QString& title, double width, int lines) {
    const QFontMetricsF metrics(rowTitleFont());
    QStringList out;
    QString rest = title;
    // With a limit of 2 and room for "One two", the title "One two three" gives "One two" and then
    // "three". An empty title or a limit of 0 gives no lines at all.
    while (!rest.isEmpty() && out.size() < lines) {
        // On the last permitted line whatever remains is elided to fit; on an earlier one, text
        // that already fits is added unchanged and ends the loop.
        if (out.size() == lines - 1 || metrics.horizontalAdvance(rest) <= width) {
            out.push_back(metrics.elidedText(rest, Qt::ElideRight, width));
            break;
        }
        // Break at the last blank that fits.
        int cut = rest.size();
        // Steps back from blank to blank until the part before it fits; when no blank is left,
        // lastIndexOf gives -1 and the loop ends.
        while (cut > 0 && metrics.horizontalAdvance(rest.left(cut)) > width)
            cut = rest.lastIndexOf(QLatin1Char(' '), cut - 1);
        // With no usable blank the whole rest becomes one line, which also makes sure the loop
        // moves on.
        if (cut <= 0)
            cut = static_cast<int>(rest.size());
        out.push_back(rest.left(cut));
        rest = rest.mid(cut).trimmed();
    }
    return out;
}

}  // namespace

// The button is made only here, so its label, icon, look and object name stay those of the first
// panel.
PopupPanelRow::PopupPanelRow(PopupPanel panel, QWidget* parent) : QAbstractButton(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    if (panel.action) {
        action_ = new GameActionButton(panel.action->label, panel.action->icon, panel.action->color, this);
        action_->setLook(popupButtonLook(panel.action->form));
        action_->setObjectName(panel.action->name);
    }
    // Comes last, because it moves the panel away and needs action_ to exist to set its state.
    setPanel(std::move(panel));
}

// Takes over a new panel and brings focus, cursor, tooltip and button state in line with it. Only
// a row with press set can take the keyboard focus.
void PopupPanelRow::setPanel(PopupPanel panel) {
    panel_ = std::move(panel);
    setAccessibleName(panel_.title);
    setToolTip(panel_.chip ? panel_.chip->tooltip : QString());
    setFocusPolicy(panel_.press ? Qt::StrongFocus : Qt::NoFocus);
    setCursor(panel_.press ? Qt::PointingHandCursor : Qt::ArrowCursor);
    if (action_ && panel_.action) {
        action_->setEnabled(panel_.action->enabled);
        action_->setColor(panel_.action->color);
        // The reason is shown only while the button is disabled; enabling it clears the old
        // tooltip.
        action_->setToolTip(panel_.action->enabled ? QString() : panel_.action->reason);
    }
    update();
}

// The width kept free at the right, including a gap of 6 to the text; the button is considered
// before the chip.
double PopupPanelRow::trailingWidth() const {
    if (action_)
        return action_->sizeHint().width() + 6;
    if (panel_.chip)
        return popupBadgeSize(*panel_.chip).width() + 6;
    return 0;
}

// Text starts at 36 beside a leading mark and at 8 without one. A row 300 wide with a marker and
// nothing at the right leaves 256; the lower limit of 10 keeps the width positive in a very narrow
// row.
QRectF PopupPanelRow::textBox() const {
    const double left = kRowPad + (panel_.glyph.isEmpty() && !panel_.icon && !panel_.marker ? 0 : kLeading + 6);
    return QRectF(left, kRowPad, std::max(10.0, width() - left - kRowPad - trailingWidth()), height() - 2 * kRowPad);
}

QSize PopupPanelRow::sizeHint() const {
    // Measures at the fixed kWidth, not the current width, and always sets the leading column
    // aside, so a row without a mark is measured slightly narrower than it is painted.
    const double textWidth = kWidth - 2 * kRowPad - kLeading - 6 - trailingWidth();
    const int lines = static_cast<int>(titleLines(panel_.title, textWidth, panel_.titleLines).size());
    // An empty title still counts as one line, so the row keeps its height.
    const double text = std::max(1, lines) * QFontMetricsF(rowTitleFont()).height() +
                        static_cast<double>(panel_.notes.size()) * kNoteHeight;
    const double trailing = action_ ? action_->sizeHint().height() : 0;
    // The tallest of text, button and leading column decides, plus padding on both sides, so no
    // row asks for less than 22 + 16 = 38.
    return QSize(kWidth, static_cast<int>(std::ceil(std::max({text, trailing, kLeading}) + 2 * kRowPad)));
}

// Keeps the button at its hinted size, centred vertically and kRowPad from the right edge, in the
// space trailingWidth leaves free.
void PopupPanelRow::resizeEvent(QResizeEvent*) {
    if (!action_)
        return;
    const QSize hint = action_->sizeHint();
    action_->setGeometry(width() - static_cast<int>(kRowPad) - hint.width(), (height() - hint.height()) / 2,
                         hint.width(), hint.height());
}

void PopupPanelRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half the stroke lies outside its path, so the box is moved in by that much to keep a thick
    // border whole.
    const double inset = panel_.borderWidth / 2;
    const QRectF box = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    painter.setPen(QPen(theme::argb(panel_.border), panel_.borderWidth));
    painter.setBrush(theme::argb(panel_.fill));
    painter.drawRoundedRect(box, 6, 6);
    if (hasFocus()) {
        painter.setPen(QPen(theme::argb(theme::colors::focusRing), 1, Qt::DashLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(box.adjusted(2, 2, -2, -2), 4, 4);
    }
    const QRectF leading(kRowPad, 0, kLeading, height());
    // A marker that is set wins over the glyph, and the glyph over the icon. Its value is a second
    // question: true paints a filled disc with a tick, false an empty ring.
    if (panel_.marker) {
        const QRectF disc(leading.center().x() - 8, leading.center().y() - 8, 16, 16);
        if (*panel_.marker) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(theme::argb(theme::colors::panelRowChosen));
            painter.drawEllipse(disc);
            painter.setPen(theme::argb(theme::colors::panelRowTick));
            painter.setFont(theme::iconFont(theme::type::detail));
            painter.drawText(disc, Qt::AlignCenter, theme::icon(0xe5ca));
        } else {
            painter.setPen(QPen(theme::argb(theme::colors::secondaryText), 1.5));
            painter.setBrush(Qt::NoBrush);
            // Drawn 1 unit smaller on each side so that the 1.5 stroke stays within the 16 units
            // of the disc.
            painter.drawEllipse(disc.adjusted(1, 1, -1, -1));
        }
    } else if (!panel_.glyph.isEmpty()) {
        painter.setPen(Qt::white);
        painter.setFont(theme::plainFont(theme::type::lead));
        painter.drawText(leading, Qt::AlignCenter, panel_.glyph);
    } else if (panel_.icon) {
        painter.setPen(theme::argb(panel_.iconColor));
        painter.setFont(theme::iconFont(theme::type::section));
        painter.drawText(leading, Qt::AlignCenter, theme::icon(panel_.icon));
    }
    const QRectF text = textBox();
    const QFont title = rowTitleFont();
    const QFontMetricsF metrics(title);
    const QStringList lines = titleLines(panel_.title, text.width(), panel_.titleLines);
    // Title lines and notes are centred as one block. Two lines of 15 and one note make 44, so in
    // a row 60 high the text starts at 30 - 22 = 8.
    const double block =
        static_cast<double>(lines.size()) * metrics.height() + static_cast<double>(panel_.notes.size()) * kNoteHeight;
    double y = text.center().y() - block / 2;
    painter.setFont(title);
    painter.setPen(theme::argb(panel_.titleColor));
    for (const QString& line : lines) {
        painter.drawText(QRectF(text.left(), y, text.width(), metrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                         line);
        y += metrics.height();
    }
    // Each note takes a single line of kNoteHeight whatever its font size, matching the sum in
    // sizeHint, and is elided instead of wrapped.
    for (const PopupText& note : panel_.notes) {
        const QFont font = popupTextFont(note);
        painter.setFont(font);
        painter.setPen(theme::argb(note.color));
        painter.drawText(QRectF(text.left(), y, text.width(), kNoteHeight), Qt::AlignLeft | Qt::AlignVCenter,
                         QFontMetricsF(font).elidedText(note.text, Qt::ElideRight, text.width()));
        y += kNoteHeight;
    }
    // The chip is painted straight onto the row rather than being a child widget, which is why
    // setPanel puts its tooltip on the row.
    if (panel_.chip) {
        const QSizeF size = popupBadgeSize(*panel_.chip);
        paintPopupBadge(
            painter,
            QRectF(width() - kRowPad - size.width(), (height() - size.height()) / 2, size.width(), size.height()),
            *panel_.chip);
    }
}

}  // namespace quorvane
