#include "ui/game/selection_popup.h"

#include <cmath>

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include "ui/layout_clamp.h"
#include "ui/theme.h"

namespace quorvane {
namespace {

constexpr int kPadding = 10;
constexpr int kTitleHeight = 24;
constexpr int kLineHeight = 18;
constexpr int kButtonGap = 6;

bool overlapsAny(const QRectF& box, const std::vector<QRectF>& occupied) {
    for (const QRectF& cell : occupied)
        if (box.right() > cell.left() && box.left() < cell.right() && box.bottom() > cell.top() &&
            box.top() < cell.bottom())
            return true;
    return false;
}

}  // namespace

GameActionButton::GameActionButton(const QString& label, char16_t icon, quint32 color, QWidget* parent)
    : QAbstractButton(parent), icon_(icon), color_(color) {
    setText(label);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(label);
}

void GameActionButton::setColor(quint32 color) {
    if (color_ != color) {
        color_ = color;
        update();
    }
}

void GameActionButton::setActive(bool active) {
    if (active_ != active) {
        active_ = active;
        update();
    }
}

void GameActionButton::setLook(const Look& look) {
    look_ = look;
    updateGeometry();
    update();
}

QFont GameActionButton::labelFont() const {
    if (look_.displayFont)
        return theme::displayFont(look_.labelSize, 700);
    QFont label = font();
    label.setPixelSize(std::max(1, static_cast<int>(std::lround(look_.labelSize))));
    label.setBold(true);
    return label;
}

QSize GameActionButton::sizeHint() const {
    const QFontMetricsF metrics(labelFont());
    if (look_.paddingX <= 0)
        return {static_cast<int>(metrics.horizontalAdvance(text())) + (icon_ ? 50 : 30), 34};
    const double gap = icon_ && !text().isEmpty() ? look_.iconSize * 0.35 : 0;
    const double content = (icon_ ? look_.iconSize : 0) + gap + metrics.horizontalAdvance(text());
    const double line = std::max(icon_ ? look_.iconSize : 0.0, metrics.height());
    // The outline's inset (at least 1 px a side) comes on top of the padding.
    const double inset = 2 * std::max(1.0, look_.borderWidth / 2);
    return QSize(static_cast<int>(std::ceil(content + 2 * look_.paddingX + inset)) + 1,
                 static_cast<int>(std::ceil(line + 2 * look_.paddingY + inset)));
}

void GameActionButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = theme::argb(color_);
    if (!isEnabled())
        fill = theme::withAlpha(fill, fill.alphaF() * 0.3);
    else if (isDown())
        fill = fill.darker(120);
    else if (underMouse())
        fill = fill.alpha() == 0 ? QColor(255, 255, 255, 24) : fill.lighter(115);
    const double inset = std::max(1.0, look_.borderWidth / 2);
    const QRectF box = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    if (active_ || hasFocus())
        painter.setPen(QPen(theme::argb(theme::colors::focusRing), 2));
    else if (look_.border && look_.borderWidth > 0)
        painter.setPen(QPen(theme::argb(look_.border), look_.borderWidth));
    else
        painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(box, look_.radius, look_.radius);
    QColor ink = isEnabled() ? QColor(Qt::white) : QColor(255, 255, 255, 97);
    ink.setAlphaF(static_cast<float>(ink.alphaF() * look_.inkOpacity));
    painter.setPen(ink);
    const QFont font = labelFont();
    if (look_.paddingX > 0) {
        // Icon and label centred together.
        const QFontMetricsF metrics(font);
        const double gap = icon_ && !text().isEmpty() ? look_.iconSize * 0.35 : 0;
        const double labelWidth = std::min(metrics.horizontalAdvance(text()),
                                           box.width() - 2 * look_.paddingX - (icon_ ? look_.iconSize + gap : 0));
        double x = box.center().x() - ((icon_ ? look_.iconSize + gap : 0) + labelWidth) / 2;
        if (icon_) {
            painter.setFont(theme::iconFont(look_.iconSize));
            painter.drawText(QRectF(x, box.top(), look_.iconSize, box.height()), Qt::AlignCenter, theme::icon(icon_));
            x += look_.iconSize + gap;
        }
        painter.setFont(font);
        painter.drawText(QRectF(x, box.top(), labelWidth + 1, box.height()), Qt::AlignLeft | Qt::AlignVCenter,
                         QFontMetrics(font).elidedText(text(), Qt::ElideRight, static_cast<int>(labelWidth + 1)));
        return;
    }
    QRectF label = box.adjusted(6, 0, -6, 0);
    if (icon_) {
        painter.setFont(theme::iconFont(look_.iconSize));
        const QRectF glyph(label.left(), label.top(), look_.iconSize + 2, label.height());
        painter.drawText(glyph, Qt::AlignCenter, theme::icon(icon_));
        label.setLeft(glyph.right() + 2);
    }
    painter.setFont(font);
    painter.drawText(label, Qt::AlignCenter,
                     painter.fontMetrics().elidedText(text(), Qt::ElideRight, int(label.width())));
}

