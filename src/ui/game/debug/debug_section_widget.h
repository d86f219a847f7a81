#pragma once

#include <functional>

#include <QWidget>

#include "controller/match_view.h"

class QPlainTextEdit;
class QSlider;

namespace quorvane {

class GameActionButton;

// The development box at the foot of a match screen's action panel: "Draw" and "+F" (grey and inert
// without their actions), both seats' hand and deck sizes, the animation speed slider and the raw
// description of what the pointer is over, limited to what the viewer may see. It follows the animation
// speed by itself; its owner calls refresh() on every change of the match.
class DebugSectionWidget : public QWidget {
    Q_OBJECT

public:
    static constexpr int kMaxHeight = 360;

    DebugSectionWidget(const MatchView& view, QWidget* parent = nullptr);

    // Either action may be empty: its button is then disabled.
    void setActions(std::function<void()> onDrawCard, std::function<void()> onAddFlow);
    void refresh();

    GameActionButton* drawButton() const { return draw_; }
    GameActionButton* flowButton() const { return flow_; }
    QSlider* speedSlider() const { return slider_; }
    QString playerLine() const { return playerLine_; }
    QString hoverText() const;
    QString speedBadge() const;
    quint32 speedColor() const;
    // The thumb's place on the track, 0 to 1.
    double speedPosition() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();
    void followSpeed();
    void onSliderMoved(int value);

    const MatchView view_;
    std::function<void()> onDrawCard_;
    std::function<void()> onAddFlow_;
    GameActionButton* draw_;
    GameActionButton* flow_;
    QSlider* slider_;
    QPlainTextEdit* text_;
    QString playerLine_;
    QRectF speedBox_;
    bool followingSpeed_ = false;
    bool showsPlayerLine_ = true;
};

}  // namespace quorvane
