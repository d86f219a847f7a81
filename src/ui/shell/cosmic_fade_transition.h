#pragma once

#include <QPointer>
#include <QWidget>

#include "ui/shell/animation_controller.h"

namespace quorvane {

// The fade-and-scale page transition between the splash scene and the main menu: 1000 ms forward, the
// page's opacity rising over the first 60 % (ease-out) and its scale growing from 0.97 to 1.0 about its
// centre over 0.2..1.0 (quartic ease-out); the fade is applied outside the scale.
struct CosmicFadePageRoute {
    static constexpr int kForwardMs = 1000;
    static constexpr int kReverseMs = 600;

    static double opacityAt(double t);
    static double scaleAt(double t);
};

// Paints the incoming page with the route's opacity and scale over the page that is leaving, and reports
// finished() when the animation has run. The page is grabbed once, when the transition first paints (and
// again only if its size changes): every frame then only scales and blends that picture.
class CosmicFadeTransition : public QWidget {
    Q_OBJECT

public:
    CosmicFadeTransition(QWidget* incoming, QWidget* parent);

    AnimationController& animation() { return animation_; }

Q_SIGNALS:
    void finished();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPointer<QWidget> incoming_;
    QPixmap frame_;
    AnimationController animation_;
};

}  // namespace quorvane
