/*
 * Converts a sound effect between JSON and its struct. Both directions use the same keys, so a new
 * field has to be added to both or it is lost when a definition is read and written back.
 */
#include "presentation/sfx_definition.h"

#include <nlohmann/json.hpp>

namespace quorvane {

SfxDefinition SfxDefinition::fromJson(const Json& object) {
    json::requireObject(object, "");
    SfxDefinition s;
    // Each reader is given the field's default from the struct as its fallback, so the defaults
    // live in one place; volume, for example, falls back to 1.0. No ranges are checked here.
    s.id = json::readString(object, "id", s.id);
    s.name = json::readString(object, "name", s.name);
    s.category = json::readEnumLeniently(object, "category", s.category);
    s.assetPath = json::readString(object, "asset_path", s.assetPath);
    s.volume = json::readReal(object, "volume", s.volume);
    s.pitch = json::readReal(object, "pitch", s.pitch);
    s.pitchVariance = json::readReal(object, "pitch_variance", s.pitchVariance);
    s.loop = json::readBool(object, "loop", s.loop);
    s.fadeIn = json::readReal(object, "fade_in", s.fadeIn);
    s.fadeOut = json::readReal(object, "fade_out", s.fadeOut);
    s.positional = json::readBool(object, "positional", s.positional);
    s.maxDistance = json::readReal(object, "max_distance", s.maxDistance);
    s.rolloff = json::readReal(object, "rolloff", s.rolloff);
    return s;
}

Json SfxDefinition::toJson() const {
    Json out = Json::object();
    out["id"] = id;
    out["name"] = name;
    // Written by name, so reordering the enumerators does not change the meaning of stored files.
    out["category"] = std::string(enumName(category));
    out["asset_path"] = assetPath;
    out["volume"] = volume;
    out["pitch"] = pitch;
    out["pitch_variance"] = pitchVariance;
    out["loop"] = loop;
    out["fade_in"] = fadeIn;
    out["fade_out"] = fadeOut;
    out["positional"] = positional;
    out["max_distance"] = maxDistance;
    out["rolloff"] = rolloff;
    return out;
}

}  // namespace quorvane
