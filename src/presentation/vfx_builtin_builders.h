/*
 * Turns short chained calls into complete effect definitions. A Particles chain fills one particle
 * record, a Layer chain fills one layer record and copies the particle record in, and effect()
 * gathers the finished layers, in the order given, into a VfxDefinition together with the two
 * flags of a Kind. Each setter writes its field at once and returns the same object, so setters
 * can come in any order, and a repeated setter overwrites the earlier value. Nothing here checks
 * ranges or registers anything; the caller stores the returned definition.
 */
#pragma once

// Compact builders for the built-in effect definitions. A value a builder does not set keeps the reader
// default of its record, so each built-in lists only what differs.

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "presentation/vfx_definition.h"

namespace quorvane::builtin {

class Particles {
public:
    Particles(int count, double lifetime, double speed, double size) {
        config_.count = count;
        config_.lifetime = lifetime;
        config_.speed = speed;
        config_.size = size;
    }
    Particles& speedVariance(double value) {
        config_.speedVariance = value;
        return *this;
    }
    Particles& endSize(double value) {
        config_.sizeOverLife = value;
        return *this;
    }
    Particles& spin(double value) {
        config_.rotation = value;
        return *this;
    }
    Particles& gravity(double value) {
        config_.gravity = value;
        return *this;
    }
    Particles& fadeOut(double value) {
        config_.fadeOut = value;
        return *this;
    }
    // Writes both emission fields, so leaving out the radius sets it to 0.0 even if an earlier
    // call gave another. This radius is separate from Layer::radius: a layer of radius 45 with
    // shape(VfxShape::ring) still has an emit radius of 0.
    Particles& shape(VfxShape shape, double radius = 0.0) {
        config_.emitShape = shape;
        config_.emitRadius = radius;
        return *this;
    }
    Particles& angle(double value) {
        config_.emitAngle = value;
        return *this;
    }
    Particles& spread(double value) {
        config_.emitSpread = value;
        return *this;
    }

    // The reference is valid only as long as the builder. Layer::particles copies from it within
    // the same expression, which is why a temporary Particles can be passed there.
    const VfxParticleConfig& config() const { return config_; }

private:
    VfxParticleConfig config_;
};

class Layer {
public:
    // Stops at position 0.0 in the given order.
    Layer(std::string id, VfxCategory category, VfxStyle style, double delay, double duration,
          std::initializer_list<Argb> colors) {
        layer_.id = std::move(id);
        layer_.category = category;
        layer_.style = style;
        layer_.delay = delay;
        layer_.duration = duration;
        for (Argb color : colors)
            layer_.colors.push_back(VfxColor{color, 0.0});
    }
    // Stops with explicit positions.
    Layer(std::string id, VfxCategory category, VfxStyle style, double delay, double duration,
          std::initializer_list<VfxColor> stops)
        : Layer(std::move(id), category, style, delay, duration, std::initializer_list<Argb>{}) {
        // The delegated constructor was given an empty colour list, so this fills the stops with
        // the caller's own positions instead of 0.0.
        layer_.colors.assign(stops.begin(), stops.end());
    }

    Layer& motion(VfxMotion value) {
        layer_.motion = value;
        return *this;
    }
    Layer& opacity(double value) {
        layer_.opacity = value;
        return *this;
    }
    Layer& scale(double value) {
        layer_.scale = value;
        return *this;
    }
    Layer& rotation(double value) {
        layer_.rotation = value;
        return *this;
    }
    // The impact radius of an impact layer, the aura radius of any other.
    Layer& radius(double value) {
        // The category is fixed by the constructor, so the choice does not depend on where in the
        // chain radius() stands. radius(50) on an aura layer sets auraRadius to 50 and leaves
        // impactRadius at its default.
        if (layer_.category == VfxCategory::impact)
            layer_.impactRadius = value;
        else
            layer_.auraRadius = value;
        return *this;
    }
    Layer& grow() {
        layer_.impactGrow = true;
        return *this;
    }
    Layer& pulse(double value) {
        layer_.auraPulse = value;
        return *this;
    }
    Layer& speed(double value) {
        layer_.projectileSpeed = value;
        return *this;
    }
    Layer& arc(double value) {
        layer_.projectileArc = value;
        return *this;
    }
    Layer& spin(double value) {
        layer_.projectileRotation = value;
        return *this;
    }
    // Replaces the whole particle record, so a layer holds the settings of the last call only.
    Layer& particles(const Particles& value) {
        layer_.particles = value.config();
        return *this;
    }
    Layer& flash(Argb color, double intensity, double duration) {
        VfxScreenConfig& screen = screenConfig();
        screen.flash = true;
        screen.flashColor = color;
        screen.flashIntensity = intensity;
        screen.flashDuration = duration;
        return *this;
    }
    Layer& shake(double intensity, double duration) {
        VfxScreenConfig& screen = screenConfig();
        screen.shake = true;
        screen.shakeIntensity = intensity;
        screen.shakeDuration = duration;
        return *this;
    }
    Layer& sfx(std::string id) {
        layer_.sfxId = std::move(id);
        return *this;
    }

    operator VfxLayer() const { return layer_; }

private:
    // Creates the screen record on first use and returns the existing one afterwards. flash()
    // followed by shake() therefore fills one record; a fresh emplace in each would drop what the
    // other had set. A layer that calls neither has no screen record, and playEffect skips it for
    // screen effects.
    VfxScreenConfig& screenConfig() {
        if (!layer_.screen)
            layer_.screen.emplace();
        return *layer_.screen;
    }

    VfxLayer layer_;
};

struct Kind {
    bool requiresSource = false;
    bool isAreaEffect = false;
};
inline constexpr Kind kAtTarget{false, false};
inline constexpr Kind kFromSource{true, false};
inline constexpr Kind kArea{false, true};

// `description` may be null for none.
inline VfxDefinition effect(std::string id, std::string name, const char* description, std::vector<std::string> tags,
                            Kind kind, std::initializer_list<Layer> layers) {
    VfxDefinition definition;
    definition.id = std::move(id);
    definition.name = std::move(name);
    // A null pointer must not reach a string assignment, so the field is left at its default
    // instead.
    if (description)
        definition.description = description;
    definition.tags = std::move(tags);
    // Elements of an initializer_list are const, so each layer is copied through the const
    // conversion to VfxLayer and cannot be moved out.
    for (const Layer& layer : layers)
        definition.layers.push_back(layer);
    definition.requiresSource = kind.requiresSource;
    definition.isAreaEffect = kind.isAreaEffect;
    return definition;
}

}  // namespace quorvane::builtin
