// A computer player's personality (assets/ai_personalities/*.json).
#include "ai/ai_personality.h"
#include "fuzz_support.h"

using namespace quorvane;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::silenceLog();
    fuzz::refusingJsonFormatErrors([&] {
        const Json document = json::parse(fuzz::textOf(data, size), "personality");
        if (!document.is_object())
            return;  // the manager refuses anything else before reading it
        const AIPersonality personality = AIPersonality::fromJson(document);
        AIPersonality::fromJson(personality.toJson());
    });
    return 0;
}
