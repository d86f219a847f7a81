/*
 * Paints the Sun or Moon band and a single fading flash over its background. setPhase records the
 * stretch and scale and starts flash_ only when a known stretch changes; the controller's signals
 * then request repaints, and each paint asks flashOpacity how strong the layer is at that moment.
 * heightFor and paintEvent share gameStatusSizes, so the height the owner reserves fits what is
 * drawn.
 */
#include "ui/game/status/lumenar_phase_indicator.h"

#include <cmath>

#include <QEasingCurve>
#include <QLinearGradient>
#include <QPainter>

#include "ui/game/status/game_status_texts.h"
#include "ui/theme.h"
#include "ui/theme_game.h"

namespace quorvane {
namespace {

QFont indicatorFont(double pixels, bool bold, double spacing = 0) {
    QFont font;
    // Kept at 1 or more, because QFont rejects a pixel size of zero.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixels))));
    font.setBold(bold);
    if (spacing > 0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
    return font;
}

}  // namespace

LumenarPhaseIndicator::LumenarPhaseIndicator(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(&flash_, &AnimationController::ticked, this, qOverload<>(&QWidget::update));
    // One more repaint after the run has ended, when flashOpacity returns 0; otherwise a last
    // faint frame could stay on screen.
    connect(&flash_, &AnimationController::finished, this, qOverload<>(&QWidget::update));
}

double LumenarPhaseIndicator::heightFor(double scale) {
    const GameStatusSizes sizes = gameStatusSizes(scale);
    // At scale 1: 24 x 1.25 + 2 x 8 = 46. The extra quarter leaves room for glyphs taller than
    // their nominal size.
    return std::ceil(sizes.glyphFont * 1.25 + 2 * sizes.indicatorPaddingY);
}

void LumenarPhaseIndicator::setPhase(bool isSun, double scale) {
    // An empty sun_ counts as changed but not as shifted, so the first call repaints without
    // flashing.
    const bool shifted = sun_ && *sun_ != isSun;
    const bool changed = !sun_ || shifted || scale != scale_;
    sun_ = isSun;
    scale_ = scale;
    if (shifted) {
        // Rewinds first, so a shift during a running flash begins again at full strength.
        flash_.stop();
        flash_.setValue(0);
        flash_.start(AnimationController::Mode::once);
    }
    if (changed)
        update();
}

double LumenarPhaseIndicator::flashOpacity() const {
    const double t = flash_.value();
    if (!flash_.isRunning() || t <= 0 || t >= 1)
        return 0;
    // The ease-out makes the flash drop quickly and then linger: it starts near 0.7, and halfway
    // through v is 0.875, which leaves 0.125 x 0.7, about 0.09.
    const double v = QEasingCurve(QEasingCurve::OutCubic).valueForProgress(t);
    return (1 - v) * 0.7;
}

void LumenarPhaseIndicator::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const bool sun = isSun();
    const QColor accent = theme::argb(sun ? theme::colors::lumenarSun : theme::colors::lumenarMoon);
    const QColor background = theme::argb(sun ? theme::colors::lumenarSunBackdrop : theme::colors::lumenarMoonBackdrop);
    const QRectF band = rect();
    QLinearGradient gradient(band.topLeft(), band.topRight());
    gradient.setColorAt(0, theme::withAlpha(background, 0.8));
    gradient.setColorAt(1, theme::withAlpha(background, 0.5));
    painter.fillRect(band, gradient);
    // Drawn after the background and before the lines and text, so the flash never covers the
    // label.
    if (const double flash = flashOpacity(); flash > 0)
        painter.fillRect(band, theme::withAlpha(accent, flash));
    painter.setPen(QPen(theme::withAlpha(accent, 0.6), 1));
    // Half-pixel offsets put the 1 px lines exactly on the band's first and last pixel rows.
    painter.drawLine(QPointF(0, 0.5), QPointF(width(), 0.5));
    painter.drawLine(QPointF(0, height() - 0.5), QPointF(width(), height() - 0.5));

    const GameStatusSizes sizes = gameStatusSizes(scale_);
    const QString glyph = sun ? QStringLiteral("☀️") : QStringLiteral("🌙");
    const QString label = sun ? QStringLiteral("SUN") : QStringLiteral("MOON");
    const QFont glyphFont = indicatorFont(sizes.glyphFont, false);
    const QFont labelFont = indicatorFont(sizes.smallFont, true, sizes.labelSpacing);
    const double glyphWidth = QFontMetricsF(glyphFont).horizontalAdvance(glyph);
    const double labelWidth = QFontMetricsF(labelFont).horizontalAdvance(label);
    const double rowWidth = glyphWidth + sizes.indicatorPaddingX + labelWidth;
    // Glyph, gap and label are centred as one row; if it is wider than the band, it is cut equally
    // on both sides.
    const double left = (width() - rowWidth) / 2;
    const QRectF glyphBox(left, 0, glyphWidth, height());
    const QRectF labelBox(left + glyphWidth + sizes.indicatorPaddingX, 0, labelWidth + 2, height());
    // A soft glow: the shapes drawn faintly around themselves before the sharp pass.
    painter.setFont(labelFont);
    painter.setPen(theme::withAlpha(accent, 0.25));
    // Four passes shifted by one pixel each form the glow around the label; the glyph gets only
    // its sharp pass.
    for (const QPointF offset : {QPointF(-1, 0), QPointF(1, 0), QPointF(0, -1), QPointF(0, 1)})
        painter.drawText(labelBox.translated(offset), Qt::AlignLeft | Qt::AlignVCenter, label);
    painter.setFont(glyphFont);
    painter.setPen(accent);
    painter.drawText(glyphBox, Qt::AlignCenter, glyph);
    painter.setFont(labelFont);
    painter.drawText(labelBox, Qt::AlignLeft | Qt::AlignVCenter, label);
}

}  // namespace quorvane
