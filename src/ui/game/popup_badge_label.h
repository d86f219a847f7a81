#pragma once

#include <variant>

#include <QPainter>
#include <QWidget>

#include "ui/game/selection_popup_model.h"

namespace quorvane {

// The size a badge needs, and the badge drawn in a box: its tinted, rounded fill and border, then its
// icon and text.
QSizeF popupBadgeSize(const PopupBadge& badge);
void paintPopupBadge(QPainter& painter, const QRectF& box, const PopupBadge& badge);

// A line of text or a badge of the selection popup, painted at its own size. A banner takes the row's
// whole width.
class PopupBadgeLabel : public QWidget {
    Q_OBJECT

public:
    PopupBadgeLabel(std::variant<PopupText, PopupBadge> content, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    const std::variant<PopupText, PopupBadge>& content() const { return content_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::variant<PopupText, PopupBadge> content_;
};

// A line's font: the application's font at its size, bold or italic as it says.
QFont popupTextFont(const PopupText& text);

}  // namespace quorvane
