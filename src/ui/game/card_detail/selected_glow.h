#pragma once

#include <map>
#include <tuple>

#include <QImage>
#include <QObject>
#include <QRectF>

#include "ui/shell/animation_controller.h"
#include "ui/theme_game.h"

class QPainter;

namespace quorvane {

// The two soft shadows of a selection glow at the pulse value v (0.35 to 1): the glow colour at
// 0.28 + 0.42 v, spread 2.8 + 5.6 v, blur 16.8 + 11.2 v; white at 0.21 + 0.35 v, spread 1.4 + 2.8 v, blur
// 8.4 + 5.6 v.
struct GlowShadows {
    double opacity, spread, blur;
    double whiteOpacity, whiteSpread, whiteBlur;

    static GlowShadows at(double v);
};

// The softly pulsing glow around a selected view: while selected, a 1500 ms run forth and back without
// end (eased in and out, mapped to 0.35 to 1); deselected, it stops and goes back to its start, so the
// next selection begins from the dim end. Unselected it costs nothing. The shadows are painted from
// pictures kept per box size and pulse step, not blurred anew per frame.
class SelectedGlow : public QObject {
    Q_OBJECT

public:
    static constexpr quint32 kDefaultColor = theme::colors::selectedGlow;
    static constexpr int kPulseMs = 1500;
    static constexpr int kSteps = 16;

    explicit SelectedGlow(QObject* parent = nullptr);

    void setSelected(bool selected);
    bool isSelected() const { return selected_; }
    bool isPulsing() const { return pulse_.isRunning(); }
    // The pulse value (0.35 to 1).
    double value() const;
    // Tests and screenshots: the pulse's raw run value (0 to 1), stopped there.
    void freezeAt(double t);
    // How far the glow reaches outside the box it surrounds.
    static double reach();
    // Paints the glow around `box` (nothing when not selected).
    void paint(QPainter& painter, const QRectF& box, double radius, quint32 color = kDefaultColor);
    // The pulse value as an easing of the run value t (0 to 1).
    static double valueAt(double t);

Q_SIGNALS:
    void ticked();

private:
    AnimationController pulse_{kPulseMs, this};
    bool selected_ = false;
    using Key = std::tuple<int, int, int, quint32, int>;
    std::map<Key, QImage> pictures_;
};

}  // namespace quorvane
