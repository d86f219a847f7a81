// A story episode (assets/story/episodes/<id>.json).
#include "fuzz_support.h"
#include "story/story_action.h"
#include "story/story_episode.h"

using namespace quorvane;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::silenceLog();
    fuzz::refusingJsonFormatErrors([&] {
        const Json document = json::parse(fuzz::textOf(data, size), "episode");
        json::requireObject(document, "episode");  // as the loader does before reading it
        const StoryEpisode episode = StoryEpisode::fromJson(document);
        StoryEpisode::fromJson(episode.toJson());
        // The scripted actions a story battle would carry out.
        for (const StoryScene& scene : episode.scenes)
            for (const StoryBeat& beat : scene.beats)
                if (beat.action)
                    (void)StoryAction::fromBeat(beat);
    });
    return 0;
}
