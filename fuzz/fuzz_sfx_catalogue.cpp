// A sound file of the effect catalogue (assets/vfx/sounds/*.json): {"sounds": [definition, ...]}.
#include "fuzz_support.h"
#include "presentation/sfx_definition.h"

using namespace quorvane;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::silenceLog();
    fuzz::refusingJsonFormatErrors([&] {
        const Json document = json::parse(fuzz::textOf(data, size), "sounds");
        // The catalogue skips a document of another shape without reading it.
        if (!document.is_object() || !document.contains("sounds") || !document["sounds"].is_array())
            return;
        for (const Json& record : document["sounds"]) {
            const SfxDefinition definition = SfxDefinition::fromJson(record);
            SfxDefinition::fromJson(definition.toJson());
        }
    });
    return 0;
}
