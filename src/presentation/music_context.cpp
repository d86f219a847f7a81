/*
 * Reads music contexts and their layers from JSON, filling defaults for absent values, and maps
 * track names to asset keys.
 */
#include "presentation/music_context.h"

#include <nlohmann/json.hpp>

namespace quorvane {
MusicLayer MusicLayer::fromJson(const Json& object) {
    json::requireObject(object, "layer");
    // Called for the check alone: the result is dropped, but a value of the wrong kind still
    // throws, as with the two fades below.
    json::readStringList(object, "tracks", {});
    json::optionalReal(object, "fade_in_ms");
    json::optionalReal(object, "fade_out_ms");
    return MusicLayer{json::readReal(object, "volume", 0.4)};
}

MusicContext MusicContext::fromJson(std::string name, const Json& object) {
    json::requireObject(object, name);
    MusicContext context;
    context.name = std::move(name);
    if (json::has(object, "layers")) {
        const Json& layers = json::requireObjectAt(object, "layers");
        for (const auto& [layerName, layer] : layers.items()) {
            try {
                context.layers.insert_or_assign(layerName, MusicLayer::fromJson(layer));
            } catch (const JsonFormatError& error) {
                // Adds the path, so an error inside layer "drums" is reported under
                // "layers.drums".
                throw error.within("layers." + layerName);
            }
        }
    }
    context.tracks = json::readStringList(object, "tracks", {});
    context.loop = json::readBool(object, "loop", true);
    context.volume = json::readReal(object, "volume", 0.5);
    context.crossfadeMs = json::readTruncatedInt32(object, "crossfade_ms", 2000);
    return context;
}

std::string MusicContext::trackAssetKey(const std::string& track) {
    // rfind from position 0 tests the start only. "battle.ogg" becomes
    // "assets/audio/music/battle.ogg", while "assets/x.ogg" stays as it is.
    if (track.rfind("assets/", 0) == 0)
        return track;
    return "assets/audio/music/" + track;
}

}  // namespace quorvane
