#pragma once

#include <QRectF>
#include <QSizeF>

namespace quorvane {

class UISettings;

// The width of the action panel in a window `windowWidth` wide, for the layout setting `settingWidth`:
// the setting, shrinking with a window narrower than four times it, never below 80 px.
double effectiveActionPanelWidth(double settingWidth, double windowWidth);

// Where the panels of the game screen body lie in a body of a given size: the left region (game area over
// the hand strip, 2 px apart) and, after a 2 px separator, the action panel; in the game area, inset 2 px,
// the info panel, the board and the player panel weighted by their flex values, 2 px apart. Each rectangle
// is a panel's frame; a frame's 4 px border lies inside it.
struct GameScreenLayout {
    static constexpr double kSeparator = 2;
    static constexpr double kFrameBorder = 4;

    QRectF infoPanel;
    QRectF board;
    QRectF playerPanel;
    QRectF handArea;
    QRectF actionPanel;

    // The flex values are the layout settings' shares times ten, as the settings give them.
    static GameScreenLayout compute(QSizeF body, double actionPanelSetting, int infoFlex, int boardFlex, int playerFlex,
                                    int gameAreaFlex, int handAreaFlex);
    static GameScreenLayout compute(QSizeF body, const UISettings& settings);

    // Leaves a band `height` px high across the top of the game area free: the info panel, the board and
    // the player panel start 2 px under it and shrink by as much (the hand strip and the action panel
    // stay). Nothing changes for a band that ends above them.
    void leaveBandAbove(double height);

    // The content box of a frame: inside its 4 px border.
    static QRectF inner(const QRectF& frame) {
        return frame.adjusted(kFrameBorder, kFrameBorder, -kFrameBorder, -kFrameBorder);
    }
};

// The size of one card of the hand strip in a strip whose inside (less its 8 px padding) is `innerHeight`
// high: clamp(h × 0.71 × 1.2, 40, 120) wide and clamp(h, 55, 170) high.
QSizeF handCardSize(double innerHeight);

}  // namespace quorvane
