// The sound spots (assets/audio/sound_spots.json): {"spots": {name: spot, ...}}.
#include "fuzz_support.h"
#include "presentation/sound_spot.h"

using namespace quorvane;

// Parses the input as JSON and reads each entry under "spots" as a sound spot; a JsonFormatError
// ends the input quietly.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::silenceLog();
    fuzz::refusingJsonFormatErrors([&] {
        const Json document = json::parse(fuzz::textOf(data, size), "sound_spots");
        json::requireObject(document, "sound_spots");
        if (!json::has(document, "spots"))
            return;
        // The first entry that throws ends the loop, so the entries after it go unread.
        for (const auto& [name, value] : json::requireObjectAt(document, "spots").items())
            SoundSpot::fromJson(value);
    });
    return 0;
}
