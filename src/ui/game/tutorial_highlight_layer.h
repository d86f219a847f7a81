#pragma once

#include <array>
#include <optional>

#include <QRectF>
#include <QString>
#include <QWidget>

#include "ui/game/box_shadow.h"
#include "ui/shell/animation_controller.h"

namespace quorvane {

// A tutorial's highlight over the game screen body's five panels, given by panel name: the named panel
// glows (two shadows around its frame that pulse every 2.4 s), every other panel lies under a black veil
// at 55 %, so a name that is none of the panels veils all five. Pointer events pass through to the
// panels. Without a highlight the layer is hidden and its pulse stops.
class TutorialHighlightLayer : public QWidget {
    Q_OBJECT

public:
    // The panel names in the order of `setPanelFrames`.
    static constexpr std::array<const char*, 5> kPanelNames{"infoPanel", "gameBoard", "playerPanel", "handArea",
                                                            "actionPanel"};

    explicit TutorialHighlightLayer(QWidget* parent);

    void setPanelFrames(const std::array<QRectF, 5>& frames);
    // Restarts the pulse from 0 when the named panel changes.
    void setHighlight(const std::optional<QString>& panel);
    const std::optional<QString>& highlight() const { return highlight_; }

    // Whether the panel at this index lies under the veil, and whether it glows.
    bool isVeiled(int index) const;
    bool glows(int index) const;
    // The pulse's eased value v, 0 to 1 and back.
    double glowValue() const;
    bool isPulsing() const { return pulse_.isRunning(); }

    // The cyan and the white shadow at pulse value v.
    static std::array<BoxShadow, 2> glowShadows(double v);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::array<QRectF, 5> frames_{};
    std::optional<QString> highlight_;
    AnimationController pulse_{1200, this};
};

}  // namespace quorvane
