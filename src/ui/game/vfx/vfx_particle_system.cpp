/*
 * Simulates one burst of round, fading particles. initialize() draws their start values from the
 * seeded generator and must come first, as the other methods have nothing to work on before it.
 * update() then moves the born particles and removes the dead, and paint() and bounds() read the
 * result. Age comes from the absolute time but movement from dt, so a long gap between frames uses
 * up life without an equally long jump.
 */
#include "ui/game/vfx/vfx_particle_system.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <QPainter>
#include <QRadialGradient>

#include "ui/theme.h"

namespace quorvane {
namespace {

constexpr double kDegrees = std::numbers::pi / 180;

}  // namespace

VfxParticleSystem::VfxParticleSystem(VfxParticleConfig config, std::vector<Argb> colors, double delay,
                                     std::uint64_t seed)
    : config_(config), colors_(std::move(colors)), delay_(delay), random_(seed) {}

// The number and order of the random draws decide what a seed produces, so adding or moving a draw
// changes the look of existing effects.
void VfxParticleSystem::initialize(QPointF origin, double startSeconds) {
    if (initialized_)
        return;
    initialized_ = true;
    const auto count = static_cast<std::size_t>(std::clamp<std::int64_t>(config_.count, 0, 1000));
    particles_.reserve(count);
    for (std::size_t index = 0; index < count; ++index) {
        Particle particle;
        particle.position = origin;
        if (config_.emitShape == VfxShape::circle || config_.emitShape == VfxShape::ring) {
            const double angle = random_.nextDouble() * 2 * std::numbers::pi;
            // A circle draws a distance up to the radius, while a ring puts its particles on the
            // edge; other shapes start at the origin.
            const double distance =
                config_.emitShape == VfxShape::circle ? random_.nextDouble() * config_.emitRadius : config_.emitRadius;
            particle.position += QPointF(std::cos(angle), std::sin(angle)) * distance;
        }
        // The spread is centred on the angle: angle 90, spread 40 and a draw of 0.75 give 100
        // degrees.
        const double direction = (config_.emitAngle + config_.emitSpread * (random_.nextDouble() - 0.5)) * kDegrees;
        // 2 * draw - 1 makes a signed share of the variance: speed 100, variance 20 and a draw of
        // 0.75 give 110.
        const double speed = config_.speed + config_.speedVariance * (2 * random_.nextDouble() - 1);
        particle.velocity = QPointF(std::cos(direction), std::sin(direction)) * speed;
        // A variance above the lifetime can give a life of 0 or less; update() then drops the
        // particle, even before its birth.
        particle.life = particle.maxLife = config_.lifetime + config_.lifetimeVariance * (2 * random_.nextDouble() - 1);
        particle.size = particle.baseSize = config_.size + config_.sizeVariance * (2 * random_.nextDouble() - 1);
        particle.color = colors_.empty()
                             ? kWhite
                             : colors_[static_cast<std::size_t>(random_.nextInt(static_cast<int>(colors_.size())))];
        particle.rotation = random_.nextDouble() * 360;
        particle.rotationSpeed = config_.rotation + config_.rotationVariance * (2 * random_.nextDouble() - 1);
        // Staggers the births: a draw of 0.5 adds 0.05 seconds to the layer's delay.
        particle.birthTime = startSeconds + delay_ + random_.nextDouble() * 0.1;
        particles_.push_back(particle);
    }
}

void VfxParticleSystem::update(double nowSeconds, double dt) {
    for (Particle& particle : particles_) {
        if (nowSeconds < particle.birthTime)
            continue;
        const double age = nowSeconds - particle.birthTime;
        if (age > particle.maxLife) {
            particle.life = 0;
            continue;
        }
        particle.life = particle.maxLife - age;
        // Drag acts on x and gravity on y. Both change the velocity before the position, so this
        // frame already moves at the new speed.
        particle.velocity.setX(particle.velocity.x() * (1 - config_.drag * dt));
        particle.velocity.setY(particle.velocity.y() + config_.gravity * dt);
        particle.position += particle.velocity * dt;
        particle.rotation += particle.rotationSpeed * dt;
        const double f = age / particle.maxLife;
        // Computed from the base size, so the change does not pile up over frames: sizeOverLife
        // 0.5 at f = 0.5 gives 0.75 of it.
        particle.size = particle.baseSize * ((config_.sizeOverLife - 1) * f + 1);
        // Fades are shares of the life: fadeIn 0.2 at f = 0.1 gives 0.5. A share of 0 skips its
        // branch and so its division.
        if (f < config_.fadeIn)
            particle.opacity = f / config_.fadeIn;
        else if (f > 1 - config_.fadeOut)
            particle.opacity = (1 - f) / config_.fadeOut;
        else
            particle.opacity = 1;
    }
    std::erase_if(particles_, [](const Particle& particle) { return !(particle.life > 0); });
}

void VfxParticleSystem::paint(QPainter& painter) const {
    painter.setPen(Qt::NoPen);
    for (const Particle& particle : particles_) {
        if (!(particle.life > 0) || !(particle.size > 0))
            continue;
        painter.save();
        painter.translate(particle.position);
        painter.rotate(particle.rotation);
        QRadialGradient gradient(QPointF(0, 0), particle.size);
        const QColor color = theme::argb(particle.color);
        gradient.setColorAt(0, theme::withAlpha(color, std::clamp(particle.opacity, 0.0, 1.0)));
        gradient.setColorAt(1, theme::withAlpha(color, 0));
        painter.setBrush(gradient);
        painter.drawEllipse(QPointF(0, 0), particle.size, particle.size);
        painter.restore();
    }
}

QRectF VfxParticleSystem::bounds() const {
    QRectF area;
    for (const Particle& particle : particles_) {
        if (!(particle.life > 0))
            continue;
        // The size is a radius and can be negative, so its absolute value keeps the rectangle
        // valid.
        const double r = std::abs(particle.size);
        area |= QRectF(particle.position - QPointF(r, r), QSizeF(2 * r, 2 * r));
    }
    return area;
}

}  // namespace quorvane
