#pragma once

#include <string>
#include <vector>

#include <tsl/ordered_map.h>

#include "foundation/json.h"

namespace quorvane {

// A music layer of a context; only its volume is held.
struct MusicLayer {
    double volume = 0.4;

    // Also checks the kinds of "tracks", "fade_in_ms" and "fade_out_ms", which it does not keep.
    static MusicLayer fromJson(const Json& object);
};

// A situation's music: its tracks (played in random order), whether it keeps playing, its volume before
// the user's music and master volumes, and the fade time of a change of context.
struct MusicContext {
    std::string name;
    std::vector<std::string> tracks;
    bool loop = true;
    double volume = 0.5;
    int crossfadeMs = 2000;
    tsl::ordered_map<std::string, MusicLayer> layers;

    // Throws JsonFormatError for a value of the wrong kind; null counts as absent.
    static MusicContext fromJson(std::string name, const Json& object);

    // A track name starting with "assets/" is an asset key; any other lives in "assets/audio/music/".
    static std::string trackAssetKey(const std::string& track);
};

}  // namespace quorvane
