/*
 * Turns two animation values into the colours, border, scale and shadow of a small badge, and
 * paints the badge with them. setRelic starts both animations when the activation begins, and
 * their ticks merely ask for a repaint. Each repaint calls look(), which reads the controllers
 * afresh and hands their values to RelicLook::of, so no look is kept between frames. RelicLook::of
 * works from its arguments and the theme's constants alone and needs no widget.
 */
#include "ui/game/relic_indicator.h"
#include "ui/shell/easing.h"

#include <algorithm>
#include <cmath>

#include <QPainter>

#include "ui/game/box_shadow.h"
#include "ui/theme.h"
#include "ui/theme_game.h"

namespace quorvane {
namespace {

constexpr char16_t kRelicSparkles = 0xe65f;

// Two legs by weight: from a to b over the first `weight` share, then b to c.
double twoLegs(double t, double weight, double a, double b, double c) {
    // The weight must stay below 1, or t = 1 would divide by zero in the second leg. For the
    // border width (0.30, 0.5, 3.0, 1.5), t = 0.15 is half of the first leg and gives 1.75, while
    // t = 0.65 is half of the second and gives 2.25.
    return t < weight ? a + (b - a) * t / weight : b + (c - b) * (t - weight) / (1 - weight);
}

QColor twoLegColors(double t, double weight, quint32 a, quint32 b, quint32 c) {
    return t < weight ? theme::lerp(theme::argb(a), theme::argb(b), t / weight)
                      : theme::lerp(theme::argb(b), theme::argb(c), (t - weight) / (1 - weight));
}

}  // namespace

RelicLook RelicLook::of(bool activating, std::optional<double> flash, double pulse) {
    RelicLook look;
    // At rest both animation values are ignored, and bold, scale and shadow keep their defaults.
    if (!activating) {
        look.background = theme::withAlpha(theme::argb(theme::colors::relicFill), 0.30);
        look.border = theme::withAlpha(theme::argb(theme::colors::relicOutline), 0.50);
        look.borderWidth = 0.5;
        look.text = theme::argb(theme::colors::relicText);
        look.icon = theme::argb(theme::colors::relicIconMark);
        return look;
    }
    const double eased = easing::easeInOut(std::clamp(pulse, 0.0, 1.0));
    // The glow feeds the alphas below. An eased pulse of 0.5 gives a glow of 0.65 and a scale of
    // 1.04.
    const double glow = 0.3 + 0.7 * eased;
    look.scale = 1 + 0.08 * eased;
    look.bold = true;
    if (flash) {
        const double f = easing::easeOut(std::clamp(*flash, 0.0, 1.0));
        // The clamp keeps the fill at an alpha of 0.6 or more, although the glow starts near 0.3.
        // The second legs end in the base colours of the pulse branch below, and in its border
        // width of 1.5, so fill, border and text keep their hue when the flash gives way to the
        // pulse.
        look.background = theme::withAlpha(twoLegColors(f, 0.35, theme::colors::relicFill,
                                                        theme::colors::relicFlareLight, theme::colors::relicFlareDeep),
                                           std::clamp(glow, 0.6, 1.0));
        look.border =
            twoLegColors(f, 0.30, theme::colors::relicOutline, theme::colors::white, theme::colors::relicFlareOutline);
        look.borderWidth = twoLegs(f, 0.30, 0.5, 3.0, 1.5);
        look.text =
            twoLegColors(f, 0.30, theme::colors::relicText, theme::colors::white, theme::colors::relicFlareText);
        look.icon = look.text;
        look.shadow = theme::withAlpha(Qt::white, glow * 0.4);
        look.shadowSpread = 2;
        look.shadowBlur = 10;
        return look;
    }
    look.background = theme::withAlpha(theme::argb(theme::colors::relicFlareDeep), glow);
    look.border = theme::withAlpha(theme::argb(theme::colors::relicFlareOutline), glow);
    look.borderWidth = 1.5;
    look.text = theme::argb(theme::colors::relicFlareText);
    look.icon = theme::argb(theme::colors::relicText);
    look.shadow = theme::withAlpha(theme::argb(theme::colors::relicIconMark), glow * 0.4);
    look.shadowSpread = 1;
    look.shadowBlur = 6;
    return look;
}

RelicIndicator::RelicIndicator(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
    connect(&pulse_, &AnimationController::ticked, this, [this] { update(); });
    connect(&flash_, &AnimationController::ticked, this, [this] { update(); });
}

void RelicIndicator::setRelic(const QString& name, const QString& description, bool activating) {
    // Taken before the members are overwritten. The description is not compared, since it shows in
    // the tooltip and is never painted.
    const bool changed = name != name_ || activating != activating_;
    name_ = name;
    setToolTip(description.isEmpty() ? name : name + QStringLiteral(": ") + description);
    // Acts on a change of state, so a repeated call with activating still true does not restart a
    // flash half-way.
    if (activating && !activating_)
        start();
    else if (!activating && activating_)
        stopAll();
    activating_ = activating;
    if (changed)
        update();
}

void RelicIndicator::start() {
    flash_.setValue(0);
    flash_.start(AnimationController::Mode::once);
    pulse_.start(AnimationController::Mode::pingPong);
}

void RelicIndicator::stopAll() {
    pulse_.setValue(0);
    flash_.setValue(0);
}

RelicLook RelicIndicator::look() const {
    // Once the flash has run out, nullopt makes RelicLook::of take its pulse branch.
    const bool flashing = activating_ && flash_.isRunning();
    return RelicLook::of(activating_, flashing ? std::optional<double>(flash_.value()) : std::nullopt, pulse_.value());
}

void RelicIndicator::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const RelicLook shown = look();
    // The inset keeps the outer half of the widest border, 1.5 of 3 px, inside the widget at scale
    // 1. The two translations around the scaling make the badge grow about its centre instead of
    // its top left corner.
    const QRectF box = QRectF(rect()).adjusted(2, 1.5, -2, -1.5);
    painter.translate(box.center());
    painter.scale(shown.scale, shown.scale);
    painter.translate(-box.center());
    if (shown.shadow)
        paintBoxShadow(painter, box, 3, BoxShadow{*shown.shadow, shown.shadowSpread, shown.shadowBlur, {}});
    painter.setBrush(shown.background);
    painter.setPen(QPen(shown.border, shown.borderWidth));
    painter.drawRoundedRect(box, 3, 3);
    const QRectF inner = box.adjusted(3, 1, -3, -1);
    painter.setFont(theme::iconFont(theme::type::fine));
    painter.setPen(shown.icon);
    painter.drawText(QRectF(inner.left(), inner.top(), 8, inner.height()), Qt::AlignCenter,
                     theme::icon(kRelicSparkles));
    QFont font;
    font.setPixelSize(theme::type::mark);
    font.setWeight(shown.bold ? QFont::Bold : QFont::Medium);
    painter.setFont(font);
    painter.setPen(shown.text);
    const QRectF text(inner.left() + 10, inner.top(), inner.width() - 10, inner.height());
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetricsF(font).elidedText(name_, Qt::ElideRight, text.width()));
}

}  // namespace quorvane
