// The stored story progress: the state_data text of the story_state row of the local store.
#include "fuzz_support.h"
#include "story/story_state.h"

using namespace quorvane;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::silenceLog();
    fuzz::refusingJsonFormatErrors([&] {
        const StoryState state = StoryState::fromJson(json::parse(fuzz::textOf(data, size), "state_data"));
        // Saved and read back, the progress must stay as it was.
        if (!(StoryState::fromJson(state.toJson()) == state))
            __builtin_trap();
    });
    return 0;
}
