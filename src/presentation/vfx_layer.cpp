#include "presentation/vfx_layer.h"

#include "presentation/vfx_json_helpers.h"

namespace quorvane {
namespace {

constexpr Argb kRgbMask = 0x00FFFFFF;

// Stops may be objects or bare colour texts (a stop at 0.0); entries of any other kind are skipped.
std::vector<VfxColor> readColorStops(const Json& list) {
    std::vector<VfxColor> stops;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Json& entry = list[i];
        vfx_json::within(vfx_json::indexedKey("", i), [&] {
            if (entry.is_object()) {
                stops.push_back(VfxColor::fromJson(entry));
            } else if (entry.is_string()) {
                stops.push_back(VfxColor{VfxColor::parseHexColor(entry.get_ref<const std::string&>()), 0.0});
            }
        });
    }
    return stops;
}

template <typename Record>
std::optional<Record> optionalNested(const Json& object, std::string_view key) {
    if (!json::has(object, key)) return std::nullopt;
    return vfx_json::within(key, [&] { return Record::fromJson(object.at(std::string(key))); });
}

}  // namespace

std::vector<Argb> VfxLayer::gradientColors() const {
    if (colors.empty()) return {kWhite, kWhite & kRgbMask};
    if (colors.size() == 1) return {colors[0].color, colors[0].color & kRgbMask};
    std::vector<Argb> result;
    result.reserve(colors.size());
    for (const VfxColor& stop : colors) result.push_back(stop.color);
    return result;
}

Argb VfxLayer::primaryColor() const { return colors.empty() ? kWhite : colors.front().color; }

VfxLayer VfxLayer::fromJson(const Json& object) {
    json::requireObject(object, "");
    VfxLayer l;
    l.id = json::readString(object, "id", l.id);
    l.category = vfx_json::readEnum(object, "category", l.category);
    l.style = vfx_json::readEnum(object, "style", l.style);
    l.motion = vfx_json::readEnum(object, "motion", l.motion);
    l.blend = vfx_json::readEnum(object, "blend", l.blend);
    l.easing = vfx_json::readEnum(object, "easing", l.easing);
    l.delay = json::readNumber(object, "delay", l.delay);
    l.duration = json::readNumber(object, "duration", l.duration);
    l.loop = json::readBool(object, "loop", l.loop);
    l.loopCount = json::readInt(object, "loop_count", l.loopCount);
    if (auto it = object.find("colors"); it != object.end() && it->is_array())
        l.colors = vfx_json::within("colors", [&] { return readColorStops(*it); });
    l.opacity = json::readNumber(object, "opacity", l.opacity);
    l.scale = json::readNumber(object, "scale", l.scale);
    l.rotation = json::readNumber(object, "rotation", l.rotation);
    l.spriteSheet = json::optionalString(object, "sprite_sheet");
    l.frameCount = json::optionalInt(object, "frame_count");
    l.frameRate = json::optionalNumber(object, "frame_rate");
    l.particles = optionalNested<VfxParticleConfig>(object, "particles");
    l.screen = optionalNested<VfxScreenConfig>(object, "screen");
    l.projectileSpeed = json::optionalNumber(object, "projectile_speed");
    l.projectileArc = json::optionalNumber(object, "projectile_arc");
    l.projectileHoming = json::optionalBool(object, "projectile_homing");
    l.projectileRotation = json::optionalNumber(object, "projectile_rotation");
    l.impactRadius = json::optionalNumber(object, "impact_radius");
    l.impactGrow = json::optionalBool(object, "impact_grow");
    l.auraRadius = json::optionalNumber(object, "aura_radius");
    l.auraRotation = json::optionalNumber(object, "aura_rotation");
    l.auraPulse = json::optionalNumber(object, "aura_pulse");
    l.sfxId = json::optionalString(object, "sfx_id");
    l.anchor = json::readString(object, "anchor", l.anchor);
    return l;
}

Json VfxLayer::toJson() const {
    Json out = Json::object();
    out["id"] = id;
    out["category"] = vfx_json::enumText(category);
    out["style"] = vfx_json::enumText(style);
    out["motion"] = vfx_json::enumText(motion);
    out["blend"] = vfx_json::enumText(blend);
    out["easing"] = vfx_json::enumText(easing);
    out["delay"] = delay;
    out["duration"] = duration;
    out["loop"] = loop;
    out["loop_count"] = loopCount;
    Json stops = Json::array();
    for (const VfxColor& stop : colors) stops.push_back(stop.toJson());
    out["colors"] = std::move(stops);
    out["opacity"] = opacity;
    out["scale"] = scale;
    out["rotation"] = rotation;
    if (spriteSheet) out["sprite_sheet"] = *spriteSheet;
    if (frameCount) out["frame_count"] = *frameCount;
    if (frameRate) out["frame_rate"] = *frameRate;
    if (particles) out["particles"] = particles->toJson();
    if (screen) out["screen"] = screen->toJson();
    if (projectileSpeed) out["projectile_speed"] = *projectileSpeed;
    if (projectileArc) out["projectile_arc"] = *projectileArc;
    if (projectileHoming) out["projectile_homing"] = *projectileHoming;
    if (projectileRotation) out["projectile_rotation"] = *projectileRotation;
    if (impactRadius) out["impact_radius"] = *impactRadius;
    if (impactGrow) out["impact_grow"] = *impactGrow;
    if (auraRadius) out["aura_radius"] = *auraRadius;
    if (auraRotation) out["aura_rotation"] = *auraRotation;
    if (auraPulse) out["aura_pulse"] = *auraPulse;
    if (sfxId) out["sfx_id"] = *sfxId;
    if (anchor != "target") out["anchor"] = anchor;
    return out;
}

}  // namespace quorvane
