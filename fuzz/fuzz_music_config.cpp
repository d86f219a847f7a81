// The music configuration (assets/audio/music_config.json): {"contexts": {name: context, ...}}.
#include "fuzz_support.h"
#include "presentation/music_context.h"

using namespace quorvane;

// Parses the input as JSON, builds a context from each entry under "contexts" and asks for the
// asset key of every track it lists, swallowing only JsonFormatError.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::silenceLog();
    fuzz::refusingJsonFormatErrors([&] {
        const Json document = json::parse(fuzz::textOf(data, size), "music_config");
        json::requireObject(document, "music_config");
        // A document without "contexts" is accepted as it is: the return leaves just the lambda,
        // and the target still returns 0.
        if (!json::has(document, "contexts"))
            return;
        for (const auto& [name, value] : json::requireObjectAt(document, "contexts").items()) {
            const MusicContext context = MusicContext::fromJson(name, value);
            for (const std::string& track : context.tracks)
                MusicContext::trackAssetKey(track);
        }
    });
    return 0;
}
