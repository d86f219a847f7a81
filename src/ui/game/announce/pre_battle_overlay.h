#pragma once

#include <QPixmap>

#include "ui/game/announce/pre_battle_seat.h"
#include "ui/game/announce/timed_overlay.h"
#include "ui/game/announce/tween_sequence.h"

namespace quorvane {

// The intro shown once before a match: the Sun seat on the left and the Moon seat on the right against a
// glowing "VS" badge, on black. The panels slide in, hold and slide out over a fixed 6375 ms whatever the
// speed; it takes no input and completes once. The panels and the badge are painted once per size and
// only copied by the frames.
class PreBattleOverlay : public TimedOverlay {
    Q_OBJECT

public:
    static constexpr int kDurationMs = 6375;

    PreBattleOverlay(PreBattleSeat left, PreBattleSeat right, std::function<void()> onComplete, QWidget* parent);

    const PreBattleSeat& left() const { return left_; }
    const PreBattleSeat& right() const { return right_; }
    // How many times the panels were painted (once per size).
    int panelPaints() const { return panelPaints_; }

    // Content opacity (ease-in-out run; 10: 0 to 1, 80 held, 10: 1 to 0).
    static const TweenSequence& fade();
    // The left panel's offset before scaling (ease-out run; 10: -100 to 0, 80 held, 10: 0 to -100); the
    // right one mirrors it.
    static const TweenSequence& slideLeft();
    static const TweenSequence& slideRight();
    // The badge's scale (ease-out run; 7: 0 to 1.2, 3: to 1.0, 80 held, 10: to 0).
    static const TweenSequence& vs();
    Frame frameAt(double progress) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void ensurePictures();

    PreBattleSeat left_, right_;
    QPixmap leftPanel_, rightPanel_, vsBadge_;
    QSize picturesFor_;
    int panelPaints_ = 0;
};

}  // namespace quorvane
