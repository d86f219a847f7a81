/*
 * Draws a short list of text lines in a rounded box that sizes itself to them. setLines stores the
 * lines, resizes the widget from sizeHint and asks for a repaint; paintEvent then lays them out
 * with the same padding and line height, so the measuring and the drawing must change together.
 */
#include "ui/story/story_info_panel.h"

#include <algorithm>

#include <QPainter>

#include "ui/theme.h"

namespace quorvane {
namespace {

constexpr int kInfoLineHeight = 16;
constexpr int kInfoPadding = 8;

}  // namespace

StoryInfoPanel::StoryInfoPanel(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void StoryInfoPanel::setLines(std::vector<Line> lines) {
    lines_ = std::move(lines);
    resize(sizeHint());
    // A resize to the same size brings no repaint, so changed text needs this request.
    update();
}

QStringList StoryInfoPanel::texts() const {
    QStringList result;
    for (const Line& line : lines_)
        result.push_back(line.text);
    return result;
}

QSize StoryInfoPanel::sizeHint() const {
    // Measured in bold for plain lines too, so an alert line fits as well. Text counts for at most
    // 320 pixels: four lines, the longest 400 wide, give 336 by 80.
    const QFontMetrics metrics(theme::plainFont(theme::type::caption, true));
    int width = 0;
    for (const Line& line : lines_)
        width = std::max(width, metrics.horizontalAdvance(line.text));
    return {std::min(width, 320) + 2 * kInfoPadding, int(lines_.size()) * kInfoLineHeight + 2 * kInfoPadding};
}

void StoryInfoPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme::argb(theme::colors::storyInfoFill));
    painter.drawRoundedRect(QRectF(rect()), 6, 6);
    double top = kInfoPadding;
    for (const Line& line : lines_) {
        painter.setFont(theme::plainFont(theme::type::caption, line.alert));
        painter.setPen(line.alert ? theme::argb(theme::colors::storyInfoAlert) : theme::argb(theme::colors::lightText));
        const QRectF box(kInfoPadding, top, width() - 2 * kInfoPadding, kInfoLineHeight);
        // Text beyond the 320-pixel cap ends in an ellipsis here.
        painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter,
                         painter.fontMetrics().elidedText(line.text, Qt::ElideRight, int(box.width())));
        top += kInfoLineHeight;
    }
}

}  // namespace quorvane
