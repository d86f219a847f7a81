/*
 * Converts the particle emitter settings of an effect layer to and from JSON. Reading overlays the
 * given keys on a default-built record, so a partial object is enough; writing puts out the full
 * set of keys, defaults included. The two methods have to agree on each key, or a setting would
 * fall back to its default after a round trip.
 */
#include "presentation/vfx_particle_config.h"

#include <nlohmann/json.hpp>

namespace quorvane {

VfxParticleConfig VfxParticleConfig::fromJson(const Json& object) {
    json::requireObject(object, "");
    // The header's initialisers act as fallbacks: an object holding only "count": 25 gives 25
    // particles with a lifetime of 1.0 and a speed of 100.0.
    VfxParticleConfig c;
    c.count = json::readInt32(object, "count", c.count);
    c.lifetime = json::readReal(object, "lifetime", c.lifetime);
    c.lifetimeVariance = json::readReal(object, "lifetime_variance", c.lifetimeVariance);
    c.speed = json::readReal(object, "speed", c.speed);
    c.speedVariance = json::readReal(object, "speed_variance", c.speedVariance);
    c.size = json::readReal(object, "size", c.size);
    c.sizeVariance = json::readReal(object, "size_variance", c.sizeVariance);
    c.sizeOverLife = json::readReal(object, "size_over_life", c.sizeOverLife);
    c.rotation = json::readReal(object, "rotation", c.rotation);
    c.rotationVariance = json::readReal(object, "rotation_variance", c.rotationVariance);
    c.gravity = json::readReal(object, "gravity", c.gravity);
    c.drag = json::readReal(object, "drag", c.drag);
    c.fadeIn = json::readReal(object, "fade_in", c.fadeIn);
    c.fadeOut = json::readReal(object, "fade_out", c.fadeOut);
    c.emitShape = json::readEnumLeniently(object, "emit_shape", c.emitShape);
    c.emitRadius = json::readReal(object, "emit_radius", c.emitRadius);
    c.emitAngle = json::readReal(object, "emit_angle", c.emitAngle);
    c.emitSpread = json::readReal(object, "emit_spread", c.emitSpread);
    return c;
}

// Writes values equal to their defaults as well, so stored data keeps its meaning if a default in
// the header changes later.
Json VfxParticleConfig::toJson() const {
    Json out = Json::object();
    out["count"] = count;
    out["lifetime"] = lifetime;
    out["lifetime_variance"] = lifetimeVariance;
    out["speed"] = speed;
    out["speed_variance"] = speedVariance;
    out["size"] = size;
    out["size_variance"] = sizeVariance;
    out["size_over_life"] = sizeOverLife;
    out["rotation"] = rotation;
    out["rotation_variance"] = rotationVariance;
    out["gravity"] = gravity;
    out["drag"] = drag;
    out["fade_in"] = fadeIn;
    out["fade_out"] = fadeOut;
    // Written by name rather than by number, which is the form `fromJson` looks up.
    out["emit_shape"] = std::string(enumName(emitShape));
    out["emit_radius"] = emitRadius;
    out["emit_angle"] = emitAngle;
    out["emit_spread"] = emitSpread;
    return out;
}

}  // namespace quorvane
