/*
 * Darkens and lights up five rectangles that the owner supplies, without taking any mouse input.
 * `setHighlight` matches a name against the panel names and runs or stops the pulse; each tick
 * repaints the surroundings of the glowing frame. `paintEvent` combines the stored name, the
 * frames and the eased pulse value, so the frames must be set again whenever the layout moves.
 */
#include "ui/game/tutorial_highlight_layer.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>

#include "ui/shell/easing.h"
#include "ui/theme.h"
#include "ui/theme_game.h"

namespace quorvane {

TutorialHighlightLayer::TutorialHighlightLayer(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    hide();
    connect(&pulse_, &AnimationController::ticked, this, [this] {
        // At v = 1 the cyan shadow's two lengths are 9 and 32, 41 together, which the 48 px margin
        // covers.
        for (int i = 0; i < static_cast<int>(frames_.size()); ++i)
            if (glows(i))
                update(frames_[i].adjusted(-48, -48, 48, 48).toAlignedRect());
    });
}

void TutorialHighlightLayer::setPanelFrames(const std::array<QRectF, 5>& frames) {
    frames_ = frames;
    update();
}

void TutorialHighlightLayer::setHighlight(const std::optional<QString>& panel) {
    // Setting the same name again must not restart a running pulse.
    if (panel == highlight_)
        return;
    highlight_ = panel;
    setVisible(highlight_.has_value());
    // A name that matches no panel still veils, but nothing glows, so no ticks are needed.
    bool named = false;
    for (int i = 0; i < static_cast<int>(kPanelNames.size()); ++i)
        named = named || glows(i);
    if (named)
        pulse_.start(AnimationController::Mode::pingPong);
    else
        pulse_.stop();
    update();
}

bool TutorialHighlightLayer::glows(int index) const {
    return highlight_ && *highlight_ == QLatin1String(kPanelNames.at(static_cast<size_t>(index)));
}

bool TutorialHighlightLayer::isVeiled(int index) const {
    return highlight_ && !glows(index);
}

double TutorialHighlightLayer::glowValue() const {
    return easing::easeInOut(pulse_.value());
}

std::array<BoxShadow, 2> TutorialHighlightLayer::glowShadows(double v) {
    // At v = 0.5 the cyan shadow has alpha 0.575 and lengths 6 and 25.
    return {
        BoxShadow{
            theme::withAlpha(theme::argb(theme::colors::tutorialGlow), 0.35 + 0.45 * v), 3 + 6 * v, 18 + 14 * v, {}},
        BoxShadow{theme::withAlpha(theme::argb(theme::colors::white), 0.18 + 0.25 * v), 1 + 3 * v, 10 + 8 * v, {}}};
}

void TutorialHighlightLayer::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.setClipRegion(event->region());
    // The veils first, so that the glow lies over the neighbouring panels' edges.
    for (int i = 0; i < static_cast<int>(frames_.size()); ++i)
        if (isVeiled(i))
            painter.fillRect(frames_[static_cast<size_t>(i)], theme::argb(theme::colors::tutorialShade));
    for (int i = 0; i < static_cast<int>(frames_.size()); ++i) {
        if (!glows(i))
            continue;
        // The shadows lie around the frame, never over the panel itself.
        const QRectF& frame = frames_[static_cast<size_t>(i)];
        painter.save();
        QPainterPath outside;
        outside.addRect(QRectF(rect()));
        outside.addRect(frame);
        // Points in the frame lie in both rectangles, an even count, and drop out of the clip.
        outside.setFillRule(Qt::OddEvenFill);
        painter.setClipPath(outside, Qt::IntersectClip);
        for (const BoxShadow& shadow : glowShadows(glowValue()))
            paintBoxShadow(painter, frame, 0, shadow);
        painter.restore();
    }
}

}  // namespace quorvane