QPointF placeSelectionPopup(const QRectF& anchor, QSizeF popup, QSizeF body, double boardLeft, double gameAreaHeight,
                            const std::vector<QRectF>& occupied) {
    double low = boardLeft;
    double high = body.width() - 528;
    if (high < low) {
        low = 0;
        high = std::max(0.0, body.width() - popup.width());
    }
    const auto clampLeft = [&](double left) { return clampSize(left, low, high); };
    const auto clampTop = [&](double top) { return clampSize(top, 8, body.height() - popup.height() - 8); };
    if (anchor.top() >= gameAreaHeight - 20)
        return {clampLeft(anchor.center().x() - popup.width() / 2), gameAreaHeight - popup.height() - 16};
    const QPointF candidates[] = {
        {clampLeft(anchor.center().x() - popup.width() / 2), clampTop(anchor.top() - popup.height() - 12)},
        {clampLeft(anchor.right() + 12), clampTop(anchor.center().y() - popup.height() / 2)},
        {clampLeft(anchor.left() - popup.width() - 12), clampTop(anchor.center().y() - popup.height() / 2)},
        {clampLeft(anchor.center().x() - popup.width() / 2), clampTop(anchor.bottom() + 12)},
    };
    for (const QPointF& candidate : candidates)
        if (!overlapsAny(QRectF(candidate, popup), occupied))
            return candidate;
    return candidates[0];
}

SelectionPopup::SelectionPopup(QWidget* parent) : QWidget(parent) {}

GameActionButton* SelectionPopup::button(const QString& label) const {
    for (GameActionButton* candidate : buttons_)
        if (candidate->text() == label)
            return candidate;
    return nullptr;
}

void SelectionPopup::setModel(SelectionPopupModel model) {
    model_ = std::move(model);
    std::vector<QString> shape{model_.title, QString::number(static_cast<int>(model_.kind))};
    shape.insert(shape.end(), model_.lines.begin(), model_.lines.end());
    for (const auto& row : model_.rows) {
        shape.push_back(QStringLiteral("|"));
        for (const PopupButton& button : row)
            shape.push_back(button.label);
    }
    if (shape != shape_) {
        shape_ = std::move(shape);
        rebuild();
    }
    // Refresh the buttons' state and actions in place.
    std::size_t index = 0;
    for (const auto& row : model_.rows) {
        for (const PopupButton& button : row) {
            GameActionButton* widget = buttons_[index++];
            widget->setEnabled(button.enabled);
            widget->setColor(button.color);
            widget->setActive(button.active);
            widget->setToolTip(button.enabled ? QString() : button.reason);
        }
    }
    update();
}

QFont SelectionPopup::lineFont() const {
    QFont lines(font().family(), 10);
    lines.setItalic(model_.lineItalicColor.has_value());
    return lines;
}

void SelectionPopup::rebuild() {
    for (GameActionButton* old : buttons_)
        old->deleteLater();
    buttons_.clear();
    int top = kPadding + kTitleHeight + static_cast<int>(model_.lines.size()) * kLineHeight + (model_.cost ? 4 : 0);
    // Wide enough for every line of text.
    const QFontMetrics lineMetrics(lineFont());
    int width = 220;
    for (const QString& line : model_.lines)
        width = std::max(width, lineMetrics.horizontalAdvance(line) + 2 * kPadding);
    std::size_t flat = 0;
    for (const auto& row : model_.rows) {
        int left = kPadding + (model_.cost && &row == &model_.rows.back() ? 44 : 0);
        for (const PopupButton& button : row) {
            auto* widget = new GameActionButton(button.label, button.icon, button.color, this);
            const std::size_t at = flat++;
            connect(widget, &QAbstractButton::clicked, this, [this, at] {
                std::size_t seen = 0;
                for (const auto& specRow : model_.rows)
                    for (const PopupButton& candidate : specRow)
                        if (seen++ == at && candidate.press) {
                            const auto press = candidate.press;
                            press();
                            return;
                        }
            });
            const QSize hint = widget->sizeHint();
            widget->setGeometry(left, top, hint.width(), hint.height());
            widget->show();
            left += hint.width() + kButtonGap;
            buttons_.push_back(widget);
        }
        width = std::max(width, left - kButtonGap + kPadding);
        top += 34 + kButtonGap;
    }
    resize(width, top - kButtonGap + kPadding);
}

void SelectionPopup::paintEvent(QPaintEvent*) {
    if (model_.kind == SelectionPopupModel::Kind::none)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor accent = theme::argb(model_.accent);
    const QRectF frame = QRectF(rect()).adjusted(1, 1, -1, -1);
    painter.setPen(QPen(accent, 2));
    painter.setBrush(QColor(0x1E, 0x1E, 0x24, 240));
    painter.drawRoundedRect(frame, 10, 10);
    painter.setPen(accent);
    painter.setFont(theme::displayFont(14, 700));
    const QRectF title(kPadding, kPadding - 2, width() - 2 * kPadding, kTitleHeight);
    painter.drawText(title, Qt::AlignLeft | Qt::AlignVCenter,
                     painter.fontMetrics().elidedText(model_.title, Qt::ElideRight, int(title.width())));
    painter.setFont(lineFont());
    painter.setPen(model_.lineItalicColor ? theme::argb(*model_.lineItalicColor) : QColor(255, 255, 255, 170));
    double y = title.bottom();
    for (const QString& line : model_.lines) {
        painter.drawText(QRectF(kPadding, y, width() - 2 * kPadding, kLineHeight), Qt::AlignLeft | Qt::AlignVCenter,
                         line);
        y += kLineHeight;
    }
    if (model_.cost && !buttons_.empty()) {
        // The Flow cost badge before the last row.
        const QRectF badge(kPadding, buttons_.back()->geometry().top() + 2, 32, 30);
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme::argb(0xFF1565C0));
        painter.drawEllipse(badge);
        painter.setPen(Qt::white);
        painter.setFont(theme::displayFont(13, 700));
        painter.drawText(badge, Qt::AlignCenter, QString::number(*model_.cost));
    }
}

}  // namespace quorvane
