/*
 * Converts effect layers to and from JSON and derives the colours a layer is drawn with. Reading
 * starts from a default-built layer, so the member initialisers in the header are the only place
 * where fallback values are kept. Colour stops, particles and the screen effect are handed to
 * their own readers, each run under its key or list position. Writing mirrors this: plain members
 * go out each time, optional ones only when they hold a value. A new member therefore needs its
 * key in both directions.
 */
#include "presentation/vfx_layer.h"

#include <nlohmann/json.hpp>

namespace quorvane {
namespace {

// Keeps red, green and blue and clears the alpha byte, so 0xFF3366CC becomes 0x003366CC.
constexpr Argb kRgbMask = 0x00FFFFFF;

// Stops may be objects or bare colour texts (a stop at 0.0); entries of any other kind are skipped.
std::vector<VfxColor> readColorStops(const Json& list) {
    std::vector<VfxColor> stops;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Json& entry = list[i];
        // The position in the JSON list is used here, not the position in `stops`; the two drift
        // apart once an entry has been skipped.
        json::within(json::elementKey("", i), [&] {
            if (entry.is_object()) {
                stops.push_back(VfxColor::fromJson(entry));
            } else if (entry.is_string()) {
                stops.push_back(VfxColor{VfxColor::parseHexColor(entry.get_ref<const std::string&>()), 0.0});
            }
        });
    }
    return stops;
}

// Reads a nested record through its own `fromJson`. Without the key the layer holds no record at
// all, which differs from a record filled with defaults.
template <typename Record>
std::optional<Record> optionalNested(const Json& object, std::string_view key) {
    if (!json::has(object, key))
        return std::nullopt;
    return json::within(key, [&] { return Record::fromJson(json::require(object, key)); });
}

}  // namespace

std::vector<Argb> VfxLayer::gradientColors() const {
    if (colors.empty())
        return {kWhite, kWhite & kRgbMask};
    // A lone stop fades out to its own colour rather than to transparent black, so the hue stays
    // the same along the gradient.
    if (colors.size() == 1)
        return {colors[0].color, colors[0].color & kRgbMask};
    std::vector<Argb> result;
    result.reserve(colors.size());
    for (const VfxColor& stop : colors)
        result.push_back(stop.color);
    return result;
}

Argb VfxLayer::primaryColor() const {
    return colors.empty() ? kWhite : colors.front().color;
}

VfxLayer VfxLayer::fromJson(const Json& object) {
    json::requireObject(object, "");
    // Each read below passes the member's current value as its fallback, so a key that is left out
    // keeps the default.
    VfxLayer l;
    l.id = json::readString(object, "id", l.id);
    l.category = json::readEnumLeniently(object, "category", l.category);
    l.style = json::readEnumLeniently(object, "style", l.style);
    l.motion = json::readEnumLeniently(object, "motion", l.motion);
    l.blend = json::readEnumLeniently(object, "blend", l.blend);
    l.easing = json::readEnumLeniently(object, "easing", l.easing);
    l.delay = json::readReal(object, "delay", l.delay);
    l.duration = json::readReal(object, "duration", l.duration);
    l.loop = json::readBool(object, "loop", l.loop);
    l.loopCount = json::readInt32(object, "loop_count", l.loopCount);
    // Anything but an array leaves the list empty, and the layer is then drawn in white through
    // `gradientColors` and `primaryColor`.
    if (auto it = object.find("colors"); it != object.end() && it->is_array())
        l.colors = json::within("colors", [&] { return readColorStops(*it); });
    l.opacity = json::readReal(object, "opacity", l.opacity);
    l.scale = json::readReal(object, "scale", l.scale);
    l.rotation = json::readReal(object, "rotation", l.rotation);
    // From here on most keys have no fallback: none is kept as such, so that the drawing code can
    // tell "not given" from a given zero.
    l.spriteSheet = json::optionalString(object, "sprite_sheet");
    l.frameCount = json::optionalInt32(object, "frame_count");
    l.frameRate = json::optionalReal(object, "frame_rate");
    l.particles = optionalNested<VfxParticleConfig>(object, "particles");
    l.screen = optionalNested<VfxScreenConfig>(object, "screen");
    l.projectileSpeed = json::optionalReal(object, "projectile_speed");
    l.projectileArc = json::optionalReal(object, "projectile_arc");
    l.projectileHoming = json::optionalBool(object, "projectile_homing");
    l.projectileRotation = json::optionalReal(object, "projectile_rotation");
    l.impactRadius = json::optionalReal(object, "impact_radius");
    l.impactGrow = json::optionalBool(object, "impact_grow");
    l.auraRadius = json::optionalReal(object, "aura_radius");
    l.auraRotation = json::optionalReal(object, "aura_rotation");
    l.auraPulse = json::optionalReal(object, "aura_pulse");
    l.sfxId = json::optionalString(object, "sfx_id");
    l.anchor = json::readString(object, "anchor", l.anchor);
    return l;
}

Json VfxLayer::toJson() const {
    Json out = Json::object();
    out["id"] = id;
    out["category"] = std::string(enumName(category));
    out["style"] = std::string(enumName(style));
    out["motion"] = std::string(enumName(motion));
    out["blend"] = std::string(enumName(blend));
    out["easing"] = std::string(enumName(easing));
    out["delay"] = delay;
    out["duration"] = duration;
    out["loop"] = loop;
    out["loop_count"] = loopCount;
    // Stops are written in the form `VfxColor::toJson` gives, including those that were read from
    // bare texts. A layer without stops writes an empty array.
    Json stops = Json::array();
    for (const VfxColor& stop : colors)
        stops.push_back(stop.toJson());
    out["colors"] = std::move(stops);
    out["opacity"] = opacity;
    out["scale"] = scale;
    out["rotation"] = rotation;
    // These tests ask whether a value is held, not whether it is non-zero: a frame count of 0 is
    // still written.
    if (spriteSheet)
        out["sprite_sheet"] = *spriteSheet;
    if (frameCount)
        out["frame_count"] = *frameCount;
    if (frameRate)
        out["frame_rate"] = *frameRate;
    if (particles)
        out["particles"] = particles->toJson();
    if (screen)
        out["screen"] = screen->toJson();
    if (projectileSpeed)
        out["projectile_speed"] = *projectileSpeed;
    if (projectileArc)
        out["projectile_arc"] = *projectileArc;
    // The same holds for the optional flags: a held false is written, and only an unset flag is
    // left out.
    if (projectileHoming)
        out["projectile_homing"] = *projectileHoming;
    if (projectileRotation)
        out["projectile_rotation"] = *projectileRotation;
    if (impactRadius)
        out["impact_radius"] = *impactRadius;
    if (impactGrow)
        out["impact_grow"] = *impactGrow;
    if (auraRadius)
        out["aura_radius"] = *auraRadius;
    if (auraRotation)
        out["aura_rotation"] = *auraRotation;
    if (auraPulse)
        out["aura_pulse"] = *auraPulse;
    if (sfxId)
        out["sfx_id"] = *sfxId;
    // The default anchor can be left out because `fromJson` puts "target" back when the key is
    // missing.
    if (anchor != "target")
        out["anchor"] = anchor;
    return out;
}

}  // namespace quorvane
