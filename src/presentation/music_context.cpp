#include "presentation/music_context.h"

#include <nlohmann/json.hpp>

namespace quorvane {
namespace {

std::vector<std::string> readTexts(const Json& object, std::string_view key) {
    std::vector<std::string> texts;
    if (!json::has(object, key)) return texts;
    const Json& list = json::requireArray(object, key);
    for (std::size_t i = 0; i < list.size(); ++i)
        texts.push_back(json::asString(list[i], std::string(key) + "[" + std::to_string(i) + "]"));
    return texts;
}

}  // namespace

MusicLayer MusicLayer::fromJson(const Json& object) {
    json::requireObject(object, "layer");
    readTexts(object, "tracks");
    json::optionalNumber(object, "fade_in_ms");
    json::optionalNumber(object, "fade_out_ms");
    return MusicLayer{json::readNumber(object, "volume", 0.4)};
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
                throw error.within("layers." + layerName);
            }
        }
    }
    context.tracks = readTexts(object, "tracks");
    context.loop = json::readBool(object, "loop", true);
    context.volume = json::readNumber(object, "volume", 0.5);
    context.crossfadeMs = json::readIntFromNumber(object, "crossfade_ms", 2000);
    return context;
}

std::string MusicContext::trackAssetKey(const std::string& track) {
    if (track.rfind("assets/", 0) == 0) return track;
    return "assets/audio/music/" + track;
}

}  // namespace quorvane
