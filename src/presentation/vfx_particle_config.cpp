#include "presentation/vfx_particle_config.h"

#include "presentation/vfx_json_helpers.h"

namespace quorvane {

VfxParticleConfig VfxParticleConfig::fromJson(const Json& object) {
    json::requireObject(object, "");
    VfxParticleConfig c;
    c.count = json::readInt(object, "count", c.count);
    c.lifetime = json::readNumber(object, "lifetime", c.lifetime);
    c.lifetimeVariance = json::readNumber(object, "lifetime_variance", c.lifetimeVariance);
    c.speed = json::readNumber(object, "speed", c.speed);
    c.speedVariance = json::readNumber(object, "speed_variance", c.speedVariance);
    c.size = json::readNumber(object, "size", c.size);
    c.sizeVariance = json::readNumber(object, "size_variance", c.sizeVariance);
    c.sizeOverLife = json::readNumber(object, "size_over_life", c.sizeOverLife);
    c.rotation = json::readNumber(object, "rotation", c.rotation);
    c.rotationVariance = json::readNumber(object, "rotation_variance", c.rotationVariance);
    c.gravity = json::readNumber(object, "gravity", c.gravity);
    c.drag = json::readNumber(object, "drag", c.drag);
    c.fadeIn = json::readNumber(object, "fade_in", c.fadeIn);
    c.fadeOut = json::readNumber(object, "fade_out", c.fadeOut);
    c.emitShape = vfx_json::readEnum(object, "emit_shape", c.emitShape);
    c.emitRadius = json::readNumber(object, "emit_radius", c.emitRadius);
    c.emitAngle = json::readNumber(object, "emit_angle", c.emitAngle);
    c.emitSpread = json::readNumber(object, "emit_spread", c.emitSpread);
    return c;
}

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
    out["emit_shape"] = vfx_json::enumText(emitShape);
    out["emit_radius"] = emitRadius;
    out["emit_angle"] = emitAngle;
    out["emit_spread"] = emitSpread;
    return out;
}

}  // namespace quorvane
