/*
 * Computes the rectangles and labels of a miniature game layout, paints them, and supplies the
 * texts for layout sliders and presets. layoutPreviewPanels works from an origin of 0,0 and keeps
 * no state; paintEvent shifts its result into the framed box and fits the labels. A settings
 * change merely schedules a repaint, and the paint computes the geometry afresh from the settings
 * of that moment.
 */
#include "ui/settings/layout_preview.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "ui/theme.h"

namespace quorvane {
namespace {

// The smallest a panel's label shrinks to, and the room it keeps from the panel's sides.
constexpr double kMinLabelPoints = 5.0;
constexpr double kLabelMargin = 2.0;

// Whole percent for the preview's labels, halves upwards.
QString wholePercent(double value) {
    // Adding 0.5 before floor takes 37.5 to 38 and 37.4 to 37.
    return QString::number(static_cast<long>(std::floor(value + 0.5))) + "%";
}

}  // namespace

std::vector<LayoutPreviewPanel> layoutPreviewPanels(QSizeF inner, const UISettings& settings) {
    const double gap = 2.0;
    // A setting of 200 px gives a 40 px column, and one of 250 px gives 50 px.
    double actionWidth = settings.actionPanelWidth() * 40.0 / 200.0;
    double mainWidth = std::max(0.0, inner.width() - gap - actionWidth);
    // With an inner height of 200 and a game area of 80 percent, the strip is 158 high and the
    // hand runs from 160 to 200. The max keeps a very small preview from getting a negative
    // height.
    double topHeight = std::max(0.0, inner.height() * settings.gameAreaPercent() / 100.0 - gap);
    double handTop = topHeight + gap;

    // The board's share is its percent while the aspect lock is on; with the lock off the board still
    // follows the board percent, the share the game screen itself lays the board out by.
    double shares[3] = {settings.infoPanelPercent(), settings.boardPercent(), settings.playerPanelPercent()};
    long weights[3];
    long total = 0;
    for (int i = 0; i < 3; ++i) {
        // Shares become whole tenths of a percent, so 33.3 weighs 333. Just their ratio counts,
        // and they need not add up to 100.
        weights[i] = std::lround(shares[i] * 10.0);
        total += weights[i];
    }
    double spread = std::max(0.0, mainWidth - 2 * gap);
    std::vector<LayoutPreviewPanel> panels;
    static constexpr quint32 colors[] = {theme::colors::layoutInfoPanel, theme::colors::layoutBoard,
                                         theme::colors::layoutPlayerPanel};
    static const char* names[] = {"Info", "Board", "Players"};
    double x = 0;
    for (int i = 0; i < 3; ++i) {
        // Shares of 20, 60 and 20 weigh 200, 600 and 200; a main width of 304 leaves 300 after two
        // gaps, which gives panels of 60, 180 and 60. If the weights add up to zero, the widths
        // are zero instead of a division by zero.
        double w = total > 0 ? spread * static_cast<double>(weights[i]) / static_cast<double>(total) : 0;
        panels.push_back({QRectF(x, 0, w, topHeight), colors[i],
                          QString::fromUtf8(names[i]) + "\n" + wholePercent(shares[i]), i == 1 ? 12.0 : 9.0});
        x += w + gap;
    }
    panels.push_back({QRectF(0, handTop, mainWidth, std::max(0.0, inner.height() - handTop)), theme::colors::layoutHand,
                      "Hand - " + wholePercent(settings.handAreaPercent()), 9.0});
    panels.push_back(
        {QRectF(mainWidth + gap, 0, actionWidth, inner.height()), theme::colors::layoutActionPanel,
         "Actions\n" + QString::number(static_cast<long>(std::floor(settings.actionPanelWidth() + 0.5))) + "px", 9.0});
    return panels;
}

QString layoutSliderValueText(double value, bool pixels) {
    if (pixels)
        return QString::number(static_cast<long>(std::lround(value))) + "px";
    return QString::number(value, 'f', 1) + "%";
}

QString presetDescription(UIPreset preset) {
    // Without a default label, a compiler that checks switches can point out a preset added later
    // without a text. The return after the switch covers values outside the listed cases.
    switch (preset) {
        case UIPreset::balanced:
            return QStringLiteral("Default balanced layout");
        case UIPreset::boardFocus:
            return QStringLiteral("Maximized board for better visibility");
        case UIPreset::cardFocus:
            return QStringLiteral("Larger hand area for easier card reading");
        case UIPreset::streamerMode:
            return QStringLiteral("Larger player portraits for webcam overlay");
        case UIPreset::competitive:
            return QStringLiteral("Minimal UI, maximum board and hand");
        case UIPreset::custom:
            return {};
    }
    return {};
}

QString presetChipLabel(UIPreset preset) {
    switch (preset) {
        case UIPreset::balanced:
            return QStringLiteral("Balanced");
        case UIPreset::boardFocus:
            return QStringLiteral("Board Focus");
        case UIPreset::cardFocus:
            return QStringLiteral("Card Focus");
        case UIPreset::streamerMode:
            return QStringLiteral("Streamer Mode");
        case UIPreset::competitive:
            return QStringLiteral("Competitive");
        case UIPreset::custom:
            return QStringLiteral("Custom");
    }
    return {};
}

LayoutPreview::LayoutPreview(QWidget* parent) : QWidget(parent) {
    setMinimumSize(160, 120);
    // QWidget::update has several overloads, and qOverload<> picks the one without arguments. With
    // this widget as the receiver, Qt drops the connection when the widget is destroyed.
    connect(&UISettings::instance(), &UISettings::changed, this, qOverload<>(&QWidget::update));
}

void LayoutPreview::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The 2 px outline is centred on the edge of the box, so an inset of 1 px keeps its outer half
    // inside the widget.
    QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    painter.setPen(QPen(theme::argb(theme::colors::layoutPreviewOutline), 2));
    painter.setBrush(Qt::black);
    painter.drawRoundedRect(box, 8, 8);
    QRectF inner = box.adjusted(4, 4, -4, -4);
    for (const LayoutPreviewPanel& panel : layoutPreviewPanels(inner.size(), UISettings::instance())) {
        QRectF r = panel.rect.translated(inner.topLeft());
        QColor color = theme::argb(panel.color);
        painter.setPen(QPen(color, 1));
        painter.setBrush(theme::withAlpha(color, 0.6));
        painter.drawRoundedRect(r, 4, 4);
        // Each panel starts again from the widget's font, so one shrunken label does not affect
        // the next. The loop below measures the widest line of the label and goes down in half
        // points, from 9.0 to 8.5 and so on; at 5.0 it stops even if the label is still too wide.
        QFont font = this->font();
        font.setPointSizeF(panel.fontSize);
        font.setBold(true);
        // A narrow panel (the action column) takes its label smaller rather than cut at both sides.
        while (font.pointSizeF() > kMinLabelPoints &&
               QFontMetricsF(font).size(0, panel.label).width() > r.width() - 2 * kLabelMargin)
            font.setPointSizeF(std::max(kMinLabelPoints, font.pointSizeF() - 0.5));
        painter.setFont(font);
        painter.setPen(theme::withAlpha(Qt::white, 0.9));
        painter.drawText(r, Qt::AlignCenter, panel.label);
    }
}

}  // namespace quorvane
