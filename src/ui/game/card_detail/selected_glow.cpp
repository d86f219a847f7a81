/*
 * Draws a pulsing double shadow around a box while it is selected. The animation controller runs
 * only during selection, its ticks are passed on as ticked(), and paint() turns the current run
 * value into one of kSteps brightness steps. The picture for a step is blurred once and kept under
 * a key that leaves out the position, so a box that moves without resizing reuses it.
 */
#include "ui/game/card_detail/selected_glow.h"

#include <cmath>

#include <QPainter>

#include "ui/game/box_shadow.h"
#include "ui/shell/easing.h"
#include "ui/theme.h"

namespace quorvane {

GlowShadows GlowShadows::at(double v) {
    return {0.28 + 0.42 * v, 2.8 + 5.6 * v, 16.8 + 11.2 * v, 0.21 + 0.35 * v, 1.4 + 2.8 * v, 8.4 + 5.6 * v};
}

SelectedGlow::SelectedGlow(QObject* parent) : QObject(parent) {
    connect(&pulse_, &AnimationController::ticked, this, &SelectedGlow::ticked);
}

double SelectedGlow::valueAt(double t) {
    return 0.35 + 0.65 * easing::easeInOut(std::clamp(t, 0.0, 1.0));
}

double SelectedGlow::value() const {
    return valueAt(pulse_.value());
}

// A call that changes nothing returns early, so selecting twice does not restart the pulse.
void SelectedGlow::setSelected(bool selected) {
    if (selected == selected_)
        return;
    selected_ = selected;
    if (selected) {
        pulse_.setValue(0);
        pulse_.start(AnimationController::Mode::pingPong);
    } else {
        pulse_.stop();
        pulse_.setValue(0);
    }
    // Sent here as well as by the pulse, so that listeners also hear of a deselection.
    Q_EMIT ticked();
}

void SelectedGlow::freezeAt(double t) {
    pulse_.setValue(std::clamp(t, 0.0, 1.0));
}

double SelectedGlow::reach() {
    // The coloured shadow at full pulse reaches furthest: 8.4 + 28 = 36.4, against 4.2 + 14 = 18.2
    // for the white one. paint() rounds this up to a margin of 37.
    const GlowShadows most = GlowShadows::at(1.0);
    return most.spread + most.blur;
}

void SelectedGlow::paint(QPainter& painter, const QRectF& box, double radius, quint32 color) {
    if (!selected_ || box.isEmpty())
        return;
    // Maps 0.35 to 1 onto steps 0 to 15: a value of 0.61 gives 0.26 / 0.65 * 15 = 6, and the
    // shadows below start again from 0.35 + 0.65 * 6 / 15 = 0.61.
    const int step = static_cast<int>(std::lround((value() - 0.35) / 0.65 * (kSteps - 1)));
    const Key key{static_cast<int>(std::lround(box.width())), static_cast<int>(std::lround(box.height())),
                  static_cast<int>(std::lround(radius)), color, step};
    auto found = pictures_.find(key);
    const double margin = std::ceil(reach());
    if (found == pictures_.end()) {
        // One picture per size and step: a new size forgets the others.
        if (pictures_.size() >= 2 * kSteps)
            pictures_.clear();
        const QSizeF size(box.width() + 2 * margin, box.height() + 2 * margin);
        QImage picture(size.toSize(), QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        {
            QPainter inner(&picture);
            const QRectF at(margin, margin, box.width(), box.height());
            const GlowShadows shadows = GlowShadows::at(0.35 + 0.65 * step / (kSteps - 1));
            paintBoxShadow(
                inner, at, radius,
                BoxShadow{theme::withAlpha(theme::argb(color), shadows.opacity), shadows.spread, shadows.blur, {}});
            paintBoxShadow(
                inner, at, radius,
                BoxShadow{
                    theme::withAlpha(Qt::white, shadows.whiteOpacity), shadows.whiteSpread, shadows.whiteBlur, {}});
        }
        found = pictures_.emplace(key, std::move(picture)).first;
    }
    painter.drawImage(box.topLeft() - QPointF(margin, margin), found->second);
}

}  // namespace quorvane
