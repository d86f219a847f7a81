// An effect file of the effect catalogue (assets/vfx/effects/*.json): {"effects": [definition, ...]}.
#include "fuzz_support.h"
#include "presentation/vfx_definition.h"

using namespace quorvane;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::silenceLog();
    fuzz::refusingJsonFormatErrors([&] {
        const Json document = json::parse(fuzz::textOf(data, size), "effects");
        // The catalogue skips a document of another shape without reading it.
        if (!document.is_object() || !document.contains("effects") || !document["effects"].is_array())
            return;
        for (const Json& record : document["effects"]) {
            const VfxDefinition definition = VfxDefinition::fromJson(record);
            VfxDefinition::fromJson(definition.toJson());
        }
    });
    return 0;
}
