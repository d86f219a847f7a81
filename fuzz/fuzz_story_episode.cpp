// A story episode (assets/story/episodes/<id>.json).
#include "fuzz_support.h"
#include "story/story_episode.h"

using namespace quorvane;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::silenceLog();
    fuzz::refusingJsonFormatErrors([&] {
        const Json document = json::parse(fuzz::textOf(data, size), "episode");
        json::requireObject(document, "episode");  // as the loader does before reading it
        const StoryEpisode episode = StoryEpisode::fromJson(document);
        StoryEpisode::fromJson(episode.toJson());
    });
    return 0;
}
