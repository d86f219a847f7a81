/*
 * Splits the body of the game screen into its five panel frames by arithmetic alone, without
 * touching a widget. The action panel's width is settled first, then the left region's height is
 * shared between game area and hand strip, then the game area's width among its three frames.
 * leaveBandAbove edits a layout that compute has already filled, so it has to come second.
 */
#include "ui/game/game_screen_layout.h"

#include <algorithm>

#include "content/ui_settings.h"
#include "ui/layout_clamp.h"

namespace quorvane {

double effectiveActionPanelWidth(double settingWidth, double windowWidth) {
    // A window 1000 px wide has a quarter of 250, so a setting of 300 gives 250; at 1600 the
    // quarter is 400 and the setting of 300 holds.
    const double ceiling = clampSize(0.25 * windowWidth, 80, settingWidth);
    return clampSize(settingWidth, 80, ceiling);
}

GameScreenLayout GameScreenLayout::compute(QSizeF body, double actionPanelSetting, int infoFlex, int boardFlex,
                                           int playerFlex, int gameAreaFlex, int handAreaFlex) {
    GameScreenLayout layout;
    const double width = body.width();
    const double height = body.height();
    const double actionWidth = effectiveActionPanelWidth(actionPanelSetting, width);
    const double leftWidth = std::max(0.0, width - actionWidth - kSeparator);
    layout.actionPanel = QRectF(leftWidth + kSeparator, 0, actionWidth, height);

    // The floor of 1 keeps the division defined when both flex values are 0; the hand strip then
    // takes the whole column.
    const double columnFlex = std::max(1, gameAreaFlex + handAreaFlex);
    const double columnSpace = std::max(0.0, height - kSeparator);
    const double gameHeight = columnSpace * gameAreaFlex / columnFlex;
    layout.handArea = QRectF(0, gameHeight + kSeparator, leftWidth, columnSpace - gameHeight);

    // The game area: a 2 px black inset around a row of the three frames, the outer two 2 px from the board.
    const QRectF area(kSeparator, kSeparator, std::max(0.0, leftWidth - 2 * kSeparator),
                      std::max(0.0, gameHeight - 2 * kSeparator));
    const double rowFlex = std::max(1, infoFlex + boardFlex + playerFlex);
    const double rowSpace = std::max(0.0, area.width() - 2 * kSeparator);
    // With a rowSpace of 740 and flex values 20, 60 and 20 the info panel gets 148 px and the
    // board 444.
    const double infoWidth = rowSpace * infoFlex / rowFlex;
    const double boardWidth = rowSpace * boardFlex / rowFlex;
    layout.infoPanel = QRectF(area.left(), area.top(), infoWidth, area.height());
    layout.board = QRectF(area.left() + infoWidth + kSeparator, area.top(), boardWidth, area.height());
    // The player panel takes what is left up to the area's right edge instead of its own share, so
    // rounding leaves no gap there.
    layout.playerPanel = QRectF(layout.board.right() + kSeparator, area.top(),
                                std::max(0.0, area.right() - layout.board.right() - kSeparator), area.height());
    return layout;
}

GameScreenLayout GameScreenLayout::compute(QSizeF body, const UISettings& settings) {
    return compute(body, settings.actionPanelWidth(), settings.infoPanelFlex(), settings.boardFlex(),
                   settings.playerPanelFlex(), settings.gameAreaFlex(), settings.handAreaFlex());
}

void GameScreenLayout::leaveBandAbove(double height) {
    // setTop moves only the top edge. A band too high for a frame flattens it to zero height at
    // its bottom, and the inner max keeps the clamp's bounds in order.
    for (QRectF* frame : {&infoPanel, &board, &playerPanel})
        frame->setTop(std::clamp(height + kSeparator, frame->top(), std::max(frame->top(), frame->bottom())));
}

QSizeF handCardSize(double innerHeight) {
    return {clampSize(innerHeight * 0.71 * 1.2, 40, 120), clampSize(innerHeight, 55, 170)};
}

}  // namespace quorvane
