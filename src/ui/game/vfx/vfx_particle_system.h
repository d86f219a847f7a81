#pragma once

#include <cstdint>
#include <vector>

#include <QPointF>
#include <QRectF>

#include "foundation/random.h"
#include "presentation/vfx_color.h"
#include "presentation/vfx_particle_config.h"

class QPainter;

namespace quorvane {

// The particles of one effect layer: all spawned at once the first time the effect is drawn, then moved
// frame by frame until their lives run out. Times are seconds since the epoch.
class VfxParticleSystem {
public:
    struct Particle {
        QPointF position;
        QPointF velocity;  // px/s
        double life = 0;   // seconds left; 0 marks a dead particle
        double maxLife = 0;
        double size = 0;  // radius
        double baseSize = 0;
        Argb color = kWhite;
        double rotation = 0;  // degrees
        double rotationSpeed = 0;
        double birthTime = 0;  // seconds since the epoch; unchanged until then
        double opacity = 1;
    };

    // `seed` makes the spawn repeatable (the effect layer derives it from the effect and the layer).
    VfxParticleSystem(VfxParticleConfig config, std::vector<Argb> colors, double delay, std::uint64_t seed);

    // Spawns the particles around `origin` once; later calls do nothing.
    void initialize(QPointF origin, double startSeconds);
    // Moves the born particles by `dt` and drops the dead ones.
    void update(double nowSeconds, double dt);
    // Every live particle, born or not.
    void paint(QPainter& painter) const;
    // The area the live particles cover; empty without any.
    QRectF bounds() const;

    bool initialized() const { return initialized_; }
    double delay() const { return delay_; }
    const std::vector<Particle>& particles() const { return particles_; }

private:
    VfxParticleConfig config_;
    std::vector<Argb> colors_;
    double delay_;
    std::vector<Particle> particles_;
    bool initialized_ = false;
    Random random_;
};

}  // namespace quorvane
