#pragma once

#include <QRectF>
#include <QString>
#include <QWidget>
#include <vector>

#include "content/ui_settings.h"

namespace quorvane {

// One panel of the live layout preview: where it sits inside the preview's inner box, its colour (ARGB),
// its label and the label's point size.
struct LayoutPreviewPanel {
    QRectF rect;
    quint32 color;
    QString label;
    double fontSize;
};

// The preview's panels for the current layout, inside an inner box of `inner` size: the main area and,
// 2 px to its right, the action column (one fifth of the action panel's pixel width); in the main area the
// top strip (game area share of the height, less 2 px) with info, board and player panels weighted by
// their shares times ten, and below a 2 px gap the hand strip. Order: info, board, players, hand, actions.
std::vector<LayoutPreviewPanel> layoutPreviewPanels(QSizeF inner, const UISettings& settings);

// The text of a slider's value chip: one decimal and "%", or whole pixels and "px".
QString layoutSliderValueText(double value, bool pixels);

// The description line under the preset chips (empty for custom).
QString presetDescription(UIPreset preset);
QString presetChipLabel(UIPreset preset);

// The painted preview of the layout settings; repaints when they change.
class LayoutPreview : public QWidget {
    Q_OBJECT

public:
    explicit LayoutPreview(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace quorvane
